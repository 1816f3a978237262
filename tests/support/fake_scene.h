// Scenes for driver tests: they log what is done to them and follow a small script.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "driver/demo.h"
#include "platform/render_device.h"
#include "platform/timer.h"

namespace test_support {

struct RenderCall {
  SceneSlot scene;
  float seconds;
  std::int32_t timerMilliseconds;
};

struct FakeScript {
  std::vector<std::string> log;  // "init Test", "destroy Polez", ...
  std::vector<RenderCall> renders;
  SceneResult initResult[kSceneCount] = {};
  // Runs at every render with the number of that render (from 1), and may fail it.
  std::function<SceneResult(RenderDevice* device, int render)> onRender;
};

FakeScript& Script();

// Every scene of the show, as a fake.
SceneFactories FakeScenes();

}  // namespace test_support

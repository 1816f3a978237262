// The contract between the driver and the scenes: what a scene does, and how it says it failed.
#pragma once

class RenderDevice;
class Timer;

// Both null means success. The texts are static, so a result outlives the scene that made it.
struct SceneResult {
  const char* text;
  const char* caption;
};

SceneResult MakeSceneResult(const char* text, const char* caption);
bool IsFailure(const SceneResult& result);

class Scene {
 public:
  virtual ~Scene() = default;
  virtual SceneResult Init(RenderDevice* device) = 0;
  virtual SceneResult Render(Timer* timer, float seconds) = 0;
  virtual void Release() = 0;
};

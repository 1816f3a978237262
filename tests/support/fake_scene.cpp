#include "support/fake_scene.h"

namespace test_support {
namespace {

class FakeScene final : public Scene {
 public:
  explicit FakeScene(SceneSlot slot) : slot_(slot) {}
  ~FakeScene() override { Script().log.push_back(std::string("destroy ") + SceneName(slot_)); }

  SceneResult Init(RenderDevice* device) override {
    device_ = device;
    Script().log.push_back(std::string("init ") + SceneName(slot_));
    return Script().initResult[static_cast<int>(slot_)];
  }

  SceneResult Render(Timer* timer, float seconds) override {
    Script().renders.push_back({slot_, seconds, timer->GetMilliseconds()});
    if (!Script().onRender) return MakeSceneResult(nullptr, nullptr);
    return Script().onRender(device_, static_cast<int>(Script().renders.size()));
  }

  void Release() override {}

 private:
  SceneSlot slot_;
  RenderDevice* device_ = nullptr;
};

template <SceneSlot slot>
Scene* MakeFake() {
  return new FakeScene(slot);
}

}  // namespace

FakeScript& Script() {
  static FakeScript script;
  return script;
}

SceneFactories FakeScenes() {
#define MORVANE_FAKE_FACTORY(name, ...) &MakeFake<SceneSlot::name>,
  return {MORVANE_SHOW_SCENES(MORVANE_FAKE_FACTORY)};
#undef MORVANE_FAKE_FACTORY
}

}  // namespace test_support

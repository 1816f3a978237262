#include "scenes/show_scenes.h"

// The scene classes, one header each, in the order they are made.
#include "scenes/test_scene.h"
#include "scenes/polez.h"
#include "scenes/schtar.h"
#include "scenes/stekelz.h"
#include "scenes/zwart_en_wit.h"
#include "scenes/velmo.h"
#include "scenes/marble.h"

namespace {

template <class SceneClass>
Scene* Make() {
  return new SceneClass;
}

}  // namespace

SceneFactories ShowScenes() {
  SceneFactories factories{};
  // One line per scene class: factories[static_cast<int>(SceneSlot::Name)] = Make<Name>;
  factories[static_cast<int>(SceneSlot::Test)] = Make<Test>;
  factories[static_cast<int>(SceneSlot::Polez)] = Make<Polez>;
  factories[static_cast<int>(SceneSlot::Schtar)] = Make<Schtar>;
  factories[static_cast<int>(SceneSlot::Stekelz)] = Make<Stekelz>;
  factories[static_cast<int>(SceneSlot::ZwartEnWit)] = Make<ZwartEnWit>;
  factories[static_cast<int>(SceneSlot::Velmo)] = Make<Velmo>;
  factories[static_cast<int>(SceneSlot::Marble)] = Make<Marble>;
  return factories;
}

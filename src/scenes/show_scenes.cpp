#include "scenes/show_scenes.h"

// The scene classes, one header each, in the order of the rows.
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
#define MORVANE_SCENE_FACTORY(name, ...) &Make<name>,
  return {MORVANE_SHOW_SCENES(MORVANE_SCENE_FACTORY)};
#undef MORVANE_SCENE_FACTORY
}

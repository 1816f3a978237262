#include "scenes/scene.h"

SceneResult MakeSceneResult(const char* text, const char* caption) { return {text, caption}; }

bool IsFailure(const SceneResult& result) {
  return result.text != nullptr || result.caption != nullptr;
}

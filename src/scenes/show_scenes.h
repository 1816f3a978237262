// The show's scenes: one slot each, in the order they are made and initialised, with the name
// the statistics print and the factory that makes the scene.
#pragma once

#include <array>

#include "scenes/scene.h"

enum class SceneSlot { Test, Polez, Schtar, Stekelz, ZwartEnWit, Velmo, Marble };
inline constexpr int kSceneCount = 7;

inline constexpr std::array<const char*, kSceneCount> kSceneNames = {
    "Test", "Polez", "Schtar", "Stekelz", "ZwartEnWit", "Velmo", "Marble"};

using SceneFactory = Scene* (*)();

// One factory per slot; a null one leaves its scene out.
using SceneFactories = std::array<SceneFactory, kSceneCount>;

// The scene classes of the show.
SceneFactories ShowScenes();

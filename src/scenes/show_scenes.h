// The show's scenes, one row each in MORVANE_SHOW_SCENES: the row's name is at once the scene's
// class, its slot and the name the statistics print, and its windows are the music time it plays
// in. Rows are in the order the scenes are made and initialised; the driver puts the windows in
// time order for its timeline. Slots, names, factories and windows are all made from the rows, so
// a new scene is a row here, its header in show_scenes.cpp and its own files.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>

#include "scenes/scene.h"

// X(Class, {from, to}...): seconds of music, both bounds inclusive.
#define MORVANE_SHOW_SCENES(X)                \
  X(Test, {101.5f, 128.5f})                   \
  X(Polez, {60.75f, 74.5f})                   \
  X(Schtar, {0.0f, 13.65f}, {47.15f, 60.75f}) \
  X(Stekelz, {13.65f, 47.15f})                \
  X(ZwartEnWit, {74.5f, 101.5f})              \
  X(Velmo, {128.5f, 142.0f})                  \
  X(Marble, {142.0f, 171.5f})

#define MORVANE_SCENE_SLOT(name, ...) name,
enum class SceneSlot { MORVANE_SHOW_SCENES(MORVANE_SCENE_SLOT) };
#undef MORVANE_SCENE_SLOT

#define MORVANE_SCENE_NAME(name, ...) #name,
inline constexpr std::array kSceneNames = {MORVANE_SHOW_SCENES(MORVANE_SCENE_NAME)};
#undef MORVANE_SCENE_NAME

inline constexpr int kSceneCount = static_cast<int>(kSceneNames.size());

constexpr const char* SceneName(SceneSlot scene) { return kSceneNames[static_cast<int>(scene)]; }

// A stretch of music time, both bounds inclusive.
struct MusicWindow {
  float from;
  float to;
};

// A window of music time and the scene that plays in it.
struct SceneWindow {
  SceneSlot scene;
  float from;
  float to;
};

constexpr std::size_t WindowCount(std::initializer_list<MusicWindow> windows) {
  return windows.size();
}

#define MORVANE_SCENE_WINDOW_COUNT(name, ...) +WindowCount({__VA_ARGS__})
inline constexpr std::size_t kSceneWindowCount = 0 MORVANE_SHOW_SCENES(MORVANE_SCENE_WINDOW_COUNT);
#undef MORVANE_SCENE_WINDOW_COUNT

using SceneWindows = std::array<SceneWindow, kSceneWindowCount>;

// Every scene's windows, in the order of the rows.
constexpr SceneWindows ListSceneWindows() {
  SceneWindows list{};
  std::size_t next = 0;
  const auto add = [&](SceneSlot scene, std::initializer_list<MusicWindow> windows) {
    for (const MusicWindow& window : windows) list[next++] = {scene, window.from, window.to};
  };
#define MORVANE_ADD_SCENE_WINDOWS(name, ...) add(SceneSlot::name, {__VA_ARGS__});
  MORVANE_SHOW_SCENES(MORVANE_ADD_SCENE_WINDOWS)
#undef MORVANE_ADD_SCENE_WINDOWS
  return list;
}

using SceneFactory = Scene* (*)();

// One factory per slot; a null one leaves its scene out.
using SceneFactories = std::array<SceneFactory, kSceneCount>;

// The scene classes of the show.
SceneFactories ShowScenes();

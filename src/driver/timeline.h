// Which scene plays when: the windows of music time that each scene owns, and the music clock.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "compat/win32/win32.h"
#include "scenes/show_scenes.h"

struct TimelineRow {
  SceneSlot scene;
  float from;
  float to;
};

// Both bounds are inclusive; on a shared bound the later row wins.
inline constexpr TimelineRow kTimeline[] = {
    {SceneSlot::Schtar, 0.0f, 13.65f},      {SceneSlot::Stekelz, 13.65f, 47.15f},
    {SceneSlot::Schtar, 47.15f, 60.75f},    {SceneSlot::Polez, 60.75f, 74.5f},
    {SceneSlot::ZwartEnWit, 74.5f, 101.5f}, {SceneSlot::Test, 101.5f, 128.5f},
    {SceneSlot::Velmo, 128.5f, 142.0f},     {SceneSlot::Marble, 142.0f, 171.5f},
};

// The scene whose window holds the time, if any (none before 0, after 171.5 and for NaN).
std::optional<SceneSlot> TimelineSceneAt(float seconds);

// Every scene once, in the order the show first plays it.
std::vector<SceneSlot> ScenesInShowOrder();

// Bytes per second of a channel from its frequency and its 8-bit and mono flags.
std::int32_t BytesPerSecond(DWORD frequency, DWORD flags);

// Music time of a byte position: the position read as signed, so the library's error value
// (all bits set) gives a negative time.
float MusicSeconds(DWORD position, float bytesPerSecond);

// Which scene plays when: the windows of music time that each scene owns, and the music clock.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "compat/win32/win32.h"
#include "scenes/show_scenes.h"

// The scenes' windows in time order, which is the order they play in. On a shared bound the
// later window wins.
inline constexpr SceneWindows kTimeline = [] {
  SceneWindows windows = ListSceneWindows();
  std::sort(windows.begin(), windows.end(),
            [](const SceneWindow& a, const SceneWindow& b) { return a.from < b.from; });
  return windows;
}();

// The scene whose window holds the time, if any (none before 0, after 171.5 and for NaN).
std::optional<SceneSlot> TimelineSceneAt(float seconds);

// Every scene once, in the order the show first plays it.
std::vector<SceneSlot> ScenesInShowOrder();

// Bytes per second of a channel from its frequency and its 8-bit and mono flags.
std::int32_t BytesPerSecond(DWORD frequency, DWORD flags);

// Music time of a byte position: the position read as signed, so the library's error value
// (all bits set) gives a negative time.
float MusicSeconds(DWORD position, float bytesPerSecond);

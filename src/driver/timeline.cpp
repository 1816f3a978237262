#include "driver/timeline.h"

#include <algorithm>

#include "compat/bass/bass.h"

std::optional<SceneSlot> TimelineSceneAt(float seconds) {
  std::optional<SceneSlot> scene;
  for (const SceneWindow& window : kTimeline) {
    if (window.from <= seconds && seconds <= window.to) scene = window.scene;
  }
  return scene;
}

std::int32_t BytesPerSecond(DWORD frequency, DWORD flags) {
  const std::int32_t channels = (flags & BASS_SAMPLE_MONO) ? 1 : 2;
  const std::int32_t bytesPerSample = (flags & BASS_SAMPLE_8BITS) ? 1 : 2;
  return static_cast<std::int32_t>(frequency) * channels * bytesPerSample;
}

float MusicSeconds(DWORD position, float bytesPerSecond) {
  const auto signedPosition = static_cast<std::int32_t>(position);
  return static_cast<float>(static_cast<double>(signedPosition) /
                            static_cast<double>(bytesPerSecond));
}

std::vector<SceneSlot> ScenesInShowOrder() {
  std::vector<SceneSlot> order;
  for (const SceneWindow& window : kTimeline) {
    if (std::find(order.begin(), order.end(), window.scene) == order.end()) {
      order.push_back(window.scene);
    }
  }
  return order;
}

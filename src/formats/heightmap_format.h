// A heightmap file: a headerless grid of signed 8-bit samples, row after row, `width` samples to
// a row. The reader is told the grid's size and a divisor; sample s stands for the height
// 1 - s / divisor. The show's one terrain, Scape1_.raw, is made by the data generator and read
// by the toolkit's loader with the sizes below.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace formats::heightmap {

using Sample = std::int8_t;

// What the loader takes for either side of the grid.
inline constexpr std::int32_t kMinSide = 1;
inline constexpr std::int32_t kMaxSide = 255;

// The terrain's grid and the divisor the show reads it with.
inline constexpr std::int32_t kTerrainSide = 64;
inline constexpr float kTerrainDivisor = 3.85f;

constexpr bool SidesAllowed(std::int32_t width, std::int32_t depth) {
  return width >= kMinSide && width <= kMaxSide && depth >= kMinSide && depth <= kMaxSide;
}

// The file's size: one byte per sample.
constexpr std::size_t FileBytes(std::int32_t width, std::int32_t depth) {
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(depth);
}
inline constexpr std::size_t kTerrainBytes = FileBytes(kTerrainSide, kTerrainSide);

constexpr float Height(Sample sample, float divisor) {
  return 1.0f - static_cast<float>(sample) / divisor;
}

// The sample nearest to a height, where a byte can hold it; the nearest end where not.
inline Sample SampleFor(float height, float divisor) {
  constexpr float kLowest = std::numeric_limits<Sample>::min();
  constexpr float kHighest = std::numeric_limits<Sample>::max();
  return static_cast<Sample>(std::clamp(std::round((1.0f - height) * divisor), kLowest, kHighest));
}

inline void AppendSample(std::vector<std::uint8_t>& out, Sample sample) {
  out.push_back(static_cast<std::uint8_t>(sample));
}

}  // namespace formats::heightmap

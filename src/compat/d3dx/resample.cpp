#include "compat/d3dx/resample.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

namespace compat::d3dx {
namespace {

// The source samples that make each destination sample along one axis: destination index i is
// the weighted sum of count[i] source samples from first[i] on, with the weights from offset[i]
// on in `weights`; they sum to 1.
struct AxisTaps {
  std::vector<std::uint32_t> first;
  std::vector<std::uint32_t> count;
  std::vector<std::size_t> offset;
  std::vector<float> weights;
  std::uint32_t mostTaps = 0;
};

// One destination index: the tent's weights, rounded to float and then renormalised, exactly so
// (the pictures at every render size depend on these bits).
void AddTaps(std::uint32_t index, std::uint32_t sourceSize, std::uint32_t destSize,
             AxisTaps& axis) {
  const double scale = static_cast<double>(sourceSize) / destSize;
  const double radius = std::max(1.0, scale);
  const double centre = (index + 0.5) * scale - 0.5;  // pixel centres line up at the edges
  const double low = std::max(0.0, std::floor(centre - radius) + 1.0);
  const double high = std::min<double>(sourceSize - 1, std::ceil(centre + radius) - 1.0);
  const auto first = static_cast<std::uint32_t>(std::min(low, high));
  const std::size_t start = axis.weights.size();
  double total = 0.0;
  for (double j = first; j <= high; j += 1.0) {
    const double weight = std::max(0.0, 1.0 - std::abs(j - centre) / radius);
    axis.weights.push_back(static_cast<float>(weight));
    total += weight;
  }
  if (total <= 0.0) {  // cannot happen with radius >= 1, but never divide by zero
    axis.weights.resize(start);
    axis.weights.push_back(1.0f);
  } else {
    for (std::size_t k = start; k < axis.weights.size(); ++k) {
      axis.weights[k] = static_cast<float>(axis.weights[k] / total);
    }
  }
  const auto count = static_cast<std::uint32_t>(axis.weights.size() - start);
  axis.first.push_back(first);
  axis.count.push_back(count);
  axis.offset.push_back(start);
  axis.mostTaps = std::max(axis.mostTaps, count);
}

AxisTaps TapsFor(std::uint32_t sourceSize, std::uint32_t destSize) {
  AxisTaps axis;
  for (std::uint32_t i = 0; i < destSize; ++i) AddTaps(i, sourceSize, destSize, axis);
  return axis;
}

constexpr std::size_t kChannels = 4;     // alpha, red, green, blue, in that order
using Pixel = std::array<float, kChannels>;

Pixel Unpack(std::uint32_t texel) {
  return {static_cast<float>(texel >> 24), static_cast<float>((texel >> 16) & 0xFF),
          static_cast<float>((texel >> 8) & 0xFF), static_cast<float>(texel & 0xFF)};
}

// Rounded to nearest, halves up: within 0 ... 255.5 truncation is the floor.
std::uint32_t Pack(const float* channels) {
  std::uint32_t texel = 0;
  for (std::size_t c = 0; c < kChannels; ++c) {
    texel = (texel << 8) | static_cast<std::uint32_t>(std::clamp(channels[c], 0.0f, 255.0f) + 0.5f);
  }
  return texel;
}

// The rows of the source filtered to the destination's width, kept only while a destination row
// still needs them: a ring of a few rows instead of a float copy of the whole picture, which for
// the largest textures is tens of megabytes written once and read once.
class FilteredRows {
 public:
  // Room for `rows` rows: the most that any one destination row reads.
  FilteredRows(const Image& source, std::uint32_t width, std::uint32_t rows)
      : source_(source),
        taps_(TapsFor(source.width, width)),
        width_(width),
        unpacked_(source.width),
        slots_(rows, std::vector<Pixel>(width)),
        slotRow_(rows, kNone) {}

  // Source row y filtered to the destination's width; it stays valid while the rows asked for
  // next are no more than the ring's size beyond it.
  const float* Row(std::uint32_t y) {
    const std::size_t slot = y % slots_.size();
    if (slotRow_[slot] != y) {
      Filter(y, slots_[slot]);
      slotRow_[slot] = y;
    }
    return slots_[slot][0].data();
  }

 private:
  static constexpr std::uint32_t kNone = ~std::uint32_t{0};

  // Each destination sample starts from zero and adds its taps in order, as a plain two-pass
  // filter does: the same sums to the last bit.
  void Filter(std::uint32_t y, std::vector<Pixel>& out) {
    const std::uint32_t* in = source_.texels.data() + std::size_t{y} * source_.width;
    for (std::uint32_t x = 0; x < source_.width; ++x) unpacked_[x] = Unpack(in[x]);
    for (std::uint32_t x = 0; x < width_; ++x) {
      Pixel sum{};
      const Pixel* samples = unpacked_.data() + taps_.first[x];
      const float* weights = taps_.weights.data() + taps_.offset[x];
      for (std::uint32_t k = 0; k < taps_.count[x]; ++k) {
        for (std::size_t c = 0; c < kChannels; ++c) sum[c] += samples[k][c] * weights[k];
      }
      out[x] = sum;
    }
  }

  const Image& source_;
  AxisTaps taps_;
  std::uint32_t width_;
  std::vector<Pixel> unpacked_;  // the source row being filtered, as floats
  std::vector<std::vector<Pixel>> slots_;
  std::vector<std::uint32_t> slotRow_;
};

}  // namespace

Image ResampleTriangle(const Image& source, std::uint32_t width, std::uint32_t height) {
  if (source.width == width && source.height == height) return source;
  const AxisTaps taps = TapsFor(source.height, height);
  // Destination rows read source rows in order, so a ring of the most taps any one reads holds
  // every row still needed.
  FilteredRows rows(source, width, taps.mostTaps);
  Image result;
  result.width = width;
  result.height = height;
  result.hasAlpha = source.hasAlpha;
  result.texels.resize(std::size_t{width} * height);
  const std::size_t floats = std::size_t{width} * kChannels;
  std::vector<float> sum(floats);
  for (std::uint32_t y = 0; y < height; ++y) {
    std::fill(sum.begin(), sum.end(), 0.0f);
    for (std::uint32_t k = 0; k < taps.count[y]; ++k) {
      const float* row = rows.Row(taps.first[y] + k);
      const float weight = taps.weights[taps.offset[y] + k];
      for (std::size_t i = 0; i < floats; ++i) sum[i] += row[i] * weight;
    }
    std::uint32_t* out = result.texels.data() + std::size_t{y} * width;
    for (std::uint32_t x = 0; x < width; ++x) out[x] = Pack(sum.data() + std::size_t{x} * kChannels);
  }
  return result;
}

Image ResampleTriangle(Image&& source, std::uint32_t width, std::uint32_t height) {
  if (source.width == width && source.height == height) return std::move(source);
  return ResampleTriangle(static_cast<const Image&>(source), width, height);
}

}  // namespace compat::d3dx

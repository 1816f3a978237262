#include "image/detail.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

namespace datagen {
namespace {

constexpr int kChannels = 3;

// One channel as floats, so that the enlargement is measured before any rounding.
struct Plane {
  int width = 0;
  int height = 0;
  std::vector<float> values;
  float At(int x, int y) const {
    return values[std::size_t(std::clamp(y, 0, height - 1)) * width + std::clamp(x, 0, width - 1)];
  }
};

Plane Channel(const Image8& image, int channel) {
  Plane plane{image.width, image.height, std::vector<float>(std::size_t(image.width) * image.height)};
  for (std::size_t i = 0; i < plane.values.size(); ++i)
    plane.values[i] = static_cast<float>(image.rgb[i * kChannels + channel]);
  return plane;
}

double MeanSquaredStep(const Plane& p) {
  double sum = 0;
  std::size_t pairs = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      if (x + 1 < p.width) {
        const double d = p.At(x + 1, y) - p.At(x, y);
        sum += d * d;
        ++pairs;
      }
      if (y + 1 < p.height) {
        const double d = p.At(x, y + 1) - p.At(x, y);
        sum += d * d;
        ++pairs;
      }
    }
  return pairs == 0 ? 0.0 : sum / static_cast<double>(pairs);
}

// Catmull-Rom weights for the four samples around a point `t` (0 ... 1) past the second.
std::array<float, 4> CubicWeights(float t) {
  const float t2 = t * t, t3 = t2 * t;
  return {0.5f * (-t3 + 2.0f * t2 - t), 0.5f * (3.0f * t3 - 5.0f * t2 + 2.0f),
          0.5f * (-3.0f * t3 + 4.0f * t2 + t), 0.5f * (t3 - t2)};
}

// Pixel centres line up as the generators place them: real pixel x of the enlargement lies at
// (x + 0.5) / factor - 0.5 in the original's pixels. Edges are clamped.
Plane Enlarge(const Plane& small, int factor) {
  auto resize = [factor](const Plane& in, bool alongX) {
    Plane out{alongX ? in.width * factor : in.width, alongX ? in.height : in.height * factor, {}};
    out.values.resize(std::size_t(out.width) * out.height);
    const int length = alongX ? out.width : out.height;
    for (int i = 0; i < length; ++i) {
      const float source = (static_cast<float>(i) + 0.5f) / static_cast<float>(factor) - 0.5f;
      const int base = static_cast<int>(std::floor(source));
      const std::array<float, 4> w = CubicWeights(source - static_cast<float>(base));
      const int across = alongX ? out.height : out.width;
      for (int j = 0; j < across; ++j) {
        float v = 0;
        for (int k = 0; k < 4; ++k)
          v += w[k] * (alongX ? in.At(base - 1 + k, j) : in.At(j, base - 1 + k));
        const std::size_t at = alongX ? std::size_t(j) * out.width + i : std::size_t(i) * out.width + j;
        out.values[at] = v;
      }
    }
    return out;
  };
  return resize(resize(small, true), false);
}

// The whole factor between the two sizes, or 0 when there is none.
int Factor(const Image8& original, const Image8& large) {
  if (original.width <= 0 || original.height <= 0) return 0;
  const int factor = large.width / original.width;
  const bool whole = factor >= 1 && large.width == original.width * factor &&
                     large.height == original.height * factor;
  return whole ? factor : 0;
}

}  // namespace

double MeanSquaredStep(const Image8& image) {
  double sum = 0;
  for (int c = 0; c < kChannels; ++c) sum += MeanSquaredStep(Channel(image, c));
  return sum;
}

double DetailRatio(const Image8& original, const Image8& large) {
  const int factor = Factor(original, large);
  if (factor == 0) return 0;
  double enlarged = 0;
  for (int c = 0; c < kChannels; ++c) enlarged += MeanSquaredStep(Enlarge(Channel(original, c), factor));
  return enlarged > 0 ? MeanSquaredStep(large) / enlarged : 0;
}

double ShrunkBackDifference(const Image8& original, const Image8& large) {
  const int factor = Factor(original, large);
  if (factor == 0) return -1;
  const double count = static_cast<double>(factor) * factor;
  double sum = 0;
  for (int y = 0; y < original.height; ++y)
    for (int x = 0; x < original.width; ++x)
      for (int c = 0; c < kChannels; ++c) {
        double block = 0;
        for (int j = 0; j < factor; ++j)
          for (int i = 0; i < factor; ++i)
            block += large.rgb[(std::size_t(y * factor + j) * large.width + x * factor + i) * kChannels + c];
        const double d = std::round(block / count) - original.rgb[(std::size_t(y) * original.width + x) * kChannels + c];
        sum += d * d;
      }
  return std::sqrt(sum / (3.0 * original.width * original.height));
}

}  // namespace datagen

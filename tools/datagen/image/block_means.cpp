#include "image/block_means.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace datagen {
namespace {

// Each pass takes away most of a smooth difference, and at least a quarter of the least smooth
// one (alternating from block to block, which the bilinear spread halves along each axis):
// twelve leave at most 3 % of it.
constexpr int kPasses = 12;

Rgb Clamped(Rgb c) { return {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f)}; }

int Wrap(int i, int n) { return ((i % n) + n) % n; }

// What each block's mean lacks of the original's pixel.
std::vector<Rgb> Shortfall(const Canvas& large, const Canvas& original, int factor) {
  std::vector<Rgb> missing(original.pixels.size());
  const float count = static_cast<float>(factor * factor);
  for (int y = 0; y < original.height; ++y)
    for (int x = 0; x < original.width; ++x) {
      Rgb sum{};
      for (int j = 0; j < factor; ++j)
        for (int i = 0; i < factor; ++i) sum = sum + large.At(x * factor + i, y * factor + j);
      missing[std::size_t(y) * original.width + x] = Clamped(original.At(x, y)) + sum * (-1.0f / count);
    }
  return missing;
}

}  // namespace

void MatchBlockMeans(Canvas& large, const Canvas& original) {
  if (original.width <= 0 || original.height <= 0) return;
  const int factor = large.width / original.width;
  if (factor < 2 || large.height != original.height * factor) return;
  for (Rgb& p : large.pixels) p = Clamped(p);
  for (int pass = 0; pass < kPasses; ++pass) {
    const std::vector<Rgb> missing = Shortfall(large, original, factor);
    auto at = [&](int x, int y) {
      return missing[std::size_t(Wrap(y, original.height)) * original.width + Wrap(x, original.width)];
    };
    for (int y = 0; y < large.height; ++y) {
      // The real pixel's centre in design pixels, measured from the first design pixel's centre.
      const float sy = (static_cast<float>(y) + 0.5f) / static_cast<float>(factor) - 0.5f;
      const int y0 = static_cast<int>(std::floor(sy));
      const float ty = sy - static_cast<float>(y0);
      for (int x = 0; x < large.width; ++x) {
        const float sx = (static_cast<float>(x) + 0.5f) / static_cast<float>(factor) - 0.5f;
        const int x0 = static_cast<int>(std::floor(sx));
        const float tx = sx - static_cast<float>(x0);
        const Rgb top = Mix(at(x0, y0), at(x0 + 1, y0), tx);
        const Rgb bottom = Mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx);
        large.At(x, y) = Clamped(large.At(x, y) + Mix(top, bottom, ty));
      }
    }
  }
}

}  // namespace datagen

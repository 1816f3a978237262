#include "core/noise.h"

#include <cmath>

#include "core/rng.h"

namespace datagen {
namespace {

int Wrap(int i, int period) {
  if (period <= 0) return i;
  const int m = i % period;
  return m < 0 ? m + period : m;
}

float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

float Corner(int ix, int iy, float dx, float dy, std::uint32_t seed) {
  // Sixteen evenly spread gradient directions keep the noise free of axis bias.
  const std::uint32_t h = Hash3(static_cast<std::uint32_t>(ix), static_cast<std::uint32_t>(iy),
                                seed);
  const float angle = static_cast<float>(h & 15u) * (6.2831853f / 16.0f) + 0.19f;
  return std::cos(angle) * dx + std::sin(angle) * dy;
}

}  // namespace

float Perlin(float x, float y, std::uint32_t seed, int period) {
  const float fx = std::floor(x), fy = std::floor(y);
  const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
  const float dx = x - fx, dy = y - fy;
  const int ax = Wrap(x0, period), bx = Wrap(x0 + 1, period);
  const int ay = Wrap(y0, period), by = Wrap(y0 + 1, period);
  const float n00 = Corner(ax, ay, dx, dy, seed);
  const float n10 = Corner(bx, ay, dx - 1, dy, seed);
  const float n01 = Corner(ax, by, dx, dy - 1, seed);
  const float n11 = Corner(bx, by, dx - 1, dy - 1, seed);
  const float u = Fade(dx), v = Fade(dy);
  const float a = n00 + (n10 - n00) * u;
  const float b = n01 + (n11 - n01) * u;
  return (a + (b - a) * v) * 1.41f;
}

float Fbm(float x, float y, std::uint32_t seed, int octaves, float gain, int period, Finer finer) {
  float sum = 0, amplitude = 1, norm = 0;
  for (int o = 0; o < octaves + finer.octaves; ++o) {
    sum += amplitude * Perlin(x, y, seed + 1013u * static_cast<std::uint32_t>(o), period);
    if (o < octaves) norm += amplitude;
    // The first finer layer follows the design's last one at the finer layers' own gain.
    amplitude *= o + 1 < octaves ? gain : finer.gain;
    x *= 2.0f;
    y *= 2.0f;
    if (period > 0) period *= 2;
  }
  return sum / norm;
}

float Ridged(float x, float y, std::uint32_t seed, int octaves, int period) {
  float sum = 0, amplitude = 1, norm = 0, weight = 1;
  for (int o = 0; o < octaves; ++o) {
    float n = 1.0f - std::fabs(Perlin(x, y, seed + 7919u * static_cast<std::uint32_t>(o), period));
    n *= n * weight;
    weight = n > 1 ? 1 : n;
    sum += n * amplitude;
    norm += amplitude;
    amplitude *= 0.5f;
    x *= 2.0f;
    y *= 2.0f;
    if (period > 0) period *= 2;
  }
  return sum / norm;
}

Cells Worley(float x, float y, std::uint32_t seed, int period) {
  const int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
  Cells out{1e9f, 1e9f, 0};
  for (int j = -1; j <= 1; ++j) {
    for (int i = -1; i <= 1; ++i) {
      const int gx = cx + i, gy = cy + j;
      const std::uint32_t wx = static_cast<std::uint32_t>(Wrap(gx, period));
      const std::uint32_t wy = static_cast<std::uint32_t>(Wrap(gy, period));
      const float px = static_cast<float>(gx) + 0.1f + 0.8f * Hash01(wx, wy, seed);
      const float py = static_cast<float>(gy) + 0.1f + 0.8f * Hash01(wx, wy, seed ^ 0xA5A5u);
      const float d = std::hypot(px - x, py - y);
      if (d < out.f1) {
        out.f2 = out.f1;
        out.f1 = d;
        out.id = Hash3(wx, wy, seed ^ 0x5151u);
      } else if (d < out.f2) {
        out.f2 = d;
      }
    }
  }
  return out;
}

}  // namespace datagen

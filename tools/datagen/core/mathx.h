// Small numeric helpers shared by the generators.
#pragma once

#include <algorithm>
#include <cmath>

namespace datagen {

constexpr float kPi = 3.14159265358979f;

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float Smoothstep(float e0, float e1, float x) {
  const float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3.0f - 2.0f * t);
}
// Smoothstep for an edge drawn `scale` times as large as designed, `perPixel` being how much x
// changes across one design pixel. Of the edge's width, one design pixel is the pixels' own
// softness, not the design's: drawn larger, the edge loses that much about its middle, but
// stays at least one real pixel soft. So a line or rim a pixel soft is a real pixel soft at
// every size, while a bevel several pixels wide keeps its slope. At scale 1 it is Smoothstep.
inline float PixelSmoothstep(float e0, float e1, float x, float scale, float perPixel) {
  if (scale == 1.0f) return Smoothstep(e0, e1, x);
  const float designWidth = std::fabs(e1 - e0) / perPixel;  // in design pixels
  const float width = std::max(designWidth - 1.0f, 1.0f / scale);
  const float half = 0.5f * (e1 - e0) * std::min(width / designWidth, 1.0f);
  const float middle = 0.5f * (e0 + e1);
  return Smoothstep(middle - half, middle + half, x);
}
// Distance along a period that folds back at both ends: 0, 1, 0, 1 ... for a period of 2.
inline float Triangle(float x, float period) {
  const float m = x - period * std::floor(x / period);
  return m * 2.0f <= period ? m : period - m;
}
inline float Gaussian(float d, float sigma) { return std::exp(-0.5f * (d * d) / (sigma * sigma)); }

struct Vec3 {
  float x = 0, y = 0, z = 0;
};
inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Length(Vec3 a) { return std::sqrt(Dot(a, a)); }
inline Vec3 Normalize(Vec3 a) {
  const float l = Length(a);
  return l > 0 ? a * (1.0f / l) : Vec3{};
}

}  // namespace datagen

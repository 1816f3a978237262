// Small vector, colour and matrix helpers for the vertex pipeline. Row vectors, as in
// Direct3D: a point p becomes p x M. Everything here is inline or trivially small, because it
// runs once per vertex in the hot loop.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>

#include "compat/d3d8/d3d8.h"

namespace compat::d3d8::pipeline {

struct Vec3 {
  float x, y, z;
};

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 v) { return {-v.x, -v.y, -v.z}; }
inline Vec3 operator*(Vec3 v, float s) { return {v.x * s, v.y * s, v.z * s}; }
inline float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float Length(Vec3 v) { return std::sqrt(Dot(v, v)); }

// A zero vector stays zero instead of turning into NaNs that would spread into the colours.
inline Vec3 Normalize(Vec3 v) {
  const float lengthSquared = Dot(v, v);
  if (!(lengthSquared > 0.0f)) return {0.0f, 0.0f, 0.0f};
  return v * (1.0f / std::sqrt(lengthSquared));
}

struct Rgb {
  float r, g, b;
};

inline Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Rgb operator*(Rgb a, Rgb b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
inline Rgb operator*(Rgb c, float s) { return {c.r * s, c.g * s, c.b * s}; }

struct Rgba {
  Rgb rgb;
  float a;
};

inline float Saturate(float value) { return std::min(std::max(value, 0.0f), 1.0f); }
inline Rgb Saturate(Rgb c) { return {Saturate(c.r), Saturate(c.g), Saturate(c.b)}; }

inline Rgb ToRgb(const D3DCOLORVALUE& c) { return {c.r, c.g, c.b}; }
inline Rgba ToRgba(const D3DCOLORVALUE& c) { return {{c.r, c.g, c.b}, c.a}; }

// 0xAARRGGBB to floats in 0..1.
inline Rgba UnpackColor(D3DCOLOR c) {
  constexpr float kScale = 1.0f / 255.0f;
  return {{static_cast<float>((c >> 16) & 0xFFu) * kScale,
           static_cast<float>((c >> 8) & 0xFFu) * kScale,
           static_cast<float>(c & 0xFFu) * kScale},
          static_cast<float>(c >> 24) * kScale};
}

// (x, y, z, 1) x m, all four components.
inline void TransformPoint4(Vec3 p, const D3DMATRIX& m, float out[4]) {
  for (int column = 0; column < 4; ++column) {
    out[column] = p.x * m.m[0][column] + p.y * m.m[1][column] + p.z * m.m[2][column] +
                  m.m[3][column];
  }
}

// (x, y, z, 1) x m, keeping x, y and z: where an affine transform puts a point.
inline Vec3 TransformPoint(Vec3 p, const D3DMATRIX& m) {
  return {p.x * m._11 + p.y * m._21 + p.z * m._31 + m._41,
          p.x * m._12 + p.y * m._22 + p.z * m._32 + m._42,
          p.x * m._13 + p.y * m._23 + p.z * m._33 + m._43};
}

// (x, y, z) x the upper 3 x 3 of m: a direction, unaffected by translation.
inline Vec3 TransformDirection(Vec3 v, const D3DMATRIX& m) {
  return {v.x * m._11 + v.y * m._21 + v.z * m._31, v.x * m._12 + v.y * m._22 + v.z * m._32,
          v.x * m._13 + v.y * m._23 + v.z * m._33};
}

// a x b: a row vector multiplied by the result is multiplied by a first, then by b.
D3DMATRIX MultiplyMatrices(const D3DMATRIX& a, const D3DMATRIX& b);

D3DMATRIX TransposeMatrix(const D3DMATRIX& m);

// The inverse of a general 4 x 4 matrix, or nothing when it is singular. The determinant goes
// to `determinant` when one is given, singular or not.
std::optional<D3DMATRIX> InvertMatrix(const D3DMATRIX& m, float* determinant = nullptr);

}  // namespace compat::d3d8::pipeline

// A basin ringed by hills. The camera flies at y >= 0 within 12 units of the spin axis, so
// inside a radius of 14 the ground stays at least 2.5 units below it whatever the angle; lakes
// lie in hollows of the basin floor and in valleys between the hills beyond.
#include "terrain/scape.h"

#include <algorithm>
#include <cmath>

#include "core/mathx.h"
#include "core/noise.h"
#include "formats/heightmap_format.h"

namespace datagen {
namespace {

namespace heightmap = formats::heightmap;

constexpr float kClearRadius = 14.0f;
constexpr float kCeiling = -2.6f;  // highest ground inside the clear radius

struct Hollow {
  float x, z, radius, depth;
};
// Hollows in the basin floor pass under the camera's downward views as the ground turns; the
// outer ones sit in valleys between the hills.
constexpr Hollow kHollows[] = {
    {4.5f, -3.5f, 6.0f, 8.0f},    {-6.0f, 5.0f, 5.5f, 7.5f},   {-4.0f, -10.5f, 4.5f, 6.5f},
    {9.0f, 8.5f, 4.5f, 6.5f},     {-21.0f, -15.0f, 7.0f, 10.0f}, {20.0f, 13.0f, 7.5f, 11.0f},
    {9.0f, 24.0f, 6.0f, 9.0f},    {24.0f, -18.0f, 6.5f, 10.0f},
};

float Height(float x, float z) {
  const float r = std::hypot(x, z);
  // A low, gently rolling floor, so the lakes are wide and shallow and read from the side.
  const float floor = -9.5f + 2.5f * Fbm(x / 12.0f + 3.1f, z / 12.0f - 1.7f, 11u, 4);
  // Hills rise beyond the basin, cut by ridges and valleys, low enough that a level view still
  // finds the sky (and the clouds in it) above them.
  const float rise = Smoothstep(13.0f, 25.0f, r);
  const float amplitude = 7.0f + 4.0f * Fbm(x / 22.0f + 9.0f, z / 22.0f + 4.0f, 23u, 2);
  const float ridges = Ridged(x / 17.0f + 1.3f, z / 17.0f + 7.7f, 37u, 4);
  float hills = rise * amplitude * (0.35f + 1.1f * ridges);
  // Hollows flatten the hills around them and sink below the water.
  // A wobble in the distance gives each lake an irregular shore.
  const float wobble = 0.22f * Perlin(x / 4.0f, z / 4.0f, 53u);
  float dip = 0, valley = 0;
  for (const Hollow& hollow : kHollows) {
    const float d = std::hypot(x - hollow.x, z - hollow.z) / hollow.radius + wobble;
    const float k = Smoothstep(1.0f, 0.0f, d);
    dip += hollow.depth * k;
    valley = std::max(valley, k);
  }
  hills *= 1.0f - Smoothstep(0.0f, 0.6f, valley);
  const float h = floor + hills - dip;
  const float ceiling = r <= kClearRadius ? kCeiling : kCeiling + (r - kClearRadius) * 4.0f;
  return std::min(h, ceiling);
}

// Height of the ground, before the rounding to a byte, at grid point (column, row).
float GroundHeight(int column, int row) {
  return Height(static_cast<float>(column - heightmap::kTerrainSide / 2),
                static_cast<float>(row - heightmap::kTerrainSide / 2));
}

}  // namespace

std::vector<std::uint8_t> BuildScape() {
  std::vector<std::uint8_t> out;
  out.reserve(heightmap::kTerrainBytes);
  for (int row = 0; row < heightmap::kTerrainSide; ++row) {
    for (int column = 0; column < heightmap::kTerrainSide; ++column) {
      const float height = GroundHeight(column, row);
      heightmap::AppendSample(out, heightmap::SampleFor(height, heightmap::kTerrainDivisor));
    }
  }
  return out;
}

}  // namespace datagen

// Lattice noise for the textures and the terrain. A period > 0 wraps the lattice, so a picture
// that spans exactly `period` cells tiles without a seam.
#pragma once

#include <cstdint>

namespace datagen {

// Gradient noise, about -1 ... 1.
float Perlin(float x, float y, std::uint32_t seed, int period = 0);
// Layers of noise finer than a picture's design pixels, for drawing it larger than designed:
// each twice the frequency of the one before and `gain` times its amplitude.
struct Finer {
  int octaves = 0;
  float gain = 0.5f;
};
// Sum of `octaves` Perlin layers, each twice the frequency and `gain` times the amplitude of the
// last; normalised to about -1 ... 1. The `finer` layers continue the sum past the last of them
// but leave the normalisation alone, so that where they average out, over a design pixel, the
// sum is what it is without them.
float Fbm(float x, float y, std::uint32_t seed, int octaves, float gain = 0.5f, int period = 0,
          Finer finer = {});
// Octaves to add where a picture is drawn `scale` times as large, so that the finer pixels show
// finer noise instead of the same noise smoothed: one per doubling.
inline int DetailOctaves(float scale) {
  int octaves = 0;
  for (float s = scale; s >= 2.0f; s *= 0.5f) ++octaves;
  return octaves;
}
// Ridged sum: sharp crests where the noise crosses zero; 0 ... about 1.
float Ridged(float x, float y, std::uint32_t seed, int octaves, int period = 0);

// Distances to the nearest and second-nearest of one jittered point per lattice cell.
struct Cells {
  float f1 = 0, f2 = 0;
  std::uint32_t id = 0;  // identifies the nearest point's cell
};
Cells Worley(float x, float y, std::uint32_t seed, int period = 0);

}  // namespace datagen

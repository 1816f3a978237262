// The four marble colours of the puzzle: each a different stone, so the colours read apart at
// a glance even at the marbles' small size on screen.
#include <cmath>

#include "core/mathx.h"
#include "core/noise.h"
#include "image/draw.h"
#include "textures/textures.h"
#include "textures/tiling.h"

namespace datagen {
namespace {

// Classic marble: a sine across the picture bent by turbulence. Whole periods keep it tiling.
// Drawn larger, the turbulence goes on into `finer` octaves, which fray the veins' edges.
float Veins(float u, float v, std::uint32_t seed, int ku, int kv, float turbulence, int finer) {
  const float t = Fbm(u * 4.0f, v * 4.0f, seed, 5, 0.55f, 4, {finer, 0.55f});
  return 0.5f + 0.5f * std::sin(2.0f * kPi * (u * static_cast<float>(ku) + v * static_cast<float>(kv)) +
                                turbulence * t);
}

}  // namespace

bool DrawMarble1(Canvas& canvas, std::string&) {  // ruby with pale pink veins
  ShadeUvFinerHeld(canvas, [](float scale) {
    return [finer = DetailOctaves(scale)](float u, float v) {
      const float s = Veins(u, v, 141u, 2, 1, 7.0f, finer);
      Rgb c = Mix(Hex(0x5C0612), Hex(0xB0142A), Smoothstep(0.1f, 0.9f, s));
      return Mix(c, Hex(0xF7C4CC), std::pow(Smoothstep(0.78f, 1.0f, s), 2.0f));
    };
  });
  return true;
}

bool DrawMarble2(Canvas& canvas, std::string&) {  // lapis: deep blue, white streaks, gold flecks
  ShadeUvFinerHeld(canvas, [](float scale) {
    return [finer = DetailOctaves(scale)](float u, float v) {
      const float s = Veins(u, v, 151u, 1, 2, 6.0f, finer);
      Rgb c = Mix(Hex(0x0C1E6E), Hex(0x2F5FD0), Smoothstep(0.0f, 1.0f, s));
      c = Mix(c, Hex(0xDCE6FF), Smoothstep(0.85f, 1.0f, s) * 0.8f);
      const float fleck = Smoothstep(0.72f, 0.8f, Fbm(u * 16.0f, v * 16.0f, 152u, 2, 0.5f, 16, {finer, 0.5f}));
      return Mix(c, Hex(0xF2C65A), fleck);
    };
  });
  return true;
}

bool DrawMarble3(Canvas& canvas, std::string&) {  // malachite: banded greens
  ShadeUvFinerHeld(canvas, [](float scale) {
    return [finer = DetailOctaves(scale)](float u, float v) {
      const float t = Fbm(u * 4.0f, v * 4.0f, 161u, 4, 0.5f, 4, {finer, 0.5f});
      const float bands = 0.5f + 0.5f * std::sin(2.0f * kPi * 3.0f * (u + v) + 9.0f * t);
      const Gradient g = MakeGradient({{0.0f, Hex(0x04301C)}, {0.45f, Hex(0x0E7A48)},
                                       {0.8f, Hex(0x3FC27E)}, {1.0f, Hex(0xB8F2CF)}});
      return g.Sample(bands);
    };
  });
  return true;
}

bool DrawMarble4(Canvas& canvas, std::string&) {  // amber: honey with dark swirls
  ShadeUvFinerHeld(canvas, [](float scale) {
    return [finer = DetailOctaves(scale)](float u, float v) {
      const float s = Veins(u, v, 171u, 1, 1, 8.0f, finer);
      Rgb c = Mix(Hex(0xC8780C), Hex(0xFFC23A), Smoothstep(0.2f, 1.0f, s));
      return Mix(c, Hex(0x4A2204), Smoothstep(0.25f, 0.0f, s) * 0.85f);
    };
  });
  return true;
}

}  // namespace datagen

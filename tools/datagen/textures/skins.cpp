// Object skins. The show maps them by projecting along z and wraps them, so they tile.
#include <cmath>

#include "core/mathx.h"
#include "core/noise.h"
#include "core/rng.h"
#include "textures/textures.h"
#include "textures/tiling.h"

namespace datagen {

bool DrawBot(Canvas& canvas, std::string&) {
  // Bevelled steel plates with dark seams; one plate in eleven glows amber, like an indicator.
  constexpr int kCells = 6;
  // Across a seam, f2 - f1 grows by two cell widths per cell width.
  const float edgePerPixel = 2.0f * kCells / canvas.DesignWidth();
  ShadeUvFinerHeld(canvas, [edgePerPixel](float s) {
    return [s, edgePerPixel, finer = DetailOctaves(s)](float u, float v) {
      const float x = u * kCells, y = v * kCells;
      const Cells c = Worley(x, y, 61u, kCells);
      const float edge = c.f2 - c.f1;
      const float tone = static_cast<float>(c.id % 1000u) / 1000.0f;
      const bool lamp = c.id % 11u == 0;
      Rgb plate = lamp ? Mix(Hex(0xB4581C), Hex(0xF2A044), tone)
                       : Mix(Hex(0x2C4662), Hex(0xA8C4D8), tone * tone);
      // Grain is a pixel's texture: every finer layer as strong as the design's finest.
      const float grain = Fbm(u * 32.0f, v * 32.0f, 62u, 3, 0.5f, 32, {finer, 1.0f});
      plate = plate * (0.9f + 0.12f * grain) * (1.05f - 0.35f * c.f1);
      const float bevel = PixelSmoothstep(0.02f, 0.16f, edge, s, edgePerPixel);
      const float rim = PixelSmoothstep(0.16f, 0.08f, edge, s, edgePerPixel) * bevel;
      const Rgb seam = Hex(0x080C14);
      return Mix(seam, plate + Rgb{0.25f, 0.3f, 0.35f} * rim, bevel);
    };
  });
  return true;
}

bool DrawPaddo(Canvas& canvas, std::string&) {
  // A fly agaric cap: mottled scarlet with cream warts of many sizes.
  constexpr int kCells = 5;
  const float cellPerPixel = kCells / canvas.DesignWidth();
  ShadeUvFinerHeld(canvas, [cellPerPixel](float s) {
    const int finer = DetailOctaves(s);
    return [s, cellPerPixel, finer](float u, float v) {
      const float m = Fbm(u * 4.0f, v * 4.0f, 71u, 5, 0.55f, 4, {finer, 0.55f});
      Rgb cap = Mix(Hex(0x8E0C0A), Hex(0xE2401A), Smoothstep(-0.5f, 0.6f, m));
      // The skin's fine speckle is as strong in every finer layer as in the design's finest.
      cap = cap * (0.92f + 0.1f * Fbm(u * 48.0f, v * 48.0f, 72u, 2, 0.5f, 48, {finer, 1.0f}));
      const float x = u * kCells, y = v * kCells;
      const Cells c = Worley(x, y, 73u, kCells);
      const float radius = 0.12f + 0.2f * static_cast<float>(c.id % 997u) / 997.0f;
      const float wart = PixelSmoothstep(radius, radius * 0.82f, c.f1, s, cellPerPixel);
      const Rgb cream = Mix(Hex(0xF4E9CF), Hex(0xC9B48C), Smoothstep(0.0f, radius, c.f1) *
                                                              (0.5f + 0.5f * Perlin(x * 3, y * 3, 74u, kCells * 3)));
      const float shadow = Smoothstep(radius * 1.35f, radius, c.f1) * (1.0f - wart) * 0.35f;
      return Mix(cap * (1.0f - shadow), cream, wart);
    };
  });
  return true;
}

bool DrawChess(Canvas& canvas, std::string&) {
  // Eight squares a side (so the board tiles): veined ivory and dark ebony, thin bevels.
  ShadeUv(canvas, [](float u, float v) {
    const float x = u * 8.0f, y = v * 8.0f;
    const int square = (static_cast<int>(x) + static_cast<int>(y)) & 1;
    const float fx = x - std::floor(x), fy = y - std::floor(y);
    // Whole numbers of vein periods across the picture keep the tiling seamless.
    const float vein = std::fabs(std::sin(2.0f * kPi * (u * 5.0f + v * 3.0f) +
                                          5.0f * Fbm(u * 4, v * 4, 81u, 5, 0.5f, 4)));
    Rgb c = square == 0
                ? Mix(Hex(0xEDE5D3), Hex(0xB9A98C), Smoothstep(0.25f, 0.0f, vein) * 0.8f)
                : Mix(Hex(0x1B1614), Hex(0x4A3A30), Smoothstep(0.2f, 0.0f, vein) * 0.6f);
    const float edge = std::min(std::min(fx, 1.0f - fx), std::min(fy, 1.0f - fy));
    const float light = fx < fy ? 1.12f : 0.86f;  // lit from the upper left
    return c * Lerp(light, 1.0f, Smoothstep(0.02f, 0.06f, edge));
  });
  return true;
}

bool DrawWolk(Canvas& canvas, std::string&) {
  // Faint wisps on black: 250 big triangles, many dozens deep at the centre of the picture, are
  // added onto one another, so the sum, not one layer, is what should look like a bright cloud.
  ShadeUv(canvas, [](float u, float v) {
    const float n = Fbm(u * 4.0f, v * 4.0f, 91u, 6, 0.55f, 4);
    const float wisps = Ridged(u * 4.0f, v * 4.0f, 92u, 4, 4);
    const float density = Smoothstep(-0.15f, 0.75f, n) * (0.55f + 0.45f * wisps);
    return Mix(Hex(0x000000), Hex(0x1C2130), density * density);
  });
  return true;
}

}  // namespace datagen

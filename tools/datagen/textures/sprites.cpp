// Sprites. The show draws them a few pixels wide, so they are mostly soft light; a window
// brings each to exact black (or white) well inside its border.
#include <cmath>

#include "core/mathx.h"
#include "image/draw.h"
#include "textures/textures.h"

namespace datagen {
namespace {

// 1 within `inner` pixels of the centre, 0 from `outer` on.
float RoundWindow(float r, float inner, float outer) { return Smoothstep(outer, inner, r); }

template <typename Shade>
void ForEachPixel(Canvas& canvas, Shade shade) {
  const float cx = canvas.DesignWidth() * 0.5f;
  const float cy = canvas.DesignHeight() * 0.5f;
  for (int y = 0; y < canvas.height; ++y)
    for (int x = 0; x < canvas.width; ++x)
      canvas.At(x, y) = shade(canvas.DesignX(x) - cx, canvas.DesignY(y) - cy);
}

}  // namespace

bool DrawParticle(Canvas& canvas, std::string&) {
  ForEachPixel(canvas, [](float dx, float dy) {
    const float r = std::hypot(dx, dy);
    const float core = Gaussian(r, 3.2f);
    const float halo = std::exp(-r / 7.5f) * 0.55f;
    // Faint cross flare: bright only near the axes, fading with distance.
    const float flare = (Gaussian(dx, 0.9f) + Gaussian(dy, 0.9f)) * std::exp(-r / 9.0f) * 0.35f;
    const float w = RoundWindow(r, 20.0f, 29.0f);
    const Rgb white{1.0f, 1.0f, 1.0f}, blue{0.45f, 0.68f, 1.0f};
    return (white * core + blue * (halo + flare)) * w;
  });
  return true;
}

bool DrawWhiteParticle(Canvas& canvas, std::string&) {
  const float s = canvas.scale;  // the edge stays one real pixel soft
  ForEachPixel(canvas, [s](float dx, float dy) {
    const float r = std::hypot(dx, dy);
    // A pearl: a solid disc, brighter towards its upper left, a thin bright rim and a glow.
    const float disc = EdgeCoverage((r - 17.0f) * s);
    const float shade = 0.72f + 0.28f * Clamp01(1.0f - std::hypot(dx + 6.0f, dy + 6.0f) / 22.0f);
    const float rim = Gaussian(r - 16.0f, 1.2f) * 0.25f;
    const float glow = std::exp(-std::max(0.0f, r - 16.0f) / 4.0f) * 0.35f * (1.0f - disc);
    const float v = (disc * shade + rim + glow) * RoundWindow(r, 24.0f, 29.0f);
    return Rgb{v, v * 0.98f, v * 0.94f};
  });
  return true;
}

bool DrawBlackParticle(Canvas& canvas, std::string&) {
  const float s = canvas.scale;
  ForEachPixel(canvas, [s](float dx, float dy) {
    const float r = std::hypot(dx, dy);
    // What is multiplied onto the picture: 1 keeps it, 0 blacks it out.
    const float disc = EdgeCoverage((r - 16.0f) * s);
    const float shadow = std::exp(-std::max(0.0f, r - 15.0f) / 4.5f) * 0.55f;
    const float darkness = std::max(disc * 0.94f, shadow) * RoundWindow(r, 23.0f, 29.0f);
    const float v = 1.0f - darkness;
    return Rgb{v, v, v * 0.97f + 0.03f};
  });
  return true;
}

bool DrawStekel(Canvas& canvas, std::string&) {
  const float size = canvas.DesignWidth();
  ForEachPixel(canvas, [size](float dx, float dy) {
    // The needle runs from the lower left corner (at the particle) to the upper right corner
    // (pulled out to the cloud's centre plane), so it becomes the long axis of each shard.
    const float along = (dx - dy) * 0.70710678f;
    const float across = (dx + dy) * 0.70710678f;
    const float t = Clamp01(1.0f - std::fabs(along) / 27.0f);
    const float needle = Gaussian(across, 0.55f + 1.5f * t) * std::pow(t, 1.3f);
    const float core = Gaussian(std::hypot(dx, dy), 4.0f) * 0.55f;
    // Black in every 8 x 8 block that touches the border, so JPEG has nothing to ring there.
    const float half = size * 0.5f;
    const float edge = half - std::max(std::fabs(dx), std::fabs(dy));
    const float w = Smoothstep(8.0f, 12.0f, edge);
    const Rgb ice{0.55f, 0.82f, 1.0f}, white{1.0f, 1.0f, 1.0f};
    return (Mix(ice, white, t * t) * needle + white * core) * w;
  });
  return true;
}

}  // namespace datagen

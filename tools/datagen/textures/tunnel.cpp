// Tunnel layers. Each picture is stretched over a quad 50 units wide, of which the camera sees
// only the middle few percent, and ten of them are added one behind the other. So the patterns
// are built in log-polar space around the centre (they look alike at every magnification, and
// layers at different depths line up into a tunnel), they are smooth (a texel spans many pixels
// on screen) and mostly dark (six layers add up).
#include <cmath>

#include "core/mathx.h"
#include "core/noise.h"
#include "textures/textures.h"
#include "textures/tiling.h"

namespace datagen {
namespace {

struct Polar {
  float rho;    // log of the distance from the centre, in texels
  float theta;  // angle, -pi ... pi
  float r;      // distance in texels
};

Polar ToPolar(float u, float v, float size) {
  const float dx = (u - 0.5f) * size, dy = (v - 0.5f) * size;
  const float r = std::max(std::hypot(dx, dy), 0.5f);
  return {std::log(r), std::atan2(dy, dx), r};
}

// A soft line profile: 1 on a line of the lattice with the given phase, fading over `width`;
// `perPixel` is how fast the phase changes across a design pixel where it is drawn.
float Line(float phase, float width, float scale, float perPixel) {
  const float d = std::fabs(phase - std::round(phase));
  return PixelSmoothstep(width, 0.0f, d, scale, perPixel);
}

// How fast a phase a * turn + b * rho changes across a design pixel at distance r.
float PhasePerPixel(float a, float b, float r) {
  return std::hypot(a / (2.0f * kPi), b) / r;
}

}  // namespace

bool DrawVelmo2(Canvas& canvas, std::string&) {
  // Cool logarithmic spirals: five arms one way, eight finer ones the other, brightest where
  // they cross, like the seeds of a sunflower.
  const float size = canvas.DesignWidth();
  ShadeUvFiner(canvas, [size](float s) {
    const int finer = DetailOctaves(s);
    return [size, s, finer](float u, float v) {
      const Polar p = ToPolar(u, v, size);
      const float turn = p.theta / (2.0f * kPi);
      const float arms = Line(turn * 5.0f + p.rho * 0.8f, 0.13f, s, PhasePerPixel(5.0f, 0.8f, p.r));
      const float fine = Line(turn * 8.0f - p.rho * 1.1f, 0.08f, s, PhasePerPixel(8.0f, 1.1f, p.r));
      const float haze = 0.5f + 0.5f * Fbm(u * 6.0f, v * 6.0f, 121u, 3, 0.5f, 6, {finer, 0.5f});
      const float fadeIn = Smoothstep(0.6f, 2.0f, p.rho);  // the middle is too fine to show
      Rgb c = Hex(0x020914) * (0.5f + 0.5f * haze);
      c = c + Rgb{0.05f, 0.38f, 0.55f} * (arms * 0.5f * fadeIn);
      c = c + Rgb{0.12f, 0.22f, 0.60f} * (fine * 0.35f * fadeIn);
      c = c + Rgb{0.60f, 0.90f, 1.00f} * (arms * fine * 0.6f * fadeIn);
      return c;
    };
  });
  return true;
}

bool DrawVelmo(Canvas& canvas, std::string&) {
  // Warm polar grid: rings evenly spaced in depth and twelve spokes, glowing where they cross.
  const float size = canvas.DesignWidth();
  ShadeUvFiner(canvas, [size](float s) {
    const int finer = DetailOctaves(s);
    return [size, s, finer](float u, float v) {
      const Polar p = ToPolar(u, v, size);
      const float ring = Line(p.rho * 2.0f, 0.12f, s, PhasePerPixel(0.0f, 2.0f, p.r));
      const float spoke = Line(p.theta * 12.0f / (2.0f * kPi) + 0.15f * p.rho, 0.09f, s,
                               PhasePerPixel(12.0f, 0.15f, p.r));
      const float cross = ring * spoke;
      const float haze = 0.5f + 0.5f * Fbm(u * 5.0f, v * 5.0f, 131u, 3, 0.5f, 5, {finer, 0.5f});
      const float fadeIn = Smoothstep(0.6f, 2.0f, p.rho);
      Rgb c = Hex(0x12040C) * (0.5f + 0.5f * haze);
      c = c + Rgb{0.55f, 0.16f, 0.10f} * (std::max(ring, spoke) * 0.45f * fadeIn);
      c = c + Rgb{1.0f, 0.70f, 0.35f} * (cross * 0.55f * fadeIn);
      return c;
    };
  });
  return true;
}

}  // namespace datagen

// The backdrop behind the pole sculpture: dusk over layered hills and a still lake with a row
// of mooring poles, in warm colours that set off the grey fog of the scene.
#include <algorithm>
#include <cmath>

#include "core/mathx.h"
#include "core/noise.h"
#include "core/rng.h"
#include "image/draw.h"
#include "textures/textures.h"

namespace datagen {
namespace {

constexpr float kHorizon = 318.0f;  // the lake's far shore
constexpr float kSunX = 436.0f, kSunY = 262.0f, kSunRadius = 30.0f;

// A star's light over its design pixel, offsets from the pixel's centre: full in the middle,
// so at scale 1 the pixel is simply lit.
float StarShape(float dx, float dy) { return Clamp01(1.5f - 2.5f * std::hypot(dx, dy)); }

Rgb Sky(float y) {
  static const Gradient sky = MakeGradient({{0.0f, Hex(0x0B0D26)},
                                            {0.30f, Hex(0x2A1E4C)},
                                            {0.52f, Hex(0x6B3560)},
                                            {0.70f, Hex(0xC8605A)},
                                            {0.82f, Hex(0xF0A263)},
                                            {1.0f, Hex(0xFFD9A0)}});
  return sky.Sample(y / kHorizon);
}

// A hill layer: 0 is the far mountain range, 3 the low shore nearest the lake; the far ones
// are taller and more jagged, the near ones low and rounded.
struct Layer {
  float base, amplitude, scale;
  int octaves;
};
constexpr Layer kLayers[] = {
    {64.0f, 40.0f, 95.0f, 6}, {40.0f, 26.0f, 140.0f, 5}, {20.0f, 16.0f, 190.0f, 4},
    {7.0f, 10.0f, 230.0f, 3}};

float Ridge(int layer, float x, int detailOctaves) {
  const Layer& l = kLayers[layer];
  const float n = Fbm(x / l.scale, static_cast<float>(layer) * 3.7f, 101u + 7u * layer,
                      l.octaves + detailOctaves);
  return l.base + l.amplitude * n;
}

}  // namespace

bool DrawZuwe(Canvas& canvas, std::string&) {
  const int w = canvas.width, h = canvas.height;
  const float s = canvas.scale;
  // Sky with a sun half-veiled by streaks of cloud, and a few stars where it is darkest.
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float fx = canvas.DesignX(x), fy = canvas.DesignY(y);
      Rgb c = Sky(std::min(fy, kHorizon));
      const float d = std::hypot(fx - kSunX, fy - kSunY);
      c = c + Rgb{1.0f, 0.62f, 0.35f} * (0.55f * std::exp(-d / 70.0f));
      c = Mix(c, Hex(0xFFF1D0), EdgeCoverage((d - kSunRadius) * s));
      const float streak = Fbm(fx / 260.0f, fy / 14.0f, 5u, 5 + DetailOctaves(s));
      const float cloud = Smoothstep(0.05f, 0.5f, streak) * Smoothstep(kHorizon, 140.0f, fy);
      const Rgb lit = Mix(Hex(0x3A2248), Hex(0xFFB07A), std::exp(-d / 160.0f));
      c = Mix(c, lit, cloud * 0.8f);
      // A star fills one design pixel: a point of light at any scale.
      const float cellX = std::floor(fx), cellY = std::floor(fy);
      if (Hash01(static_cast<std::uint32_t>(cellX), static_cast<std::uint32_t>(cellY), 77u) > 0.9985f)
        c = c + Rgb{0.8f, 0.8f, 0.9f} *
                    (Smoothstep(200.0f, 20.0f, fy) * StarShape(fx - cellX - 0.5f, fy - cellY - 0.5f));
      canvas.At(x, y) = c;
    }
  }
  // Hill layers, hazier with distance.
  const Rgb haze = Hex(0xE98E6A), night = Hex(0x130F22);
  for (int layer = 0; layer < 4; ++layer) {
    const float depth = static_cast<float>(layer) / 3.0f;
    const Rgb colour = Mix(Mix(haze, night, 0.35f), night, std::sqrt(depth));
    for (int x = 0; x < w; ++x) {
      const float top = kHorizon - Ridge(layer, canvas.DesignX(x), DetailOctaves(s));
      for (int y = 0; y < static_cast<int>(kHorizon * s) + 1; ++y) {
        const float cover = EdgeCoverage((top - canvas.DesignY(y)) * s);
        if (cover > 0) canvas.At(x, y) = Mix(canvas.At(x, y), colour, cover);
      }
    }
  }
  // The lake mirrors what is above the shore, darker, broken by ripples.
  for (int y = static_cast<int>(kHorizon * s); y < h; ++y) {
    // Rows and columns by their top-left corners, in design pixels.
    const float ly = static_cast<float>(y) / s;
    const float depth = (ly - kHorizon) / (canvas.DesignHeight() - kHorizon);
    for (int x = 0; x < w; ++x) {
      const float lx = static_cast<float>(x) / s;
      const float ripple = 5.0f * Perlin(lx / 40.0f, ly / 3.0f, 9u);
      const int mx = std::clamp(x + static_cast<int>(ripple * (0.3f + depth) * s), 0, w - 1);
      const int my = std::clamp(static_cast<int>(2.0f * kHorizon * s) - y, 0, h - 1);
      Rgb c = canvas.At(mx, my) * (0.62f - 0.3f * depth);
      const float glitter = Smoothstep(0.35f, 0.9f, Perlin(lx / 6.0f, ly / 1.5f, 31u));
      c = c + Rgb{1.0f, 0.75f, 0.5f} * (glitter * Gaussian(lx - kSunX, 26.0f + 40.0f * depth) * 0.7f);
      canvas.At(x, y) = c;
    }
  }
  // Mooring poles, leaning slightly, with their reflections.
  Rng rng(0x20E5);
  Mask poles(canvas);
  for (int i = 0; i < 7; ++i) {
    const float x = 60.0f + 72.0f * static_cast<float>(i) + rng.Range(-18, 18);
    const float foot = 372.0f + 60.0f * std::fabs(std::sin(static_cast<float>(i) * 1.7f)) + rng.Range(0, 20);
    const float height = 60.0f + 0.55f * (foot - 372.0f) + rng.Range(0, 30);
    const float lean = rng.Range(-6, 6);
    const float width = 2.0f + (foot - 372.0f) * 0.05f;
    AddSegment(poles, x, foot, x + lean, foot - height, width);
    Mask reflection(canvas);
    AddSegment(reflection, x, foot, x - lean * 0.5f, foot + height * 0.35f, width);
    Apply(canvas, Blur(reflection, 2.0f), Hex(0x0D0A14), Blend::Over, 0.5f);
  }
  Apply(canvas, poles, Hex(0x0D0A14), Blend::Over);
  // A soft vignette pulls the eye to the middle.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(w) - 0.5f;
      const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(h) - 0.5f;
      canvas.At(x, y) = canvas.At(x, y) * (1.0f - 0.55f * (dx * dx + dy * dy) * 2.0f);
    }
  return true;
}

}  // namespace datagen

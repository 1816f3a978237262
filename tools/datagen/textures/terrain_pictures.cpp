// The terrain gives every grid cell the texture coordinates 0 and 0.18 at alternate corners, so
// only the square 0 ... 0.18 of a picture is ever seen, mirrored from cell to cell. Each picture
// here is that square, designed on its own, folded out over the whole picture: what the files
// show is exactly what the ground shows, and the texels a filter reaches across the square's
// edges (and across the wrap at 0) repeat the square's own edge.
#include <cmath>

#include "core/mathx.h"
#include "core/noise.h"
#include "textures/textures.h"
#include "textures/tiling.h"

namespace datagen {
namespace {

constexpr float kCorner = 0.18f;

// makeShade(scale) gives the shade of the square, in its own 0 ... 1 (a full grid cell), for a
// picture `scale` times as large as designed (see ShadeUvFiner); it is folded out over the whole
// picture at the square's edges.
template <typename MakeShade>
void ShadeCornerFiner(Canvas& canvas, MakeShade makeShade) {
  ShadeUvFinerHeld(canvas, [&](float scale) {
    return [shade = makeShade(scale)](float u, float v) {
      return shade(Triangle(u, 2.0f * kCorner) / kCorner, Triangle(v, 2.0f * kCorner) / kCorner);
    };
  });
}

}  // namespace

bool DrawChecker(Canvas& canvas, std::string&) {
  // Two by two squares per cell: folded out they make one square per cell, centred on the grid
  // points, black and white in turn: a chequered floor draped over the hills. A thin grey joint
  // and faint clouding keep the squares from looking flat.
  // The square spans kCorner of the picture.
  const float cellPerPixel = 1.0f / (kCorner * canvas.DesignWidth());
  ShadeCornerFiner(canvas, [cellPerPixel](float s) {
    return [s, cellPerPixel, finer = DetailOctaves(s)](float a, float b) {
      const bool white = (a < 0.5f) == (b < 0.5f);
      const float cloud = Fbm(a * 2.5f, b * 2.5f, 201u, 4, 0.5f, 0, {finer, 0.5f});
      Rgb c = white ? Hex(0xF1EFEA) * (0.95f + 0.05f * cloud) : Hex(0x111114) + Rgb{0.03f, 0.03f, 0.035f} * (0.5f + 0.5f * cloud);
      const float joint = std::min(std::fabs(a - 0.5f), std::fabs(b - 0.5f));
      return Mix(Hex(0x6C6A66), c, PixelSmoothstep(0.012f, 0.03f, joint, s, cellPerPixel));
    };
  });
  return true;
}

bool DrawLafBlauwtje(Canvas& canvas, std::string&) {
  // Blue water with a net of caustic light; the fold turns it into a kaleidoscope of ripples.
  constexpr float kRipples = 3.2f;  // caustic cells across the square
  // Across a caustic line, f2 - f1 grows by two cell widths per cell width.
  const float edgePerPixel = 2.0f * kRipples / (kCorner * canvas.DesignWidth());
  ShadeCornerFiner(canvas, [edgePerPixel](float s) {
    return [s, edgePerPixel, finer = DetailOctaves(s)](float a, float b) {
      const float depth = 0.5f + 0.5f * Fbm(a * 1.5f + 4.0f, b * 1.5f + 2.0f, 211u, 3, 0.5f, 0,
                                            {finer, 0.5f});
      Rgb c = Mix(Hex(0x0A2A66), Hex(0x1D6AB8), depth);
      const Cells cells = Worley(a * kRipples + 0.3f, b * kRipples + 0.7f, 212u);
      const float caustic = PixelSmoothstep(0.16f, 0.0f, cells.f2 - cells.f1, s, edgePerPixel);
      const float bend = 0.5f + 0.5f * Perlin(a * 4.0f, b * 4.0f, 213u);
      c = c + Rgb{0.30f, 0.62f, 0.85f} * (caustic * (0.35f + 0.4f * bend));
      return c;
    };
  });
  return true;
}

}  // namespace datagen

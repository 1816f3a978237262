// The puzzle's playfield. The marbles are drawn by aiming a camera 5 units away at points
// around one mesh, so each board cell lands at a fixed place on screen; the picture marks the
// five columns and the match row exactly there, over a deep blue-violet ground.
#include <cmath>

#include "core/mathx.h"
#include "core/noise.h"
#include "image/draw.h"
#include "textures/textures.h"

namespace datagen {
namespace {

struct Point {
  float x, y;
};

// Where the scene shows the marble of row r, column j: the projection of the origin by a
// left-handed look-at camera at (0, 0, -5) aimed at (2 - j, 0.5 r - 2.5, 0), field of view pi/4.
Point CellCentre(int row, int column, float width, float height) {
  const Vec3 eye{0, 0, -5};
  const Vec3 target{2.0f - static_cast<float>(column), 0.5f * static_cast<float>(row) - 2.5f, 0};
  const Vec3 z = Normalize(target - eye);
  const Vec3 x = Normalize(Cross(Vec3{0, 1, 0}, z));
  const Vec3 y = Cross(z, x);
  const Vec3 p{-Dot(x, eye), -Dot(y, eye), -Dot(z, eye)};
  const float h = 1.0f / std::tan(kPi / 8.0f), wScale = h / (4.0f / 3.0f);
  return {width * 0.5f * (1.0f + wScale * p.x / p.z), height * 0.5f * (1.0f - h * p.y / p.z)};
}

}  // namespace

bool DrawWobrelBack(Canvas& canvas, std::string&) {
  const int w = canvas.width, h = canvas.height;
  const float fw = canvas.DesignWidth(), fh = canvas.DesignHeight();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float u = canvas.DesignX(x) / fw, v = canvas.DesignY(y) / fh;
      const float n = Fbm(u * 3.0f, v * 2.2f, 404u, 5 + DetailOctaves(canvas.scale));
      Rgb c = Mix(Hex(0x140F2E), Hex(0x07232C), Clamp01(u * 0.6f + v * 0.5f));
      c = c + Rgb{0.10f, 0.06f, 0.16f} * Smoothstep(-0.1f, 0.7f, n);
      const float dx = u - 0.5f, dy = v - 0.5f;
      canvas.At(x, y) = c * (1.0f - 0.9f * (dx * dx + dy * dy));
    }

  // Lanes follow the cells' true screen positions, which bend slightly towards the corners.
  const float spacing = CellCentre(5, 1, fw, fh).x - CellCentre(5, 0, fw, fh).x;
  const float laneHalf = spacing * 0.40f;
  Mask lanes(canvas), sockets(canvas), rims(canvas);
  for (int j = 0; j < 5; ++j) {
    for (int r = 0; r < 11; ++r) {
      const Point p = CellCentre(r, j, fw, fh);
      if (r + 1 < 11) {
        const Point q = CellCentre(r + 1, j, fw, fh);
        AddSegment(lanes, p.x, p.y, q.x, q.y, laneHalf);
      }
      AddDisc(sockets, p.x, p.y, 26.0f);
      AddRing(rims, p.x, p.y + 1.5f, 26.5f, 0.6f);
    }
  }
  const Mask halo = Subtract(Blur(lanes, 6.0f), lanes);
  Apply(canvas, lanes, Rgb{0.30f, 0.32f, 0.55f}, Blend::Add, 0.08f);
  Apply(canvas, halo, Rgb{0.45f, 0.55f, 0.95f}, Blend::Add, 0.35f);
  Apply(canvas, Blur(sockets, 3.0f), Hex(0x05040C), Blend::Over, 0.35f);
  Apply(canvas, rims, Rgb{0.55f, 0.62f, 0.95f}, Blend::Add, 0.16f);

  // The match row: a warm band with bright rails above and below and a glow.
  const float row = CellCentre(5, 2, fw, fh).y;
  const float half = (CellCentre(6, 2, fw, fh).y - row) * 0.55f;
  Mask band(canvas), rails(canvas);
  AddRect(band, 0.0f, row - half, fw, row + half);
  AddRect(rails, 0.0f, row - half - 1.0f, fw, row - half + 1.0f);
  AddRect(rails, 0.0f, row + half - 1.0f, fw, row + half + 1.0f);
  Apply(canvas, band, Rgb{0.9f, 0.5f, 0.25f}, Blend::Add, 0.10f);
  Apply(canvas, Blur(rails, 10.0f), Rgb{1.0f, 0.55f, 0.2f}, Blend::Add, 0.7f);
  Apply(canvas, rails, Rgb{1.0f, 0.82f, 0.55f}, Blend::Add, 0.85f);
  return true;
}

}  // namespace datagen

// "MORVANE": heavy capitals in an ice gradient, the lower half cut by horizontal slits that
// widen downward, a blue glow, and the group's name spaced out beneath a hairline. Added onto
// the picture, so everything around is black.
#include <cmath>

#include "core/mathx.h"
#include "image/text.h"
#include "textures/textures.h"
#include "textures/type_kit.h"

namespace datagen {
namespace {

// Slits through the letters below `top`, each period a little wider than the last.
void CutSlits(Mask& mask, float top, float bottom) {
  for (int y = 0; y < mask.height; ++y) {
    const float fy = mask.DesignY(y);
    if (fy < top || fy > bottom + 2) continue;
    const float depth = (fy - top) / (bottom - top);  // 0 at the first slit, 1 at the baseline
    const float period = 9.0f;
    const float phase = std::fmod(fy - top, period);
    const float gap = 0.8f + 3.6f * depth;  // slit height in pixels
    const float keep = Clamp01((std::fabs(phase - period * 0.5f) - gap * 0.5f) * mask.scale + 0.5f);
    for (int x = 0; x < mask.width; ++x) mask.At(x, y) *= keep;
  }
}

}  // namespace

bool DrawLogo(Canvas& canvas, std::string& error) {
  Typesetter type;
  if (!type.Open(error)) return false;
  // The logo quad is 1.2 x 0.33 for a 640 x 200 picture.
  const float sx = Compensation(640.0f / 200.0f, 1.2f / 0.33f);
  const float w = canvas.DesignWidth();

  // Inside the middle 82%: the quad is a little wider than the screen.
  const TextStyle title = Fit(type, {Face::SansBold, 124.0f, 9.0f, sx, 1.0f}, "MORVANE", w * 0.82f);
  const float baseline = 128.0f;
  const float cap = type.CapHeight(title);
  Mask letters(canvas);
  type.DrawCentred(letters, w * 0.5f, baseline, title, "MORVANE");
  Mask cut = letters;
  CutSlits(cut, baseline - cap * 0.42f, baseline);

  AddGlow(canvas, letters, Rgb{0.10f, 0.22f, 0.75f}, 26.0f, 0.55f);
  AddGlow(canvas, cut, Rgb{0.25f, 0.45f, 1.0f}, 7.0f, 0.55f);
  const Gradient ice = MakeGradient({{0.0f, Hex(0xFFFFFF)},
                                     {0.45f, Hex(0xDDEBFF)},
                                     {0.62f, Hex(0x8FB7FF)},
                                     {1.0f, Hex(0x3A62D8)}});
  ApplyVertical(canvas, cut, ice, baseline - cap, baseline, Blend::Over);

  Mask rule(canvas);
  AddHairline(rule, 120.0f, w - 120.0f, 150.5f, 0.6f, 90.0f);
  Apply(canvas, rule, Rgb{0.55f, 0.68f, 0.95f}, Blend::Add, 0.9f);

  TextStyle byline{Face::Sans, 17.0f, 11.0f, sx, 0.0f};
  Mask name(canvas);
  type.DrawCentred(name, w * 0.5f, 178.0f, byline, "QUILLARK");
  AddGlow(canvas, name, Rgb{0.2f, 0.35f, 0.9f}, 5.0f, 0.5f);
  Apply(canvas, name, Rgb{0.72f, 0.80f, 0.95f}, Blend::Over);
  return true;
}

}  // namespace datagen

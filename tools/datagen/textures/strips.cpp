// The two strips across the middle of the spike scene. They are drawn opaque at first and
// later added onto the cloud, so they are light on black: big display type with a small
// column of captions and ruler marks, like a page of a type specimen.
#include <cmath>
#include <string_view>

#include "core/mathx.h"
#include "image/text.h"
#include "textures/textures.h"
#include "textures/type_kit.h"

namespace datagen {
namespace {

// The strip quad is 1.06 x 0.25 for a 640 x 200 picture.
constexpr float kStretch = Compensation(640.0f / 200.0f, 1.06f / 0.25f);

void Ruler(Mask& mask, float y, float tickDirection) {
  AddHairline(mask, 24.0f, mask.DesignWidth() - 24.0f, y, 0.5f, 30.0f);
  for (int i = 0; i <= 29; ++i) {
    const float x = 30.0f + 20.0f * static_cast<float>(i);
    const float len = i % 5 == 0 ? 9.0f : 4.0f;
    AddSegment(mask, x, y, x, y + tickDirection * len, 0.5f);
  }
}

void Captions(const Typesetter& type, Mask& mask, float x, float top,
              std::initializer_list<std::string_view> lines) {
  const TextStyle mono{Face::Mono, 15.0f, 1.5f, kStretch, 0.0f};
  float y = top;
  for (std::string_view line : lines) {
    type.Draw(mask, x, y, mono, line);
    y += 21.0f;
  }
}

}  // namespace

bool DrawScrees(Canvas& canvas, std::string& error) {
  Typesetter type;
  if (!type.Open(error)) return false;
  Mask rules(canvas);
  Ruler(rules, 16.5f, 1.0f);
  Ruler(rules, 183.5f, -1.0f);
  Apply(canvas, rules, Rgb{0.62f, 0.64f, 0.70f}, Blend::Add);

  const TextStyle display = Fit(type, {Face::SansBold, 150.0f, -3.0f, kStretch, 0.0f}, "SCREES", 400.0f);
  Mask word(canvas);
  type.Draw(word, 34.0f, 152.0f, display, "SCREES");
  AddGlow(canvas, word, Rgb{0.9f, 0.55f, 0.25f}, 14.0f, 0.35f);
  const Gradient stone = MakeGradient({{0.0f, Hex(0xFFFFFF)}, {0.7f, Hex(0xD9D4CC)},
                                       {1.0f, Hex(0x8E887F)}});
  ApplyVertical(canvas, word, stone, 152.0f - type.CapHeight(display), 152.0f, Blend::Over);

  Mask small(canvas);
  Captions(type, small, 458.0f, 62.0f,
           {"scree, n.", "loose stones", "on a slope,", "always moving"});
  Apply(canvas, small, Rgb{0.80f, 0.82f, 0.86f}, Blend::Over);
  Mask accent(canvas);
  AddRect(accent, 446.0f, 48.0f, 449.0f, 132.0f);
  Captions(type, accent, 458.0f, 160.0f, {"02 / stekelz"});
  Apply(canvas, accent, Rgb{1.0f, 0.58f, 0.22f}, Blend::Over);
  return true;
}

bool DrawPlek(Canvas& canvas, std::string& error) {
  Typesetter type;
  if (!type.Open(error)) return false;
  const float w = canvas.DesignWidth();
  Mask rules(canvas);
  Ruler(rules, 16.5f, 1.0f);
  Ruler(rules, 183.5f, -1.0f);
  Apply(canvas, rules, Rgb{0.62f, 0.64f, 0.70f}, Blend::Add);

  // Outlined capitals over a faint fill of themselves.
  const TextStyle fill = Fit(type, {Face::SansBold, 150.0f, 6.0f, kStretch, 0.0f}, "PLEK", 380.0f);
  TextStyle contour = fill;
  contour.outline = 2.6f;
  const float x = w - 34.0f - type.Measure(fill, "PLEK");
  Mask solid(canvas), outline(canvas);
  type.Draw(solid, x, 152.0f, fill, "PLEK");
  type.Draw(outline, x, 152.0f, contour, "PLEK");
  AddGlow(canvas, outline, Rgb{0.2f, 0.6f, 1.0f}, 10.0f, 0.6f);
  Apply(canvas, Scaled(solid, 0.12f), Rgb{0.4f, 0.7f, 1.0f}, Blend::Add);
  Apply(canvas, outline, Rgb{0.92f, 0.97f, 1.0f}, Blend::Over);

  Mask small(canvas);
  Captions(type, small, 40.0f, 62.0f, {"plek, de", "a place; a spot", "you return to"});
  Apply(canvas, small, Rgb{0.80f, 0.82f, 0.86f}, Blend::Over);
  Mask accent(canvas);
  AddRect(accent, 40.0f, 128.0f, 64.0f, 134.0f);
  Captions(type, accent, 40.0f, 160.0f, {"03 / stekelz"});
  Apply(canvas, accent, Rgb{0.35f, 0.75f, 1.0f}, Blend::Over);
  return true;
}

}  // namespace datagen

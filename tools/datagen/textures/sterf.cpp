// The closing banner: credits for Quillark between two spaced-out lines, warm white on black;
// the scene fades it to black itself.
#include "image/text.h"
#include "textures/textures.h"
#include "textures/type_kit.h"

namespace datagen {

bool DrawSterf(Canvas& canvas, std::string& error) {
  Typesetter type;
  if (!type.Open(error)) return false;
  // The banner quad is 1.08 x 0.26 for a 640 x 200 picture.
  const float sx = Compensation(640.0f / 200.0f, 1.08f / 0.26f);
  const float w = canvas.DesignWidth();
  const float cx = w * 0.5f;

  Mask top(canvas);
  const TextStyle caps{Face::Mono, 15.0f, 7.0f, sx, 0.0f};
  type.DrawCentred(top, cx, 42.0f, caps, "MORVANE  ·  THE END");
  const float half = type.Measure(caps, "MORVANE  ·  THE END") * 0.5f;
  AddHairline(top, 60.0f, cx - half - 18.0f, 37.5f, 0.5f, 50.0f);
  AddHairline(top, cx + half + 18.0f, w - 60.0f, 37.5f, 0.5f, 50.0f);
  Apply(canvas, top, Rgb{0.75f, 0.70f, 0.62f}, Blend::Over);

  const TextStyle name = Fit(type, {Face::SerifBold, 84.0f, 12.0f, sx, 0.0f}, "QUILLARK", w * 0.8f);
  Mask group(canvas);
  type.DrawCentred(group, cx, 122.0f, name, "QUILLARK");
  AddGlow(canvas, group, Rgb{1.0f, 0.55f, 0.2f}, 16.0f, 0.45f);
  const Gradient warm = MakeGradient({{0.0f, Hex(0xFFF8EC)}, {0.6f, Hex(0xFFE2B8)},
                                      {1.0f, Hex(0xF0A860)}});
  ApplyVertical(canvas, group, warm, 122.0f - type.CapHeight(name), 122.0f, Blend::Over);

  Mask credits(canvas);
  const TextStyle line{Face::Sans, 17.0f, 2.0f, sx, 0.0f};
  type.DrawCentred(credits, cx, 158.0f, line, "code  ·  music  ·  pictures  ·  meshes");
  const TextStyle thanks{Face::Sans, 13.0f, 4.0f, sx, 0.0f};
  type.DrawCentred(credits, cx, 182.0f, thanks, "thank you for watching");
  Apply(canvas, credits, Rgb{0.85f, 0.82f, 0.76f}, Blend::Over);
  return true;
}

}  // namespace datagen

#include "textures/type_kit.h"

#include <algorithm>
#include <cmath>

#include "core/mathx.h"

namespace datagen {

void AddGlow(Canvas& canvas, const Mask& mask, Rgb colour, float radius, float strength) {
  Apply(canvas, Blur(mask, radius), colour, Blend::Add, strength);
}

TextStyle Fit(const Typesetter& type, TextStyle style, std::string_view text, float maxWidth) {
  // Tracking stays as asked; only the letters shrink, and only as far as needed.
  for (int i = 0; i < 8; ++i) {
    const float width = type.Measure(style, text);
    if (width <= maxWidth) break;
    style.size *= std::max(0.5f, maxWidth / width);
  }
  return style;
}

void AddHairline(Mask& mask, float x0, float x1, float y, float halfWidth, float fade) {
  for (int py = 0; py < mask.height; ++py) {
    const float cover = EdgeCoverage((std::fabs(mask.DesignY(py) - y) - halfWidth) * mask.scale);
    if (cover <= 0) continue;
    for (int px = 0; px < mask.width; ++px) {
      const float x = mask.DesignX(px);
      const float f = std::min(Smoothstep(x0, x0 + fade, x), Smoothstep(x1, x1 - fade, x));
      float& m = mask.At(px, py);
      m = std::max(m, cover * f);
    }
  }
}

}  // namespace datagen

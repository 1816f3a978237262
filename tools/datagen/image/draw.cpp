#include "image/draw.h"

#include <algorithm>
#include <cmath>

#include "core/mathx.h"

namespace datagen {
namespace {

// The bounds and the distance are in design pixels; coverage is measured in real ones, so edges
// stay one real pixel soft at any scale.
template <typename Distance>
void AddShape(Mask& mask, float x0, float y0, float x1, float y1, Distance distance) {
  const float s = mask.scale;
  const int ix0 = std::max(0, static_cast<int>(std::floor(x0 * s)) - 1);
  const int iy0 = std::max(0, static_cast<int>(std::floor(y0 * s)) - 1);
  const int ix1 = std::min(mask.width - 1, static_cast<int>(std::ceil(x1 * s)) + 1);
  const int iy1 = std::min(mask.height - 1, static_cast<int>(std::ceil(y1 * s)) + 1);
  for (int y = iy0; y <= iy1; ++y) {
    for (int x = ix0; x <= ix1; ++x) {
      const float c = EdgeCoverage(distance(mask.DesignX(x), mask.DesignY(y)) * s);
      float& m = mask.At(x, y);
      m = std::max(m, c);
    }
  }
}

void BoxPass(const std::vector<float>& in, std::vector<float>& out, int count, int stride,
             int lines, int lineStride, int r) {
  const float inv = 1.0f / static_cast<float>(2 * r + 1);
  for (int l = 0; l < lines; ++l) {
    const std::size_t base = std::size_t(l) * lineStride;
    float sum = 0;
    auto get = [&](int i) { return in[base + std::size_t(std::clamp(i, 0, count - 1)) * stride]; };
    for (int i = -r; i <= r; ++i) sum += get(i);
    for (int i = 0; i < count; ++i) {
      out[base + std::size_t(i) * stride] = sum * inv;
      sum += get(i + r + 1) - get(i - r);
    }
  }
}

Rgb Combine(Rgb dst, Rgb src, float a, Blend blend) {
  switch (blend) {
    case Blend::Over:
      return Mix(dst, src, a);
    case Blend::Add:
      return dst + src * a;
    case Blend::Screen:
      return {1 - (1 - dst.r) * (1 - src.r * a), 1 - (1 - dst.g) * (1 - src.g * a),
              1 - (1 - dst.b) * (1 - src.b * a)};
    case Blend::Multiply:
      return Mix(dst, dst * src, a);
  }
  return dst;
}

}  // namespace

float EdgeCoverage(float signedDistance) { return Clamp01(0.5f - signedDistance); }

void AddDisc(Mask& mask, float cx, float cy, float radius) {
  AddShape(mask, cx - radius, cy - radius, cx + radius, cy + radius,
           [&](float x, float y) { return std::hypot(x - cx, y - cy) - radius; });
}

void AddRing(Mask& mask, float cx, float cy, float radius, float halfWidth) {
  const float outer = radius + halfWidth;
  AddShape(mask, cx - outer, cy - outer, cx + outer, cy + outer, [&](float x, float y) {
    return std::fabs(std::hypot(x - cx, y - cy) - radius) - halfWidth;
  });
}

void AddSegment(Mask& mask, float x0, float y0, float x1, float y1, float halfWidth) {
  const float dx = x1 - x0, dy = y1 - y0;
  const float len2 = std::max(dx * dx + dy * dy, 1e-6f);
  AddShape(mask, std::min(x0, x1) - halfWidth, std::min(y0, y1) - halfWidth,
           std::max(x0, x1) + halfWidth, std::max(y0, y1) + halfWidth, [&](float x, float y) {
             const float t = std::clamp(((x - x0) * dx + (y - y0) * dy) / len2, 0.0f, 1.0f);
             return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy)) - halfWidth;
           });
}

void AddRect(Mask& mask, float x0, float y0, float x1, float y1) {
  AddShape(mask, x0, y0, x1, y1, [&](float x, float y) {
    return std::max(std::max(x0 - x, x - x1), std::max(y0 - y, y - y1));
  });
}

Mask Blur(const Mask& mask, float radius) {
  // Three box passes of width w approximate a Gaussian of sigma ~ radius.
  const int r = std::max(1, static_cast<int>(std::lround(radius * mask.scale * 0.58f)));
  Mask out = mask;
  std::vector<float> tmp(out.values.size());
  for (int pass = 0; pass < 3; ++pass) {
    BoxPass(out.values, tmp, mask.width, 1, mask.height, mask.width, r);
    BoxPass(tmp, out.values, mask.height, mask.width, mask.width, 1, r);
  }
  return out;
}

Rgb Gradient::Sample(float t) const {
  if (stops.empty()) return {};
  if (t <= stops.front().at) return stops.front().colour;
  for (std::size_t i = 1; i < stops.size(); ++i) {
    if (t <= stops[i].at) {
      const float span = stops[i].at - stops[i - 1].at;
      const float f = span > 0 ? (t - stops[i - 1].at) / span : 1.0f;
      return Mix(stops[i - 1].colour, stops[i].colour, f);
    }
  }
  return stops.back().colour;
}

Gradient MakeGradient(std::initializer_list<GradientStop> stops) { return Gradient{stops}; }

void Apply(Canvas& canvas, const Mask& mask, Rgb colour, Blend blend, float opacity) {
  for (std::size_t i = 0; i < canvas.pixels.size(); ++i) {
    const float a = mask.values[i] * opacity;
    if (a > 0) canvas.pixels[i] = Combine(canvas.pixels[i], colour, a, blend);
  }
}

void ApplyVertical(Canvas& canvas, const Mask& mask, const Gradient& gradient, float top,
                   float bottom, Blend blend, float opacity) {
  for (int y = 0; y < canvas.height; ++y) {
    const Rgb colour = gradient.Sample((canvas.DesignY(y) - top) / (bottom - top));
    for (int x = 0; x < canvas.width; ++x) {
      const float a = mask.At(x, y) * opacity;
      if (a > 0) canvas.At(x, y) = Combine(canvas.At(x, y), colour, a, blend);
    }
  }
}

void FillVertical(Canvas& canvas, const Gradient& gradient) {
  for (int y = 0; y < canvas.height; ++y) {
    const Rgb c = gradient.Sample((static_cast<float>(y) + 0.5f) / static_cast<float>(canvas.height));
    for (int x = 0; x < canvas.width; ++x) canvas.At(x, y) = c;
  }
}

Mask Subtract(const Mask& a, const Mask& b) {
  Mask out = a;
  for (std::size_t i = 0; i < out.values.size(); ++i)
    out.values[i] = std::max(0.0f, a.values[i] - b.values[i]);
  return out;
}

Mask Scaled(const Mask& mask, float factor) {
  Mask out = mask;
  for (float& v : out.values) v *= factor;
  return out;
}

}  // namespace datagen

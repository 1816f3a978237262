// Pictures while they are being drawn: float colour per pixel (0 ... 1, as displayed), and
// single-channel masks for coverage, glows and text. Rows run from the top.
//
// Every picture is designed at the size the show loads it at; `scale` draws the same design with
// that many real pixels per design pixel (4 for the high-resolution set). Drawing code measures
// in design pixels, and the operations of draw.h and text.h turn them into real ones, so at
// scale 1 a picture is exactly what it always was.
#pragma once

#include <cstdint>
#include <vector>

namespace datagen {

struct Rgb {
  float r = 0, g = 0, b = 0;
};
inline Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Rgb operator*(Rgb a, float s) { return {a.r * s, a.g * s, a.b * s}; }
inline Rgb operator*(Rgb a, Rgb b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
inline Rgb Mix(Rgb a, Rgb b, float t) { return a + (b + a * -1.0f) * t; }
// 0xRRGGBB as written in design notes.
constexpr Rgb Hex(std::uint32_t c) {
  return {static_cast<float>((c >> 16) & 255u) / 255.0f,
          static_cast<float>((c >> 8) & 255u) / 255.0f, static_cast<float>(c & 255u) / 255.0f};
}

// Where a real pixel's centre lies, in design pixels.
inline float DesignCentre(int pixel, float scale) { return (static_cast<float>(pixel) + 0.5f) / scale; }

struct Canvas {
  int width = 0;   // real pixels
  int height = 0;
  float scale = 1;  // real pixels per design pixel
  std::vector<Rgb> pixels;

  Canvas() = default;
  Canvas(int w, int h, Rgb fill = {}) : width(w), height(h), pixels(std::size_t(w) * h, fill) {}
  // A design of designWidth x designHeight pixels drawn `s` times as large.
  static Canvas Scaled(int designWidth, int designHeight, int s) {
    Canvas canvas(designWidth * s, designHeight * s);
    canvas.scale = static_cast<float>(s);
    return canvas;
  }
  float DesignWidth() const { return static_cast<float>(width) / scale; }
  float DesignHeight() const { return static_cast<float>(height) / scale; }
  float DesignX(int x) const { return DesignCentre(x, scale); }
  float DesignY(int y) const { return DesignCentre(y, scale); }
  Rgb& At(int x, int y) { return pixels[std::size_t(y) * width + x]; }
  const Rgb& At(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

struct Mask {
  int width = 0;
  int height = 0;
  float scale = 1;  // as the canvas's
  std::vector<float> values;

  Mask() = default;
  Mask(int w, int h, float fill = 0) : width(w), height(h), values(std::size_t(w) * h, fill) {}
  // An empty mask the size and scale of the canvas it will be laid onto.
  explicit Mask(const Canvas& like, float fill = 0) : Mask(like.width, like.height, fill) {
    scale = like.scale;
  }
  float DesignWidth() const { return static_cast<float>(width) / scale; }
  float DesignX(int x) const { return DesignCentre(x, scale); }
  float DesignY(int y) const { return DesignCentre(y, scale); }
  float& At(int x, int y) { return values[std::size_t(y) * width + x]; }
  float At(int x, int y) const { return values[std::size_t(y) * width + x]; }
};

// 8-bit RGB, rows from the top: what the file writers take.
struct Image8 {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
};

// Rounds to 8 bits with a fixed, position-hashed dither of less than half a step, which breaks
// up banding in slow gradients while pure black and pure white stay exact.
Image8 Quantize(const Canvas& canvas, std::uint32_t ditherSeed);

}  // namespace datagen

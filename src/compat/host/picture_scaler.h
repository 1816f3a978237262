// Bilinear scaling of a picture into a larger or smaller box, on the CPU, as
// OpenGL's linear filter samples: each output pixel's centre is mapped into the
// picture, and the four nearest pixel centres are mixed, clamped at the edges.
// Separable: a row of the picture is widened once and shared by every output
// row that lies near it (four to five at a time on a 4K screen), so most output
// pixels cost a mix of two rows, which the compiler turns into SIMD.
#pragma once

#include <cstdint>
#include <vector>

namespace compat::host {

// 0xXXRRGGBB pixels, rows top first.
struct PixelRows {
  const std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;  // pixels from one row to the next
};

struct PixelTarget {
  std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;
};

class PictureScaler {
 public:
  // An output position's two input pixels: the one at or before its sample
  // point, and the next.
  struct Tap {
    int first = 0;
    unsigned weight = 0;  // of the next one, in 256ths
  };

  // Where each output column and row samples, for scaling from one size to
  // another.
  void Prepare(int fromWidth, int fromHeight, int toWidth, int toHeight);
  // Output rows [firstRow, endRow) of the picture scaled into the target, which
  // must have the prepared output size. Bands of rows may be scaled at once on
  // several threads.
  void ScaleRows(const PixelRows& from, const PixelTarget& to, int firstRow, int endRow) const;

 private:
  void WidenRow(const std::uint32_t* row, std::uint32_t* out, std::uint32_t* scratch) const;

  int fromWidth_ = 0;
  int fromHeight_ = 0;
  int toWidth_ = 0;
  int toHeight_ = 0;
  std::vector<Tap> columns_;
  std::vector<std::uint16_t> columnWeights_;  // each column's weight, once per byte of a pixel
  std::vector<Tap> rows_;
};

}  // namespace compat::host

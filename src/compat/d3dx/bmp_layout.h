// What a bitmap's headers say about its pixels, checked against the file they came from.
// Internal to the bitmap decoder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "compat/d3dx/image.h"
#include "formats/bmp_format.h"

namespace compat::d3dx::bmp {

enum class Encoding { Indexed, Masked, Rle8, Rle4 };

struct Layout {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool topDown = false;
  std::uint32_t bitsPerPixel = 0;
  Encoding encoding = Encoding::Indexed;
  // Red, green, blue, alpha; for Encoding::Masked.
  std::uint32_t masks[formats::bmp::kMaxMasks] = {};
  std::vector<std::uint32_t> palette;  // 0xFFRRGGBB; for the indexed encodings
  std::size_t dataOffset = 0;          // where the pixel data starts, inside the file
};

// Headers, masks and palette; false for anything malformed or unsupported.
bool ParseLayout(const std::uint8_t* bytes, std::size_t size, Layout& layout);

// The pixels, into image.texels (already sized width * height); false when the data runs
// out or refers outside the palette or the picture.
// Whether the file is long enough for the rows of an uncompressed bitmap, which is known before
// any picture is set up (a small damaged file must not cost a picture's worth of memory).
bool HoldsUncompressedRows(std::size_t size, const Layout& layout);

bool DecodeUncompressed(const std::uint8_t* bytes, std::size_t size, const Layout& layout,
                        Image& image);
bool DecodeRle(const std::uint8_t* bytes, std::size_t size, const Layout& layout, Image& image);

}  // namespace compat::d3dx::bmp

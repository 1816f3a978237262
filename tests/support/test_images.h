// Small image files made by the tests themselves: Windows bitmaps assembled byte by byte from
// their parts, and JPEGs encoded in memory with libjpeg.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/bmp_format.h"

namespace test_support {

using Bytes = std::vector<std::uint8_t>;

// The parts of a bitmap file. BuildBmp lays them out in file order and fills in the offsets
// and sizes, so a test states only what it is about.
struct BmpParts {
  std::uint32_t headerSize = formats::bmp::kInfoHeaderBytes;
  std::int32_t width = 1;
  std::int32_t height = 1;  // negative: rows stored top first
  std::uint16_t bitsPerPixel = 24;
  std::uint32_t compression = formats::bmp::kRgb;
  std::uint32_t coloursUsed = 0;
  std::vector<std::uint32_t> palette;  // 0xRRGGBB entries
  std::vector<std::uint32_t> masks;    // red, green, blue[, alpha]: in the header from 52
                                       // bytes on, after a 40-byte one
  Bytes pixels;                        // the pixel data exactly as stored
};

Bytes BuildBmp(const BmpParts& parts);

// Where BuildBmp put the pixel data.
std::size_t BmpDataOffset(const BmpParts& parts);

// Rows of stored bytes, each padded with zeros to a multiple of four bytes.
Bytes PaddedRows(const std::vector<Bytes>& rows);

// Rows of 0xRRGGBB colours, top first, as a plain 24-bit bottom-up bitmap.
Bytes Bmp24(const std::vector<std::vector<std::uint32_t>>& rowsTopFirst);

// Interleaved 8-bit samples (1: grey, 3: RGB, 4: CMYK stored Adobe-style, inverted) encoded
// at quality 95, baseline or progressive. Empty when libjpeg fails.
Bytes EncodeJpeg(const Bytes& samples, int width, int height, int components, bool progressive);

// 8-bit samples of a picture of solid rectangles: each 0xRRGGBB of `colours` (rows top first)
// fills a cell of cellWidth x cellHeight pixels.
Bytes RgbCells(const std::vector<std::vector<std::uint32_t>>& colours, int cellWidth,
               int cellHeight);

}  // namespace test_support

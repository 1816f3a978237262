/*
 * Builds bitmap files byte by byte from a BmpParts description and encodes JPEGs in memory with
 * libjpeg. BuildBmp works out the pixel offset first, then writes the file header, the info or
 * core header, any separate mask words, the palette and the pixel bytes in that order.
 * BmpDataOffset and AppendHeader both go through TrailingMasks, so the offset written always
 * matches the bytes that follow. RgbCells makes interleaved RGB samples that EncodeJpeg takes with
 * three components.
 */
#include "support/test_images.h"

#include <cstdlib>

// jpeglib.h needs FILE and size_t declared first.
// clang-format off
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include "formats/bmp_format.h"

namespace test_support {
namespace {

namespace bmp = formats::bmp;

// Fields are copied without checks, so a header may state sizes or counts that do not fit the
// pixels; imageBytes is always the length of the stored pixel data.
bmp::InfoHeader InfoHeaderOf(const BmpParts& parts) {
  bmp::InfoHeader header;
  header.headerBytes = parts.headerSize;
  header.width = parts.width;
  header.height = parts.height;
  header.bitsPerPixel = parts.bitsPerPixel;
  header.compression = parts.compression;
  header.imageBytes = static_cast<std::uint32_t>(parts.pixels.size());
  header.coloursUsed = parts.coloursUsed;
  header.masks = parts.masks;
  return header;
}

void AppendHeader(Bytes& out, const BmpParts& parts) {
  // A core header stores width and height in 16 bits, so a width of 70000 would be written as
  // 4464.
  if (parts.headerSize == bmp::kCoreHeaderBytes) {
    bmp::AppendCoreHeader(out, static_cast<std::uint16_t>(parts.width),
                          static_cast<std::uint16_t>(parts.height), parts.bitsPerPixel);
    return;
  }
  bmp::AppendInfoHeader(out, InfoHeaderOf(parts));
  // Only a 40-byte info header is followed by the masks as separate words; larger headers get them
  // through InfoHeaderOf instead.
  if (parts.headerSize != bmp::kInfoHeaderBytes) return;
  for (std::uint32_t mask : parts.masks) formats::AppendUint32(out, mask);
}

// Counts the separate mask words so that the computed offset agrees with what AppendHeader writes.
std::size_t TrailingMasks(const BmpParts& parts) {
  return parts.headerSize == bmp::kInfoHeaderBytes ? parts.masks.size() : 0;
}

}  // namespace

std::size_t BmpDataOffset(const BmpParts& parts) {
  return bmp::PixelOffset(parts.headerSize, TrailingMasks(parts), parts.palette.size());
}

Bytes BuildBmp(const BmpParts& parts) {
  Bytes out;
  // The offset is needed before anything is written, because the file header comes first and holds
  // both it and the total file size.
  const std::size_t dataOffset = BmpDataOffset(parts);
  bmp::AppendFileHeader(out, static_cast<std::uint32_t>(dataOffset + parts.pixels.size()),
                        static_cast<std::uint32_t>(dataOffset));
  AppendHeader(out, parts);
  for (std::uint32_t colour : parts.palette) bmp::AppendPaletteEntry(out, colour, parts.headerSize);
  out.insert(out.end(), parts.pixels.begin(), parts.pixels.end());
  return out;
}

// Pads the running total rather than each row alone; since earlier rows already end on a multiple
// of four, the result is the same: rows of 3 and 5 bytes give 4, then 4 + 5 = 9 padded to 12.
Bytes PaddedRows(const std::vector<Bytes>& rows) {
  Bytes out;
  for (const Bytes& row : rows) {
    out.insert(out.end(), row.begin(), row.end());
    out.resize(bmp::PaddedRowBytes(out.size()), 0);
  }
  return out;
}

Bytes Bmp24(const std::vector<std::vector<std::uint32_t>>& rowsTopFirst) {
  // The width is taken from the first row, so there must be at least one row and every row must be
  // as long as the first.
  return bmp::EncodeRgb24(static_cast<std::int32_t>(rowsTopFirst.front().size()),
                          static_cast<std::int32_t>(rowsTopFirst.size()),
                          [&rowsTopFirst](int x, int y) { return rowsTopFirst[y][x]; });
}

Bytes EncodeJpeg(const Bytes& samples, int width, int height, int components, bool progressive) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);  // the test inputs are valid: libjpeg's exit is enough
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = components;
  // Any count other than 1 or 3 is treated as CMYK.
  info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
  jpeg_set_defaults(&info);  // CMYK input gets an Adobe marker
  jpeg_set_quality(&info, 95, TRUE);
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  // A scanline is width times components bytes, for example 8 RGB pixels make 24, and samples must
  // hold height such lines.
  const std::size_t stride = static_cast<std::size_t>(width) * components;
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPLE*>(samples.data() + info.next_scanline * stride);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // libjpeg allocated the output with malloc, so it is copied out and then released with free.
  Bytes encoded(buffer, buffer + size);
  std::free(buffer);
  return encoded;
}

// Each row of colours is repeated cellHeight times, and each colour repeats cellWidth times within
// a scanline; colours {{A, B}} with 2 x 1 cells give A A B B, 12 bytes in R, G, B order.
Bytes RgbCells(const std::vector<std::vector<std::uint32_t>>& colours, int cellWidth,
               int cellHeight) {
  Bytes samples;
  for (const auto& row : colours) {
    for (int y = 0; y < cellHeight; ++y) {
      for (std::uint32_t colour : row) {
        for (int x = 0; x < cellWidth; ++x) {
          samples.push_back(static_cast<std::uint8_t>(colour >> 16));
          samples.push_back(static_cast<std::uint8_t>(colour >> 8));
          samples.push_back(static_cast<std::uint8_t>(colour));
        }
      }
    }
  }
  return samples;
}

}  // namespace test_support

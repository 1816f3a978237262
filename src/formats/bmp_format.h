// The Windows bitmap file: a 14-byte file header ("BM", the file's size, where the pixel data
// starts), an info header of one of the known sizes, the masks after a 40-byte info header with
// bit fields, the palette, then the pixel rows, each padded to four bytes, bottom row first
// unless the height is negative. All little-endian. The data generator writes plain 24-bit ones,
// the decoder reads every kind named here, and the tests and fuzz seeds write good and broken
// ones: all from this one description.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "formats/little_endian.h"

namespace formats::bmp {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::array<char, 2> kMagic = {'B', 'M'};

// The file header: the magic, the file's size, four reserved bytes, where the pixel data starts.
inline constexpr std::size_t kFileSizeField = 2;
inline constexpr std::size_t kPixelOffsetField = 10;
inline constexpr std::size_t kFileHeaderBytes = 14;

// The info header's sizes, which its first field holds and which tell its kind: core, info, the
// two Adobe extensions of info (RGB and RGBA masks), V4 and V5.
inline constexpr std::uint32_t kCoreHeaderBytes = 12;
inline constexpr std::uint32_t kInfoHeaderBytes = 40;
inline constexpr std::uint32_t kRgbMasksHeaderBytes = 52;
inline constexpr std::uint32_t kRgbaMasksHeaderBytes = 56;
inline constexpr std::uint32_t kV4HeaderBytes = 108;
inline constexpr std::uint32_t kV5HeaderBytes = 124;

constexpr bool KnownHeaderSize(std::uint32_t bytes) {
  return bytes == kCoreHeaderBytes || bytes == kInfoHeaderBytes || bytes == kRgbMasksHeaderBytes ||
         bytes == kRgbaMasksHeaderBytes || bytes == kV4HeaderBytes || bytes == kV5HeaderBytes;
}

// Where the info header's fields lie from its start; InFile gives the offset in the file. Every
// kind starts with its own size.
inline constexpr std::size_t kHeaderSizeField = 0;
constexpr std::size_t InFile(std::size_t headerField) { return kFileHeaderBytes + headerField; }

// The core header: 16-bit width, height, planes and bits per pixel.
namespace core {
inline constexpr std::size_t kWidthField = 4;
inline constexpr std::size_t kHeightField = 6;
inline constexpr std::size_t kBitsField = 10;
}  // namespace core

// The info header and the larger ones: 32-bit signed width and height, 16-bit planes and bits
// per pixel, then 32-bit compression, the pixel data's size, the horizontal and vertical
// resolution, the palette's length (0: as many entries as the bits index) and how many of its
// colours matter. The red, green, blue and alpha masks follow: inside the header from 52 bytes
// on, after it for a 40-byte one.
inline constexpr std::size_t kWidthField = 4;
inline constexpr std::size_t kHeightField = 8;
inline constexpr std::size_t kPlanesField = 12;
inline constexpr std::size_t kBitsField = 14;
inline constexpr std::size_t kCompressionField = 16;
inline constexpr std::size_t kImageSizeField = 20;
inline constexpr std::size_t kResolutionFields = 24;
inline constexpr std::size_t kColoursUsedField = 32;
inline constexpr std::size_t kColoursImportantField = 36;
inline constexpr std::size_t kMasksField = 40;
inline constexpr std::size_t kMaskBytes = 4;
inline constexpr std::size_t kMaxMasks = 4;
static_assert(kMasksField == kInfoHeaderBytes, "the masks lie where a 40-byte header ends");

inline constexpr std::uint16_t kPlanes = 1;
inline constexpr std::uint32_t kPixelsPerMetre = 2835;  // 72 dots per inch

// How the pixel data is stored: the compression field (a core header has none: kRgb).
inline constexpr std::uint32_t kRgb = 0;  // uncompressed
inline constexpr std::uint32_t kRle8 = 1;
inline constexpr std::uint32_t kRle4 = 2;
inline constexpr std::uint32_t kBitFields = 3;  // uncompressed, channels picked out by masks
inline constexpr std::uint32_t kJpeg = 4;       // an embedded file, which the decoder refuses
inline constexpr std::uint32_t kPng = 5;
inline constexpr std::uint32_t kAlphaBitFields = 6;  // bit fields with an alpha mask

// The channels of uncompressed 16, 24 and 32-bit pixels without masks, red, green and blue:
// 5-5-5 with the top bit unused, and a byte each (32 bits: the top byte unused).
using ColourMasks = std::array<std::uint32_t, 3>;
inline constexpr ColourMasks kMasks16 = {0x7C00, 0x03E0, 0x001F};
inline constexpr ColourMasks kMasks24And32 = {0xFF0000, 0x00FF00, 0x0000FF};

// A palette entry and a 24-bit pixel store blue, green, red (0xRRGGBB little-endian); palette
// entries of all but the core header add an unused byte.
inline constexpr std::size_t kRgbBytes = 3;
constexpr std::size_t PaletteEntryBytes(std::uint32_t headerBytes) {
  return headerBytes == kCoreHeaderBytes ? kRgbBytes : kRgbBytes + 1;
}

// Where the pixel data starts when it follows the headers, the masks after the header and the
// palette directly.
constexpr std::size_t PixelOffset(std::uint32_t headerBytes, std::size_t trailingMasks,
                                  std::size_t paletteEntries) {
  return kFileHeaderBytes + headerBytes + trailingMasks * kMaskBytes +
         paletteEntries * PaletteEntryBytes(headerBytes);
}

// Rows, compressed or not, end on a multiple of kRowAlignment bytes.
inline constexpr std::uint64_t kRowAlignment = 4;
constexpr std::uint64_t PaddedRowBytes(std::uint64_t bytes) {
  return (bytes + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
}
// The stored size of a row of `width` pixels; 64 bits hold it for any 32-bit width.
constexpr std::uint64_t RowStride(std::uint64_t width, std::uint32_t bitsPerPixel) {
  constexpr std::uint64_t kBitsPerByte = 8;
  return PaddedRowBytes((width * bitsPerPixel + kBitsPerByte - 1) / kBitsPerByte);
}

// A negative height stores the rows top first, a positive one bottom first.
constexpr bool RowsTopFirst(std::int64_t height) { return height < 0; }
// The row of the picture, 0 the top, that the file's `stored`th row of `rows` holds.
constexpr std::uint32_t PictureRow(std::uint32_t stored, std::uint32_t rows, bool topFirst) {
  return topFirst ? stored : rows - 1 - stored;
}

// Run-length data (RLE8, RLE4) is pairs of bytes: a count and a value to repeat, or after a
// count of 0 one of these escapes. Any larger escape is the length of a literal stretch, padded
// to kRleLiteralAlignment bytes.
inline constexpr std::uint8_t kRleEndOfLine = 0;
inline constexpr std::uint8_t kRleEndOfBitmap = 1;
inline constexpr std::uint8_t kRleDelta = 2;  // two bytes follow: rightwards, then upwards
inline constexpr std::size_t kRleLiteralAlignment = 2;

// Whether the bytes start with the magic.
constexpr bool StartsWithMagic(const std::uint8_t* bytes, std::size_t size) {
  return size >= kMagic.size() && bytes[0] == kMagic[0] && bytes[1] == kMagic[1];
}

inline void AppendMagic(Bytes& out) {
  for (char c : kMagic) out.push_back(static_cast<std::uint8_t>(c));
}

inline void AppendFileHeader(Bytes& out, std::uint32_t fileBytes, std::uint32_t pixelOffset) {
  AppendMagic(out);
  AppendUint32(out, fileBytes);
  AppendUint32(out, 0);  // reserved
  AppendUint32(out, pixelOffset);
}

inline void AppendCoreHeader(Bytes& out, std::uint16_t width, std::uint16_t height,
                             std::uint16_t bitsPerPixel) {
  AppendUint32(out, kCoreHeaderBytes);
  AppendUint16(out, width);
  AppendUint16(out, height);
  AppendUint16(out, kPlanes);
  AppendUint16(out, bitsPerPixel);
}

// What an info header, or a larger one, says.
struct InfoHeader {
  std::uint32_t headerBytes = kInfoHeaderBytes;
  std::int32_t width = 0;
  std::int32_t height = 0;  // negative: rows stored top first
  std::uint16_t bitsPerPixel = 0;
  std::uint32_t compression = kRgb;
  std::uint32_t imageBytes = 0;
  std::uint32_t coloursUsed = 0;
  std::vector<std::uint32_t> masks;  // red, green, blue[, alpha]: as many as the header holds
};

// The header, with as many of its masks as it has room for and zeros for the rest of a larger
// one (colour space and the like). A 40-byte header's masks are the caller's to append.
inline void AppendInfoHeader(Bytes& out, const InfoHeader& header) {
  const std::size_t start = out.size();
  AppendUint32(out, header.headerBytes);
  AppendInt32(out, header.width);
  AppendInt32(out, header.height);
  AppendUint16(out, kPlanes);
  AppendUint16(out, header.bitsPerPixel);
  AppendUint32(out, header.compression);
  AppendUint32(out, header.imageBytes);
  AppendUint32(out, kPixelsPerMetre);  // horizontally
  AppendUint32(out, kPixelsPerMetre);  // vertically
  AppendUint32(out, header.coloursUsed);
  AppendUint32(out, 0);  // every colour matters
  for (std::uint32_t mask : header.masks) {
    if (out.size() - start + kMaskBytes > header.headerBytes) break;
    AppendUint32(out, mask);
  }
  out.resize(start + header.headerBytes, 0);
}

inline void AppendPaletteEntry(Bytes& out, std::uint32_t rgb, std::uint32_t headerBytes) {
  AppendUint(out, rgb, kRgbBytes);
  out.resize(out.size() + PaletteEntryBytes(headerBytes) - kRgbBytes, 0);
}

// A whole plain bitmap: 24 bits, uncompressed, bottom row first, behind a 40-byte info header.
// rgbAt(x, y) gives 0xRRGGBB, y = 0 the top row.
template <typename RgbAt>
Bytes EncodeRgb24(std::int32_t width, std::int32_t height, const RgbAt& rgbAt) {
  constexpr std::uint16_t kBits = 24;
  const auto stride = static_cast<std::size_t>(RowStride(static_cast<std::uint32_t>(width), kBits));
  const auto rows = static_cast<std::uint32_t>(height);
  const std::size_t pixelOffset = PixelOffset(kInfoHeaderBytes, 0, 0);
  const std::size_t imageBytes = stride * rows;
  InfoHeader header;
  header.width = width;
  header.height = height;
  header.bitsPerPixel = kBits;
  header.imageBytes = static_cast<std::uint32_t>(imageBytes);
  Bytes out;
  out.reserve(pixelOffset + imageBytes);
  AppendFileHeader(out, static_cast<std::uint32_t>(pixelOffset + imageBytes),
                   static_cast<std::uint32_t>(pixelOffset));
  AppendInfoHeader(out, header);
  for (std::uint32_t stored = 0; stored < rows; ++stored) {
    const auto y = static_cast<std::int32_t>(PictureRow(stored, rows, false));
    const std::size_t rowStart = out.size();
    for (std::int32_t x = 0; x < width; ++x) AppendUint(out, rgbAt(x, y), kRgbBytes);
    out.resize(rowStart + stride, 0);
  }
  return out;
}

}  // namespace formats::bmp

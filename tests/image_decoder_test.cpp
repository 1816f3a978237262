/*
 * Checks the BMP and JPEG decoders, and the format detection in front of them, against files built
 * in memory by the test_support helpers. BMP files are assembled from BmpParts, which the builders
 * here fill for palettised, bit-field, core-header and RLE variants. BuildBmp turns the parts into
 * bytes, and Patched and Cut then damage those bytes one field at a time. Each good case lists the
 * texels it expects, top row first. Each bad case only has to be refused, and two loops feed every
 * truncation and thousands of random corruptions to DecodeBmp. JPEG files come from EncodeJpeg and
 * are compared within a tolerance, since the format is lossy.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "compat/d3dx/bmp_decoder.h"
#include "compat/d3dx/image_file.h"
#include "compat/d3dx/jpeg_decoder.h"
#include "formats/bmp_format.h"
#include "support/test_images.h"

namespace {

namespace bmp = formats::bmp;
using bmp::kAlphaBitFields;
using bmp::kBitFields;
using bmp::kCoreHeaderBytes;
using bmp::kFileHeaderBytes;
using bmp::kInfoHeaderBytes;
using bmp::kJpeg;
using bmp::kPng;
using bmp::kRgb;
using bmp::kRgbaMasksHeaderBytes;
using bmp::kRle4;
using bmp::kRle8;
using bmp::kV4HeaderBytes;
using bmp::kV5HeaderBytes;
using compat::d3dx::DecodeBmp;
using compat::d3dx::DecodeJpeg;
using compat::d3dx::Image;
using test_support::BmpParts;
using test_support::BuildBmp;
using test_support::Bytes;
using test_support::PaddedRows;

// Sets the alpha byte, as the expected texels of every bitmap without an alpha mask show:
// Opaque(0x102030) is 0xFF102030.
constexpr std::uint32_t Opaque(std::uint32_t rgb) { return 0xFF000000u | rgb; }

// Four palette colours that no channel arithmetic confuses with each other.
constexpr std::uint32_t kP0 = 0x102030;
constexpr std::uint32_t kP1 = 0xA0B0C0;
constexpr std::uint32_t kP2 = 0x40FF08;
constexpr std::uint32_t kP3 = 0xF00D99;
const std::vector<std::uint32_t> kPalette4 = {kP0, kP1, kP2, kP3};

// The colour count is set to the palette's size. Uncounted clears it and Core zeroes it, so the
// decoder must then size the palette some other way.
BmpParts Palettised(std::uint16_t bits, std::int32_t width, std::int32_t height, Bytes pixels,
                    std::vector<std::uint32_t> palette = kPalette4) {
  BmpParts parts;
  parts.bitsPerPixel = bits;
  parts.width = width;
  parts.height = height;
  parts.coloursUsed = static_cast<std::uint32_t>(palette.size());
  parts.palette = std::move(palette);
  parts.pixels = std::move(pixels);
  return parts;
}

// RLE8 gets 8 bits per pixel and any other compression gets 4. The RLE bytes take the place of
// pixel rows, and the palette is the default four colours.
BmpParts Rle(std::uint32_t compression, std::int32_t width, std::int32_t height, Bytes data) {
  BmpParts parts = Palettised(compression == kRle8 ? 8 : 4, width, height, std::move(data));
  parts.compression = compression;
  return parts;
}

// Height is always 1, so each case is one row. The masks go in as given: an empty list leaves the
// plain 16- and 32-bit layouts, and a fourth entry is the alpha mask.
BmpParts Masked(std::uint32_t headerSize, std::uint16_t bits, std::uint32_t compression,
                std::vector<std::uint32_t> masks, std::int32_t width, Bytes pixels) {
  BmpParts parts;
  parts.headerSize = headerSize;
  parts.bitsPerPixel = bits;
  parts.compression = compression;
  parts.masks = std::move(masks);
  parts.width = width;
  parts.height = 1;
  parts.pixels = std::move(pixels);
  return parts;
}

// Builds the small core header. Its colour count is zeroed, and its palette entries take 3 bytes,
// as the core case names say.
BmpParts Core(std::uint16_t bits, std::int32_t width, std::int32_t height, Bytes pixels,
              std::vector<std::uint32_t> palette) {
  BmpParts parts = Palettised(bits, width, height, std::move(pixels), std::move(palette));
  parts.headerSize = kCoreHeaderBytes;
  parts.coloursUsed = 0;
  return parts;
}

// A negative height marks rows stored top first, so the expected texels follow the stored order
// without reversing it.
BmpParts TopDown24() {
  BmpParts parts;
  parts.width = 2;
  parts.height = -2;
  parts.pixels = PaddedRows({{0x01, 0x02, 0x03, 0x04, 0x05, 0x06}, {0x07, 0x08, 0x09, 0, 0, 0}});
  return parts;
}

// Two cases use this: one expects a full 256-entry palette, the other only the entries that lie
// before the pixel data.
BmpParts Uncounted(BmpParts parts) {
  parts.coloursUsed = 0;
  return parts;
}

// Rows are listed in file order, bottom first, so the second listed row becomes the first row of
// texels. Three 24-bit pixels are 9 bytes, so each row is padded.
BmpParts Rows24() {
  BmpParts parts;
  parts.width = 3;
  parts.height = 2;
  parts.pixels = PaddedRows({{0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12},
                             {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09}});
  return parts;
}

BmpParts CoreRgb() {
  BmpParts parts = Core(24, 1, 1, PaddedRows({{0x0C, 0x0B, 0x0A}}), {});
  return parts;
}

// One decodable case: the parts to build, and the size, texels and alpha flag that DecodeBmp must
// report.
struct GoodBmp {
  std::string name;
  BmpParts parts;
  std::uint32_t width;
  std::uint32_t height;
  std::vector<std::uint32_t> texels;  // top row first
  // Set only by the cases whose masks include a non-zero alpha mask. A V5 or V3 header with a zero
  // alpha mask stays opaque.
  bool hasAlpha = false;
};

// Expected texels are 0xAARRGGBB. BMP stores 24- and 32-bit pixels blue byte first, so the bytes
// 01 02 03 read as 0xFF030201.
std::vector<GoodBmp> GoodBmps() {
  const auto o = Opaque;
  return {
      {"1 bit, rows padded, bottom-up",
       Palettised(1, 3, 2, PaddedRows({{0x60}, {0xA0}}), {kP0, kP1}),
       3,
       2,
       {o(kP1), o(kP0), o(kP1), o(kP0), o(kP1), o(kP1)}},
      {"4 bits, odd width",
       Palettised(4, 3, 2, PaddedRows({{0x00, 0x20}, {0x21, 0x00}}), {kP0, kP1, kP2}),
       3,
       2,
       {o(kP2), o(kP1), o(kP0), o(kP0), o(kP0), o(kP2)}},
      {"8 bits, top-down",
       Palettised(8, 3, -2, PaddedRows({{3, 2, 1}, {0, 1, 2}})),
       3,
       2,
       {o(kP3), o(kP2), o(kP1), o(kP0), o(kP1), o(kP2)}},
      {"8 bits, no colour count: a full palette",
       Uncounted(Palettised(8, 1, 1, PaddedRows({{200}}), std::vector<std::uint32_t>(256, kP2))),
       1,
       1,
       {o(kP2)}},
      {"8 bits, no colour count: the entries before the pixels",
       Uncounted(Palettised(8, 2, 1, PaddedRows({{3, 0}}))),
       2,
       1,
       {o(kP3), o(kP0)}},
      {"16 bits 5-5-5",
       Masked(kInfoHeaderBytes, 16, kRgb, {}, 3,
              PaddedRows({{0x00, 0x7C, 0x10, 0x02, 0xFF, 0xFF}})),
       3,
       1,
       {0xFFFF0000, 0xFF008484, 0xFFFFFFFF}},  // the top bit is unused
      {"16 bits 5-6-5 bit fields",
       Masked(kInfoHeaderBytes, 16, kBitFields, {0xF800, 0x07E0, 0x001F}, 3,
              PaddedRows({{0x00, 0xF8, 0xE0, 0x07, 0x10, 0x84}})),
       3,
       1,
       {0xFFFF0000, 0xFF00FF00, 0xFF848284}},
      {"24 bits, 3 wide: rows padded",
       Rows24(),
       3,
       2,
       {0xFF030201, 0xFF060504, 0xFF090807, 0xFF0C0B0A, 0xFF0F0E0D, 0xFF121110}},
      {"24 bits, top-down", TopDown24(), 2, 2, {0xFF030201, 0xFF060504, 0xFF090807, 0xFF000000}},
      {"32 bits plain: the fourth byte is unused",
       Masked(kInfoHeaderBytes, 32, kRgb, {}, 2, {0x01, 0x02, 0x03, 0x12, 0x04, 0x05, 0x06, 0x00}),
       2,
       1,
       {0xFF030201, 0xFF060504}},
      {"32 bits, bit fields in another order",
       Masked(kInfoHeaderBytes, 32, kBitFields, {0x000000FF, 0x0000FF00, 0x00FF0000}, 1,
              {0x11, 0x22, 0x33, 0x44}),
       1,
       1,
       {0xFF112233}},
      {"32 bits, alpha bit fields after an info header",
       Masked(kInfoHeaderBytes, 32, kAlphaBitFields,
              {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, 1, {0x11, 0x22, 0x33, 0x44}),
       1,
       1,
       {0x44332211},
       true},
      {"32 bits, V4 header with an alpha mask",
       Masked(kV4HeaderBytes, 32, kBitFields, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, 2,
              {0x01, 0x02, 0x03, 0x80, 0x04, 0x05, 0x06, 0x00}),
       2,
       1,
       {0x80030201, 0x00060504},
       true},
      {"32 bits, V5 header with an alpha mask",
       Masked(kV5HeaderBytes, 32, kBitFields, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, 1,
              {0x01, 0x02, 0x03, 0xFE}),
       1,
       1,
       {0xFE030201},
       true},
      {"32 bits, V5 header without an alpha mask",
       Masked(kV5HeaderBytes, 32, kBitFields, {0x00FF0000, 0x0000FF00, 0x000000FF, 0}, 1,
              {0x01, 0x02, 0x03, 0xFE}),
       1,
       1,
       {0xFF030201}},
      {"16 bits, 5-6-5 in a V3 header",
       Masked(kRgbaMasksHeaderBytes, 16, kBitFields, {0xF800, 0x07E0, 0x001F, 0}, 1,
              {0x1F, 0x00, 0, 0}),
       1,
       1,
       {0xFF0000FF}},
      {"core header, 4 bits, 3-byte palette",
       Core(4, 2, 1, PaddedRows({{0x12}}), {kP0, kP1, kP2}),
       2,
       1,
       {o(kP1), o(kP2)}},
      {"core header, 24 bits", CoreRgb(), 1, 1, {0xFF0A0B0C}},
      {"RLE8: runs, literal with pad, end of line, delta, unfilled pixels",
       Rle(kRle8, 4, 3, {4, 1, 0, 0, 0, 3, 2, 0, 1, 0, 1, 3, 0, 0, 0, 2, 1, 0, 2, 2, 0, 1}),
       4,
       3,
       {o(kP0), o(kP2), o(kP2), o(kP0), o(kP2), o(kP0), o(kP1), o(kP3), o(kP1), o(kP1), o(kP1),
        o(kP1)}},
      {"RLE8: delta upwards, then end of bitmap",
       Rle(kRle8, 3, 3, {0, 2, 1, 2, 1, 1, 0, 1}),
       3,
       3,
       {o(kP0), o(kP1), o(kP0), o(kP0), o(kP0), o(kP0), o(kP0), o(kP0), o(kP0)}},
      {"RLE8: every row ended, no end-of-bitmap mark",
       Rle(kRle8, 2, 1, {2, 3, 0, 0}),
       2,
       1,
       {o(kP3), o(kP3)}},
      {"RLE4: alternating runs and a literal",
       Rle(kRle4, 5, 2, {5, 0x12, 0, 0, 0, 3, 0x30, 0x10, 2, 0x22, 0, 1}),
       5,
       2,
       {o(kP3), o(kP0), o(kP1), o(kP2), o(kP2), o(kP1), o(kP2), o(kP1), o(kP2), o(kP1)}},
      {"RLE4: odd literal padded to 16 bits",
       Rle(kRle4, 6, 1, {0, 5, 0x12, 0x30, 0x10, 0x00, 1, 0x33, 0, 1}),
       6,
       1,
       {o(kP1), o(kP2), o(kP3), o(kP0), o(kP1), o(kP3)}},
  };
}

// Calls DecodeBmp directly, so format detection plays no part. The texel count is asserted before
// the loop so the index cannot run past either vector.
TEST(BmpDecoder, DecodesEachVariantToTheExpectedTexels) {
  for (const GoodBmp& c : GoodBmps()) {
    SCOPED_TRACE(c.name);
    const Bytes file = BuildBmp(c.parts);
    Image image;
    ASSERT_TRUE(DecodeBmp(file.data(), file.size(), image));
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    EXPECT_EQ(image.hasAlpha, c.hasAlpha);
    ASSERT_EQ(image.texels.size(), c.texels.size());
    for (std::size_t i = 0; i < c.texels.size(); ++i) {
      EXPECT_EQ(image.texels[i], c.texels[i]) << std::hex << "texel " << i;
    }
  }
}

// A delta may end exactly on an edge of the picture: at x = width (what follows must end the
// line), from the end of a full row up one, or at y = height (what follows must end the
// bitmap). Skipped pixels read as palette entry 0. Each case is stored as RLE8 and as RLE4.
TEST(BmpDecoder, RleDeltasMayEndOnTheEdgesOfThePicture) {
  const auto o = Opaque;
  const struct {
    const char* name;
    std::uint32_t width, height;
    Bytes rle8, rle4;
    std::vector<std::uint32_t> texels;  // rows top first
  } cases[] = {
      {"delta onto x = width, then end of line",
       3,
       2,
       {1, 1, 0, 2, 2, 0, 0, 0, 3, 2, 0, 1},
       {1, 0x10, 0, 2, 2, 0, 0, 0, 3, 0x22, 0, 1},
       {o(kP2), o(kP2), o(kP2), o(kP1), o(kP0), o(kP0)}},
      {"full row, then delta (0, 1), then end of line",
       2,
       3,
       {2, 3, 0, 2, 0, 1, 0, 0, 2, 1, 0, 1},
       {2, 0x33, 0, 2, 0, 1, 0, 0, 2, 0x11, 0, 1},
       {o(kP1), o(kP1), o(kP0), o(kP0), o(kP3), o(kP3)}},
      {"delta onto y = height, then end of bitmap",
       3,
       2,
       {1, 1, 0, 2, 1, 2, 0, 1},
       {1, 0x10, 0, 2, 1, 2, 0, 1},
       {o(kP0), o(kP0), o(kP0), o(kP1), o(kP0), o(kP0)}},
  };
  for (const auto& c : cases) {
    // Both encodings of a case must give the same texels. RLE4 packs two indices into each byte of
    // a run, so the two arrays differ only where pixels are stored.
    for (const auto& [compression, data] : {std::pair{kRle8, c.rle8}, std::pair{kRle4, c.rle4}}) {
      SCOPED_TRACE(std::string(c.name) + (compression == kRle8 ? ", RLE8" : ", RLE4"));
      const Bytes file = BuildBmp(Rle(compression, static_cast<std::int32_t>(c.width),
                                      static_cast<std::int32_t>(c.height), data));
      Image image;
      compat::d3dx::ImageFileFormat format = compat::d3dx::ImageFileFormat::Unknown;
      // Goes through DecodeImage, so detection must also name each file a BMP.
      ASSERT_TRUE(compat::d3dx::DecodeImage(file.data(), file.size(), image, format));
      EXPECT_EQ(format, compat::d3dx::ImageFileFormat::Bmp);
      EXPECT_EQ(image.width, c.width);
      EXPECT_EQ(image.height, c.height);
      EXPECT_EQ(image.texels, c.texels);
    }
  }
}

// Changes one little-endian field of a built file.
Bytes Patched(Bytes file, std::size_t offset, std::uint32_t value, std::size_t byteCount = 4) {
  // A byteCount of 2 is used for the 16-bit signature and bits-per-pixel fields.
  formats::WriteUint(file.data() + offset, value, byteCount);
  return file;
}

// Each use here shortens the file, so the decoder sees it end early.
Bytes Cut(Bytes file, std::size_t size) {
  file.resize(size);
  return file;
}

// A 24-bit bitmap with no palette whose pixel bytes are all 0x55. BadBmps and the truncation test
// start from it.
BmpParts Plain24(std::int32_t width, std::int32_t height) {
  BmpParts parts;
  parts.width = width;
  parts.height = height;
  parts.pixels.assign(bmp::RowStride(static_cast<std::uint32_t>(width), 24) * 2, 0x55);
  return parts;
}

// Changes only the header's compression and bit depth, so the pixel bytes stay those of a plain
// bitmap.
BmpParts WithCompression(BmpParts parts, std::uint32_t compression, std::uint16_t bits) {
  parts.compression = compression;
  parts.bitsPerPixel = bits;
  return parts;
}

struct BadBmp {
  std::string name;
  Bytes file;
};

// Most cases patch one field of a valid 2 x 2, 24-bit file, so only that field can cause the
// refusal. The rest build a whole file that is wrong in one way.
std::vector<BadBmp> BadBmps() {
  const Bytes good = BuildBmp(Plain24(2, 2));
  constexpr std::size_t kOffsetField = bmp::kPixelOffsetField;
  constexpr std::size_t kWidthField = bmp::InFile(bmp::kWidthField);
  constexpr std::size_t kHeightField = bmp::InFile(bmp::kHeightField);
  constexpr std::size_t kBitsField = bmp::InFile(bmp::kBitsField);
  // A one-pixel 16-bit bit-field file; the cases that use it differ only in their masks.
  const auto bits16 = [](std::vector<std::uint32_t> masks) {
    return BuildBmp(Masked(kInfoHeaderBytes, 16, kBitFields, std::move(masks), 1, {0, 0, 0, 0}));
  };
  // 16384 x 16384 is 268,435,456 pixels. 0x0FE0 shares bit 11 with 0xF800, 0xB800 has a clear bit
  // between its set bits, and 0xF8000 reaches bit 19 of a 16-bit pixel. The masks-missing cut
  // keeps 6 of the 12 bytes that three 4-byte masks take.
  return {
      {"empty", {}},
      {"only the signature", {'B', 'M'}},
      {"wrong signature", Patched(good, 0, 'B' | ('A' << 8), 2)},
      {"header cut short", Cut(good, 20)},
      {"unknown header size", Patched(good, bmp::InFile(bmp::kHeaderSizeField), 64)},
      {"pixel data cut short", Cut(good, good.size() - 1)},
      {"data offset beyond the file", Patched(good, kOffsetField, 5000)},
      {"data offset inside the headers", Patched(good, kOffsetField, 20)},
      {"zero width", Patched(good, kWidthField, 0)},
      {"negative width", Patched(good, kWidthField, static_cast<std::uint32_t>(-2))},
      {"zero height", Patched(good, kHeightField, 0)},
      {"height of -2^31", Patched(good, kHeightField, 0x80000000u)},
      {"huge width", Patched(good, kWidthField, 100000)},
      {"width times height beyond the cap",
       Patched(Patched(good, kWidthField, 16384), kHeightField, 16384)},
      {"width * height * bits overflowing 32 bits",
       Patched(Patched(good, kWidthField, 0x7FFFFFFF), kHeightField, 0x7FFFFFFF)},
      {"2 bits per pixel", Patched(good, kBitsField, 2, 2)},
      {"0 bits per pixel", Patched(good, kBitsField, 0, 2)},
      {"embedded JPEG", BuildBmp(WithCompression(Plain24(2, 2), kJpeg, 24))},
      {"embedded PNG", BuildBmp(WithCompression(Plain24(2, 2), kPng, 24))},
      {"bit fields on 24 bits", BuildBmp(Masked(kInfoHeaderBytes, 24, kBitFields,
                                                {0xFF0000, 0xFF00, 0xFF}, 1, {0, 0, 0, 0}))},
      {"bit-field masks missing",
       Cut(bits16({0xF800, 0x07E0, 0x001F}), kFileHeaderBytes + kInfoHeaderBytes + 6)},
      {"overlapping masks", bits16({0xF800, 0x0FE0, 0x001F})},
      {"mask with a gap", bits16({0xB800, 0x07E0, 0x001F})},
      {"mask wider than the pixel", bits16({0xF8000, 0x07E0, 0x001F})},
      {"16 bits in a core header", BuildBmp(Core(16, 1, 1, {0, 0, 0, 0}, {}))},
      {"palette index beyond the palette",
       BuildBmp(Palettised(8, 2, 1, PaddedRows({{0, 5}}), {kP0, kP1}))},
      {"no room for a palette", Patched(BuildBmp(Palettised(8, 1, 1, PaddedRows({{0}}), {kP0})),
                                        kOffsetField, bmp::PixelOffset(kInfoHeaderBytes, 0, 0))},
      {"RLE8 on 4 bits", BuildBmp(WithCompression(Palettised(4, 2, 1, {2, 0x11, 0, 1}), kRle8, 4))},
      {"RLE top-down", BuildBmp(Rle(kRle8, 2, -1, {2, 1, 0, 1}))},
      {"RLE8 run beyond the row", BuildBmp(Rle(kRle8, 4, 1, {5, 1, 0, 1}))},
      {"RLE8 runs adding up beyond the row", BuildBmp(Rle(kRle8, 4, 1, {3, 1, 2, 1, 0, 1}))},
      {"RLE8 literal beyond the row", BuildBmp(Rle(kRle8, 2, 1, {0, 3, 1, 1, 1, 0, 0, 1}))},
      {"RLE4 run beyond the row", BuildBmp(Rle(kRle4, 3, 1, {4, 0x11, 0, 1}))},
      {"RLE delta right beyond the row", BuildBmp(Rle(kRle8, 4, 2, {0, 2, 5, 0, 0, 1}))},
      {"RLE delta up beyond the image", BuildBmp(Rle(kRle8, 4, 2, {0, 2, 0, 3, 0, 1}))},
      {"RLE pixels after the last row", BuildBmp(Rle(kRle8, 1, 1, {1, 1, 0, 0, 1, 1, 0, 1}))},
      {"RLE lines ended beyond the last row", BuildBmp(Rle(kRle8, 1, 1, {1, 1, 0, 0, 0, 0, 0, 1}))},
      {"RLE index beyond the palette", BuildBmp(Rle(kRle8, 2, 1, {2, 9, 0, 1}))},
      {"RLE literal cut short", BuildBmp(Rle(kRle8, 8, 1, {0, 8, 1, 2, 3}))},
      {"RLE delta cut short", BuildBmp(Rle(kRle8, 8, 1, {0, 2, 1}))},
      {"RLE data ending before the picture does", BuildBmp(Rle(kRle8, 2, 2, {2, 1, 0, 0}))},
      {"RLE with no data", BuildBmp(Rle(kRle8, 2, 2, {}))},
  };
}

TEST(BmpDecoder, RefusesMalformedFiles) {
  for (const BadBmp& c : BadBmps()) {
    SCOPED_TRACE(c.name);
    Image image;
    EXPECT_FALSE(DecodeBmp(c.file.data(), c.file.size(), image));
  }
}

// Every prefix, from 0 bytes to one short of the whole file, must be refused. The three files are
// a 24-bit one, a 4-bit palettised one and a V4 bit-field one, so the cut falls in turn in each
// header, the palette or masks, and the pixels.
TEST(BmpDecoder, RefusesEveryTruncationOfAPlainBitmap) {
  const Bytes files[] = {
      BuildBmp(Plain24(3, 3)),
      BuildBmp(Palettised(4, 3, 2, PaddedRows({{0x00, 0x20}, {0x21, 0x00}}), {kP0, kP1, kP2})),
      BuildBmp(Masked(kV4HeaderBytes, 32, kBitFields, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, 2,
                      Bytes(8, 7))),
  };
  for (const Bytes& file : files) {
    for (std::size_t size = 0; size < file.size(); ++size) {
      Image image;
      EXPECT_FALSE(DecodeBmp(file.data(), size, image)) << "cut to " << size << " bytes";
    }
  }
}

// Damaged copies of valid files must never read outside the bytes they are given: run under
// the address sanitizer, a stray read fails the test. Each copy lives in a buffer of its own
// exact size, so a read past the end is one past the allocation.
TEST(BmpDecoder, SurvivesDamagedFiles) {
  const Bytes seeds[] = {
      BuildBmp(
          Rle(kRle8, 4, 3, {4, 1, 0, 0, 0, 3, 2, 0, 1, 0, 1, 3, 0, 0, 0, 2, 1, 0, 2, 2, 0, 1})),
      BuildBmp(Rle(kRle4, 5, 2, {5, 0x12, 0, 0, 0, 3, 0x30, 0x10, 2, 0x22, 0, 1})),
      BuildBmp(Palettised(1, 3, 2, PaddedRows({{0x60}, {0xA0}}), {kP0, kP1})),
      BuildBmp(Masked(kV5HeaderBytes, 32, kBitFields, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, 1,
                      {1, 2, 3, 4})),
      BuildBmp(Masked(kInfoHeaderBytes, 16, kBitFields, {0xF800, 0x07E0, 0x001F}, 1, {0, 0, 0, 0})),
  };
  // A fixed seed makes the same 10,000 damaged files on every run (2000 for each of five seeds),
  // so any failure can be replayed.
  std::mt19937 random(12345);
  for (const Bytes& seed : seeds) {
    for (int round = 0; round < 2000; ++round) {
      Bytes damaged = seed;
      // Overwrites 1 to 4 bytes at random places with random values, then cuts 0 to 2 bytes from
      // the end.
      const int flips = 1 + static_cast<int>(random() % 4);
      for (int i = 0; i < flips; ++i)
        damaged[random() % damaged.size()] = static_cast<std::uint8_t>(random());
      damaged.resize(damaged.size() - random() % 3);
      std::vector<std::uint8_t> exact(damaged.begin(), damaged.end());
      exact.shrink_to_fit();
      Image image;
      if (DecodeBmp(exact.data(), exact.size(), image)) {
        // A damaged file may still decode, but the result must hold one texel per pixel. The
        // product is taken in size_t so a large width times height cannot wrap.
        EXPECT_EQ(image.texels.size(), std::size_t{image.width} * image.height);
      }
    }
  }
}

// JPEG: lossy, so colours are compared with a tolerance.
constexpr int kJpegTolerance = 10;

// Alpha must be exactly 0xFF. Each colour channel may be off by up to kJpegTolerance, so a wanted
// 0xE0 accepts 0xD6 to 0xEA.
void ExpectNear(std::uint32_t texel, std::uint32_t rgb, const std::string& where) {
  EXPECT_EQ(texel >> 24, 0xFFu) << where;
  for (int shift : {16, 8, 0}) {
    const int got = static_cast<int>((texel >> shift) & 0xFF);
    const int want = static_cast<int>((rgb >> shift) & 0xFF);
    EXPECT_NEAR(got, want, kJpegTolerance)
        << where << std::hex << ": got " << texel << ", want " << rgb;
  }
}

// Four 16 x 16 quadrants, so chroma subsampling leaves their middles untouched.
const std::vector<std::vector<std::uint32_t>> kQuadrants = {{0xE01E28, 0x1428C8},
                                                            {0x28B43C, 0xF0F0F0}};

// Samples one point per quadrant, at 6 or 25 in each axis, both at least 6 pixels from a quadrant
// edge; the texel index is y * 32 + x. For grey, 0xE01E28 becomes 0xE0E0E0.
void ExpectQuadrants(const Image& image, bool grey) {
  ASSERT_EQ(image.width, 32u);
  ASSERT_EQ(image.height, 32u);
  EXPECT_FALSE(image.hasAlpha);
  const std::uint32_t points[2] = {6, 25};
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 2; ++column) {
      std::uint32_t want = kQuadrants[row][column];
      if (grey) want = (want >> 16) * 0x010101u;  // the test encodes the red channel as grey
      const std::uint32_t texel = image.texels[points[row] * 32 + points[column]];
      ExpectNear(texel, want, "quadrant " + std::to_string(row) + "," + std::to_string(column));
    }
  }
}

// Keeps the first byte of each 3-byte sample, the red channel that ExpectQuadrants expects as
// grey.
Bytes GreySamples() {
  const Bytes rgb = test_support::RgbCells(kQuadrants, 16, 16);
  Bytes grey;
  for (std::size_t i = 0; i < rgb.size(); i += 3) grey.push_back(rgb[i]);
  return grey;
}

struct JpegCase {
  std::string name;
  int components;
  bool progressive;
};

// Baseline and progressive files take different decoding paths, so each is tried with one and with
// three components.
TEST(JpegDecoder, DecodesBaselineAndProgressiveColourAndGrey) {
  const JpegCase cases[] = {
      {"baseline colour", 3, false},
      {"progressive colour", 3, true},
      {"baseline grey", 1, false},
      {"progressive grey", 1, true},
  };
  for (const JpegCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes samples =
        c.components == 3 ? test_support::RgbCells(kQuadrants, 16, 16) : GreySamples();
    const Bytes file = test_support::EncodeJpeg(samples, 32, 32, c.components, c.progressive);
    ASSERT_FALSE(file.empty());
    Image image;
    ASSERT_TRUE(DecodeJpeg(file.data(), file.size(), image));
    ExpectQuadrants(image, c.components == 1);
  }
}

// Texel 8 * 16 + 8 = 136 is the middle of the 16 x 16 picture.
TEST(JpegDecoder, DecodesAdobeCmyk) {
  // Adobe stores CMYK inverted: 255 is no ink. Cyan ink alone reads as cyan light.
  const std::uint8_t cyan[4] = {0, 255, 255, 255};
  Bytes samples;
  for (int i = 0; i < 16 * 16; ++i) samples.insert(samples.end(), cyan, cyan + 4);
  const Bytes file = test_support::EncodeJpeg(samples, 16, 16, 4, false);
  ASSERT_FALSE(file.empty());
  Image image;
  ASSERT_TRUE(DecodeJpeg(file.data(), file.size(), image));
  ASSERT_EQ(image.texels.size(), 256u);
  ExpectNear(image.texels[8 * 16 + 8], 0x00FFFF, "middle");
}

// 37 x 5 fills neither whole 8 x 8 blocks nor 16 x 16 ones, so the decoder must crop the padded
// blocks back to the stored size. The last texel lies in the partial block on both edges.
TEST(JpegDecoder, KeepsOddSizes) {
  const Bytes samples(static_cast<std::size_t>(37) * 5 * 3, 0x80);
  const Bytes file = test_support::EncodeJpeg(samples, 37, 5, 3, false);
  Image image;
  ASSERT_TRUE(DecodeJpeg(file.data(), file.size(), image));
  EXPECT_EQ(image.width, 37u);
  EXPECT_EQ(image.height, 5u);
  ExpectNear(image.texels.back(), 0x808080, "last texel");
}

// Above 100 bytes, every listed cut is positive and shorter than the file. The size - 2 cut leaves
// out the two-byte end-of-image marker a JPEG ends with, so even that must be refused.
TEST(JpegDecoder, RefusesTruncatedFiles) {
  for (bool progressive : {false, true}) {
    const Bytes file = test_support::EncodeJpeg(test_support::RgbCells(kQuadrants, 16, 16), 32, 32,
                                                3, progressive);
    ASSERT_GT(file.size(), 100u);
    for (std::size_t size : {std::size_t{2}, std::size_t{20}, file.size() / 4, file.size() / 2,
                             file.size() - 40, file.size() - 2}) {
      Image image;
      EXPECT_FALSE(DecodeJpeg(file.data(), size, image))
          << (progressive ? "progressive" : "baseline") << " cut to " << size;
    }
  }
}

// The frame header (SOF0 or SOF2) holds the height and width, big-endian, after the marker,
// its length and the sample precision.
Bytes WithJpegSize(Bytes file, std::uint16_t width, std::uint16_t height) {
  // The scan starts after the two-byte start-of-image marker, and i + 9 < size keeps the four size
  // bytes at i + 5 to i + 8 inside the file. Only the first frame header found is changed; a file
  // without one comes back unchanged.
  for (std::size_t i = 2; i + 9 < file.size(); ++i) {
    if (file[i] == 0xFF && (file[i + 1] == 0xC0 || file[i + 1] == 0xC2)) {
      file[i + 5] = static_cast<std::uint8_t>(height >> 8);
      file[i + 6] = static_cast<std::uint8_t>(height);
      file[i + 7] = static_cast<std::uint8_t>(width >> 8);
      file[i + 8] = static_cast<std::uint8_t>(width);
      break;
    }
  }
  return file;
}

TEST(JpegDecoder, RefusesGarbageAndOversizedPictures) {
  std::mt19937 random(99);
  Bytes noise(4096);
  for (std::uint8_t& byte : noise) byte = static_cast<std::uint8_t>(random());
  // The start-of-image marker takes away the plainest reason to refuse, so the noise after it must
  // be what is rejected.
  Bytes markedNoise = noise;
  markedNoise[0] = 0xFF;
  markedNoise[1] = 0xD8;
  // A valid 16 x 16 file whose frame header WithJpegSize rewrites to sizes the decoder must
  // refuse.
  const Bytes small = test_support::EncodeJpeg(Bytes(16 * 16 * 3, 0x40), 16, 16, 3, false);
  const struct {
    std::string name;
    Bytes file;
  } cases[] = {
      {"empty", {}},
      {"random bytes", noise},
      {"random bytes after a start-of-image marker", markedNoise},
      {"20000 wide", WithJpegSize(small, 20000, 16)},
      {"16384 x 16384: beyond the pixel cap", WithJpegSize(small, 16384, 16384)},
  };
  for (const auto& c : cases) {
    Image image;
    EXPECT_FALSE(DecodeJpeg(c.file.data(), c.file.size(), image)) << c.name;
  }
}

TEST(ImageFile, RecognisesTheFormatByItsFirstBytes) {
  using compat::d3dx::ImageFileFormat;
  // 'B', 'M' and one more byte are enough for a BMP, and FF D8 FF for a JPEG. A lone 'B', the two
  // JPEG bytes swapped, an empty input and a PNG signature are all Unknown.
  const struct {
    Bytes bytes;
    ImageFileFormat format;
  } cases[] = {
      {{'B', 'M', 0}, ImageFileFormat::Bmp},
      {{0xFF, 0xD8, 0xFF}, ImageFileFormat::Jpeg},
      {{'B'}, ImageFileFormat::Unknown},
      {{}, ImageFileFormat::Unknown},
      {{0x89, 'P', 'N', 'G'}, ImageFileFormat::Unknown},
      {{0xD8, 0xFF}, ImageFileFormat::Unknown},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(compat::d3dx::DetectImageFormat(c.bytes.data(), c.bytes.size()), c.format);
  }
}

TEST(ImageFile, DecodesWhicheverFormatTheBytesHold) {
  using compat::d3dx::ImageFileFormat;
  const Bytes bmp = test_support::Bmp24({{0x123456}});
  const Bytes jpeg = test_support::EncodeJpeg(Bytes(8 * 8 * 3, 0xC0), 8, 8, 3, false);
  // The same image and format serve all three calls. After the failed call, format must be back to
  // Unknown, not left at Jpeg.
  Image image;
  ImageFileFormat format = ImageFileFormat::Unknown;
  ASSERT_TRUE(compat::d3dx::DecodeImage(bmp.data(), bmp.size(), image, format));
  EXPECT_EQ(format, ImageFileFormat::Bmp);
  // A one-pixel 24-bit file holding 0x123456 decodes with alpha 0xFF.
  EXPECT_EQ(image.texels.at(0), 0xFF123456u);
  ASSERT_TRUE(compat::d3dx::DecodeImage(jpeg.data(), jpeg.size(), image, format));
  EXPECT_EQ(format, ImageFileFormat::Jpeg);
  EXPECT_EQ(image.width, 8u);
  const Bytes text = {'h', 'e', 'l', 'l', 'o'};
  EXPECT_FALSE(compat::d3dx::DecodeImage(text.data(), text.size(), image, format));
  EXPECT_EQ(format, ImageFileFormat::Unknown);
}

}  // namespace

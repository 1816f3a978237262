/*
 * Builds the seed inputs for each fuzz target in memory: for every format, a few well-formed files
 * plus damaged variants. Each seed is tagged with whether the loader must accept it, must refuse
 * it, or may do either. A builder function per format returns its list, and AllSeeds gathers the
 * lists under the target names. The files come from the format encoders and test-support helpers
 * rather than stored bytes. Damaged variants are derived from a valid file by truncation, byte
 * edits or deliberately wrong fields.
 */
#include "seed_corpus.h"

#include <algorithm>
#include <array>

#include "formats/bmp_format.h"
#include "formats/msh_format.h"
#include "support/test_images.h"
#include "support/test_mp3.h"

namespace {

namespace bmp = formats::bmp;
namespace msh = formats::msh;
using Bytes = std::vector<std::uint8_t>;
using formats::AppendInt32;
using test_support::BmpParts;
using test_support::BuildBmp;
using test_support::PaddedRows;

// Cuts the copy to at most keep bytes. A keep past the end returns the copy unchanged rather than
// padding it.
Bytes Truncated(Bytes bytes, std::size_t keep) {
  bytes.resize(std::min(keep, bytes.size()));
  return bytes;
}

// --- .msh (formats/msh_format.h) ---------------------------------------------------------------

std::vector<Seed> MeshSeeds() {
  const std::vector<msh::Vertex> square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  const std::vector<msh::Face> twoFaces = {{0, 1, 2}, {0, 2, 3}};
  const std::vector<msh::Vertex> tetrahedron = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  const std::vector<msh::Face> fourFaces = {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}};
  // Holds only the magic and a count of -1 with nothing after it, and must be refused.
  Bytes negativeCount;
  msh::AppendMagic(negativeCount);
  AppendInt32(negativeCount, -1);
  // A valid four-vertex file is cut at its face count field and given the count 2147483647, while
  // no face bytes follow.
  Bytes hugeFaceCount = msh::Encode(square, {});
  hugeFaceCount.resize(msh::FaceCountOffset(square.size()));
  AppendInt32(hugeFaceCount, 0x7FFFFFFF);
  Bytes wrongMagic = msh::Encode(square, twoFaces);
  // Changes the byte at offset 2 of an otherwise valid file, and the seed expects a refusal.
  wrongMagic[2] = 'W';
  // Six bytes into the second vertex.
  const std::size_t inAVertex = msh::FaceCountOffset(1) + 6;
  // A file with no vertices and no faces must still be accepted. face-past-the-vertices uses index
  // 4 with four vertices, one past the last valid index 3.
  return {
      {"square.msh", msh::Encode(square, twoFaces), SeedOutcome::Accepted},
      {"tetrahedron.msh", msh::Encode(tetrahedron, fourFaces), SeedOutcome::Accepted},
      {"empty.msh", msh::Encode({}, {}), SeedOutcome::Accepted},
      {"cut-in-a-vertex.msh", Truncated(msh::Encode(square, twoFaces), inAVertex),
       SeedOutcome::Refused},
      {"face-past-the-vertices.msh", msh::Encode(square, {{0, 1, 4}}), SeedOutcome::Refused},
      {"negative-face-index.msh", msh::Encode(square, {{0, -1, 2}}), SeedOutcome::Refused},
      {"negative-vertex-count.msh", negativeCount, SeedOutcome::Refused},
      {"huge-face-count.msh", hugeFaceCount, SeedOutcome::Refused},
      {"wrong-magic.msh", wrongMagic, SeedOutcome::Refused},
  };
}

// --- heightmaps: width and depth bytes, then the signed samples -------------------------------

Bytes Heightmap(int width, int depth, std::size_t sampleCount) {
  // Width and depth go first as single bytes, which is the layout HeightmapAccepts reads.
  Bytes bytes{static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(depth)};
  for (std::size_t i = 0; i < sampleCount; ++i) {
    // Each sample is i*37 + (i/7)*11 mod 256. For example, i=4 gives 148 (negative when read as
    // signed) and i=7 gives 270, stored as 14.
    bytes.push_back(static_cast<std::uint8_t>(i * 37 + (i / 7) * 11));  // both signs
  }
  return bytes;
}

std::vector<Seed> HeightmapSeeds() {
  // short.raw asks for 3x3 = 9 samples but holds 5. zero-wide.raw has samples but a width of 0, so
  // it is refused for its size, not its length.
  return {
      {"2x2.raw", Heightmap(2, 2, 4), SeedOutcome::Accepted},
      {"3x2.raw", Heightmap(3, 2, 6), SeedOutcome::Accepted},
      {"1x1.raw", Heightmap(1, 1, 1), SeedOutcome::Accepted},
      {"16x16.raw", Heightmap(16, 16, 256), SeedOutcome::Accepted},
      {"zero-wide.raw", Heightmap(0, 4, 4), SeedOutcome::Refused},
      {"short.raw", Heightmap(3, 3, 5), SeedOutcome::Refused},
  };
}

// --- bitmaps (formats/bmp_format.h) -----------------------------------------------------------

const std::vector<std::uint32_t> kFourColours = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};

// 1-bit pictures get a two-entry black and white palette, and all others get the four colours, so
// any index of 4 or more lies past the palette.
Bytes Indexed(std::uint16_t bits, std::int32_t width, std::int32_t height, const Bytes& rows,
              std::uint32_t headerSize = bmp::kInfoHeaderBytes) {
  BmpParts parts;
  parts.headerSize = headerSize;
  parts.width = width;
  parts.height = height;
  parts.bitsPerPixel = bits;
  parts.palette = bits == 1 ? std::vector<std::uint32_t>{0x000000, 0xFFFFFF} : kFourColours;
  parts.pixels = rows;
  return BuildBmp(parts);
}

// RLE8 is chosen for 8 bits and RLE4 otherwise. data is the compressed stream itself, not padded
// rows.
Bytes Rle(std::uint16_t bits, std::int32_t width, std::int32_t height, const Bytes& data) {
  BmpParts parts;
  parts.width = width;
  parts.height = height;
  parts.bitsPerPixel = bits;
  parts.compression = bits == 8 ? bmp::kRle8 : bmp::kRle4;
  parts.palette = kFourColours;
  parts.pixels = data;
  return BuildBmp(parts);
}

// Always two pixels wide. A negative height stores the rows top-down, as in the 32-bit seed with
// height -2.
Bytes Masked(std::uint32_t headerSize, std::uint16_t bits, std::uint32_t compression,
             std::vector<std::uint32_t> masks, std::int32_t height, const Bytes& rows) {
  BmpParts parts;
  parts.headerSize = headerSize;
  parts.width = 2;
  parts.height = height;
  parts.bitsPerPixel = bits;
  parts.compression = compression;
  parts.masks = std::move(masks);
  parts.pixels = rows;
  return BuildBmp(parts);
}

std::vector<Seed> BmpSeeds() {
  // 5 x 2 RLE8: a run, a literal stretch (padded), end of line; a delta, a run, end of bitmap.
  const Bytes rle8 = {2, 1, 0, 3, 2, 3, 0, 0, 0, 0, 0, 2, 1, 0, 3, 2, 0, 1};
  // 6 x 2 RLE4: runs of alternating nibbles, a literal of three nibbles, end of bitmap.
  const Bytes rle4 = {6, 0x12, 0, 0, 0, 3, 0x31, 0x20, 3, 0x33, 0, 1};
  // Also reused for cut-pixels, which drops its last 3 bytes: one 24-bit pixel's worth.
  const Bytes rgb24 = test_support::Bmp24({{0xFF0000, 0x00FF00}, {0x0000FF, 0xFFFFFF}});
  // The 16-bit rows read as two little-endian pixels, for example 0x7C1F and 0x03E0. The
  // overlapping green mask 0x0FE0 shares bit 0x0800 with red 0xF800. In rle8-delta-outside, the
  // delta escape 0,2 moves 9 to the right in a row only 4 pixels wide. The 32-bit seed is the only
  // one with alpha bytes.
  return {
      {"1bit.bmp", Indexed(1, 10, 2, PaddedRows({{0xA5, 0x40}, {0x5A, 0x80}})),
       SeedOutcome::Accepted},
      {"4bit.bmp", Indexed(4, 3, 2, PaddedRows({{0x01, 0x20}, {0x32, 0x10}})),
       SeedOutcome::Accepted},
      {"8bit.bmp", Indexed(8, 3, 2, PaddedRows({{0, 1, 2}, {3, 2, 1}})), SeedOutcome::Accepted},
      {"8bit-core.bmp", Indexed(8, 2, 1, PaddedRows({{1, 3}}), bmp::kCoreHeaderBytes),
       SeedOutcome::Accepted},
      {"rle8.bmp", Rle(8, 5, 2, rle8), SeedOutcome::Accepted},
      {"rle4.bmp", Rle(4, 6, 2, rle4), SeedOutcome::Accepted},
      {"16bit-555.bmp",
       Masked(bmp::kInfoHeaderBytes, 16, bmp::kRgb, {}, 1, PaddedRows({{0x1F, 0x7C, 0xE0, 0x03}})),
       SeedOutcome::Accepted},
      {"16bit-565.bmp",
       Masked(bmp::kInfoHeaderBytes, 16, bmp::kBitFields, {0xF800, 0x07E0, 0x001F}, 1,
              PaddedRows({{0x1F, 0xF8, 0xE0, 0x07}})),
       SeedOutcome::Accepted},
      {"24bit.bmp", rgb24, SeedOutcome::Accepted},
      {"32bit-alpha-v5-top-down.bmp",
       Masked(bmp::kV5HeaderBytes, 32, bmp::kAlphaBitFields,
              {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, -2,
              {1, 2, 3, 0x80, 4, 5, 6, 0xFF, 7, 8, 9, 0, 10, 11, 12, 0x40}),
       SeedOutcome::Accepted},
      {"cut-pixels.bmp", Truncated(rgb24, rgb24.size() - 3), SeedOutcome::Refused},
      {"index-past-palette.bmp", Indexed(8, 2, 1, PaddedRows({{0, 9}})), SeedOutcome::Refused},
      {"rle8-delta-outside.bmp", Rle(8, 4, 2, {0, 2, 9, 0, 0, 1}), SeedOutcome::Refused},
      {"overlapping-masks.bmp",
       Masked(bmp::kInfoHeaderBytes, 16, bmp::kBitFields, {0xF800, 0x0FE0, 0x001F}, 1,
              PaddedRows({{0, 0, 0, 0}})),
       SeedOutcome::Refused},
      {"zero-height.bmp", Indexed(8, 2, 0, {}), SeedOutcome::Refused},
  };
}

// --- JPEGs ------------------------------------------------------------------------------------

Bytes Samples(int width, int height, int components) {
  Bytes samples;
  for (int i = 0; i < width * height * components; ++i) {
    // The same kind of spread pattern as the heightmap samples: i*29 + (i/5)*3 mod 256. For
    // example, i=5 gives 148.
    samples.push_back(static_cast<std::uint8_t>(i * 29 + (i / 5) * 3));
  }
  return samples;
}

Bytes Jpeg(int width, int height, int components, bool progressive) {
  return test_support::EncodeJpeg(Samples(width, height, components), width, height, components,
                                  progressive);
}

std::vector<Seed> JpegSeeds() {
  // The baseline is the source for all three damaged JPEG seeds.
  const Bytes baseline = Jpeg(16, 8, 3, false);
  Bytes damagedScan = baseline;
  // Every fifth byte from the middle onward is XORed with 0x5A, leaving the last two bytes as
  // encoded. The loader may accept or refuse the result.
  for (std::size_t i = damagedScan.size() / 2; i < damagedScan.size() - 2; i += 5) {
    damagedScan[i] ^= 0x5A;
  }
  return {
      {"rgb-16x8.jpg", baseline, SeedOutcome::Accepted},
      {"rgb-progressive-8x8.jpg", Jpeg(8, 8, 3, true), SeedOutcome::Accepted},
      {"grey-8x8.jpg", Jpeg(8, 8, 1, false), SeedOutcome::Accepted},
      {"cmyk-8x8.jpg", Jpeg(8, 8, 4, false), SeedOutcome::Accepted},
      {"odd-size-13x5.jpg", Jpeg(13, 5, 3, false), SeedOutcome::Accepted},
      {"cut-in-half.jpg", Truncated(baseline, baseline.size() / 2), SeedOutcome::Refused},
      {"header-only.jpg", Truncated(baseline, 20), SeedOutcome::Refused},
      {"damaged-scan.jpg", damagedScan, SeedOutcome::Either},
  };
}

// --- MP3s -------------------------------------------------------------------------------------

std::vector<Seed> Mp3Seeds() {
  const Bytes mono = test_support::EncodeTestMp3(0.15, 22050, 1);
  const Bytes stereo = test_support::EncodeTestMp3(0.1, 44100, 2);
  Bytes damaged = stereo;
  // From a third of the way in, every 97th byte becomes 0xFF.
  for (std::size_t i = damaged.size() / 3; i < damaged.size(); i += 97) damaged[i] = 0xFF;
  // A cut or damaged stream may still decode, so those seeds are Either. Only the 4-byte head and
  // 512 bytes of 0x55 must be refused.
  return {
      {"mono-22050.mp3", mono, SeedOutcome::Accepted},
      {"stereo-44100.mp3", stereo, SeedOutcome::Accepted},
      {"mono-8000.mp3", test_support::EncodeTestMp3(0.2, 8000, 1), SeedOutcome::Accepted},
      {"cut-in-half.mp3", Truncated(stereo, stereo.size() / 2), SeedOutcome::Either},
      {"damaged-frames.mp3", damaged, SeedOutcome::Either},
      {"header-only.mp3", Truncated(mono, 4), SeedOutcome::Refused},
      {"not-sound.mp3", Bytes(512, 0x55), SeedOutcome::Refused},
  };
}

}  // namespace

// These names must match the fuzz target table, since make_seeds uses them as corpus folder names.
std::vector<SeedSet> AllSeeds() {
  return {
      {"mesh", MeshSeeds()},
      {"heightmap", HeightmapSeeds()},
      {"bmp", BmpSeeds()},
      {"jpeg", JpegSeeds()},
      {"mp3", Mp3Seeds()},
  };
}

// The data files' layouts as the generator, the loaders, the tests and the fuzz seeds share them:
// a .msh file byte for byte, the checks its reader makes, a heightmap's samples, and where a
// bitmap's writers put what its decoder reads.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "formats/bmp_format.h"
#include "formats/heightmap_format.h"
#include "formats/msh_format.h"

namespace {

namespace bmp = formats::bmp;
namespace heightmap = formats::heightmap;
namespace msh = formats::msh;

// The expected bytes show the layout. A 3-byte magic comes first. Each count and index is a
// little-endian 32-bit integer, so one is 01 00 00 00 and -1 is four 0xFF bytes. Each coordinate
// is a little-endian IEEE float, so 1.0f (0x3F800000) is stored as 00 00 80 3F.
TEST(MshFormatTest, OneVertexAndOneFaceAreTheseBytes) {
  const msh::Bytes expected = {
      'E', 'M', 'V',                                   // magic
      1, 0, 0, 0,                                      // one vertex
      0, 0, 0x80, 0x3F, 0, 0, 0, 0xC0, 0, 0, 0, 0,     // 1.0f, -2.0f, 0.0f
      1, 0, 0, 0,                                      // one face
      1, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF,  // 1, 0, -1
  };
  EXPECT_EQ(msh::Encode({{1.0f, -2.0f, 0.0f}}, {{1, 0, -1}}), expected);
  // The file size is the 3-byte magic, 4 bytes of vertex count, 12 per vertex, 4 bytes of face
  // count and 12 per face: 3 + 4 + 12 + 4 + 12 = 35.
  EXPECT_EQ(msh::FileBytes(1, 1), expected.size());
  // The face count follows the magic, the vertex count and the one 12-byte vertex: 3 + 4 + 12 =
  // 19.
  EXPECT_EQ(msh::FaceCountOffset(1), 19u);
  // With no records, only the magic and the two zero counts are left: 11 bytes.
  EXPECT_EQ(msh::Encode({}, {}), (msh::Bytes{'E', 'M', 'V', 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(MshFormatTest, TheMagicIsUpperCaseEmv) {
  const struct {
    std::array<char, 3> bytes;
    bool expected;
  } cases[] = {{{'E', 'M', 'V'}, true}, {{'e', 'm', 'v'}, false}, {{'E', 'M', 'X'}, false},
               {{'B', 'M', 'V'}, false}};
  // Only all three bytes matching in upper case pass. A wrong first or last byte fails, and so
  // does the same word in lower case.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.bytes.begin(), c.bytes.end()));
    EXPECT_EQ(msh::IsMagic(c.bytes), c.expected);
  }
}

TEST(MshFormatTest, RecordsFitOnlyWhenTheirCountIsNotNegativeAndTheBytesAreLeft) {
  const struct {
    std::int32_t count;
    std::size_t recordBytes;
    std::size_t left;
    bool expected;
  } cases[] = {
      {0, 12, 0, true},          {2, 12, 24, true},          {2, 12, 23, false},
      {-1, 12, 1000, false},     {-2147483647 - 1, 1, 0, false},
      {0x7FFFFFFF, 12, 0xFFFFFFFFu, false},  // beyond 32 bits, not wrapped round
  };
  // The count must not be negative, and count x recordBytes must not exceed the bytes left. Two
  // 12-byte records fit in 24 bytes but not in 23. A negative count fails however many bytes are
  // left, and so does the most negative int32 with one-byte records.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " x " << c.recordBytes << " in " << c.left);
    EXPECT_EQ(msh::Holds(c.count, c.recordBytes, c.left), c.expected);
  }
}

TEST(HeightmapFormatTest, EverySampleComesBackFromItsHeight) {
  // Every value a signed byte can hold is checked, so a rounding slip anywhere at kTerrainDivisor
  // shows up as a sample that does not come back.
  for (int s = -128; s <= 127; ++s) {
    const auto sample = static_cast<heightmap::Sample>(s);
    const float height = heightmap::Height(sample, heightmap::kTerrainDivisor);
    ASSERT_EQ(heightmap::SampleFor(height, heightmap::kTerrainDivisor), sample) << s;
  }
}

TEST(HeightmapFormatTest, HeightsRoundToTheNearestSampleAndStopAtTheByteEnds) {
  const struct {
    float height;
    int expected;
  } cases[] = {{1.0f, 0},     {0.0f, 2},      {-0.25f, 3},   // 2.5 rounds away from 0
               {2.25f, -3},   {-1000.0f, 127}, {1000.0f, -128}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    // With divisor 2.0, a height of 1 gives sample 0, and each 0.5 lower adds one. A height of 0
    // gives 2, and -0.25 gives 2.5, which rounds to 3. A height of 2.25 gives -2.5, which rounds
    // to -3. Heights far out clamp to 127 and -128.
    EXPECT_EQ(heightmap::SampleFor(c.height, 2.0f), c.expected);
  }
}

TEST(HeightmapFormatTest, SidesRunFromOneTo255AndTheFileHoldsAByteEach) {
  const struct {
    std::int32_t width, depth;
    bool expected;
  } cases[] = {{1, 1, true}, {255, 255, true}, {64, 3, true},    {0, 5, false},
               {5, 0, false}, {256, 2, false},  {2, 256, false}, {-1, -1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.depth);
    EXPECT_EQ(heightmap::SidesAllowed(c.width, c.depth), c.expected);
  }
  // One byte per sample: 3 x 2 = 6.
  EXPECT_EQ(heightmap::FileBytes(3, 2), 6u);
  // 4096 is the 64 x 64 terrain grid at one byte per sample.
  EXPECT_EQ(heightmap::kTerrainBytes, 4096u);
}

TEST(BmpFormatTest, RowsArePaddedToFourBytesAtEveryBitCount) {
  const struct {
    std::uint32_t bits;
    std::uint64_t width;
    std::uint64_t stride;
  } cases[] = {{1, 1, 4},  {1, 33, 8},  {4, 3, 4},   {4, 9, 8},   {8, 5, 8},
               {16, 3, 8}, {24, 1, 4},  {24, 3, 12}, {24, 5, 16}, {32, 3, 12},
               {32, 0xFFFFFFFF, 0x3FFFFFFFC}};  // no 32-bit overflow
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " pixels of " << c.bits << " bits");
    // The stride is width x bits rounded up to a multiple of 32 bits, given in bytes. For example,
    // 33 one-bit pixels are 33 bits, which rounds up to 64 bits, or 8 bytes. Five 24-bit pixels
    // are 120 bits, or 15 bytes, which rounds up to 16.
    EXPECT_EQ(bmp::RowStride(c.width, c.bits), c.stride);
  }
}

// Each kind of header, with its masks and palette, ends where PixelOffset says the pixels start.
TEST(BmpFormatTest, TheWrittenHeadersMasksAndPaletteEndAtThePixelOffset) {
  const struct {
    std::uint32_t headerBytes;
    std::size_t masks;
    std::size_t paletteEntries;
  } cases[] = {{bmp::kCoreHeaderBytes, 0, 2},
               {bmp::kInfoHeaderBytes, 0, 0},
               {bmp::kInfoHeaderBytes, 0, 16},
               {bmp::kInfoHeaderBytes, 3, 0},
               {bmp::kRgbMasksHeaderBytes, 4, 0},  // room for three: the alpha mask is left out
               {bmp::kRgbaMasksHeaderBytes, 4, 0},
               {bmp::kV4HeaderBytes, 4, 0},
               {bmp::kV5HeaderBytes, 4, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.headerBytes << "-byte header, " << c.masks << " masks, "
                                    << c.paletteEntries << " colours");
    // Only the plain info header keeps its masks after itself, so only there do they move the
    // pixel offset. The larger headers hold their masks within headerBytes.
    const bool trailingMasks = c.headerBytes == bmp::kInfoHeaderBytes;
    const std::size_t offset =
        bmp::PixelOffset(c.headerBytes, trailingMasks ? c.masks : 0, c.paletteEntries);
    bmp::Bytes file;
    bmp::AppendFileHeader(file, 0, static_cast<std::uint32_t>(offset));
    // The file header has a fixed size, so the info header always begins at kFileHeaderBytes.
    ASSERT_EQ(file.size(), bmp::kFileHeaderBytes);
    if (c.headerBytes == bmp::kCoreHeaderBytes) {
      bmp::AppendCoreHeader(file, 1, 1, 8);
    } else {
      bmp::InfoHeader header;
      header.headerBytes = c.headerBytes;
      header.masks.assign(c.masks, 0x0F);
      bmp::AppendInfoHeader(file, header);
    }
    // The header writer must fill exactly headerBytes, however many masks it was given.
    EXPECT_EQ(file.size(), bmp::kFileHeaderBytes + c.headerBytes);
    for (std::size_t i = 0; trailingMasks && i < c.masks; ++i) formats::AppendUint32(file, 0x0F);
    for (std::size_t i = 0; i < c.paletteEntries; ++i)
      bmp::AppendPaletteEntry(file, 0x123456, c.headerBytes);
    EXPECT_EQ(file.size(), offset);
    // The offset field in the file header must hold the same value that PixelOffset computed.
    EXPECT_EQ(formats::ReadUint32(file.data() + bmp::kPixelOffsetField), offset);
  }
}

// A 3 x 2 picture as the data generator writes it: each field where the decoder reads it, and
// the bottom row stored first, blue-green-red, padded to four bytes.
TEST(BmpFormatTest, APlainFileHasEachFieldWhereTheDecoderReadsIt) {
  const std::uint32_t rows[2][3] = {{0x010203, 0x040506, 0x070809}, {0x0A0B0C, 0x0D0E0F, 0x101112}};
  const bmp::Bytes file = bmp::EncodeRgb24(3, 2, [&rows](int x, int y) { return rows[y][x]; });
  // The pixels follow the file header and the info header directly, with no masks or palette
  // between them.
  constexpr std::size_t kPixels = bmp::kFileHeaderBytes + bmp::kInfoHeaderBytes;
  // Three 24-bit pixels take 9 bytes, which are padded to 12.
  constexpr std::size_t kStride = 12;
  ASSERT_EQ(file.size(), kPixels + 2 * kStride);
  const struct {
    const char* name;
    std::size_t offset;
    std::size_t bytes;
    std::uint32_t expected;
  } fields[] = {
      {"magic", 0, 2, 'B' | 'M' << 8},
      {"file size", bmp::kFileSizeField, 4, kPixels + 2 * kStride},
      {"pixel offset", bmp::kPixelOffsetField, 4, kPixels},
      {"header size", bmp::InFile(bmp::kHeaderSizeField), 4, bmp::kInfoHeaderBytes},
      {"width", bmp::InFile(bmp::kWidthField), 4, 3},
      {"height", bmp::InFile(bmp::kHeightField), 4, 2},
      {"planes", bmp::InFile(bmp::kPlanesField), 2, 1},
      {"bits", bmp::InFile(bmp::kBitsField), 2, 24},
      {"compression", bmp::InFile(bmp::kCompressionField), 4, bmp::kRgb},
      {"image size", bmp::InFile(bmp::kImageSizeField), 4, 2 * kStride},
      {"colours used", bmp::InFile(bmp::kColoursUsedField), 4, 0},
      {"bottom row", kPixels, 3, 0x0A0B0C},
      {"its last pixel, then padding", kPixels + 6, 4, 0x00101112},
      {"top row", kPixels + kStride, 3, 0x010203},
  };
  for (const auto& f : fields) {
    SCOPED_TRACE(f.name);
    // ReadUint reads bytes low first, as the magic shows. The bottom row's first pixel is stored
    // 0C 0B 0A and reads back as 0x0A0B0C. Its last pixel, 12 11 10 followed by one zero pad byte,
    // reads back as 0x00101112.
    EXPECT_EQ(formats::ReadUint(file.data() + f.offset, f.bytes), f.expected);
  }
}

}  // namespace

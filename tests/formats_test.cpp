// The data files' layouts as the generator, the loaders, the tests and the fuzz seeds share them:
// a .msh file byte for byte, the checks its reader makes, and a heightmap's samples.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "formats/heightmap_format.h"
#include "formats/msh_format.h"

namespace {

namespace heightmap = formats::heightmap;
namespace msh = formats::msh;

TEST(MshFormatTest, OneVertexAndOneFaceAreTheseBytes) {
  const msh::Bytes expected = {
      'E', 'M', 'V',                                   // magic
      1, 0, 0, 0,                                      // one vertex
      0, 0, 0x80, 0x3F, 0, 0, 0, 0xC0, 0, 0, 0, 0,     // 1.0f, -2.0f, 0.0f
      1, 0, 0, 0,                                      // one face
      1, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF,  // 1, 0, -1
  };
  EXPECT_EQ(msh::Encode({{1.0f, -2.0f, 0.0f}}, {{1, 0, -1}}), expected);
  EXPECT_EQ(msh::FileBytes(1, 1), expected.size());
  EXPECT_EQ(msh::FaceCountOffset(1), 19u);
  EXPECT_EQ(msh::Encode({}, {}), (msh::Bytes{'E', 'M', 'V', 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(MshFormatTest, TheMagicIsUpperCaseEmv) {
  const struct {
    std::array<char, 3> bytes;
    bool expected;
  } cases[] = {{{'E', 'M', 'V'}, true}, {{'e', 'm', 'v'}, false}, {{'E', 'M', 'X'}, false},
               {{'B', 'M', 'V'}, false}};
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
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " x " << c.recordBytes << " in " << c.left);
    EXPECT_EQ(msh::Holds(c.count, c.recordBytes, c.left), c.expected);
  }
}

TEST(HeightmapFormatTest, EverySampleComesBackFromItsHeight) {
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
  EXPECT_EQ(heightmap::FileBytes(3, 2), 6u);
  EXPECT_EQ(heightmap::kTerrainBytes, 4096u);
}

}  // namespace

// The high-resolution set: every texture again at four times its width and height, in the same
// format, and the same design: box-filtered back down, it is close to the original file, while a
// picture moved by a design pixel or laid out differently is not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "catalog.h"
#include "compat/d3dx/image.h"
#include "compat/d3dx/image_file.h"
#include "formats/high_resolution_set.h"
#include "run/contact_sheet.h"
#include "support/png_file.h"
#include "support/temp_files.h"

namespace {

using compat::d3dx::Image;

const std::filesystem::path kData = std::filesystem::path(MORVANE_EXECUTABLE).parent_path() / "Data";

bool Decode(const std::filesystem::path& path, Image& image,
            compat::d3dx::ImageFileFormat& format) {
  std::vector<std::uint8_t> bytes;
  return compat::d3dx::ReadWholeFile(path.string(), bytes) &&
         compat::d3dx::DecodeImage(bytes.data(), bytes.size(), image, format);
}

Image Load(const std::filesystem::path& path) {
  Image image;
  compat::d3dx::ImageFileFormat format;
  EXPECT_TRUE(Decode(path, image, format)) << path;
  return image;
}

int Channel(std::uint32_t texel, int shift) { return static_cast<int>((texel >> shift) & 255u); }

// The mean of each factor x factor block, taken from `dx` pixels to the right (clamped).
Image BoxDown(const Image& big, std::uint32_t factor, int dx) {
  Image small;
  small.width = big.width / factor;
  small.height = big.height / factor;
  small.texels.resize(std::size_t{small.width} * small.height);
  const std::uint32_t count = factor * factor;
  for (std::uint32_t y = 0; y < small.height; ++y)
    for (std::uint32_t x = 0; x < small.width; ++x) {
      std::uint32_t sum[3] = {};
      for (std::uint32_t j = 0; j < factor; ++j)
        for (std::uint32_t i = 0; i < factor; ++i) {
          const int sx = std::clamp(static_cast<int>(x * factor + i) + dx, 0,
                                    static_cast<int>(big.width) - 1);
          const std::uint32_t t = big.texels[std::size_t{y * factor + j} * big.width + sx];
          for (int c = 0; c < 3; ++c) sum[c] += static_cast<std::uint32_t>(Channel(t, 8 * c));
        }
      std::uint32_t texel = 0xFF000000u;
      for (int c = 0; c < 3; ++c) texel |= ((sum[c] + count / 2) / count) << (8 * c);
      small.texels[std::size_t{y} * small.width + x] = texel;
    }
  return small;
}

// Root-mean-square difference per channel, in 8-bit steps: a moved edge counts for more than
// the scattered small differences of two JPEG encodings.
double MeanDifference(const Image& a, const Image& b) {
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.height, b.height);
  double sum = 0;
  for (std::size_t i = 0; i < a.texels.size() && i < b.texels.size(); ++i)
    for (int c = 0; c < 3; ++c) {
      const double d = Channel(a.texels[i], 8 * c) - Channel(b.texels[i], 8 * c);
      sum += d * d;
    }
  return std::sqrt(sum / (3.0 * static_cast<double>(a.texels.size())));
}

class HighResolutionFileTest : public ::testing::TestWithParam<datagen::TextureEntry> {};

TEST_P(HighResolutionFileTest, IsFourTimesTheSizeInTheSameFormat) {
  const datagen::TextureEntry& entry = GetParam();
  Image original, large;
  compat::d3dx::ImageFileFormat originalFormat, largeFormat;
  ASSERT_TRUE(Decode(kData / entry.name, original, originalFormat));
  ASSERT_TRUE(Decode(kData / formats::kHighResolutionFolder / entry.name, large, largeFormat));
  EXPECT_EQ(largeFormat, originalFormat);
  EXPECT_EQ(large.width, original.width * formats::kHighResolutionScale);
  EXPECT_EQ(large.height, original.height * formats::kHighResolutionScale);
}

INSTANTIATE_TEST_SUITE_P(Textures, HighResolutionFileTest, ::testing::ValuesIn(datagen::kTextures),
                         [](const ::testing::TestParamInfo<datagen::TextureEntry>& info) {
                           const std::string name = info.param.name;
                           return name.substr(0, name.find('.'));
                         });

struct DesignCase {
  const char* name;
  const char* otherLayout;  // a file of the same size with another design
  double closeBelow;        // box-filtered difference the same design stays under
  double movedAbove;        // what moving the design by one design pixel must exceed
};

class HighResolutionDesignTest : public ::testing::TestWithParam<DesignCase> {};

TEST_P(HighResolutionDesignTest, ShrunkBackItIsTheOriginal) {
  const DesignCase& c = GetParam();
  const Image original = Load(kData / c.name);
  const Image large = Load(kData / formats::kHighResolutionFolder / c.name);
  const std::uint32_t factor = formats::kHighResolutionScale;
  const double same = MeanDifference(BoxDown(large, factor, 0), original);
  const double moved = MeanDifference(BoxDown(large, factor, static_cast<int>(factor)), original);
  const Image other = Load(kData / formats::kHighResolutionFolder / c.otherLayout);
  const double otherLayout = MeanDifference(BoxDown(other, factor, 0), original);
  EXPECT_LT(same, c.closeBelow);
  EXPECT_GT(moved, c.movedAbove);
  EXPECT_GT(otherLayout, c.movedAbove);
}

INSTANTIATE_TEST_SUITE_P(Pictures, HighResolutionDesignTest,
                         // Measured: same 0.86, 1.86, 2.93, 0.98; moved 16.2, 20.0, 5.0, 17.2.
                         // The dusk picture is mostly smooth gradients and both files are JPEG.
                         ::testing::Values(DesignCase{"Logo.bmp", "Sterf.bmp", 2.0, 8.0},
                                           DesignCase{"Greets1.jpg", "Greets2.jpg", 3.0, 8.0},
                                           DesignCase{"Zuwe1.jpg", "WobrelBack.jpg", 3.5, 4.2},
                                           DesignCase{"WhiteParticle.bmp", "Particle.bmp", 2.0, 8.0}),
                         [](const ::testing::TestParamInfo<DesignCase>& info) {
                           const std::string name = info.param.name;
                           return name.substr(0, name.find('.'));
                         });

// The sheet without its music: every texture, then the crops of the high-resolution panel.
TEST(ContactSheetTest, IsWrittenWithItsHighResolutionPanel) {
  const std::string path = test_support::TempPath("sheet.png");
  std::string error;
  ASSERT_TRUE(datagen::WriteContactSheet(path, nullptr, error)) << error;
  test_support::Picture sheet;
  ASSERT_TRUE(test_support::ReadPicture(path, sheet));
  std::filesystem::remove(path);
  EXPECT_EQ(sheet.width, 1440);
  EXPECT_GT(sheet.height, 2 * 50 * formats::kHighResolutionScale) << "two crops, each 200 high";
}

}  // namespace

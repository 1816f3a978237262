// The high-resolution set: every texture again at four times its width and height, in the same
// format, and the same design: box-filtered back down, it is close to the original file, while a
// picture moved by a design pixel or laid out differently is not.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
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
#include "image/block_means.h"
#include "image/detail.h"
#include "run/contact_sheet.h"
#include "support/png_file.h"
#include "support/program_run.h"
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
                         // The surfaces drawn at the finer pixels: same 0.49, 0.52, 2.45, 1.11;
                         // moved 11.7, 13.3, 6.8, 19.7. (The small marbles and the caustics
                         // are left out: JPEG alone puts their originals 5 to 6 steps from
                         // the pictures drawn.)
                         ::testing::Values(DesignCase{"Logo.bmp", "Sterf.bmp", 2.0, 8.0},
                                           DesignCase{"Greets1.jpg", "Greets2.jpg", 3.0, 8.0},
                                           DesignCase{"Zuwe1.jpg", "WobrelBack.jpg", 3.5, 4.2},
                                           DesignCase{"WhiteParticle.bmp", "Particle.bmp", 2.0, 8.0},
                                           DesignCase{"Bot1.bmp", "Paddo.bmp", 2.0, 8.0},
                                           DesignCase{"Paddo.bmp", "Bot1.bmp", 2.0, 8.0},
                                           DesignCase{"Velmo.jpg", "Velmo2.jpg", 3.0, 4.5},
                                           DesignCase{"Checker.jpg", "LafBlauwtje.jpg", 3.0, 8.0}),
                         [](const ::testing::TestParamInfo<DesignCase>& info) {
                           const std::string name = info.param.name;
                           return name.substr(0, name.find('.'));
                         });

// The surfaces drawn at the finer pixels: their seams, rims and grain have detail of their own,
// not just the original's enlarged, which a bicubic enlargement of the original stands for.
struct DetailCase {
  const char* name;
  double ratioAbove;  // mean squared neighbour step over that of the bicubic enlargement
};

datagen::Image8 ToImage8(const Image& image) {
  datagen::Image8 out{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  out.rgb.reserve(image.texels.size() * 3);
  for (const std::uint32_t t : image.texels)
    for (int c = 0; c < 3; ++c) out.rgb.push_back(static_cast<std::uint8_t>(Channel(t, 8 * c)));
  return out;
}

class HighResolutionDetailTest : public ::testing::TestWithParam<DetailCase> {};

TEST_P(HighResolutionDetailTest, AddsDetailOfItsOwn) {
  const DetailCase& c = GetParam();
  const datagen::Image8 original = ToImage8(Load(kData / c.name));
  const datagen::Image8 large = ToImage8(Load(kData / formats::kHighResolutionFolder / c.name));
  EXPECT_GT(datagen::DetailRatio(original, large), c.ratioAbove);
}

INSTANTIATE_TEST_SUITE_P(
    Surfaces, HighResolutionDetailTest,
    // Measured: 2.19, 2.27, 2.62, 2.72, 3.89, 4.21, 3.43, 3.19, 1.92, 3.06; drawn as the
    // originals blown up they were 1.14, 1.26, 1.50, 1.51, 1.60, 1.38, 1.95, 1.84, 1.23, 1.70.
    ::testing::Values(DetailCase{"Bot1.bmp", 1.8}, DetailCase{"Paddo.bmp", 1.9},
                      DetailCase{"Velmo2.jpg", 2.1}, DetailCase{"Velmo.jpg", 2.2},
                      DetailCase{"Checker.jpg", 3.0}, DetailCase{"LafBlauwtje.jpg", 3.0},
                      DetailCase{"Marble1.jpg", 2.7}, DetailCase{"Marble2.jpg", 2.5},
                      DetailCase{"Marble3.jpg", 1.6}, DetailCase{"Marble4.jpg", 2.4}),
    [](const ::testing::TestParamInfo<DetailCase>& info) {
      const std::string name = info.param.name;
      return name.substr(0, name.find('.'));
    });

// Holding a sharp drawing to the original: every block's mean becomes the original's pixel,
// and the drawing's own fine detail stays as it was.
TEST(MatchBlockMeansTest, TakesTheOriginalsLevelsAndKeepsItsOwnDetail) {
  constexpr int kSize = 8, kFactor = 4;
  datagen::Canvas original(kSize, kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float level = 0.3f + 0.04f * static_cast<float>(x) + 0.02f * static_cast<float>(y);
      original.At(x, y) = {level, level * 0.5f, 0.6f};
    }
  // Stripes a real pixel wide, a tenth high, on a level unlike the original's.
  datagen::Canvas large = datagen::Canvas::Scaled(kSize, kSize, kFactor);
  for (int y = 0; y < large.height; ++y)
    for (int x = 0; x < large.width; ++x) {
      const float stripe = x % 2 == 0 ? 0.05f : -0.05f;
      large.At(x, y) = {0.5f + stripe, 0.5f + stripe, 0.5f + stripe};
    }
  datagen::MatchBlockMeans(large, original);
  constexpr float kStep = 1.0f / 255.0f;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      datagen::Rgb sum{};
      for (int j = 0; j < kFactor; ++j)
        for (int i = 0; i < kFactor; ++i) sum = sum + large.At(x * kFactor + i, y * kFactor + j);
      const datagen::Rgb mean = sum * (1.0f / (kFactor * kFactor));
      EXPECT_NEAR(mean.r, original.At(x, y).r, 0.1f * kStep) << x << ", " << y;
      EXPECT_NEAR(mean.g, original.At(x, y).g, 0.1f * kStep) << x << ", " << y;
      EXPECT_NEAR(mean.b, original.At(x, y).b, 0.1f * kStep) << x << ", " << y;
    }
  // The stripes, seen as the step between neighbours inside a block, are a tenth high still.
  for (int y = 0; y < large.height; y += kFactor + 1)
    EXPECT_NEAR(large.At(0, y).b - large.At(1, y).b, 0.1f, 10 * kStep) << y;
}

// The measure behind the table above, as datagen prints it for any texture.
TEST(DetailReportTest, PrintsALinePerNamedTextureAndRefusesAnUnknownOne) {
  const test_support::ProgramEnd shown = test_support::RunProgram(
      MORVANE_DATAGEN, {"--detail-report", "Marble3.jpg"}, {}, std::chrono::seconds(60),
      test_support::TempPath("detail.txt"));
  ASSERT_EQ(test_support::Describe(shown), "exit status 0") << shown.errors;
  EXPECT_NE(shown.output.find("\nMarble3.jpg "), std::string::npos) << shown.output;

  const test_support::ProgramEnd refused = test_support::RunProgram(
      MORVANE_DATAGEN, {"--detail-report", "Nothing.bmp"}, {}, std::chrono::seconds(60),
      test_support::TempPath("detail.txt"));
  EXPECT_EQ(test_support::Describe(refused), "exit status 1");
  EXPECT_NE(refused.errors.find("Nothing.bmp"), std::string::npos) << refused.errors;
}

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

/*
 * Tests the triangle resampler on 32-bit texel images: the same size returns the picture
 * unchanged, small hand-worked cases check shrinking and enlarging, solid colours stay solid and
 * corner colours stay in place, fine stripes shrink to grey, and random pictures must match a
 * plain two-pass reference texel for texel. The helpers build whole images, and the reference
 * works out the tap weights for each axis with PlainWeights. PlainTwoPass then filters every
 * source row to the new width, keeping floats, and filters those columns to the new height.
 */
#include "compat/d3dx/resample.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using compat::d3dx::Image;
using compat::d3dx::ResampleTriangle;

// The texels are moved in, not copied. Nothing checks that their count equals width * height, so
// each caller must supply exactly that many.
Image MakeImage(std::uint32_t width, std::uint32_t height, std::vector<std::uint32_t> texels) {
  Image image;
  image.width = width;
  image.height = height;
  image.texels = std::move(texels);
  return image;
}

Image Solid(std::uint32_t width, std::uint32_t height, std::uint32_t texel) {
  // Widening to std::size_t before multiplying keeps the product of two 32-bit sizes from
  // wrapping.
  return MakeImage(width, height, std::vector<std::uint32_t>(std::size_t{width} * height, texel));
}

// A picture of four solid quadrants, top-left, top-right, bottom-left, bottom-right.
Image Quadrants(std::uint32_t width, std::uint32_t height, const std::uint32_t (&colours)[4]) {
  Image image = Solid(width, height, 0);
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      // Bit 1 marks the bottom half and bit 0 the right half, giving indices 0 to 3 in the order
      // of colours. With odd sizes the middle column goes to the right half: for a width of 7, x
      // >= 3 is the right side.
      const int quadrant = (y >= height / 2 ? 2 : 0) + (x >= width / 2 ? 1 : 0);
      image.texels[std::size_t{y} * width + x] = colours[quadrant];
    }
  }
  return image;
}

TEST(Resample, TheSameSizeGivesThePictureBackUnchanged) {
  Image source =
      MakeImage(3, 2, {0x01020304, 0xFF00FF00, 0x80808080, 0x00000000, 0xFFFFFFFF, 0x7F3A11C2});
  source.hasAlpha = true;
  // The sizes match, so the result must carry the hasAlpha flag along with the texels.
  const Image result = ResampleTriangle(source, 3, 2);
  EXPECT_EQ(result.width, 3u);
  EXPECT_EQ(result.height, 2u);
  EXPECT_TRUE(result.hasAlpha);
  EXPECT_EQ(result.texels, source.texels);
}

struct Case {
  std::string name;
  Image source;
  std::uint32_t width;
  std::uint32_t height;
  // The expected texels for the width * height result, row by row.
  std::vector<std::uint32_t> expected;
};

TEST(Resample, AveragesWhenShrinkingAndInterpolatesWhenEnlarging) {
  const Case cases[] = {
      // Each channel on its own: alpha (0+10+20+70)/4 = 25, red 765/4 = 191.25, blue 106.75.
      {"2x2 to 1x1 is the mean",
       MakeImage(2, 2, {0x00FF0A64, 0x0AFF14C8, 0x14FF1E00, 0x4600287F}),
       1,
       1,
       {0x19BF196B}},
      {"1x2 to 1x4 interpolates linearly",
       MakeImage(1, 2, {0xFF000000, 0xFFC8C8C8}),
       1,
       4,
       {0xFF000000, 0xFF323232, 0xFF969696, 0xFFC8C8C8}},
      {"2x1 to 4x1 interpolates linearly",
       MakeImage(2, 1, {0xFF0000C8, 0xFFC80000}),
       4,
       1,
       {0xFF0000C8, 0xFF320096, 0xFF960032, 0xFFC80000}},
      // Scale 1.5, radius 1.5: weights 5/6 and 1/2 renormalised to 0.625 and 0.375.
      {"3x1 to 2x1 weights by distance",
       MakeImage(3, 1, {0xFF000000, 0xFF5A5A5A, 0xFFB4B4B4}),
       2,
       1,
       {0xFF222222, 0xFF929292}},
      {"alpha is filtered like the colours",
       MakeImage(2, 1, {0x00000000, 0xFF000000}),
       1,
       1,
       {0x80000000}},
      {"1x1 to 3x2 repeats the texel", MakeImage(1, 1, {0x12345678}), 3, 2,
       std::vector<std::uint32_t>(6, 0x12345678)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Image result = ResampleTriangle(c.source, c.width, c.height);
    ASSERT_EQ(result.width, c.width);
    ASSERT_EQ(result.height, c.height);
    // The count is asserted first so that the loop below never indexes past the end of the result.
    ASSERT_EQ(result.texels.size(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(result.texels[i], c.expected[i]) << std::hex << "texel " << i;
    }
  }
}

TEST(Resample, KeepsSolidColoursSolidAndCornersInPlace) {
  const std::uint32_t colours[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
  const struct {
    std::uint32_t fromWidth, fromHeight, toWidth, toHeight;
  } sizes[] = {{640, 480, 256, 256},
               {40, 30, 256, 256},
               {256, 256, 640, 200},
               {100, 60, 640, 300},
               {7, 5, 64, 64}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(std::to_string(s.fromWidth) + "x" + std::to_string(s.fromHeight) + " to " +
                 std::to_string(s.toWidth) + "x" + std::to_string(s.toHeight));
    const Image solid =
        ResampleTriangle(Solid(s.fromWidth, s.fromHeight, 0xFF336699), s.toWidth, s.toHeight);
    ASSERT_EQ(solid.texels.size(), std::size_t{s.toWidth} * s.toHeight);
    for (std::uint32_t texel : solid.texels) ASSERT_EQ(texel, 0xFF336699u);

    const Image result =
        ResampleTriangle(Quadrants(s.fromWidth, s.fromHeight, colours), s.toWidth, s.toHeight);
    const std::uint32_t right = s.toWidth - 1;
    // right is the index of the last column and bottom is the offset where the last row starts.
    // For 256 x 256 they are 255 and 65280, so bottom + right is the final texel.
    const std::size_t bottom = std::size_t{s.toHeight - 1} * s.toWidth;
    EXPECT_EQ(result.texels[0], colours[0]) << "top-left";
    EXPECT_EQ(result.texels[right], colours[1]) << "top-right";
    EXPECT_EQ(result.texels[bottom], colours[2]) << "bottom-left";
    EXPECT_EQ(result.texels[bottom + right], colours[3]) << "bottom-right";
  }
}

TEST(Resample, ShrinkingAveragesEveryRowAndColumn) {
  // Stripes of one-pixel black and white columns shrink to an even grey, not to aliasing.
  Image stripes = Solid(640, 4, 0xFF000000);
  for (std::uint32_t y = 0; y < 4; ++y) {
    // Every odd column turns white, so each row alternates black and white texels.
    for (std::uint32_t x = 1; x < 640; x += 2) stripes.texels[y * 640 + x] = 0xFFFFFFFF;
  }
  const Image result = ResampleTriangle(stripes, 64, 1);
  // The two edge columns are left out, because there the tent is cut off by the border of the
  // picture.
  for (std::uint32_t x = 1; x + 1 < 64; ++x) {
    // The low byte is blue, in the alpha, red, green, blue order used here.
    const int grey = static_cast<int>(result.texels[x] & 0xFF);
    EXPECT_NEAR(grey, 128, 14) << "column " << x;
  }
}

// The filter as its description reads, over the whole picture at once: every row filtered to
// the new width and kept in floats, then every column of those. The resampler keeps only the few
// rows it needs at a time and must give the same texels to the last bit, since the pictures at
// every render size are made of them.
using Channels = std::array<float, 4>;  // alpha, red, green, blue

// A tent of radius max(1, scale) is centred on the output texel's centre, mapped into source
// coordinates. Taps lie strictly inside the radius and are clamped to 0 .. from-1, and the weights
// are normalised. For 3 to 2 at index 0: scale 1.5, centre 0.25, taps 0 and 1. The raw weights
// 0.833 and 0.5 become 0.625 and 0.375.
std::vector<float> PlainWeights(std::uint32_t index, std::uint32_t from, std::uint32_t to,
                                std::uint32_t& first) {
  const double scale = static_cast<double>(from) / to;
  const double radius = std::max(1.0, scale);
  const double centre = (index + 0.5) * scale - 0.5;
  const double low = std::max(0.0, std::floor(centre - radius) + 1.0);
  const double high = std::min<double>(from - 1, std::ceil(centre + radius) - 1.0);
  first = static_cast<std::uint32_t>(std::min(low, high));
  std::vector<float> weights;
  double total = 0.0;
  for (double j = first; j <= high; j += 1.0) {
    const double weight = std::max(0.0, 1.0 - std::abs(j - centre) / radius);
    weights.push_back(static_cast<float>(weight));
    total += weight;
  }
  // Dividing by the total makes the weights sum to one, including tents clipped at an edge; this
  // is why a solid colour stays solid.
  for (float& weight : weights) weight = static_cast<float>(weight / total);
  return weights;
}

std::vector<std::uint32_t> PlainTwoPass(const Image& source, std::uint32_t width,
                                        std::uint32_t height) {
  // There are source.height rows at the new width, kept unrounded so that only the column pass
  // rounds.
  std::vector<Channels> rows(std::size_t{source.height} * width, Channels{});
  for (std::uint32_t x = 0; x < width; ++x) {
    std::uint32_t first = 0;
    const std::vector<float> weights = PlainWeights(x, source.width, width, first);
    for (std::uint32_t y = 0; y < source.height; ++y) {
      for (std::size_t k = 0; k < weights.size(); ++k) {
        const std::uint32_t texel = source.texels[std::size_t{y} * source.width + first + k];
        for (int c = 0; c < 4; ++c) {
          // The shift 24 - 8c picks alpha for c = 0 and blue for c = 3.
          rows[std::size_t{y} * width + x][c] +=
              static_cast<float>((texel >> (24 - 8 * c)) & 0xFF) * weights[k];
        }
      }
    }
  }
  std::vector<std::uint32_t> result(std::size_t{width} * height);
  for (std::uint32_t y = 0; y < height; ++y) {
    std::uint32_t first = 0;
    const std::vector<float> weights = PlainWeights(y, source.height, height, first);
    for (std::uint32_t x = 0; x < width; ++x) {
      Channels sum{};
      for (std::size_t k = 0; k < weights.size(); ++k) {
        // first + k is a source row in the intermediate buffer.
        for (int c = 0; c < 4; ++c) sum[c] += rows[(first + k) * width + x][c] * weights[k];
      }
      std::uint32_t texel = 0;
      for (float channel : sum) {
        texel = (texel << 8) |
                static_cast<std::uint32_t>(std::floor(std::clamp(channel, 0.0f, 255.0f) + 0.5f));
      }
      result[std::size_t{y} * width + x] = texel;
    }
  }
  return result;
}

TEST(Resample, GivesTheTexelsOfAPlainTwoPassFilter) {
  const struct {
    std::uint32_t fromWidth, fromHeight, toWidth, toHeight;
  } sizes[] = {{256, 64, 192, 48},  // the high-resolution set at three times
               {64, 48, 7, 5},      // wide tents
               {13, 9, 40, 31},     // enlarging
               {40, 9, 13, 31},     // one way across, the other down
               {1, 6, 3, 1}};
  // The fixed seed repeats the same source texels on every run. The one generator is shared across
  // sizes, so each size gets fresh texels.
  std::mt19937 random(7);
  for (const auto& s : sizes) {
    SCOPED_TRACE(std::to_string(s.fromWidth) + "x" + std::to_string(s.fromHeight) + " to " +
                 std::to_string(s.toWidth) + "x" + std::to_string(s.toHeight));
    Image source = Solid(s.fromWidth, s.fromHeight, 0);
    for (std::uint32_t& texel : source.texels) texel = static_cast<std::uint32_t>(random());
    const Image result = ResampleTriangle(source, s.toWidth, s.toHeight);
    // The whole vectors are compared, so every texel must agree to the last bit.
    EXPECT_EQ(result.texels, PlainTwoPass(source, s.toWidth, s.toHeight));
  }
}

}  // namespace

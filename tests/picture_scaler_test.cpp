// The CPU's scaling of a finished picture into a window: what OpenGL's linear
// filter would show.
#include "compat/host/picture_scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using compat::host::PictureScaler;
using compat::host::PixelRows;
using compat::host::PixelTarget;

constexpr int kChannels = 3;

int ChannelOf(std::uint32_t pixel, int channel) { return (pixel >> (8 * channel)) & 0xFF; }

// Linear filtering as OpenGL defines it, in doubles: the output centre mapped
// into the picture, the four nearest centres mixed, coordinates clamped to the
// edge.
double Expected(const std::vector<std::uint32_t>& picture, int width, int height, int toWidth,
                int toHeight, int x, int y, int channel) {
  const auto at = [](int i, int from, int to) {
    return std::clamp((i + 0.5) * from / to - 0.5, 0.0, from - 1.0);
  };
  const double u = at(x, width, toWidth);
  const double v = at(y, height, toHeight);
  const int x0 = static_cast<int>(u);
  const int y0 = static_cast<int>(v);
  const int x1 = std::min(x0 + 1, width - 1);
  const int y1 = std::min(y0 + 1, height - 1);
  const auto texel = [&](int px, int py) {
    return ChannelOf(picture[static_cast<std::size_t>(py) * width + px], channel);
  };
  const double fx = u - x0;
  const double fy = v - y0;
  return (texel(x0, y0) * (1 - fx) + texel(x1, y0) * fx) * (1 - fy) +
         (texel(x0, y1) * (1 - fx) + texel(x1, y1) * fx) * fy;
}

// How far a random picture scaled from one size to another lies from linear
// filtering: the largest difference of a channel, and the mean signed one.
struct FilterErrors {
  double worst = 0.0;
  double bias = 0.0;
};

FilterErrors ScaledAgainstFiltering(int width, int height, int toWidth, int toHeight,
                                    std::mt19937& random) {
  std::vector<std::uint32_t> picture(static_cast<std::size_t>(width) * height);
  for (std::uint32_t& pixel : picture) pixel = random() & 0x00FFFFFFu;
  std::vector<std::uint32_t> out(static_cast<std::size_t>(toWidth) * toHeight);
  PictureScaler scaler;
  scaler.Prepare(width, height, toWidth, toHeight);
  scaler.ScaleRows({picture.data(), width, height, width},
                   {out.data(), toWidth, toHeight, toWidth}, 0, toHeight);
  FilterErrors errors;
  for (int y = 0; y < toHeight; ++y) {
    for (int x = 0; x < toWidth; ++x) {
      for (int channel = 0; channel < kChannels; ++channel) {
        const double expected = Expected(picture, width, height, toWidth, toHeight, x, y, channel);
        const int got = ChannelOf(out[static_cast<std::size_t>(y) * toWidth + x], channel);
        errors.worst = std::max(errors.worst, std::abs(got - expected));
        errors.bias += got - expected;
      }
    }
  }
  errors.bias /= static_cast<double>(toWidth) * toHeight * kChannels;
  return errors;
}

// Up and down, by whole and broken factors, and the same size (copied as it
// is): every output channel within the two levels that 8-bit weights on two
// axes can lose.
TEST(PictureScalerTest, MatchesLinearFilteringAtEverySize) {
  const struct {
    int width, height, toWidth, toHeight;
  } cases[] = {{64, 48, 144, 108}, {64, 48, 288, 216}, {64, 48, 64, 48},
               {64, 48, 40, 30},   {3, 2, 17, 11},     {1, 1, 8, 6}};
  std::mt19937 random(7);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " to " +
                 std::to_string(c.toWidth) + "x" + std::to_string(c.toHeight));
    EXPECT_LE(ScaledAgainstFiltering(c.width, c.height, c.toWidth, c.toHeight, random).worst, 2.0);
  }
}

// Rounded, not truncated: over many pixels the output is as bright as the
// filter says. A mix that drops its half level stays within the two levels
// above but shows here as half a level darker, in either direction of mixing.
TEST(PictureScalerTest, MixesRoundInsteadOfDarkening) {
  const struct {
    const char* name;
    int width, height, toWidth, toHeight;
  } cases[] = {{"across", 64, 2, 143, 2}, {"down", 2, 64, 2, 143}, {"both", 64, 48, 143, 107}};
  std::mt19937 random(11);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const double bias =
        ScaledAgainstFiltering(c.width, c.height, c.toWidth, c.toHeight, random).bias;
    EXPECT_LT(std::abs(bias), 0.2) << "levels on average";
  }
}

// A picture of the box's own size is copied row by row; rows of a different
// length on either side (a window wider than the box, a picture with padding)
// must not shear it.
TEST(PictureScalerTest, APictureOfTheBoxsSizeIsCopiedRowForRowAtAnyStride) {
  constexpr int kWidth = 37, kHeight = 23;
  const struct {
    int fromStride, toStride;
  } cases[] = {{kWidth, kWidth + 19}, {kWidth + 5, kWidth}, {kWidth + 5, kWidth + 11}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.fromStride) + " to " + std::to_string(c.toStride));
    std::vector<std::uint32_t> picture(static_cast<std::size_t>(c.fromStride) * kHeight);
    for (std::size_t i = 0; i < picture.size(); ++i)
      picture[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFFu;
    std::vector<std::uint32_t> out(static_cast<std::size_t>(c.toStride) * kHeight, 0xDEADBEEFu);
    PictureScaler scaler;
    scaler.Prepare(kWidth, kHeight, kWidth, kHeight);
    scaler.ScaleRows({picture.data(), kWidth, kHeight, c.fromStride},
                     {out.data(), kWidth, kHeight, c.toStride}, 0, kHeight);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < c.toStride; ++x) {
        const std::uint32_t expected =
            x < kWidth ? picture[static_cast<std::size_t>(y) * c.fromStride + x] : 0xDEADBEEFu;
        ASSERT_EQ(out[static_cast<std::size_t>(y) * c.toStride + x], expected)
            << "at " << x << ", " << y;
      }
    }
  }
}

// Bands scaled apart, as two threads do, make the same picture as one pass,
// into a target whose rows are longer than the box (the window around it).
TEST(PictureScalerTest, BandsMakeTheSamePictureAsOnePass) {
  constexpr int kWidth = 40, kHeight = 30, kToWidth = 100, kToHeight = 75, kStride = 130;
  std::vector<std::uint32_t> picture(kWidth * kHeight);
  for (std::size_t i = 0; i < picture.size(); ++i)
    picture[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFFu;
  PictureScaler scaler;
  scaler.Prepare(kWidth, kHeight, kToWidth, kToHeight);
  const PixelRows from{picture.data(), kWidth, kHeight, kWidth};
  std::vector<std::uint32_t> whole(kStride * kToHeight, 0xDEADBEEFu);
  std::vector<std::uint32_t> banded = whole;
  scaler.ScaleRows(from, {whole.data(), kToWidth, kToHeight, kStride}, 0, kToHeight);
  const PixelTarget target{banded.data(), kToWidth, kToHeight, kStride};
  scaler.ScaleRows(from, target, 37, kToHeight);
  scaler.ScaleRows(from, target, 0, 37);
  EXPECT_EQ(whole, banded);
  EXPECT_EQ(whole[kToWidth], 0xDEADBEEFu) << "a pixel beyond the box was written";
}

}  // namespace

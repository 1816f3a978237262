#include "compat/d3d8/render_size.h"

#include <gtest/gtest.h>

namespace {

using compat::d3d8::LargestFit;
using compat::d3d8::PixelSize;

TEST(RenderSize, TheLargestFitKeepsTheShapeExactly) {
  const struct {
    PixelSize area;
    PixelSize fit;
  } cases[] = {
      {{1920, 1080}, {1440, 1080}},  // a 1080p screen: bars left and right
      {{3840, 2160}, {2880, 2160}},  // 4K
      {{1280, 1024}, {1280, 960}},   // a 5:4 screen: bars above and below
      {{1000, 500}, {664, 498}},     // an odd window: whole steps of 4 x 3
      {{641, 481}, {640, 480}},
      {{320, 240}, {640, 480}},      // never below the picture's own size
      {{0, 0}, {640, 480}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.area.width << " x " << c.area.height);
    EXPECT_EQ(LargestFit({640, 480}, c.area), c.fit);
  }
}

TEST(RenderSize, SoftwareRasterisersAreKnownByName) {
  EXPECT_TRUE(compat::d3d8::IsSoftwareRenderer("llvmpipe (LLVM 15.0.6, 256 bits)"));
  EXPECT_TRUE(compat::d3d8::IsSoftwareRenderer("softpipe"));
  EXPECT_TRUE(compat::d3d8::IsSoftwareRenderer(
      "ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)"));
  EXPECT_FALSE(compat::d3d8::IsSoftwareRenderer("AMD Radeon RX 6600 (radeonsi, navi23)"));
  EXPECT_FALSE(compat::d3d8::IsSoftwareRenderer(""));
}

}  // namespace

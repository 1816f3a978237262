#include "compat/d3d8/render_size.h"

#include <gtest/gtest.h>

#include "compat/run_config.h"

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

// What each kind of run draws with: live on a GPU (automatic: four samples, or the most the
// driver has), live on a software rasteriser (none), files and videos (none unless asked), and
// a count asked for that the driver cannot give.
TEST(RenderSize, EachRunChoosesItsMultisampling) {
  const struct {
    const char* run;
    int asked;
    bool software;
    int most;
    int samples;
  } cases[] = {
      {"live on a GPU", compat::kAutomaticSamples, false, 8, 4},
      {"live on a GPU that offers two", compat::kAutomaticSamples, false, 2, 2},
      {"live in software", compat::kAutomaticSamples, true, 8, 0},
      {"files", 0, false, 8, 0},
      {"asked for in software", 4, true, 8, 4},
      {"more than offered", 8, false, 4, compat::d3d8::kSamplesRefused},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.run);
    EXPECT_EQ(compat::d3d8::SamplesFor(c.asked, c.software, c.most), c.samples);
  }
}

// A window that follows its size draws at the largest fit on a GPU, at 640 x 480 in software;
// its textures are made for the desktop it may be enlarged to, on a GPU only.
TEST(RenderSize, AFollowingWindowChoosesItsSizeAndTextureDetail) {
  using compat::d3d8::PixelScale;
  constexpr compat::d3d8::PixelSize kDevice{640, 480};
  EXPECT_EQ(compat::d3d8::FollowingSize(kDevice, {1920, 1080}, false),
            (compat::d3d8::PixelSize{1440, 1080}));
  EXPECT_EQ(compat::d3d8::FollowingSize(kDevice, {1920, 1080}, true), kDevice);
  const struct {
    const char* run;
    bool follows;
    bool software;
    compat::d3d8::PixelSize desktop;
    float detail;
  } cases[] = {
      {"a window on a GPU, 4K desktop", true, false, {3840, 2160}, 4.5f},
      {"a window in software", true, true, {3840, 2160}, 1.0f},
      {"a fixed size", false, false, {3840, 2160}, 1.0f},
      {"an unknown desktop", true, false, {0, 0}, 1.0f},
      {"a desktop smaller than the window", true, false, {320, 240}, 1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.run);
    const PixelScale detail = compat::d3d8::DetailScaleFor({1.0f, 1.0f}, kDevice, c.desktop,
                                                           c.follows, c.software);
    EXPECT_FLOAT_EQ(detail.x, c.detail);
    EXPECT_FLOAT_EQ(detail.y, c.detail);
  }
}

// The picture's box in a window: its shape kept on screens wider and narrower than 4:3, centred.
TEST(RenderSize, ThePictureIsCentredInTheLargestBoxOfItsShape) {
  const struct {
    PixelSize area;
    int left, top, width, height;
  } cases[] = {
      {{1920, 1080}, 240, 0, 1440, 1080}, {{1280, 1024}, 0, 32, 1280, 960},
      {{600, 900}, 0, 225, 600, 450},     {{640, 480}, 0, 0, 640, 480},
      {{3840, 2160}, 480, 0, 2880, 2160},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.area.width) + "x" + std::to_string(c.area.height));
    const compat::host::Box box = compat::d3d8::CentredFit({640, 480}, c.area);
    EXPECT_EQ(box.left, c.left);
    EXPECT_EQ(box.top, c.top);
    EXPECT_EQ(box.width, c.width);
    EXPECT_EQ(box.height, c.height);
  }
}

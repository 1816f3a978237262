// The pieces of the capture modes that need no program run: which frames are kept, how
// pictures are enlarged, what the progress bar says.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "capture/frame_scaler.h"
#include "capture/frame_window.h"
#include "capture/progress_bar.h"

namespace {

TEST(FrameWindow, KeepsTheFramesBetweenItsBoundsInclusive) {
  struct Case {
    FrameWindow window;
    double showEnd;
    std::int64_t count;
  };
  const Case cases[] = {
      {{0.0, -1.0, 60}, 171.5, 10291},  // 0 ... 171.5 s, both ends drawn
      {{0.0, -1.0, 30}, 171.5, 5146},
      {{60.0, 62.0, 30}, 171.5, 61},
      {{0.5, 1.0, 10}, 171.5, 6},
      {{170.0, 200.0, 10}, 171.5, 16},  // the show ends first
      {{0.05, 0.05, 10}, 171.5, 0},     // between two frames
      {{1.0 / 3.0, 2.0 / 3.0, 3}, 171.5, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.window.CountWithin(c.showEnd), c.count) << c.window.from << " " << c.window.to;
  }
  const FrameWindow window{0.5, 1.0, 10};
  EXPECT_FALSE(window.Keeps(4));
  EXPECT_TRUE(window.Keeps(5));
  EXPECT_TRUE(window.Keeps(10));
  EXPECT_FALSE(window.IsPastEnd(10));
  EXPECT_TRUE(window.IsPastEnd(11));
  EXPECT_FALSE(FrameWindow{}.IsPastEnd(1000000));
}

TEST(FrameScaler, TurnsEveryPixelIntoABlock) {
  // 2 x 2: red, green / blue, white.
  const std::vector<std::uint8_t> rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
  std::vector<std::uint8_t> out;
  ScalePixels(rgb, 2, 2, 3, out);
  ASSERT_EQ(out.size(), 6u * 6u * 3u);
  auto pixel = [&](int x, int y) {
    const std::uint8_t* p = &out[(static_cast<std::size_t>(y) * 6 + x) * 3];
    return (p[0] << 16) | (p[1] << 8) | p[2];
  };
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) {
      const int expected = y < 3 ? (x < 3 ? 0xFF0000 : 0x00FF00) : (x < 3 ? 0x0000FF : 0xFFFFFF);
      EXPECT_EQ(pixel(x, y), expected) << x << "," << y;
    }
  }
  ScalePixels(rgb, 2, 2, 1, out);
  EXPECT_EQ(out, rgb);
}

TEST(ProgressBar, ShowsShareFrameRateAndTimes) {
  EXPECT_EQ(ProgressLine({4631, 10291, 75.0}),
            "[##########--------------]  45%  frame 4631/10291  61.7 fps  elapsed 1:15  left 1:32");
  EXPECT_EQ(ProgressLine({10291, 10291, 160.0}),
            "[########################] 100%  frame 10291/10291  64.3 fps  elapsed 2:40  left 0:00");
  // Before a rate can be known, none is guessed.
  EXPECT_EQ(ProgressLine({1, 10291, 0.001}),
            "[------------------------]   0%  frame 1/10291  ? fps  elapsed 0:00  left ?");
}

}  // namespace

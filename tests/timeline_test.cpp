#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "compat/bass/bass.h"
#include "driver/timeline.h"

namespace {

using enum SceneSlot;

TEST(Timeline, SharedBoundsBelongToTheLaterRow) {
  const struct {
    float seconds;
    SceneSlot scene;
  } cases[] = {
      {0.0f, Schtar},       {13.65f, Stekelz},    {47.15f, Schtar},  {60.75f, Polez},
      {74.5f, ZwartEnWit},  {101.5f, SceneSlot::Test},       {128.5f, Velmo},   {142.0f, Marble},
      {171.5f, Marble},     {30.0f, Stekelz},     {50.0f, Schtar},   {160.0f, Marble},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(TimelineSceneAt(c.seconds).has_value()) << c.seconds;
    EXPECT_EQ(*TimelineSceneAt(c.seconds), c.scene) << c.seconds;
  }
}

TEST(Timeline, JustBelowEachBoundStaysInTheEarlierRow) {
  const struct {
    float bound;
    SceneSlot before;
  } cases[] = {
      {13.65f, Schtar}, {47.15f, Stekelz},    {60.75f, Schtar}, {74.5f, Polez},
      {101.5f, ZwartEnWit}, {128.5f, SceneSlot::Test},   {142.0f, Velmo},
  };
  for (const auto& c : cases) {
    const float below = std::nextafter(c.bound, 0.0f);
    ASSERT_TRUE(TimelineSceneAt(below).has_value()) << below;
    EXPECT_EQ(*TimelineSceneAt(below), c.before) << below;
  }
}

TEST(Timeline, NoSceneOutsideTheShow) {
  const float outside[] = {std::nextafter(171.5f, 200.0f), 172.0f, -0.0001f, -1.0f,
                           std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity()};
  for (const float seconds : outside) EXPECT_FALSE(TimelineSceneAt(seconds)) << seconds;
}

TEST(Timeline, BoundsAreTheNearestSinglePrecisionValues) {
  EXPECT_EQ(std::bit_cast<std::uint32_t>(kTimeline[1].from), 0x415A6666u);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(kTimeline[2].from), 0x423C999Au);
}

// A hole would end the show early, and a scene without a window would be made for nothing.
TEST(Timeline, WindowsMeetEndToEndOverTheShowAndPlayEveryScene) {
  EXPECT_EQ(kTimeline.front().from, 0.0f);
  for (std::size_t row = 1; row < kTimeline.size(); ++row) {
    EXPECT_EQ(kTimeline[row].from, kTimeline[row - 1].to) << row;
  }
  EXPECT_EQ(kTimeline.back().to, 171.5f);
  EXPECT_EQ(ScenesInShowOrder(), (std::vector<SceneSlot>{Schtar, Stekelz, Polez, ZwartEnWit,
                                                         SceneSlot::Test, Velmo, Marble}));
  EXPECT_EQ(ScenesInShowOrder().size(), static_cast<std::size_t>(kSceneCount));
}

TEST(MusicClock, BytesPerSecondFollowsTheChannelFlags) {
  EXPECT_EQ(BytesPerSecond(44100, 0), 176400);
  EXPECT_EQ(BytesPerSecond(44100, BASS_SAMPLE_MONO), 88200);
  EXPECT_EQ(BytesPerSecond(44100, BASS_SAMPLE_8BITS), 88200);
  EXPECT_EQ(BytesPerSecond(44100, BASS_SAMPLE_MONO | BASS_SAMPLE_8BITS), 44100);
  EXPECT_EQ(BytesPerSecond(22050, BASS_SAMPLE_LOOP | BASS_MP3_SETPOS), 88200);
}

TEST(MusicClock, PositionBecomesSeconds) {
  EXPECT_FLOAT_EQ(MusicSeconds(5292000, 176400.0f), 30.0f);
  EXPECT_FLOAT_EQ(MusicSeconds(0, 176400.0f), 0.0f);
  // The library's error value reads as -1 and so lies before the show.
  EXPECT_LT(MusicSeconds(0xFFFFFFFFu, 176400.0f), 0.0f);
  EXPECT_FALSE(TimelineSceneAt(MusicSeconds(0xFFFFFFFFu, 176400.0f)));
}

}  // namespace

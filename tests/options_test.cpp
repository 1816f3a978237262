#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/options.h"

namespace {

bool Parse(std::vector<const char*> arguments, Options& options, std::string& error) {
  arguments.insert(arguments.begin(), "morvane");
  return ParseOptions(static_cast<int>(arguments.size()), arguments.data(), options, error);
}

TEST(Options, NoArgumentsMeansThePlainShow) {
  Options options;
  std::string error;
  ASSERT_TRUE(Parse({}, options, error));
  EXPECT_FALSE(options.windowed || options.silent || options.vsync || options.debug);
  EXPECT_TRUE(options.framesDirectory.empty());
}

TEST(Options, ReadsFlagsAndFrameSettings) {
  Options options;
  std::string error;
  ASSERT_TRUE(Parse({"--windowed", "--silent", "--vsync", "--debug", "--frames", "out", "--from",
                     "30", "--to", "35.5", "--fps", "25"},
                    options, error))
      << error;
  EXPECT_TRUE(options.windowed && options.silent && options.vsync && options.debug);
  EXPECT_EQ(options.framesDirectory, "out");
  EXPECT_EQ(options.from, 30.0);
  EXPECT_EQ(options.to, 35.5);
  EXPECT_EQ(options.fps, 25);
}

TEST(Options, ReadsCaptureSettings) {
  Options options;
  std::string error;
  ASSERT_TRUE(Parse({"--capture", "show.mp4", "--scale", "3", "--fps", "30", "--stats"}, options,
                    error))
      << error;
  EXPECT_EQ(options.captureFile, "show.mp4");
  EXPECT_EQ(options.scale, 3);
  EXPECT_EQ(options.fps, 30);
  EXPECT_TRUE(options.stats);
  EXPECT_TRUE(Captures(options));
}

TEST(Options, RefusesWhatItCannotUnderstand) {
  const std::vector<std::vector<const char*>> bad = {
      {"--bogus"},
      {"--frames"},
      {"--frames", ""},
      {"--frames", "out", "--fps", "0"},
      {"--frames", "out", "--fps", "241"},
      {"--frames", "out", "--fps", "30x"},
      {"--frames", "out", "--from", "-1"},
      {"--frames", "out", "--from", "nan"},
      {"--frames", "out", "--to", "inf"},
      {"--frames", "out", "--from", "10", "--to", "5"},
      {"--from", "10"},
      {"--fps", "30"},
      {"--capture", ""},
      {"--capture", "a.mp4", "--frames", "out"},
      {"--capture", "a.mp4", "--scale", "0"},
      {"--capture", "a.mp4", "--scale", "9"},
      {"--frames", "out", "--scale", "2"},
      {"--scale", "2"},
      {"--resolution"},
      {"--resolution", "1920x1080"},
      {"--resolution", "1920"},
      {"--resolution", "x1440"},
      {"--resolution", "1920x"},
      {"--resolution", "abcxdef"},
      {"--resolution", "0x0"},
      {"--resolution", "-640x-480"},
      {"--resolution", "+1920x1440"},
      {"--resolution", " 1920x1440"},
      {"--resolution", "1920.0x1440"},
      {"--resolution", "320x240"},
      {"--resolution", "99999999999999999999x3"},
      {"--frames", "out", "--resolution", "auto"},
      {"--msaa", "3"},
      {"--msaa", "1"},
      {"--msaa", "16"},
      {"--msaa", "-4"},
      {"--msaa", "four"},
  };
  for (const auto& arguments : bad) {
    Options options;
    std::string error;
    EXPECT_FALSE(Parse(arguments, options, error)) << arguments.front();
    EXPECT_FALSE(error.empty());
  }
}

TEST(Options, ReadsTheResolutionAndMultisampling) {
  const struct {
    std::vector<const char*> arguments;
    bool automatic;
    int width, height, msaa;
  } cases[] = {
      {{"--resolution", "1920x1440", "--msaa", "4"}, false, 1920, 1440, 4},
      {{"--resolution", "640X480", "--msaa", "0"}, false, 640, 480, 0},
      {{"--resolution", "auto", "--msaa", "8"}, true, 0, 0, 8},
      {{"--capture", "a.mp4", "--resolution", "2880x2160", "--msaa", "2"}, false, 2880, 2160, 2},
  };
  for (const auto& c : cases) {
    Options options;
    std::string error;
    ASSERT_TRUE(Parse(c.arguments, options, error)) << error;
    ASSERT_TRUE(options.resolution && options.msaa);
    EXPECT_EQ(options.resolution->automatic, c.automatic);
    EXPECT_EQ(options.resolution->width, c.width);
    EXPECT_EQ(options.resolution->height, c.height);
    EXPECT_EQ(*options.msaa, c.msaa);
  }
  Options plain;
  std::string error;
  ASSERT_TRUE(Parse({}, plain, error));
  EXPECT_FALSE(plain.resolution || plain.msaa);
}

TEST(Options, ResolutionMessagesNameTheProblem) {
  const struct {
    const char* value;
    const char* said;
  } cases[] = {
      {"1920x1080", "is not 4:3"},
      {"320x240", "smaller than the show's own 640x480"},
      {"wide", "give WIDTHxHEIGHT"},
      {"70000x52500", "too large"},
  };
  for (const auto& c : cases) {
    Options options;
    std::string error;
    EXPECT_FALSE(Parse({"--resolution", c.value}, options, error));
    EXPECT_NE(error.find(c.said), std::string::npos) << error;
  }
}

}  // namespace

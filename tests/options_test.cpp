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
  };
  for (const auto& arguments : bad) {
    Options options;
    std::string error;
    EXPECT_FALSE(Parse(arguments, options, error)) << arguments.front();
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace

// Whole frames of the show, rendered by the program and compared with stored pictures, so that
// a change anywhere between the data and the pixels shows.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/png_file.h"
#include "support/program_run.h"
#include "support/temp_files.h"

namespace {

namespace fs = std::filesystem;

struct GoldenFrame {
  std::string name;
  std::string seconds;
};

void PrintTo(const GoldenFrame& frame, std::ostream* out) {
  *out << frame.name << " at " << frame.seconds << " s";
}

const fs::path kGoldenDirectory = fs::path(MORVANE_SOURCE_DIR) / "tests" / "golden";

// One frame, after stepping to it: seconds, unless the program hangs.
constexpr std::chrono::seconds kDeadline{240};

std::vector<GoldenFrame> ListedFrames() {
  std::vector<GoldenFrame> frames;
  std::ifstream list(kGoldenDirectory / "frames.txt");
  std::string line;
  while (std::getline(list, line)) {
    std::istringstream fields(line);
    GoldenFrame frame;
    if (line.empty() || line[0] == '#' || !(fields >> frame.name >> frame.seconds)) continue;
    frames.push_back(frame);
  }
  return frames;
}

using test_support::Picture;
using test_support::ReadPicture;

class GoldenFramesTest : public ::testing::TestWithParam<GoldenFrame> {};

// The frame as the program renders it to a file, with extra environment entries.
void RenderFrame(const GoldenFrame& frame, const std::vector<std::string>& environment,
                 const std::string& label, Picture& picture) {
  const std::string directory = test_support::TempPath("golden_" + frame.name + label);
  const std::string log = directory + ".log";
  std::vector<std::string> withDisplay = {"SDL_VIDEODRIVER=offscreen"};
  withDisplay.insert(withDisplay.end(), environment.begin(), environment.end());
  const test_support::ProgramEnd end = test_support::RunProgram(
      MORVANE_EXECUTABLE,
      {"--frames", directory, "--from", frame.seconds, "--to", frame.seconds, "--fps", "10"},
      withDisplay, kDeadline, log);
  fs::remove(log);
  fs::remove(log + ".err");
  ASSERT_EQ(test_support::Describe(end), "exit status 0") << end.errors;
  std::vector<fs::path> written;
  for (const auto& entry : fs::directory_iterator(directory)) written.push_back(entry.path());
  ASSERT_EQ(written.size(), 1u);
  ASSERT_TRUE(ReadPicture(written.front(), picture));
  fs::remove_all(directory);
}

TEST_P(GoldenFramesTest, MatchesTheStoredPicture) {
  const GoldenFrame& frame = GetParam();
  Picture rendered;
  Picture golden;
  ASSERT_NO_FATAL_FAILURE(RenderFrame(frame, {}, "", rendered));
  ASSERT_TRUE(ReadPicture(kGoldenDirectory / (frame.name + ".png"), golden)) << frame.name;
  ASSERT_EQ(rendered.width, golden.width);
  ASSERT_EQ(rendered.height, golden.height);

  // A small tolerance per pixel absorbs rounding in the rasteriser; a real change moves more.
  std::size_t differing = 0;
  for (std::size_t i = 0; i < rendered.rgb.size(); ++i) {
    if (std::abs(rendered.rgb[i] - golden.rgb[i]) > 6) ++differing;
  }
  EXPECT_LE(differing, rendered.rgb.size() / 1000) << frame.name << ": " << differing
                                                   << " channels differ";
}

// Drawn with only what WebGL2 offers (the web build's way round each lack), the picture is the
// same but for rounding. Measured on llvmpipe: its interpolation starts from the provoking
// vertex, which WebGL2 makes the last, so smooth values round differently by up to 2 levels in
// up to 224 channels of 921,600; where a triangle crosses the near or far plane, discarding
// pixels rounds its edge differently from clipping it (2 channels, in the Test scene).
TEST_P(GoldenFramesTest, IsTheSameDrawnTheWebGl2Way) {
  const GoldenFrame& frame = GetParam();
  Picture desktop;
  Picture webGl2;
  ASSERT_NO_FATAL_FAILURE(RenderFrame(frame, {}, "_desktop", desktop));
  ASSERT_NO_FATAL_FAILURE(RenderFrame(frame, {"MORVANE_WEBGL2_ONLY=1"}, "_webgl2", webGl2));
  ASSERT_EQ(desktop.rgb.size(), webGl2.rgb.size());
  std::size_t rounded = 0;
  std::size_t moved = 0;
  for (std::size_t i = 0; i < desktop.rgb.size(); ++i) {
    const int difference = std::abs(desktop.rgb[i] - webGl2.rgb[i]);
    rounded += difference > 0;
    moved += difference > 2;
  }
  EXPECT_LE(rounded, desktop.rgb.size() / 1000) << frame.name;
  EXPECT_LE(moved, desktop.rgb.size() / 10000) << frame.name;
}

INSTANTIATE_TEST_SUITE_P(Show, GoldenFramesTest, ::testing::ValuesIn(ListedFrames()),
                         [](const auto& info) { return info.param.name; });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(GoldenFramesTest);

}  // namespace

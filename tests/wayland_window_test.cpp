// The live window as a viewer sees it under Wayland, on a compositor of the test's own:
// screenshots of its output compared with the frame file of the same moment, with the music held
// at that moment. A picture upside down, shifted, in a box of the wrong shape, or in a box
// measured in the window's units where its pixels are meant (on an output of two pixels a unit),
// fails. The show is then ended as a viewer ends it, with Escape.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/held_moment.h"
#include "support/picture_match.h"
#include "support/program_run.h"
#include "support/temp_files.h"
#include "support/wayland_server.h"

namespace {

namespace fs = std::filesystem;
using test_support::Box;
using test_support::BoxAt;
using test_support::Picture;

constexpr auto kPictureDeadline = std::chrono::seconds(30);
constexpr auto kEndDeadline = std::chrono::seconds(10);

// In the compositor's units; each is scale x scale pixels.
struct Output {
  int width;
  int height;
  int scale;
};

class WaylandWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    program = test_support::CopyProgram(folder + "/program");
    test_support::LinkBuiltData(program);
  }
  void TearDown() override { fs::remove_all(folder); }

  const std::string folder = test_support::TempPath("wayland");
  test_support::ProgramCopy program;
  std::string error;
};

// The show, full screen as it starts or in a window that the compositor sizes to the output:
// the frame in the largest 4:3 box of the output's pixels, centred, with black bars; on an
// output of two pixels a unit too, where the window's drawable is twice the window's size.
TEST_F(WaylandWindowTest, ShowsTheFrameInTheCentredBoxOfTheOutput) {
  const struct {
    const char* name;
    Output output;
    std::vector<std::string> options;
    Box expected;  // in the output's pixels
  } cases[] = {
      {"full screen, 1920x1080", {1920, 1080, 1}, {}, BoxAt(240, 0, 1440, 1080)},
      {"full screen, 960x540 at scale 2", {960, 540, 2}, {}, BoxAt(240, 0, 1440, 1080)},
      {"windowed, made 1280x1024 (5:4) by the compositor",
       {1280, 1024, 1},
       {"--windowed"},
       BoxAt(0, 32, 1280, 960)},
      {"windowed, made 640x512 at scale 2 by the compositor",
       {640, 512, 2},
       {"--windowed"},
       BoxAt(0, 32, 1280, 960)},
  };
  Picture frame;
  ASSERT_TRUE(test_support::HeldFrameFile(program, {}, folder + "/frame", frame, error)) << error;
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string here = folder + "/case-" + std::to_string(++number);
    test_support::WaylandServer wayland;
    ASSERT_TRUE(wayland.Start(c.output.width, c.output.height, c.output.scale, here, error))
        << error;
    std::vector<std::string> options = c.options;
    options.push_back("--silent");  // no sound card here
    test_support::RunningProgram show =
        test_support::StartProgram(program.executable, options,
                                   test_support::Held(wayland.Environment()), here + "/show.txt");
    test_support::PictureSeen seen;
    ASSERT_TRUE(test_support::WaitForPicture(
        frame, c.expected, kPictureDeadline,
        [&](Picture& shot, std::string& why) {
          return wayland.Screenshot(here + "/shot.png", shot, why);
        },
        seen, error))
        << error;
    EXPECT_EQ(seen.shot.width, c.output.width * c.output.scale);
    EXPECT_EQ(seen.shot.height, c.output.height * c.output.scale);
    EXPECT_TRUE(test_support::NearBox(seen.found, c.expected))
        << "picture " << test_support::Describe(seen.found) << ", expected "
        << test_support::Describe(c.expected);
    EXPECT_LT(seen.difference, test_support::kSamePicture)
        << "the output does not show the frame: it differs by " << seen.difference;
    EXPECT_TRUE(wayland.PressKey("Escape", error)) << error;
    const test_support::ProgramEnd end = show.WaitForEnd(kEndDeadline);
    EXPECT_EQ(test_support::Describe(end), "exit status 0") << end.errors;
  }
}

}  // namespace

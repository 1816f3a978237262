// The live window as a viewer sees it, on an X server of the test's own: screenshots compared
// with the frame file of the same moment, with the music held at that moment. A picture upside
// down, mirrored, shifted, in a box of the wrong shape or size, or without the multisampling
// asked for, fails.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "support/held_moment.h"
#include "support/picture_match.h"
#include "support/program_run.h"
#include "support/temp_files.h"
#include "support/x_server.h"

namespace {

namespace fs = std::filesystem;
using test_support::Box;
using test_support::BoxAt;
using test_support::Picture;

const char* const kTitle = "Morvane by Quillark";

constexpr auto kWindowDeadline = std::chrono::seconds(30);
// Generous: a match ends the wait at once, and on a busy machine (load 17) a 4K screen's first
// frames came later than 20 s.
constexpr auto kPictureDeadline = std::chrono::seconds(60);
constexpr auto kEndDeadline = std::chrono::seconds(10);
// From a window going to the bars it left painted again: a few frames.
constexpr auto kBarsDeadline = std::chrono::seconds(10);

class LiveWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    program = test_support::CopyProgram(folder + "/program");
    test_support::LinkBuiltData(program);
  }
  void TearDown() override {
    // What the show said, for a failure that happened before anything could be seen.
    if (HasFailure()) {
      std::ifstream said(folder + "/show.txt.err");
      std::cerr << "the show's standard error:\n" << said.rdbuf() << "\n";
    }
    fs::remove_all(folder);
  }

  Picture FrameFile(const std::vector<std::string>& options, const std::string& name) {
    Picture frame;
    EXPECT_TRUE(test_support::HeldFrameFile(program, options, folder + "/" + name, frame, error))
        << error;
    return frame;
  }

  test_support::RunningProgram StartShow(std::vector<std::string> options) {
    options.push_back("--silent");  // no sound card here
    return test_support::StartProgram(program.executable, options,
                                      test_support::Held(x.Environment()), folder + "/show.txt");
  }

  // The screen (or only the window) once it shows the frame in the expected box, or at the
  // deadline; the box and the likeness are then checked.
  test_support::PictureSeen Seen(const Picture& frame, const Box& expected,
                                 const std::string& window = "") {
    test_support::PictureSeen seen;
    EXPECT_TRUE(test_support::WaitForPicture(
        frame, expected, kPictureDeadline,
        [&](Picture& shot, std::string& why) {
          return x.Screenshot(folder + "/shot.png", shot, why, window);
        },
        seen, error))
        << error;
    EXPECT_TRUE(test_support::NearBox(seen.found, expected))
        << "picture " << test_support::Describe(seen.found) << ", expected "
        << test_support::Describe(expected);
    EXPECT_LT(seen.difference, test_support::kSamePicture)
        << "the window does not show the frame: it differs by " << seen.difference;
    return seen;
  }

  void Tool(const std::vector<std::string>& command) {
    std::string output;
    EXPECT_TRUE(x.RunTool(command, output, error)) << error;
  }

  void EndWithEscape(test_support::RunningProgram& show, const std::string& window) {
    test_support::ProgramEnd end;
    EXPECT_TRUE(x.EndWithEscape(show, window, kEndDeadline, end, error)) << error;
    EXPECT_EQ(test_support::Describe(end), "exit status 0") << end.errors;
  }

  const std::string folder = test_support::TempPath("live");
  test_support::ProgramCopy program;
  test_support::XServer x;
  std::string error;
};

// Full screen, as the show starts by default: the frame in the largest 4:3 box of the screen,
// centred, on screens wider and narrower than 4:3, with and without a window manager.
TEST_F(LiveWindowTest, FullScreenShowsTheFrameInTheCentredBox) {
  const struct {
    const char* name;
    int width, height;
    bool windowManager;
    Box expected;
  } cases[] = {
      {"1920x1080", 1920, 1080, false, BoxAt(240, 0, 1440, 1080)},
      {"1280x1024 (5:4) with openbox", 1280, 1024, true, BoxAt(0, 32, 1280, 960)},
      {"3840x2160", 3840, 2160, false, BoxAt(480, 0, 2880, 2160)},
  };
  const Picture frame = FrameFile({}, "frame");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    x = test_support::XServer();
    ASSERT_TRUE(x.Start(c.width, c.height, folder + "/x", error)) << error;
    if (c.windowManager) {
      ASSERT_TRUE(x.StartWindowManager(error)) << error;
    }
    test_support::RunningProgram show = StartShow({});
    std::string window;
    ASSERT_TRUE(x.FindWindow(kTitle, kWindowDeadline, window, error)) << error;
    Seen(frame, c.expected);
    EndWithEscape(show, window);
  }
}

// A window made taller than 4:3 by its user: the picture across its width, bars above and below.
TEST_F(LiveWindowTest, WindowTallerThanThePictureShowsItAcrossItsWidth) {
  constexpr int kWidth = 600;
  constexpr int kHeight = 900;
  ASSERT_TRUE(x.Start(1280, 1024, folder + "/x", error)) << error;
  ASSERT_TRUE(x.StartWindowManager(error)) << error;
  const Picture frame = FrameFile({}, "frame");
  test_support::RunningProgram show = StartShow({"--windowed"});
  std::string window;
  ASSERT_TRUE(x.FindWindow(kTitle, kWindowDeadline, window, error)) << error;
  Tool({"xdotool", "windowsize", "--sync", window, std::to_string(kWidth),
        std::to_string(kHeight)});
  Seen(frame, BoxAt(0, (kHeight - kWidth * 3 / 4) / 2, kWidth, kWidth * 3 / 4), window);
  EndWithEscape(show, window);
}

// Another window passing over the bars leaves nothing of itself behind: only the picture's box
// is sent with each frame, so the show must paint the bars again when the server says they
// were exposed.
TEST_F(LiveWindowTest, BarsAreBlackAgainOnceAnotherWindowPassedOverThem) {
  constexpr int kWidth = 1920;
  constexpr int kHeight = 1080;
  const char* const kPassing = "Passing window";
  ASSERT_TRUE(x.Start(kWidth, kHeight, folder + "/x", error)) << error;
  const Picture frame = FrameFile({}, "frame");
  test_support::RunningProgram show = StartShow({});
  std::string window;
  ASSERT_TRUE(x.FindWindow(kTitle, kWindowDeadline, window, error)) << error;
  Seen(frame, BoxAt(240, 0, 1440, 1080));
  // A red window over the left bar and the edge of the picture, from ffplay (which is SDL's too).
  const auto litInLeftBar = [&] {
    Picture shot;
    EXPECT_TRUE(x.Screenshot(folder + "/bars.png", shot, error)) << error;
    return test_support::LitPixels(shot, BoxAt(0, 0, 240, kHeight));
  };
  test_support::RunningProgram passing = test_support::StartProgram(
      "ffplay",
      {"-loglevel", "error", "-an", "-noborder", "-window_title", kPassing, "-left", "0", "-top",
       "100", "-f", "lavfi", "-i", "color=c=red:s=400x600"},
      x.Environment(), folder + "/passing.txt");
  std::string other;
  ASSERT_TRUE(x.FindWindow(kPassing, kWindowDeadline, other, error)) << error;
  ASSERT_TRUE(test_support::WaitUntil([&] { return litInLeftBar() > 0; }, kPictureDeadline))
      << "the passing window was never seen over the bar";
  passing.Stop();
  EXPECT_TRUE(test_support::WaitUntil([&] { return litInLeftBar() == 0; }, kBarsDeadline))
      << litInLeftBar() << " pixels of the bar kept what the passing window left there";
  EndWithEscape(show, window);
}

// Drawn at the screen's pixels with multisampling, the window shows exactly the frame that a
// file of the same size and samples holds: nearer to it than to the same frame without.
TEST_F(LiveWindowTest, TheWindowShowsTheMultisamplingAskedFor) {
  const std::vector<std::string> drawn = {"--resolution", "1440x1080", "--msaa", "4"};
  const Picture frame = FrameFile(drawn, "multisampled");
  const Picture single = FrameFile({"--resolution", "1440x1080", "--msaa", "0"}, "single");
  ASSERT_TRUE(x.Start(1920, 1080, folder + "/x", error)) << error;
  test_support::RunningProgram show = StartShow(drawn);
  std::string window;
  ASSERT_TRUE(x.FindWindow(kTitle, kWindowDeadline, window, error)) << error;
  const Box expected = BoxAt(240, 0, 1440, 1080);
  const test_support::PictureSeen seen = Seen(frame, expected);
  const double fromSingle = test_support::MeanDifferenceInBox(single, seen.shot, expected);
  EXPECT_LT(seen.difference, fromSingle / 2) << "the window's picture is not multisampled";
  EndWithEscape(show, window);
}

}  // namespace

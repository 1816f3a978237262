// The live window as a viewer sees it, on an X server of the test's own:
// screenshots compared with the frame file of the same moment, with the music
// held at that moment. A picture upside down, mirrored, shifted, in a box of
// the wrong shape or size, or without the multisampling asked for, fails.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/picture_match.h"
#include "support/program_run.h"
#include "support/temp_files.h"
#include "support/x_server.h"

namespace {

namespace fs = std::filesystem;
using test_support::Box;
using test_support::Picture;

// Poles against a dusk sky: the picture fills the frame, reads differently
// backwards in rows and in columns, and has edges enough for multisampling to
// show.
const char* const kHeldMoment = "65.0";
const char* const kTitle = "Morvane by Quillark";

// The same picture, scaled as a window scales it, differs by a level or two at
// most; one upside down, mirrored or shifted by a few pixels differs by ten and
// more.
constexpr double kSamePicture = 4.0;
// Linear scaling may leave the picture's outermost pixels a shade off.
constexpr int kEdgeTolerance = 2;

constexpr auto kWindowDeadline = std::chrono::seconds(30);
constexpr auto kPictureDeadline = std::chrono::seconds(20);
constexpr auto kFrameDeadline = std::chrono::seconds(120);
constexpr auto kEndDeadline = std::chrono::seconds(10);
constexpr auto kShotInterval = std::chrono::milliseconds(250);

struct Screen {
  int width;
  int height;
};

Box BoxAt(int left, int top, int width, int height) {
  return {left, top, left + width - 1, top + height - 1};
}

bool Near(const Box& found, const Box& expected) {
  return !found.Empty() && std::abs(found.left - expected.left) <= kEdgeTolerance &&
         std::abs(found.top - expected.top) <= kEdgeTolerance &&
         std::abs(found.right - expected.right) <= kEdgeTolerance &&
         std::abs(found.bottom - expected.bottom) <= kEdgeTolerance;
}

std::vector<std::string> Held(std::vector<std::string> environment) {
  environment.push_back(std::string("MORVANE_HOLD_MUSIC_AT=") + kHeldMoment);
  return environment;
}

class LiveWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    program = test_support::CopyProgram(folder + "/program");
    test_support::LinkBuiltData(program);
  }
  void TearDown() override { fs::remove_all(folder); }

  // The held moment as the program writes it to a file, drawn with the given
  // options.
  Picture FrameFile(const std::vector<std::string>& options, const std::string& name) {
    const std::string directory = folder + "/" + name;
    std::vector<std::string> arguments = {"--frames", directory, "--to", "0"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const test_support::ProgramEnd end =
        test_support::RunProgram(program.executable, arguments, Held({"SDL_VIDEODRIVER=offscreen"}),
                                 kFrameDeadline, directory + ".txt");
    EXPECT_EQ(test_support::Describe(end), "exit status 0") << end.errors;
    Picture frame;
    for (const auto& entry : fs::directory_iterator(directory)) {
      EXPECT_TRUE(test_support::ReadPicture(entry.path(), frame)) << entry.path();
    }
    return frame;
  }

  test_support::RunningProgram StartShow(std::vector<std::string> options) {
    options.push_back("--silent");  // no sound card here
    return test_support::StartProgram(program.executable, options, Held(x.Environment()),
                                      folder + "/show.txt");
  }

  // Screenshots until the window shows the frame in the expected box, or until
  // the deadline: the show takes a moment to start. The last one stays in shot.
  void WaitForPicture(const Picture& frame, const Box& expected, const std::string& window,
                      Picture& shot, Box& found, double& difference) {
    const auto deadline = std::chrono::steady_clock::now() + kPictureDeadline;
    for (;;) {
      ASSERT_TRUE(x.Screenshot(folder + "/shot.png", shot, error, window)) << error;
      found = test_support::NonBlackBox(shot);
      difference = test_support::MeanDifferenceInBox(frame, shot, expected);
      if ((Near(found, expected) && difference < kSamePicture) ||
          std::chrono::steady_clock::now() > deadline) {
        return;
      }
      std::this_thread::sleep_for(kShotInterval);
    }
  }

  void Tool(const std::vector<std::string>& command) {
    std::string output;
    EXPECT_TRUE(x.RunTool(command, output, error)) << error;
  }

  void EndWithEscape(test_support::RunningProgram& show, const std::string& window) {
    Tool({"xdotool", "windowfocus", window, "key", "Escape"});
    const test_support::ProgramEnd end = show.WaitForEnd(kEndDeadline);
    EXPECT_EQ(test_support::Describe(end), "exit status 0") << end.errors;
  }

  const std::string folder = test_support::TempPath("live");
  test_support::ProgramCopy program;
  test_support::XServer x;
  std::string error;
};

// Full screen, as the show starts by default: the frame in the largest 4:3 box
// of the screen, centred, on screens wider and narrower than 4:3, with and
// without a window manager.
TEST_F(LiveWindowTest, FullScreenShowsTheFrameInTheCentredBox) {
  const struct {
    const char* name;
    Screen screen;
    bool windowManager;
    Box expected;
  } cases[] = {
      {"1920x1080", {1920, 1080}, false, BoxAt(240, 0, 1440, 1080)},
      {"1280x1024 (5:4) with openbox", {1280, 1024}, true, BoxAt(0, 32, 1280, 960)},
      {"3840x2160", {3840, 2160}, false, BoxAt(480, 0, 2880, 2160)},
  };
  const Picture frame = FrameFile({}, "frame");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    x = test_support::XServer();
    ASSERT_TRUE(x.Start(c.screen.width, c.screen.height, folder + "/x", error)) << error;
    if (c.windowManager) {
      ASSERT_TRUE(x.StartWindowManager(error)) << error;
    }
    test_support::RunningProgram show = StartShow({});
    std::string window;
    ASSERT_TRUE(x.FindWindow(kTitle, kWindowDeadline, window, error)) << error;
    Picture shot;
    Box found;
    double difference = 0.0;
    ASSERT_NO_FATAL_FAILURE(WaitForPicture(frame, c.expected, "", shot, found, difference));
    EXPECT_TRUE(Near(found, c.expected)) << "picture " << test_support::Describe(found)
                                         << ", expected " << test_support::Describe(c.expected);
    EXPECT_LT(difference, kSamePicture) << "the screen does not show the frame";
    EndWithEscape(show, window);
  }
}

// A window made taller than 4:3 by its user: the picture across its width, bars
// above and below.
TEST_F(LiveWindowTest, WindowTallerThanThePictureShowsItAcrossItsWidth) {
  constexpr int kWidth = 600;
  constexpr int kHeight = 900;
  ASSERT_TRUE(x.Start(1280, 1024, folder + "/x", error)) << error;
  ASSERT_TRUE(x.StartWindowManager(error)) << error;
  const Picture frame = FrameFile({}, "frame");
  test_support::RunningProgram show = StartShow({"--windowed"});
  std::string window;
  ASSERT_TRUE(x.FindWindow(kTitle, kWindowDeadline, window, error)) << error;
  Tool(
      {"xdotool", "windowsize", "--sync", window, std::to_string(kWidth), std::to_string(kHeight)});
  const Box expected = BoxAt(0, (kHeight - kWidth * 3 / 4) / 2, kWidth, kWidth * 3 / 4);
  Picture shot;
  Box found;
  double difference = 0.0;
  ASSERT_NO_FATAL_FAILURE(WaitForPicture(frame, expected, window, shot, found, difference));
  EXPECT_TRUE(Near(found, expected)) << "picture " << test_support::Describe(found) << ", expected "
                                     << test_support::Describe(expected);
  EXPECT_LT(difference, kSamePicture) << "the window does not show the frame";
  EndWithEscape(show, window);
}

// Drawn at the screen's pixels with multisampling, the window shows exactly the
// frame that a file of the same size and samples holds: nearer to it than to
// the same frame without.
TEST_F(LiveWindowTest, TheWindowShowsTheMultisamplingAskedFor) {
  const std::vector<std::string> drawn = {"--resolution", "1440x1080", "--msaa", "4"};
  const Picture frame = FrameFile(drawn, "multisampled");
  const Picture single = FrameFile({"--resolution", "1440x1080", "--msaa", "0"}, "single");
  ASSERT_TRUE(x.Start(1920, 1080, folder + "/x", error)) << error;
  test_support::RunningProgram show = StartShow(drawn);
  std::string window;
  ASSERT_TRUE(x.FindWindow(kTitle, kWindowDeadline, window, error)) << error;
  const Box expected = BoxAt(240, 0, 1440, 1080);
  Picture shot;
  Box found;
  double difference = 0.0;
  ASSERT_NO_FATAL_FAILURE(WaitForPicture(frame, expected, "", shot, found, difference));
  const double fromSingle = test_support::MeanDifferenceInBox(single, shot, expected);
  EXPECT_LT(difference, fromSingle / 2) << "the window's picture is not multisampled";
  EndWithEscape(show, window);
}

}  // namespace

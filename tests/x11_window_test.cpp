// The show on an X server of the test's own, looked at as a viewer sees it: screenshots of full
// screen with and without a window manager, and of a window resized to an odd shape. Every run
// is ended by Escape, which must end the show with status 0.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/program_run.h"
#include "support/temp_files.h"
#include "support/x_server.h"

namespace {

namespace fs = std::filesystem;
using test_support::Box;
using test_support::Picture;

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 720;
constexpr int kResizedWidth = 1000;
constexpr int kResizedHeight = 500;
constexpr double kPictureAspect = 4.0 / 3.0;
// Linear scaling may leave the picture's outermost pixels a shade off.
constexpr int kEdgeTolerance = 2;
// A point in the left bar of the full-screen picture.
constexpr int kBarX = 40;
constexpr int kBarY = kScreenHeight / 2;
// A point outside the window, which the window manager centres.
constexpr int kAwayX = 0;
constexpr int kAwayY = 0;

// Generous for a software rasteriser on a busy machine; a run that needs them has failed.
constexpr auto kWindowDeadline = std::chrono::seconds(20);
constexpr auto kPictureDeadline = std::chrono::seconds(15);
constexpr auto kEndDeadline = std::chrono::seconds(10);
constexpr auto kShotInterval = std::chrono::milliseconds(200);
constexpr int kResizeAttempts = 5;

const char* const kTitle = "Morvane by Quillark";

// The largest 4:3 box that fits in the area, centred.
Box PictureIn(int width, int height) {
  int pictureWidth = static_cast<int>(std::lround(height * kPictureAspect));
  int pictureHeight = height;
  if (pictureWidth > width) {
    pictureWidth = width;
    pictureHeight = static_cast<int>(std::lround(width / kPictureAspect));
  }
  const int left = (width - pictureWidth) / 2;
  const int top = (height - pictureHeight) / 2;
  return {left, top, left + pictureWidth - 1, top + pictureHeight - 1};
}

bool Near(const Box& found, const Box& expected) {
  return !found.Empty() && std::abs(found.left - expected.left) <= kEdgeTolerance &&
         std::abs(found.top - expected.top) <= kEdgeTolerance &&
         std::abs(found.right - expected.right) <= kEdgeTolerance &&
         std::abs(found.bottom - expected.bottom) <= kEdgeTolerance;
}

class X11WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    program = test_support::CopyProgram(folder + "/program");
    test_support::LinkBuiltData(program);
    ASSERT_TRUE(x.Start(kScreenWidth, kScreenHeight, folder + "/x", error)) << error;
  }

  void TearDown() override { fs::remove_all(folder); }

  test_support::RunningProgram StartShow(std::vector<std::string> arguments) {
    arguments.push_back("--silent");  // no sound card here
    return test_support::StartProgram(program.executable, arguments, x.Environment(),
                                      folder + "/show.txt");
  }

  // Screenshots until the picture (the non-black pixels) fills the expected box, or until the
  // deadline: the show takes a moment to start. The last one stays at path.
  Box PictureBox(const Box& expected, const std::string& path, const std::string& window = "",
                 std::chrono::milliseconds wait = kPictureDeadline) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    Box found;
    for (;;) {
      Picture shot;
      if (!x.Screenshot(path, shot, error, window)) {
        ADD_FAILURE() << error;
        return {};
      }
      found = test_support::NonBlackBox(shot);
      if (Near(found, expected) || std::chrono::steady_clock::now() > deadline) return found;
      std::this_thread::sleep_for(kShotInterval);
    }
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

  const std::string folder = test_support::TempPath("x11");
  test_support::ProgramCopy program;
  test_support::XServer x;
  std::string error;
};

// The picture 4:3 in the middle of the screen, black bars either side, and no cursor even with
// the pointer over a bar; a window manager may honour the request for full screen or not.
TEST_F(X11WindowTest, FullScreenIsCentredWithBlackBarsAndNoCursor) {
  const struct {
    const char* name;
    bool windowManager;
  } cases[] = {{"no window manager", false}, {"openbox", true}};
  const Box expected = PictureIn(kScreenWidth, kScreenHeight);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.windowManager) {
      ASSERT_TRUE(x.StartWindowManager(error)) << error;
    }
    test_support::RunningProgram show = StartShow({});
    std::string window;
    ASSERT_TRUE(x.FindWindow(kTitle, kWindowDeadline, window, error)) << error;
    Tool({"xdotool", "mousemove", std::to_string(kBarX), std::to_string(kBarY)});
    const Box found = PictureBox(expected, folder + "/full-screen.png");
    EXPECT_TRUE(Near(found, expected)) << "picture " << test_support::Describe(found)
                                       << ", expected " << test_support::Describe(expected);
    EndWithEscape(show, window);
  }
}

// A window made wider than the picture: the picture keeps its shape, centred, bars beside it.
TEST_F(X11WindowTest, WindowedPictureFitsTheResizedWindow) {
  ASSERT_TRUE(x.StartWindowManager(error)) << error;
  test_support::RunningProgram show = StartShow({"--windowed"});
  std::string window;
  ASSERT_TRUE(x.FindWindow(kTitle, kWindowDeadline, window, error)) << error;
  const Box expected = PictureIn(kResizedWidth, kResizedHeight);
  // The window manager may not have taken the window on yet when the first resize comes, and
  // then drops it: ask again until the picture has the new size.
  Box found;
  for (int attempt = 0; attempt < kResizeAttempts && !Near(found, expected); ++attempt) {
    Tool({"xdotool", "windowsize", window, std::to_string(kResizedWidth),
          std::to_string(kResizedHeight)});
    Tool({"xdotool", "mousemove", std::to_string(kAwayX), std::to_string(kAwayY)});
    found = PictureBox(expected, folder + "/windowed.png", window,
                       kPictureDeadline / kResizeAttempts);
  }
  EXPECT_TRUE(Near(found, expected)) << "picture " << test_support::Describe(found)
                                     << ", expected " << test_support::Describe(expected);
  EndWithEscape(show, window);
}

}  // namespace

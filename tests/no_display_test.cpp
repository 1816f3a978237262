// With no display to show on, the program says so and what works without one, and stops at
// once, instead of playing the show to nobody for minutes on SDL's off-screen driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/temp_files.h"
#include "support/x_server.h"

namespace {

namespace fs = std::filesystem;

// Far shorter than the show: a run still going then is playing to nobody.
constexpr auto kDeadline = std::chrono::seconds(20);

class NoDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override { program = test_support::CopyProgram(folder + "/program"); }
  void TearDown() override { fs::remove_all(folder); }

  const std::string folder = test_support::TempPath("nodisplay");
  test_support::ProgramCopy program;
};

// One line, the program's own: no library's chatter before it, no message box after it.
TEST_F(NoDisplayTest, RefusesToPlayToNobody) {
  const std::string unused = test_support::UnusedDisplay();
  ASSERT_FALSE(unused.empty());
  const std::vector<std::string> noWayland = test_support::WithoutWayland(folder);
  const struct {
    const char* name;
    std::vector<std::string> environment;  // a bare name takes the variable out
    std::string cause;
  } cases[] = {
      {"DISPLAY not set", {"DISPLAY"}, "(DISPLAY is not set)"},
      {"no server at DISPLAY", {"DISPLAY=" + unused}, "(cannot open display \"" + unused + "\")"},
      {"no session either", {"DISPLAY", "XDG_RUNTIME_DIR"}, "(DISPLAY is not set)"},
  };
  const std::string scratch = folder + "/output.txt";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> environment = noWayland;
    environment.push_back("SDL_VIDEODRIVER");
    environment.insert(environment.end(), c.environment.begin(), c.environment.end());
    const test_support::ProgramEnd end =
        test_support::RunProgram(program.executable, {"--silent"}, environment, kDeadline, scratch);
    EXPECT_EQ(test_support::Describe(end), "exit status 1") << end.errors;
    EXPECT_EQ(end.errors, "morvane: no display to show the show on " + c.cause +
                              ". Without one: --capture FILE.mp4, --frames DIR, or "
                              "SDL_VIDEODRIVER=offscreen for an invisible run.\n");
    // Nothing written beside the program and its Data folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(program.folder), fs::directory_iterator()), 2);
  }
}

// A video driver without OpenGL (SDL's dummy one, or an old driver) ends with one line that says
// what was missing.
TEST_F(NoDisplayTest, NamesAMissingOpenGl) {
  const test_support::ProgramEnd end = test_support::RunProgram(
      program.executable, {"--silent"}, {"SDL_VIDEODRIVER=dummy"}, kDeadline,
      folder + "/output.txt");
  EXPECT_EQ(test_support::Describe(end), "exit status 1") << end.errors;
  EXPECT_EQ(end.errors.rfind("morvane: no OpenGL 3.3 core context: ", 0), 0u) << end.errors;
  EXPECT_EQ(std::count(end.errors.begin(), end.errors.end(), '\n'), 1) << end.errors;
}

}  // namespace

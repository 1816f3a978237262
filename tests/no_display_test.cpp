// With no display to show on, the program says so and what works without one, and stops at
// once, instead of playing the show to nobody for minutes on SDL's off-screen driver.
#include <gtest/gtest.h>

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

TEST_F(NoDisplayTest, RefusesToPlayToNobody) {
  const std::string unused = test_support::UnusedDisplay();
  ASSERT_FALSE(unused.empty());
  const struct {
    const char* name;
    std::string display;  // the DISPLAY entry: bare to take it out
    std::string cause;
  } cases[] = {
      {"DISPLAY not set", "DISPLAY", "(DISPLAY is not set)"},
      {"no server at DISPLAY", "DISPLAY=" + unused, "(cannot open display \"" + unused + "\")"},
  };
  const std::string scratch = folder + "/output.txt";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> environment = test_support::WithoutWayland(folder);
    environment.insert(environment.end(), {"SDL_VIDEODRIVER", c.display});
    const test_support::ProgramEnd end =
        test_support::RunProgram(program.executable, {"--silent"}, environment, kDeadline, scratch);
    EXPECT_EQ(test_support::Describe(end), "exit status 1") << end.errors;
    EXPECT_NE(end.errors.find("morvane: no display to show the show on " + c.cause +
                              ". Without one: --capture FILE.mp4, --frames DIR, or "
                              "SDL_VIDEODRIVER=offscreen for an invisible run.\n"),
              std::string::npos)
        << end.errors;
    EXPECT_NE(end.errors.find("Tried to create a rendering device.\n"), std::string::npos)
        << end.errors;
    // Nothing written beside the program and its Data folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(program.folder), fs::directory_iterator()), 2);
  }
}

// A video driver without OpenGL (SDL's dummy one, or an old driver) ends with the device's
// message, and one line before it that says what was missing.
TEST_F(NoDisplayTest, NamesAMissingOpenGl) {
  const test_support::ProgramEnd end = test_support::RunProgram(
      program.executable, {"--silent"}, {"SDL_VIDEODRIVER=dummy"}, kDeadline,
      folder + "/output.txt");
  EXPECT_EQ(test_support::Describe(end), "exit status 1") << end.errors;
  EXPECT_NE(end.errors.find("morvane: no OpenGL 3.3 core context: "), std::string::npos)
      << end.errors;
  EXPECT_NE(end.errors.find("Tried to create a rendering device.\n"
                            "Errors currently undocumented, sorry ;)\n"),
            std::string::npos)
      << end.errors;
}

}  // namespace

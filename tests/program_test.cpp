// The program as a user runs it, with its options and its data.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/program_fixture.h"

namespace {

namespace fs = std::filesystem;

using test_support::Outcome;

class ProgramTest : public test_support::ProgramFixture {};

TEST_F(ProgramTest, MissingMusicIsReportedAndFails) {
  const Outcome outcome = Run("--silent");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.output,
            "Tried to create a stream for: Data\\Demo.mp3.\n"
            "Could not stream the specified file. Does it exist or is it corrupt perhaps?\n");
}

TEST_F(ProgramTest, PlaysToTheEndOfTheShowAndStops) {
  UseTheShowsData();
  const Outcome outcome = Run("--frames '" + folder + "/frames' --from 171.4 --to 175 --fps 10");
  EXPECT_EQ(outcome.status, 0) << outcome.output;
  // 171.4 and 171.5 s are the last two frames with a scene; then the show ends by itself.
  int written = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder + "/frames")) ++written;
  EXPECT_EQ(written, 2);
}

TEST_F(ProgramTest, AnswersHelpVersionAndBadOptions) {
  const Outcome help = Run("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("--frames DIR"), std::string::npos);
  const Outcome version = Run("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output.rfind("Morvane ", 0), 0u);
  const Outcome bad = Run("--fps 30");
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.output.find("--frames"), std::string::npos);
}

TEST_F(ProgramTest, FramesNeedAWritableFolder) {
  AddMusic();
  std::ofstream(folder + "/taken") << "a file, not a folder";
  const Outcome outcome = Run("--frames '" + folder + "/taken'");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.output.find("cannot make the directory"), std::string::npos);
}

// A size or multisampling that cannot be drawn is refused before anything opens or is written.
TEST_F(ProgramTest, RefusesPicturesThatCannotBeDrawn) {
  UseTheShowsData();
  const struct {
    const char* arguments;
    const char* said;
  } cases[] = {
      {"--resolution 1920x1080", "is not 4:3"},
      {"--resolution 1920x", "give WIDTHxHEIGHT"},
      {"--msaa 6", "--msaa takes 0 (none), 2, 4 or 8"},
      {"--resolution 20000x15000", "is larger than"},     // beyond every OpenGL here
      {"--resolution 640x480 --msaa 8", "is more than"},  // llvmpipe offers 4
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    for (const std::string& output : {"--frames '" + folder + "/frames'",
                                     "--capture '" + folder + "/show.mp4'"}) {
      const Outcome outcome = Run(output + " " + c.arguments);
      EXPECT_EQ(outcome.status, 1);
      EXPECT_NE(outcome.output.find(c.said), std::string::npos) << outcome.output;
      EXPECT_EQ(outcome.output.find("Tried to"), std::string::npos) << outcome.output;
      EXPECT_FALSE(fs::exists(folder + "/frames") || fs::exists(folder + "/show.mp4") ||
                   fs::exists(folder + "/show.mp4.partial"));
    }
  }
}

}  // namespace

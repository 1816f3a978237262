// The program as a user runs it, with its options and its data.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/temp_files.h"
#include "support/test_mp3.h"

namespace {

namespace fs = std::filesystem;

using test_support::Describe;
using test_support::ProgramEnd;
using test_support::RunCopy;

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override { program = test_support::CopyProgram(test_support::TempPath("program")); }
  void TearDown() override { fs::remove_all(program.folder); }

  // A short, quiet Demo.mp3 and nothing else.
  void AddMusic() {
    fs::create_directories(program.folder + "/Data");
    ASSERT_TRUE(test_support::WriteBytes(program.folder + "/Data/Demo.mp3",
                                         test_support::EncodeTestMp3(2.0, 8000, 1)));
  }

  test_support::ProgramCopy program;
};

TEST_F(ProgramTest, MissingMusicIsReportedAndFails) {
  const ProgramEnd end = RunCopy(program, {"--silent"});
  EXPECT_EQ(Describe(end), "exit status 1");
  EXPECT_EQ(end.errors,
            "Tried to create a stream for: Data\\Demo.mp3.\n"
            "Could not stream the specified file. Does it exist or is it corrupt perhaps?\n");
  EXPECT_EQ(end.output, "");
}

// Beside itself (a build tree, an unpacked archive) or installed, in ../share/morvane; with
// neither, one message says where it looked.
TEST_F(ProgramTest, FindsItsDataBesideItselfOrInstalled) {
  fs::remove(program.folder + "/Data");
  const ProgramEnd none = RunCopy(program, {"--silent"});
  EXPECT_EQ(Describe(none), "exit status 1");
  const std::string parent = fs::path(program.folder).parent_path().string();
  EXPECT_EQ(none.errors, "morvane: cannot find the show's data: no Data folder in " +
                             program.folder + " or " + parent + "/share/morvane\n");

  const std::string prefix = program.folder + "/prefix";
  fs::create_directories(prefix + "/bin");
  fs::create_directories(prefix + "/share/morvane");
  fs::create_directory_symlink(fs::path(MORVANE_EXECUTABLE).parent_path() / "Data",
                               prefix + "/share/morvane/Data");
  const test_support::ProgramCopy installed{prefix, prefix + "/bin/morvane"};
  fs::copy_file(program.executable, installed.executable);
  const ProgramEnd end = RunCopy(installed, {"--frames", program.folder + "/frames", "--to", "0"});
  EXPECT_EQ(Describe(end), "exit status 0") << end.errors;
  EXPECT_TRUE(fs::exists(program.folder + "/frames/frame_000000.png"));
  EXPECT_NE(end.errors.find("morvane: wrote 1 frame to "), std::string::npos) << end.errors;
}

TEST_F(ProgramTest, PlaysToTheEndOfTheShowAndStops) {
  test_support::LinkBuiltData(program);
  const std::string frames = program.folder + "/frames";
  const ProgramEnd end =
      RunCopy(program, {"--frames", frames, "--from", "171.4", "--to", "175", "--fps", "10"});
  EXPECT_EQ(Describe(end), "exit status 0") << end.errors;
  // 171.4 and 171.5 s are the last two frames with a scene; then the show ends by itself.
  int written = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(frames)) ++written;
  EXPECT_EQ(written, 2);
}

TEST_F(ProgramTest, AnswersHelpVersionAndBadOptions) {
  const ProgramEnd help = RunCopy(program, {"--help"});
  EXPECT_EQ(Describe(help), "exit status 0");
  EXPECT_NE(help.output.find("--frames DIR"), std::string::npos);
  const ProgramEnd version = RunCopy(program, {"--version"});
  EXPECT_EQ(Describe(version), "exit status 0");
  EXPECT_EQ(version.output.rfind("Morvane ", 0), 0u);
  for (const char* library : {"\nSDL 2.", "\nlibmpg123 ", "\nlibjpeg-turbo "}) {
    EXPECT_NE(version.output.find(library), std::string::npos) << library;
  }
  const ProgramEnd bad = RunCopy(program, {"--fps", "30"});
  EXPECT_EQ(Describe(bad), "exit status 1");
  EXPECT_NE(bad.errors.find("--frames"), std::string::npos);
}

// The manual page keeps up with the program: every option of --help is in it.
TEST_F(ProgramTest, TheManualPageNamesEveryOption) {
  const ProgramEnd help = RunCopy(program, {"--help"});
  std::ifstream file(std::string(MORVANE_SOURCE_DIR) + "/packaging/morvane.6");
  const std::string page((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(page.empty());
  const std::regex option("--([a-z]+)");
  int options = 0;
  for (std::sregex_iterator it(help.output.begin(), help.output.end(), option), end; it != end;
       ++it) {
    ++options;
    const std::string inPage = "\\-\\-" + (*it)[1].str();  // roff's -- is \-\-
    EXPECT_NE(page.find(inPage), std::string::npos) << (*it)[0].str();
  }
  EXPECT_GT(options, 10);
}

// What cannot be made is refused at once, before the scenes load (only the music is there to
// load): a window of time after the show, a folder or file that cannot be written.
TEST_F(ProgramTest, RefusesWhatCannotBeMadeBeforeLoading) {
  AddMusic();
  const std::string taken = program.folder + "/taken";
  std::ofstream(taken) << "a file, not a folder";
  const std::string frames = program.folder + "/frames";
  const std::string video = program.folder + "/show.mp4";
  const struct {
    std::vector<std::string> arguments;
    std::string said;
  } cases[] = {
      {{"--frames", frames, "--from", "200"}, "--from 200 is at or past the end of the show (171.5 s)"},
      {{"--capture", video, "--from", "171.5"}, "--from 171.5 is at or past the end of the show"},
      {{"--frames", taken}, "cannot make the directory " + taken},
      {{"--frames", "/proc"}, "cannot write into the directory /proc"},  // not even root can
      {{"--capture", "/proc/show.mp4"}, "cannot write /proc/show.mp4"},
  };
  for (const auto& c : cases) {
    const ProgramEnd end = RunCopy(program, c.arguments);
    EXPECT_EQ(Describe(end), "exit status 1");
    EXPECT_NE(end.errors.find(c.said), std::string::npos) << end.errors;
    EXPECT_EQ(end.errors.find("Tried to"), std::string::npos) << end.errors;
    EXPECT_FALSE(fs::exists(frames) || fs::exists(video));
  }
}

// A size or multisampling that cannot be drawn is refused before anything opens or is written.
TEST_F(ProgramTest, RefusesPicturesThatCannotBeDrawn) {
  test_support::LinkBuiltData(program);
  const std::string frames = program.folder + "/frames";
  const std::string video = program.folder + "/show.mp4";
  const struct {
    std::vector<std::string> arguments;
    const char* said;
  } cases[] = {
      {{"--resolution", "1920x1080"}, "is not 4:3"},
      {{"--resolution", "1920x"}, "give WIDTHxHEIGHT"},
      {{"--msaa", "6"}, "--msaa takes 0 (none), 2, 4 or 8"},
      {{"--resolution", "20000x15000"}, "is larger than"},           // beyond every OpenGL here
      {{"--resolution", "640x480", "--msaa", "8"}, "is more than"},  // llvmpipe offers 4
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said);
    for (const std::vector<std::string>& output :
         {std::vector<std::string>{"--frames", frames}, {"--capture", video}}) {
      std::vector<std::string> arguments = output;
      arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
      const ProgramEnd end = RunCopy(program, arguments);
      EXPECT_EQ(Describe(end), "exit status 1");
      EXPECT_NE(end.errors.find(c.said), std::string::npos) << end.errors;
      EXPECT_EQ((end.output + end.errors).find("Tried to"), std::string::npos) << end.errors;
      EXPECT_FALSE(fs::exists(frames) || fs::exists(video) || fs::exists(video + ".partial"));
    }
  }
}

}  // namespace

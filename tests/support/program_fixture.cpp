/*
 * Gives each test its own copy of the program in a temporary folder that TearDown removes, and
 * runs it through the shell from the root folder with off-screen drawing. Standard output and
 * error go to a log in that folder, which is read back together with the exit status.
 */
#include "support/program_fixture.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/test_mp3.h"

namespace test_support {

namespace fs = std::filesystem;

void ProgramFixture::SetUp() {
  folder = TempPath("program");
  fs::create_directories(folder);
  fs::copy_file(MORVANE_EXECUTABLE, folder + "/morvane");
}

void ProgramFixture::TearDown() { fs::remove_all(folder); }

void ProgramFixture::UseTheShowsData() {
  const fs::path built = fs::path(MORVANE_EXECUTABLE).parent_path() / "Data";
  fs::create_directory_symlink(built, folder + "/Data");
}

void ProgramFixture::AddMusic() {
  fs::create_directories(folder + "/Data");
  ASSERT_TRUE(WriteBytes(folder + "/Data/Demo.mp3", EncodeTestMp3(2.0, 8000, 1)));
}

Outcome ProgramFixture::Run(const std::string& arguments, const std::string& before) {
  const std::string log = folder + "/output.txt";
  // Only the executable path is quoted; arguments and before are not, so the shell splits and
  // expands them.
  const std::string command = "cd / && SDL_VIDEODRIVER=offscreen " + before + " '" + folder +
                              "/morvane' " + arguments + " > '" + log + "' 2>&1";
  const int raw = std::system(command.c_str());
  std::ifstream file(log);
  std::stringstream text;
  text << file.rdbuf();
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text.str()};
}

}  // namespace test_support

// The program as a user runs it: a copy of the executable in a folder of its own, so that its
// Data folder is the one the test makes.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace test_support {

struct Outcome {
  int status;          // the exit status, -1 when the program did not exit by itself
  std::string output;  // standard output and standard error together
};

class ProgramFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The data the build generated, shared through a link rather than copied.
  void UseTheShowsData();

  // A short, quiet Demo.mp3 and nothing else.
  void AddMusic();

  // Runs the program from another working directory, to show that Data is found next to it.
  // before: put before the command, such as NAME=value settings or a "timeout" command.
  Outcome Run(const std::string& arguments, const std::string& before = "");

  std::string folder;
};

}  // namespace test_support

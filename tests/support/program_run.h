// Runs a program as a child process with a deadline, and tells how it ended: an exit status, a
// signal, or a hang that was cut short. Safe to call from several threads at once.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace test_support {

struct ProgramEnd {
  enum class Kind { Exited, Signalled, TimedOut, NotStarted };
  Kind kind = Kind::NotStarted;
  int code = 0;          // the exit status, the signal's number, or why it did not start
  std::string errors;    // standard error
  double seconds = 0.0;  // wall-clock time until it ended
};

// A copy of the executable in a folder of its own, next to a Data folder that the test makes:
// the program looks for its data beside itself.
struct ProgramCopy {
  std::string folder;
  std::string executable;
};
ProgramCopy CopyProgram(const std::string& folder);

// Runs executable with arguments. environment holds "NAME=value" entries added to (or replacing
// those of) the test's own environment. Standard output goes to scratchFile; standard error is
// kept in scratchFile + ".err" and returned.
ProgramEnd RunProgram(const std::string& executable, const std::vector<std::string>& arguments,
                      const std::vector<std::string>& environment, std::chrono::seconds deadline,
                      const std::string& scratchFile);

// "exit status 1", "signal 11 (Segmentation fault)", "no end within the deadline", ...
std::string Describe(const ProgramEnd& end);

}  // namespace test_support

// Runs a program as a child process with a deadline, and tells how it ended: an exit status, a
// signal, or a hang that was cut short. Safe to call from several threads at once.
#pragma once

#include <sys/types.h>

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
  std::string output;    // standard output
};

// A copy of the executable in a folder of its own, next to an empty Data folder that the test
// fills: the program looks for its data beside itself.
struct ProgramCopy {
  std::string folder;
  std::string executable;
};
ProgramCopy CopyProgram(const std::string& folder);
// The same with the built data but for its high-resolution set: drawn at any size, the show
// then shows the original pictures only.
ProgramCopy CopyProgramWithOriginalData(const std::string& folder);
// The built data beside a copy, through a link rather than copied.
void LinkBuiltData(const ProgramCopy& copy);

// A program started and left running. Whatever way the test leaves, the program goes with it:
// asked to end, then killed.
class RunningProgram {
 public:
  RunningProgram() = default;
  RunningProgram(pid_t child, std::string outputFile);
  static RunningProgram NotStarted(int error);
  RunningProgram(RunningProgram&& other) noexcept;
  RunningProgram& operator=(RunningProgram&& other) noexcept;
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;
  ~RunningProgram();

  bool Running() const { return child_ > 0; }
  pid_t Pid() const { return child_; }
  // Its threads' ids as they are now (none once it has ended).
  std::vector<pid_t> Threads() const;
  // Waits until it ends, killing it at the deadline. One that never started tells why.
  ProgramEnd WaitForEnd(std::chrono::milliseconds deadline);
  // SIGTERM, so that it can clean up (an X server removes its lock), then SIGKILL after grace.
  ProgramEnd Stop(std::chrono::milliseconds grace = std::chrono::seconds(2));

 private:
  ProgramEnd Ended(ProgramEnd end);

  pid_t child_ = -1;
  int startError_ = 0;
  std::string outputFile_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// Starts executable with arguments; one without a '/' is looked for on PATH. environment holds
// "NAME=value" entries added to (or replacing those of) the test's own environment, and bare
// "NAME" entries that take one out. Standard output goes to scratchFile; standard error to
// scratchFile + ".err". It runs in directory, or where the test runs when that is empty.
RunningProgram StartProgram(const std::string& executable,
                            const std::vector<std::string>& arguments,
                            const std::vector<std::string>& environment,
                            const std::string& scratchFile, const std::string& directory = "");

// StartProgram, then WaitForEnd; standard output and error are returned.
ProgramEnd RunProgram(const std::string& executable, const std::vector<std::string>& arguments,
                      const std::vector<std::string>& environment, std::chrono::seconds deadline,
                      const std::string& scratchFile, const std::string& directory = "");

// A copy run as a user runs it: from the root folder, so that only the Data beside it can be
// found, drawing off-screen, within a deadline that only a hang reaches. Its output files lie
// in its folder. launcher: a command that runs it, such as {"timeout", "3"}.
ProgramEnd RunCopy(const ProgramCopy& copy, const std::vector<std::string>& arguments,
                   const std::vector<std::string>& environment = {},
                   const std::vector<std::string>& launcher = {});

// "exit status 1", "signal 11 (Segmentation fault)", "no end within the deadline", ...
std::string Describe(const ProgramEnd& end);

}  // namespace test_support

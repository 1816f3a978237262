/*
 * Starts programs as child processes with posix_spawn, with standard output and standard error
 * sent to two files, and watches them until they end or a deadline passes. A RunningProgram owns
 * the child's process id from StartProgram on. WaitForEnd polls for the end, kills the child at
 * the deadline, then reads both files into the ProgramEnd; Stop and the destructor send SIGTERM
 * first and allow a grace period. Moving one hands the id over and leaves the source without a
 * child. The copy helpers put an executable beside a Data folder, and RunCopy runs it from the
 * root folder.
 */
#include "support/program_run.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>

extern char** environ;

namespace test_support {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Far beyond any run of the show that a test asks for, which take seconds.
constexpr std::chrono::seconds kCopyDeadline{240};

// With no '=' find gives npos and the whole entry is the name, so a bare "HOME" and "HOME=/x" both
// name HOME.
std::string NameOf(const std::string& entry) { return entry.substr(0, entry.find('=')); }

// The test's environment with the given entries put in, and those named bare taken out.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& overrides) {
  std::vector<std::string> merged;
  for (char** entry = environ; entry && *entry; ++entry) {
    const std::string name = NameOf(*entry);
    bool replaced = false;
    // An entry is dropped whenever any override, with or without a value, has its name: overrides
    // {"HOME=/tmp/x", "DISPLAY"} drop both HOME and DISPLAY here.
    for (const std::string& o : overrides) replaced = replaced || NameOf(o) == name;
    if (!replaced) merged.emplace_back(*entry);
  }
  for (const std::string& o : overrides) {
    // Only entries with a value are added, so the bare "DISPLAY" above takes the variable out and
    // adds nothing in its place.
    if (o.find('=') != std::string::npos) merged.push_back(o);
  }
  return merged;
}

// The pointers point into texts, which must stay alive and unchanged until the spawn; the trailing
// null ends the list as exec-style calls require.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

std::string ReadText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

ProgramEnd EndOf(int status) {
  ProgramEnd end;
  if (WIFEXITED(status)) {
    end.kind = ProgramEnd::Kind::Exited;
    end.code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    end.kind = ProgramEnd::Kind::Signalled;
    end.code = WTERMSIG(status);
  }
  return end;
}

// Waits for the child until the deadline; false when it is still running then.
bool WaitUntil(pid_t child, Clock::time_point deadline, ProgramEnd& end) {
  for (;;) {
    int status = 0;
    // With WNOHANG this returns 0 at once while the child runs, so the loop polls every 5 ms
    // instead of blocking past the deadline.
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) {
      end = EndOf(status);
      return true;
    }
    if (done < 0 && errno != EINTR) {
      end = ProgramEnd{};
      end.code = errno;
      return true;  // not ours to wait for: nothing more to learn
    }
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

ProgramEnd NotStartedEnd(int error) {
  ProgramEnd end;
  end.code = error;
  return end;
}

// SIGKILL cannot be caught, and the blocking waitpid, retried when a signal interrupts it, reaps
// the child so no zombie is left.
void KillAndReap(pid_t child) {
  kill(child, SIGKILL);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

ProgramCopy CopyProgram(const std::string& folder) {
  fs::create_directories(folder);
  const std::string executable = folder + "/morvane";
  fs::copy_file(MORVANE_EXECUTABLE, executable, fs::copy_options::overwrite_existing);
  fs::create_directories(folder + "/Data");
  return {folder, executable};
}

void LinkBuiltData(const ProgramCopy& copy) {
  // fs::remove deletes only a file or an empty directory, so this relies on Data still being empty
  // as CopyProgram left it; a full one makes it throw.
  fs::remove(fs::path(copy.folder) / "Data");  // the empty folder the copy came with
  fs::create_directory_symlink(fs::path(MORVANE_EXECUTABLE).parent_path() / "Data",
                               fs::path(copy.folder) / "Data");
}

ProgramCopy CopyProgramWithOriginalData(const std::string& folder) {
  const ProgramCopy copy = CopyProgram(folder);
  const fs::path data = fs::path(folder) / "Data";
  fs::create_directory(data);
  for (const auto& entry : fs::directory_iterator(fs::path(MORVANE_EXECUTABLE).parent_path() / "Data")) {
    // Only regular files are copied: subdirectories of the built Data, and whatever they hold,
    // stay behind.
    if (entry.is_regular_file()) fs::copy_file(entry.path(), data / entry.path().filename());
  }
  return copy;
}

RunningProgram::RunningProgram(pid_t child, std::string outputFile)
    : child_(child), outputFile_(std::move(outputFile)) {}

RunningProgram RunningProgram::NotStarted(int error) {
  RunningProgram program;
  program.startError_ = error;
  return program;
}

RunningProgram::RunningProgram(RunningProgram&& other) noexcept { *this = std::move(other); }

RunningProgram& RunningProgram::operator=(RunningProgram&& other) noexcept {
  if (this != &other) {
    // A child this object still holds is stopped first, as it would otherwise be left with no
    // owner.
    Stop();
    // The source is left with -1, so its destructor finds no child to stop.
    child_ = std::exchange(other.child_, -1);
    startError_ = other.startError_;
    outputFile_ = std::move(other.outputFile_);
    start_ = other.start_;
  }
  return *this;
}

RunningProgram::~RunningProgram() { Stop(); }

ProgramEnd RunningProgram::Ended(ProgramEnd end) {
  // The child has been reaped by now, so it is marked gone; start_ dates from when the object was
  // built, just after the spawn.
  child_ = -1;
  end.seconds = std::chrono::duration<double>(Clock::now() - start_).count();
  end.errors = ReadText(outputFile_ + ".err");
  end.output = ReadText(outputFile_);
  return end;
}

std::vector<pid_t> RunningProgram::Threads() const {
  std::vector<pid_t> threads;
  if (!Running()) return threads;
  std::error_code ignored;
  for (const auto& task :
       std::filesystem::directory_iterator("/proc/" + std::to_string(child_) + "/task", ignored)) {
    threads.push_back(static_cast<pid_t>(std::stol(task.path().filename().string())));
  }
  return threads;
}

ProgramEnd RunningProgram::WaitForEnd(std::chrono::milliseconds deadline) {
  // A default or moved-from object, or one whose spawn failed, ends as NotStarted with startError_
  // as its code.
  if (!Running()) return NotStartedEnd(startError_);
  ProgramEnd end;
  if (!WaitUntil(child_, Clock::now() + deadline, end)) {
    KillAndReap(child_);
    end = ProgramEnd{};
    end.kind = ProgramEnd::Kind::TimedOut;
  }
  return Ended(end);
}

ProgramEnd RunningProgram::Stop(std::chrono::milliseconds grace) {
  if (!Running()) return NotStartedEnd(startError_);
  // The grace is the WaitForEnd deadline, after which the child is killed; with zero grace the
  // SIGKILL follows a single poll.
  kill(child_, SIGTERM);
  return WaitForEnd(grace);
}

RunningProgram StartProgram(const std::string& executable,
                            const std::vector<std::string>& arguments,
                            const std::vector<std::string>& environment,
                            const std::string& scratchFile, const std::string& directory) {
  std::vector<std::string> argv = {executable};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<std::string> envp = MergedEnvironment(environment);
  std::vector<char*> argvPointers = Pointers(argv);
  std::vector<char*> envpPointers = Pointers(envp);
  const std::string errorFile = scratchFile + ".err";

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard input is /dev/null, so a read gets end of file at once rather than
  // waiting.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, scratchFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  if (!directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, executable.c_str(), &actions, nullptr,
                                   argvPointers.data(), envpPointers.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return RunningProgram::NotStarted(spawned);
  return RunningProgram(child, scratchFile);
}

ProgramEnd RunProgram(const std::string& executable, const std::vector<std::string>& arguments,
                      const std::vector<std::string>& environment, std::chrono::seconds deadline,
                      const std::string& scratchFile, const std::string& directory) {
  return StartProgram(executable, arguments, environment, scratchFile, directory)
      .WaitForEnd(deadline);
}

ProgramEnd RunCopy(const ProgramCopy& copy, const std::vector<std::string>& arguments,
                   const std::vector<std::string>& environment,
                   const std::vector<std::string>& launcher) {
  std::vector<std::string> command = launcher;
  command.push_back(copy.executable);
  command.insert(command.end(), arguments.begin(), arguments.end());
  std::vector<std::string> withDisplay = {"SDL_VIDEODRIVER=offscreen"};
  withDisplay.insert(withDisplay.end(), environment.begin(), environment.end());
  // The first word is the launcher's own program when one is given, else the copy itself: with
  // {"timeout", "3"} it spawns timeout with "3", the executable and the arguments.
  const std::vector<std::string> rest(command.begin() + 1, command.end());
  // Output lands in the copy's folder as output and output.err, and the working directory is the
  // root folder.
  return RunProgram(command.front(), rest, withDisplay, kCopyDeadline, copy.folder + "/output",
                    "/");
}

std::string Describe(const ProgramEnd& end) {
  switch (end.kind) {
    case ProgramEnd::Kind::Exited:
      return "exit status " + std::to_string(end.code);
    case ProgramEnd::Kind::Signalled:
      return "signal " + std::to_string(end.code) + " (" + strsignal(end.code) + ")";
    case ProgramEnd::Kind::TimedOut:
      return "no end within the deadline";
    case ProgramEnd::Kind::NotStarted:
      break;
  }
  return std::string("not started: ") + std::strerror(end.code);
}

}  // namespace test_support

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

std::string NameOf(const std::string& entry) { return entry.substr(0, entry.find('=')); }

// The test's environment with the given entries put in, and those named bare taken out.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& overrides) {
  std::vector<std::string> merged;
  for (char** entry = environ; entry && *entry; ++entry) {
    const std::string name = NameOf(*entry);
    bool replaced = false;
    for (const std::string& o : overrides) replaced = replaced || NameOf(o) == name;
    if (!replaced) merged.emplace_back(*entry);
  }
  for (const std::string& o : overrides) {
    if (o.find('=') != std::string::npos) merged.push_back(o);
  }
  return merged;
}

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
  return {folder, executable};
}

ProgramCopy CopyProgramWithOriginalData(const std::string& folder) {
  const ProgramCopy copy = CopyProgram(folder);
  const fs::path data = fs::path(folder) / "Data";
  fs::create_directory(data);
  for (const auto& entry : fs::directory_iterator(fs::path(MORVANE_EXECUTABLE).parent_path() / "Data")) {
    if (entry.is_regular_file()) fs::copy_file(entry.path(), data / entry.path().filename());
  }
  return copy;
}

RunningProgram::RunningProgram(pid_t child, std::string errorFile)
    : child_(child), errorFile_(std::move(errorFile)) {}

RunningProgram RunningProgram::NotStarted(int error) {
  RunningProgram program;
  program.startError_ = error;
  return program;
}

RunningProgram::RunningProgram(RunningProgram&& other) noexcept { *this = std::move(other); }

RunningProgram& RunningProgram::operator=(RunningProgram&& other) noexcept {
  if (this != &other) {
    Stop();
    child_ = std::exchange(other.child_, -1);
    startError_ = other.startError_;
    errorFile_ = std::move(other.errorFile_);
    start_ = other.start_;
  }
  return *this;
}

RunningProgram::~RunningProgram() { Stop(); }

ProgramEnd RunningProgram::Ended(ProgramEnd end) {
  child_ = -1;
  end.seconds = std::chrono::duration<double>(Clock::now() - start_).count();
  end.errors = ReadText(errorFile_);
  return end;
}

ProgramEnd RunningProgram::WaitForEnd(std::chrono::milliseconds deadline) {
  if (!Running()) return {ProgramEnd::Kind::NotStarted, startError_, "", 0.0};
  ProgramEnd end;
  if (!WaitUntil(child_, Clock::now() + deadline, end)) {
    KillAndReap(child_);
    end = ProgramEnd{};
    end.kind = ProgramEnd::Kind::TimedOut;
  }
  return Ended(end);
}

ProgramEnd RunningProgram::Stop(std::chrono::milliseconds grace) {
  if (!Running()) return {ProgramEnd::Kind::NotStarted, startError_, "", 0.0};
  kill(child_, SIGTERM);
  return WaitForEnd(grace);
}

RunningProgram StartProgram(const std::string& executable,
                            const std::vector<std::string>& arguments,
                            const std::vector<std::string>& environment,
                            const std::string& scratchFile) {
  std::vector<std::string> argv = {executable};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<std::string> envp = MergedEnvironment(environment);
  std::vector<char*> argvPointers = Pointers(argv);
  std::vector<char*> envpPointers = Pointers(envp);
  const std::string errorFile = scratchFile + ".err";

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, scratchFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, executable.c_str(), &actions, nullptr,
                                   argvPointers.data(), envpPointers.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return RunningProgram::NotStarted(spawned);
  return RunningProgram(child, errorFile);
}

ProgramEnd RunProgram(const std::string& executable, const std::vector<std::string>& arguments,
                      const std::vector<std::string>& environment, std::chrono::seconds deadline,
                      const std::string& scratchFile) {
  return StartProgram(executable, arguments, environment, scratchFile).WaitForEnd(deadline);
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

#include "support/program_run.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace test_support {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string NameOf(const std::string& entry) { return entry.substr(0, entry.find('=')); }

// The test's environment with the given entries put in.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& overrides) {
  std::vector<std::string> merged;
  for (char** entry = environ; entry && *entry; ++entry) {
    const std::string name = NameOf(*entry);
    bool replaced = false;
    for (const std::string& o : overrides) replaced = replaced || NameOf(o) == name;
    if (!replaced) merged.emplace_back(*entry);
  }
  merged.insert(merged.end(), overrides.begin(), overrides.end());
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

// Waits for the child until the deadline; a child still running then is killed.
ProgramEnd Wait(pid_t child, Clock::time_point start, std::chrono::seconds deadline) {
  ProgramEnd end;
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) break;
    if (done < 0 && errno != EINTR) return end;
    if (Clock::now() - start > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      end.kind = ProgramEnd::Kind::TimedOut;
      return end;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (WIFEXITED(status)) {
    end.kind = ProgramEnd::Kind::Exited;
    end.code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    end.kind = ProgramEnd::Kind::Signalled;
    end.code = WTERMSIG(status);
  }
  return end;
}

}  // namespace

ProgramCopy CopyProgram(const std::string& folder) {
  fs::create_directories(folder);
  const std::string executable = folder + "/morvane";
  fs::copy_file(MORVANE_EXECUTABLE, executable, fs::copy_options::overwrite_existing);
  return {folder, executable};
}

ProgramEnd RunProgram(const std::string& executable, const std::vector<std::string>& arguments,
                      const std::vector<std::string>& environment, std::chrono::seconds deadline,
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
  const Clock::time_point start = Clock::now();
  pid_t child = 0;
  const int spawned = posix_spawn(&child, executable.c_str(), &actions, nullptr,
                                  argvPointers.data(), envpPointers.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return {ProgramEnd::Kind::NotStarted, spawned, "", 0.0};

  ProgramEnd end = Wait(child, start, deadline);
  end.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  end.errors = ReadText(errorFile);
  return end;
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

#include "capture/ffmpeg_pipe.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace {

std::string SystemError(const std::string& what, int code) {
  return what + ": " + std::strerror(code);
}

// The child's standard input is the read end; the write end stays with us only.
bool SpawnWithInput(const std::string& program, const std::vector<std::string>& arguments,
                    int readEnd, int writeEnd, pid_t& child, std::string& error) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, readEnd, STDIN_FILENO);
  posix_spawn_file_actions_addclose(&actions, readEnd);
  posix_spawn_file_actions_addclose(&actions, writeEnd);
  // A group of its own: Ctrl-C reaches only us, and we stop the encoder in order.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  const int spawned =
      posix_spawnp(&child, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    error = spawned == ENOENT ? "cannot find the program '" + program +
                                    "': install ffmpeg (Debian: apt-get install ffmpeg)"
                              : SystemError("cannot start " + program, spawned);
    return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<FfmpegPipe> FfmpegPipe::Start(const std::string& program,
                                              const std::vector<std::string>& arguments,
                                              std::string& error) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    error = SystemError("cannot make a pipe", errno);
    return nullptr;
  }
  // A larger pipe is only a help: the capture works with the default size too.
  fcntl(ends[1], F_SETPIPE_SZ, kEncoderPipeBytes);
  // A child that dies must show as a failed write, not kill us with SIGPIPE.
  signal(SIGPIPE, SIG_IGN);
  pid_t child = 0;
  const bool spawned = SpawnWithInput(program, arguments, ends[0], ends[1], child, error);
  close(ends[0]);
  if (!spawned) {
    close(ends[1]);
    return nullptr;
  }
  return std::unique_ptr<FfmpegPipe>(new FfmpegPipe(child, ends[1]));
}

FfmpegPipe::~FfmpegPipe() {
  if (child_ > 0) Abort();
}

bool FfmpegPipe::Write(const std::uint8_t* bytes, std::size_t size, std::string& error) {
  while (size > 0) {
    const ssize_t written = write(input_, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      error = errno == EPIPE ? kEncoderStopped
                             : SystemError("cannot write to ffmpeg", errno);
      return false;
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool FfmpegPipe::Finish(std::string& error) {
  CloseInput();
  return Wait(error);
}

void FfmpegPipe::Interrupt() {
  if (child_ > 0) kill(child_, SIGTERM);
}

std::string FfmpegPipe::Abort() {
  Interrupt();
  CloseInput();
  std::string ending;
  Wait(ending);
  return ending;
}

void FfmpegPipe::CloseInput() {
  if (input_ >= 0) close(input_);
  input_ = -1;
}

bool FfmpegPipe::Wait(std::string& error) {
  if (child_ <= 0) return true;
  int status = 0;
  pid_t waited;
  do {
    waited = waitpid(child_, &status, 0);
  } while (waited < 0 && errno == EINTR);
  child_ = -1;
  if (waited < 0) {
    error = SystemError("cannot wait for ffmpeg", errno);
    return false;
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  error = WIFEXITED(status) ? "ffmpeg ended with exit status " +
                                  std::to_string(WEXITSTATUS(status))
                            : "ffmpeg was stopped by signal " + std::to_string(WTERMSIG(status));
  return false;
}

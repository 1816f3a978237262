// The ffmpeg program as a child process that reads raw frames on its standard input.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class FfmpegPipe {
 public:
  // Starts `program` with the arguments. Null with a message when it cannot be started.
  static std::unique_ptr<FfmpegPipe> Start(const std::string& program,
                                           const std::vector<std::string>& arguments,
                                           std::string& error);
  ~FfmpegPipe();  // stops the child if it is still running
  FfmpegPipe(const FfmpegPipe&) = delete;
  FfmpegPipe& operator=(const FfmpegPipe&) = delete;

  // Writes every byte; false with a message when the child has gone.
  bool Write(const std::uint8_t* bytes, std::size_t size, std::string& error);

  // Closes the input and waits for the child; false with a message unless it exited with 0.
  bool Finish(std::string& error);

  // Asks the child to stop; a write blocked on the pipe then fails.
  void Interrupt();

  // Stops the child at once and waits for it. Tells how it ended unless that was exit status 0.
  std::string Abort();

 private:
  FfmpegPipe(pid_t child, int input) : child_(child), input_(input) {}
  void CloseInput();
  bool Wait(std::string& error);

  pid_t child_;
  int input_;
};

// The message of a write that found the child gone.
inline constexpr const char* kEncoderStopped = "ffmpeg stopped reading frames";

// The size the pipe to the encoder is given, so that a whole frame fits and the pipe is never
// what the capture waits on.
inline constexpr int kEncoderPipeBytes = 1 << 20;

// A PulseAudio server of the test's own: no hardware, a sink as the default output that writes
// what it plays into a pipe, reached only through a socket in the test's folder, and a recorder
// of that pipe. Everything started here ends with the object, whichever way the test leaves.
#pragma once

#include <string>
#include <vector>

#include "support/program_run.h"

namespace test_support {

// What the recorder writes: raw 16-bit little-endian stereo at 44.1 kHz, the show's own format.
inline constexpr int kRecordedRate = 44100;
inline constexpr int kRecordedChannels = 2;

class PulseServer {
 public:
  bool Start(const std::string& folder, std::string& error);
  // For a program that should play here: the server's socket, and SDL told to use it.
  std::vector<std::string> Environment() const;

  // A client of the server (pactl, ...) run to its end; false, with the reason, when it fails.
  bool RunClient(const std::vector<std::string>& command, std::string& output, std::string& error);

  bool StartRecording(const std::string& rawFile, std::string& error);
  void StopRecording();
  // The server going away, as when it crashes or the user's session restarts it.
  void Kill();
  // The recorder, then the server, asked to end.
  void Stop();

 private:
  std::string Pipe() const;

  std::string folder_;
  std::string socket_;
  int scratchFiles_ = 0;
  RunningProgram server_;
  RunningProgram recorder_;  // declared last: it ends before the server
};

// The samples of a raw recording, interleaved.
std::vector<short> ReadRecording(const std::string& rawFile);

}  // namespace test_support

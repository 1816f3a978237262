// A sound server of the test's own, PulseAudio or PipeWire: no hardware, the default output a
// sink that writes what it plays into a pipe, reached only through sockets in the test's folder,
// and a recorder of that pipe. Both speak PulseAudio's protocol (PipeWire through pipewire-pulse),
// so the same clients (pactl) and the same sink serve either. Every process started here ends
// with the object, whichever way the test leaves.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace test_support {

// What the recorder writes: raw 16-bit little-endian stereo at 44.1 kHz, the show's own format.
inline constexpr int kRecordedRate = 44100;
inline constexpr int kRecordedChannels = 2;

enum class SoundServerKind { PulseAudio, PipeWire };

class SoundServer {
 public:
  SoundServer() = default;
  SoundServer(const SoundServer&) = delete;
  SoundServer& operator=(const SoundServer&) = delete;
  ~SoundServer() { Stop(); }

  // sdlDriver: the audio driver SDL is told to use for a program that plays here ("pulseaudio",
  // or "pipewire" on a PipeWire server).
  bool Start(SoundServerKind kind, const std::string& sdlDriver, const std::string& folder,
             std::string& error);
  // For a program that should play here: the server's sockets, and SDL told to use them.
  std::vector<std::string> Environment() const;

  // A client of the server (pactl, ...) run to its end; false, with the reason, when it fails.
  bool RunClient(const std::vector<std::string>& command, std::string& output, std::string& error);

  bool StartRecording(const std::string& rawFile, std::string& error);
  // Once the recorder has taken what the sink wrote so far.
  void StopRecording();
  // Whether the system granted the server's threads real-time priority.
  bool RealTime() const { return realTime_; }
  // The server going away, as when it crashes or the user's session restarts it.
  void Kill();
  // The recorder, then the server's processes, last started first, asked to end.
  void Stop();

 private:
  bool StartPulseAudio(std::string& error);
  bool StartPipeWire(std::string& error);
  // One process of the server, its output in the folder's name.log; false when it did not start.
  bool StartDaemon(const std::string& name, const std::vector<std::string>& arguments,
                   const std::vector<std::string>& environment, std::string& error);
  // Waits for a socket a daemon makes; false, with the daemons' logs, at the deadline.
  bool WaitForSocket(const std::string& path, std::string& error);
  // Waits until the client succeeds (and, when wanted is given, prints exactly that); false,
  // with its last complaint and the daemons' logs, at the deadline.
  bool WaitForClient(const std::vector<std::string>& command, std::string& error,
                     const std::string& wanted = "");
  // Every thread of the server at real-time priority, as a desktop session's sound server runs
  // (given it by RTKit); where the system refuses, they stay as they are.
  void RaiseToRealTime();
  // The end of what each daemon wrote to its standard error.
  std::string DaemonLogs() const;
  std::string Pipe() const;
  std::string SinkArguments() const;

  SoundServerKind kind_ = SoundServerKind::PulseAudio;
  std::string sdlDriver_;
  std::string folder_;
  std::string pulseSocket_;
  int scratchFiles_ = 0;
  bool realTime_ = false;
  std::vector<RunningProgram> daemons_;  // in the order they started
  RunningProgram recorder_;
};

// The samples of a raw recording, interleaved.
std::vector<short> ReadRecording(const std::string& rawFile);
// Waits until the recording holds sound that is not silence, however long a busy machine takes
// to start the player; false at the deadline.
bool WaitForSound(const std::string& rawFile, std::chrono::seconds deadline);

}  // namespace test_support

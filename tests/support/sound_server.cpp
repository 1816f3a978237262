#include "support/sound_server.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace test_support {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr auto kReadyDeadline = std::chrono::seconds(10);
constexpr auto kPollInterval = std::chrono::milliseconds(20);
// Round-robin at a middling real-time priority, as RTKit grants a session's sound server. Left
// to ordinary scheduling in the test's own session, beside the busy processes a loaded machine
// has, the sink's thread was kept waiting up to 0.7 s in 1.4 s, and what it then played late
// from a stream that had run dry was heard as gaps that were not the show's.
constexpr int kRealTimePriority = 20;
constexpr auto kClientDeadline = std::chrono::seconds(5);
constexpr auto kRecorderCatchUpDeadline = std::chrono::seconds(30);
// Enough of a daemon's complaints to tell why it did not come up.
constexpr std::size_t kLogTail = 800;
const char* const kSinkName = "output";
// The most a pipe may hold by default without privileges (/proc/sys/fs/pipe-max-size).
constexpr int kPipeBytes = 1 << 20;

std::string Tail(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  const std::string all = text.str();
  return all.size() > kLogTail ? all.substr(all.size() - kLogTail) : all;
}

// PipeWire's graph runs at the show's rate: at its own 48 kHz every sample would be resampled
// twice on its way to the pipe, and the recording would no longer be the soundtrack's samples.
void WritePipeWireSettings(const std::string& configHome) {
  const fs::path dropIns = fs::path(configHome) / "pipewire" / "pipewire.conf.d";
  fs::create_directories(dropIns);
  std::ofstream(dropIns / "rate.conf")
      << "context.properties = {\n  default.clock.rate = " << kRecordedRate
      << "\n  default.clock.allowed-rates = [ " << kRecordedRate << " ]\n}\n";
}

}  // namespace

bool SoundServer::Start(SoundServerKind kind, const std::string& sdlDriver,
                        const std::string& folder, std::string& error) {
  kind_ = kind;
  sdlDriver_ = sdlDriver;
  folder_ = folder;
  fs::create_directories(folder_);
  fs::permissions(folder_, fs::perms::owner_all);
  return kind == SoundServerKind::PulseAudio ? StartPulseAudio(error) : StartPipeWire(error);
}

bool SoundServer::StartPulseAudio(std::string& error) {
  pulseSocket_ = folder_ + "/pulse-socket";
  // -n: none of the machine's configuration (no hardware, no other modules). As root the
  // server warns that it is meant for users, and runs.
  const bool started = StartDaemon(
      "pulseaudio",
      {"--daemonize=no", "-n", "--exit-idle-time=-1", "--disallow-exit", "--log-target=stderr",
       // The sink writes what it plays into a pipe from the server's own thread, paced by the
       // system clock: nothing is lost between the sink and the recording, as a recording
       // client of the sink's monitor can lose blocks when the machine is busy.
       "--load=module-pipe-sink " + SinkArguments() + " use_system_clock_for_timing=yes",
       "--load=module-native-protocol-unix auth-anonymous=1 socket=" + pulseSocket_},
      {"HOME=" + folder_, "XDG_RUNTIME_DIR=" + folder_, "DBUS_SESSION_BUS_ADDRESS=disabled:"},
      error);
  if (!started || !WaitForClient({"pactl", "info"}, error)) return false;
  RaiseToRealTime();
  return true;
}

bool SoundServer::StartPipeWire(std::string& error) {
  // The daemons find one another, and the clients find them, through this folder alone: the
  // machine's own session, if any, is never reached. WirePlumber, the session manager that
  // picks the default sink, needs a session bus: one of the test's own.
  const std::string bus = folder_ + "/bus";
  const std::string configHome = folder_ + "/config";
  pulseSocket_ = folder_ + "/pulse/native";
  WritePipeWireSettings(configHome);
  const std::vector<std::string> environment = {
      "HOME=" + folder_,
      "XDG_RUNTIME_DIR=" + folder_,
      "PIPEWIRE_RUNTIME_DIR=" + folder_,
      "XDG_CONFIG_HOME=" + configHome,
      "XDG_STATE_HOME=" + folder_ + "/state",
      "DBUS_SESSION_BUS_ADDRESS=unix:path=" + bus,
      "PIPEWIRE_REMOTE",
      "PULSE_SERVER",
      "PULSE_RUNTIME_PATH",
  };
  if (!StartDaemon("dbus-daemon",
                   {"--session", "--nofork", "--nopidfile", "--address=unix:path=" + bus},
                   environment, error) ||
      !WaitForSocket(bus, error) || !StartDaemon("pipewire", {}, environment, error) ||
      !WaitForSocket(folder_ + "/pipewire-0", error) ||
      !StartDaemon("wireplumber", {}, environment, error) ||
      !StartDaemon("pipewire-pulse", {}, environment, error)) {
    return false;
  }
  std::string output;
  if (!WaitForClient({"pactl", "info"}, error) ||
      !RunClient({"pactl", "load-module", "module-pipe-sink", SinkArguments()}, output, error) ||
      // Refused until WirePlumber has made the metadata the default is kept in.
      !WaitForClient({"pactl", "set-default-sink", kSinkName}, error) ||
      // SDL's own PipeWire driver plays to the default that WirePlumber settles on.
      !WaitForClient({"pactl", "get-default-sink"}, error, std::string(kSinkName) + "\n")) {
    return false;
  }
  RaiseToRealTime();
  return true;
}

bool SoundServer::StartDaemon(const std::string& name, const std::vector<std::string>& arguments,
                              const std::vector<std::string>& environment, std::string& error) {
  daemons_.push_back(StartProgram(name, arguments, environment, folder_ + "/" + name + ".log"));
  if (daemons_.back().Running()) return true;
  error = name + " did not start: " + Describe(daemons_.back().WaitForEnd({})) +
          " (run scripts/install-deps.sh --tests)";
  return false;
}

bool SoundServer::WaitForSocket(const std::string& path, std::string& error) {
  const Clock::time_point deadline = Clock::now() + kReadyDeadline;
  while (!fs::exists(path)) {
    if (Clock::now() > deadline) {
      error = path + " did not appear" + DaemonLogs();
      return false;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  return true;
}

bool SoundServer::WaitForClient(const std::vector<std::string>& command, std::string& error,
                                const std::string& wanted) {
  const Clock::time_point deadline = Clock::now() + kReadyDeadline;
  std::string output;
  while (!RunClient(command, output, error) || (!wanted.empty() && output != wanted)) {
    if (Clock::now() > deadline) {
      error = "the sound server did not answer " + command[1] + " as it should: " + output +
              error + DaemonLogs();
      return false;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  return true;
}

std::string SoundServer::DaemonLogs() const {
  std::string logs;
  for (const auto& entry : fs::directory_iterator(folder_)) {
    if (entry.path().extension() == ".err" && entry.path().stem().extension() == ".log") {
      logs += '\n';
      logs += entry.path().filename().string();
      logs += ": ";
      logs += Tail(entry.path().string());
    }
  }
  return logs;
}

std::string SoundServer::Pipe() const { return folder_ + "/output.pipe"; }

std::string SoundServer::SinkArguments() const {
  return std::string("sink_name=") + kSinkName + " file=" + Pipe() +
         " format=s16le rate=" + std::to_string(kRecordedRate) +
         " channels=" + std::to_string(kRecordedChannels);
}

std::vector<std::string> SoundServer::Environment() const {
  // PIPEWIRE_RUNTIME_DIR even for PulseAudio: SDL's PipeWire driver then finds no server but
  // this folder's, whatever runs on the machine.
  return {"PULSE_SERVER=unix:" + pulseSocket_, "PIPEWIRE_RUNTIME_DIR=" + folder_,
          "PIPEWIRE_REMOTE", "SDL_AUDIODRIVER=" + sdlDriver_};
}

bool SoundServer::RunClient(const std::vector<std::string>& command, std::string& output,
                            std::string& error) {
  const std::string scratch = folder_ + "/client-" + std::to_string(scratchFiles_++);
  const std::vector<std::string> arguments(command.begin() + 1, command.end());
  const ProgramEnd end = RunProgram(command[0], arguments, Environment(), kClientDeadline, scratch);
  output = end.output;
  if (end.kind == ProgramEnd::Kind::Exited && end.code == 0) return true;
  error = command[0] + ": " + Describe(end) + " " + end.errors;
  return false;
}

bool SoundServer::StartRecording(const std::string& rawFile, std::string& error) {
  // The sink keeps its own pace and does not wait for a full pipe: six seconds of room instead
  // of the usual 0.37, so that a recorder kept waiting on a busy machine loses nothing. The pipe
  // keeps that size while the server holds it open.
  const int pipe = open(Pipe().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  const bool enlarged = pipe >= 0 && fcntl(pipe, F_SETPIPE_SZ, kPipeBytes) >= kPipeBytes;
  if (pipe >= 0) close(pipe);
  if (!enlarged) {
    error = "the sink's pipe could not be given " + std::to_string(kPipeBytes) + " bytes";
    return false;
  }
  // The pipe may hold a moment of what the sink played before (silence); cat only moves bytes.
  recorder_ = StartProgram("cat", {Pipe()}, {}, rawFile);
  if (!recorder_.Running()) {
    error = "the recorder did not start: " + Describe(recorder_.WaitForEnd({}));
    return false;
  }
  return true;
}

void SoundServer::RaiseToRealTime() {
  sched_param priority{};
  priority.sched_priority = kRealTimePriority;
  for (const RunningProgram& daemon : daemons_) {
    for (const pid_t thread : daemon.Threads()) {
      if (sched_setscheduler(thread, SCHED_RR, &priority) == 0) realTime_ = true;
    }
  }
}

// The recorder is stopped only once it has taken all the sink wrote into the pipe: on a busy
// machine it ran seconds behind, and stopping it at once cut off the end of what was played.
void SoundServer::StopRecording() {
  const int pipe = open(Pipe().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  const Clock::time_point deadline = Clock::now() + kRecorderCatchUpDeadline;
  int waiting = 0;
  while (pipe >= 0 && ioctl(pipe, FIONREAD, &waiting) == 0 && waiting > 0 &&
         Clock::now() < deadline) {
    std::this_thread::sleep_for(kPollInterval);
  }
  if (pipe >= 0) close(pipe);
  recorder_.Stop();
}

void SoundServer::Stop() {
  recorder_.Stop();
  for (auto daemon = daemons_.rbegin(); daemon != daemons_.rend(); ++daemon) daemon->Stop();
  daemons_.clear();
}

void SoundServer::Kill() {
  recorder_.Stop();
  for (auto daemon = daemons_.rbegin(); daemon != daemons_.rend(); ++daemon) {
    daemon->Stop(std::chrono::milliseconds(0));
  }
  daemons_.clear();
}

std::vector<short> ReadRecording(const std::string& rawFile) {
  std::ifstream file(rawFile, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<short> samples(bytes.size() / sizeof(short));
  std::copy_n(bytes.data(), samples.size() * sizeof(short), reinterpret_cast<char*>(samples.data()));
  return samples;
}

bool WaitForSound(const std::string& rawFile, std::chrono::seconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  std::streamoff checked = 0;
  for (;;) {
    std::ifstream file(rawFile, std::ios::binary);
    file.seekg(checked);
    short sample = 0;
    while (file.read(reinterpret_cast<char*>(&sample), sizeof sample)) {
      if (sample != 0) return true;
      checked += static_cast<std::streamoff>(sizeof sample);
    }
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace test_support

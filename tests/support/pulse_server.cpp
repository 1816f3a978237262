#include "support/pulse_server.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

namespace test_support {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr auto kReadyDeadline = std::chrono::seconds(10);
constexpr auto kPollInterval = std::chrono::milliseconds(20);
constexpr auto kClientDeadline = std::chrono::seconds(5);

}  // namespace

bool PulseServer::Start(const std::string& folder, std::string& error) {
  folder_ = folder;
  socket_ = folder + "/pulse-socket";
  fs::create_directories(folder_);
  fs::permissions(folder_, fs::perms::owner_all);
  // -n: none of the machine's configuration (no hardware, no other modules). As root the
  // server warns that it is meant for users, and runs.
  server_ = StartProgram(
      "pulseaudio",
      {"--daemonize=no", "-n", "--exit-idle-time=-1", "--disallow-exit", "--log-target=stderr",
       // The sink writes what it plays into a pipe from the server's own thread, paced by the
       // system clock: nothing is lost between the sink and the recording, as a recording
       // client of the sink's monitor can lose blocks when the machine is busy.
       "--load=module-pipe-sink sink_name=output file=" + Pipe() + " format=s16le rate=" +
           std::to_string(kRecordedRate) + " channels=" + std::to_string(kRecordedChannels) +
           " use_system_clock_for_timing=yes",
       "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket_},
      {"HOME=" + folder_, "XDG_RUNTIME_DIR=" + folder_, "DBUS_SESSION_BUS_ADDRESS=disabled:"},
      folder_ + "/server.log");
  if (!server_.Running()) {
    error = "pulseaudio did not start: " + Describe(server_.WaitForEnd({})) +
            " (run scripts/install-deps.sh)";
    return false;
  }
  const Clock::time_point deadline = Clock::now() + kReadyDeadline;
  std::string output;
  while (!RunClient({"pactl", "info"}, output, error)) {
    if (Clock::now() > deadline) {
      error = "pulseaudio did not answer: " + error;
      return false;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  return true;
}

std::string PulseServer::Pipe() const { return folder_ + "/output.pipe"; }

std::vector<std::string> PulseServer::Environment() const {
  return {"PULSE_SERVER=unix:" + socket_, "SDL_AUDIODRIVER=pulseaudio"};
}

bool PulseServer::RunClient(const std::vector<std::string>& command, std::string& output,
                            std::string& error) {
  const std::string scratch = folder_ + "/client-" + std::to_string(scratchFiles_++);
  const std::vector<std::string> arguments(command.begin() + 1, command.end());
  const ProgramEnd end = RunProgram(command[0], arguments, Environment(), kClientDeadline, scratch);
  output = end.output;
  if (end.kind == ProgramEnd::Kind::Exited && end.code == 0) return true;
  error = command[0] + ": " + Describe(end) + " " + end.errors;
  return false;
}

bool PulseServer::StartRecording(const std::string& rawFile, std::string& error) {
  // The pipe holds a moment of what the sink played before (silence); cat only moves bytes.
  recorder_ = StartProgram("cat", {Pipe()}, {}, rawFile);
  if (!recorder_.Running()) {
    error = "the recorder did not start: " + Describe(recorder_.WaitForEnd({}));
    return false;
  }
  return true;
}

void PulseServer::StopRecording() { recorder_.Stop(); }

void PulseServer::Stop() {
  recorder_.Stop();
  server_.Stop();
}

void PulseServer::Kill() {
  recorder_.Stop();
  server_.Stop(std::chrono::milliseconds(0));
}

std::vector<short> ReadRecording(const std::string& rawFile) {
  std::ifstream file(rawFile, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<short> samples(bytes.size() / sizeof(short));
  std::copy_n(bytes.data(), samples.size() * sizeof(short), reinterpret_cast<char*>(samples.data()));
  return samples;
}

}  // namespace test_support

#include "support/wayland_server.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

namespace test_support {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr auto kCompositorReadyDeadline = std::chrono::seconds(20);
constexpr auto kPollInterval = std::chrono::milliseconds(20);
constexpr auto kOutputWindowDeadline = std::chrono::seconds(20);
// Alone in a runtime folder of its own, the socket's name cannot meet another compositor's.
const char* const kSocketName = "wayland-test";
const char* const kOutputWindowClass = "Weston Compositor";

// The entries of environment but those of the same name as entry ("NAME" or "NAME=value"),
// then entry.
std::vector<std::string> Replaced(std::vector<std::string> environment,
                                  const std::string& entry) {
  const std::string name = entry.substr(0, entry.find('='));
  std::erase_if(environment, [&](const std::string& e) {
    return e.substr(0, e.find('=')) == name;
  });
  environment.push_back(entry);
  return environment;
}

std::string CompositorFailure(const ProgramEnd& end) {
  if (end.kind == ProgramEnd::Kind::NotStarted && end.code == ENOENT) {
    return "weston is not installed: run scripts/install-deps.sh --tests";
  }
  std::string text = "weston failed: " + Describe(end);
  if (!end.errors.empty()) text += "\n" + end.errors;
  return text;
}

// Whether a client can connect: the socket listens. A client that connects before the
// compositor's first turn of its event loop waits in its first round trip, so nothing more is
// needed.
bool Listening(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof(address.sun_path)) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (probe < 0) return false;
  const bool connected =
      connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
  close(probe);
  return connected;
}

}  // namespace

bool WaylandServer::Start(int width, int height, int scale, const std::string& folder,
                          std::string& error) {
  folder_ = folder;
  if (!x_.Start(width * scale, height * scale, folder_ + "/x", error)) return false;
  runtime_ = folder_ + "/runtime";
  fs::create_directories(runtime_);
  fs::permissions(runtime_, fs::perms::owner_all, fs::perm_options::replace);
  // No configuration file of the user's; the pixman renderer copies each window's pixels as
  // they are, where OpenGL would put every frame through a software rasteriser once more.
  compositor_ = StartProgram(
      "weston",
      {"--no-config", "--backend=x11-backend.so", "--shell=kiosk-shell.so", "--use-pixman",
       "--width=" + std::to_string(width), "--height=" + std::to_string(height),
       "--scale=" + std::to_string(scale), std::string("--socket=") + kSocketName,
       "--idle-time=0"},
      Replaced(x_.Environment(), "XDG_RUNTIME_DIR=" + runtime_), folder_ + "/weston.txt");
  if (!compositor_.Running()) {
    error = CompositorFailure(compositor_.WaitForEnd({}));
    return false;
  }
  if (!WaitUntilListening(error)) return false;
  if (!x_.FindWindowOfClass(kOutputWindowClass, kOutputWindowDeadline, outputWindow_, error)) {
    error = "weston's output: " + error;
    return false;
  }
  // The keyboard's focus once, before any window is shown: weston's X11 back end takes it in
  // two X events (the focus, then the keys held), and a key pressed while it moves is lost, and
  // the Wayland window may be left without the keyboard (one run in four, here).
  std::string output;
  return x_.RunTool({"xdotool", "windowfocus", "--sync", outputWindow_}, output, error);
}

std::vector<std::string> WaylandServer::Environment() const {
  std::vector<std::string> environment = x_.Environment();
  const std::vector<std::string> wayland = {
      "DISPLAY", "SDL_VIDEODRIVER=wayland", std::string("WAYLAND_DISPLAY=") + kSocketName,
      "XDG_RUNTIME_DIR=" + runtime_};
  for (const std::string& entry : wayland) {
    environment = Replaced(environment, entry);
  }
  return environment;
}

bool WaylandServer::Screenshot(const std::string& path, Picture& picture, std::string& error) {
  return x_.Screenshot(path, picture, error, outputWindow_);
}

bool WaylandServer::PressKey(const std::string& key, std::string& error) {
  std::string output;
  return x_.RunTool({"xdotool", "key", key}, output, error);
}

std::string WaylandServer::SocketPath() const { return runtime_ + "/" + kSocketName; }

bool WaylandServer::WaitUntilListening(std::string& error) {
  const Clock::time_point deadline = Clock::now() + kCompositorReadyDeadline;
  while (!Listening(SocketPath())) {
    if (Clock::now() > deadline) {
      error = CompositorFailure(compositor_.Stop()) + "\n(no socket listening at " +
              SocketPath() + ")";
      return false;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  return true;
}

}  // namespace test_support

/*
 * Runs an Xvfb server and optionally Openbox, each as a RunningProgram, and drives X tools such as
 * xdotool and ffmpeg against them. It also has free helpers that measure screenshots. Start must
 * succeed before anything else, because Environment, and through it every RunTool call and the
 * window manager, takes DISPLAY from display_, which only Start sets. Each tool run writes its
 * standard output to a fresh numbered scratch file in folder_, which is then read back. Failures
 * come back as a false result plus a sentence in error, built by Failure from the ProgramEnd.
 */
#include "support/x_server.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace test_support {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The two readiness deadlines apply to the first sign of life at start-up, which is a file that
// appears. kPollInterval is the delay between looks at those files. kAskAgainInterval spaces
// repeated questions to the server in WaitUntil and Search.
constexpr auto kServerReadyDeadline = std::chrono::seconds(10);
constexpr auto kWindowManagerReadyDeadline = std::chrono::seconds(10);
constexpr auto kPollInterval = std::chrono::milliseconds(20);
constexpr auto kAskAgainInterval = std::chrono::milliseconds(100);
// A 4K screen is 25 MB to grab and encode: with eight busy processes and a build beside the
// test, ffmpeg took longer than the 10 s that any other tool gets.
constexpr auto kScreenshotDeadline = std::chrono::seconds(60);
// One search of the windows: quick, unless the server is stuck.
constexpr auto kToolDeadline = std::chrono::seconds(10);
// The depth given to Xvfb's screen. Pictures read back are indexed at three bytes per pixel, so
// pixel (2, 1) of a 4-wide picture starts at byte (1 * 4 + 2) * 3 = 18.
constexpr int kColourDepth = 24;
constexpr std::size_t kBytesPerPixel = 3;
// Display numbers tried for one that leads nowhere; far above those servers usually take.
constexpr int kFirstUnusedDisplay = 99;
constexpr int kLastUnusedDisplay = 999;

const char* const kInstallHint = ": run scripts/install-deps.sh";

// Gives the whole file as bytes, or an empty string when the file is missing or still empty.
// Start's polling loop relies on that empty result.
std::string ReadText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Why a tool did not do its work, in words for a failed assertion.
std::string Failure(const std::string& tool, const ProgramEnd& end) {
  // A program that could not be launched because it does not exist gets the install hint rather
  // than a raw error code.
  if (end.kind == ProgramEnd::Kind::NotStarted && end.code == ENOENT) {
    return tool + " is not installed" + kInstallHint;
  }
  std::string text = tool + " failed: " + Describe(end);
  if (!end.errors.empty()) text += "\n" + end.errors;
  return text;
}

}  // namespace

// Both ends are included, so left 160 and right 1119 give the width 960.
std::string Describe(const Box& box) {
  if (box.Empty()) return "nothing";
  return std::to_string(box.Width()) + "x" + std::to_string(box.Height()) + " at (" +
         std::to_string(box.left) + ", " + std::to_string(box.top) + ")";
}

Box NonBlackBox(const Picture& picture) {
  // Starts inverted, with left and top at the far edge and right and bottom at -1, so the first
  // lit pixel sets all four bounds.
  Box box{picture.width, picture.height, -1, -1};
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const std::size_t index = static_cast<std::size_t>(y * picture.width + x) * kBytesPerPixel;
      const std::uint8_t* pixel = &picture.rgb[index];
      if (pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0) continue;
      box.left = std::min(box.left, x);
      box.top = std::min(box.top, y);
      box.right = std::max(box.right, x);
      box.bottom = std::max(box.bottom, y);
    }
  }
  // An all-black picture leaves right at -1. It is then returned as the default Box, which
  // Describe prints as "nothing".
  return box.Empty() ? Box{} : box;
}

int LitPixels(const Picture& picture, const Box& area) {
  int lit = 0;
  // The area is clamped to the picture. An empty area, such as a default Box with right -1, runs
  // no iterations and counts 0.
  for (int y = std::max(area.top, 0); y <= std::min(area.bottom, picture.height - 1); ++y) {
    for (int x = std::max(area.left, 0); x <= std::min(area.right, picture.width - 1); ++x) {
      const std::size_t index = static_cast<std::size_t>(y * picture.width + x) * kBytesPerPixel;
      const std::uint8_t* pixel = &picture.rgb[index];
      if (pixel[0] != 0 || pixel[1] != 0 || pixel[2] != 0) ++lit;
    }
  }
  return lit;
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::seconds deadline) {
  const Clock::time_point end = Clock::now() + deadline;
  // The condition is asked first, so an answer that is already yes returns at once without
  // sleeping.
  while (!done()) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(kAskAgainInterval);
  }
  return true;
}

std::string UnusedDisplay() {
  for (int number = kFirstUnusedDisplay; number <= kLastUnusedDisplay; ++number) {
    const std::string id = std::to_string(number);
    // A number counts as free only when it has neither a lock file nor a socket. Nothing reserves
    // it, so a server started later could still take it.
    if (!fs::exists("/tmp/.X" + id + "-lock") && !fs::exists("/tmp/.X11-unix/X" + id)) {
      return ":" + id;
    }
  }
  return "";
}

std::vector<std::string> WithoutWayland(const std::string& folder) {
  const std::string runtime = folder + "/runtime";
  fs::create_directories(runtime);
  // The default option replaces the mode with owner-only access, the 0700 a runtime folder is
  // expected to have.
  fs::permissions(runtime, fs::perms::owner_all);
  // WAYLAND_DISPLAY is listed by name with no value, unlike the XDG_RUNTIME_DIR entry that
  // follows.
  return {"WAYLAND_DISPLAY", "XDG_RUNTIME_DIR=" + runtime};
}

bool XServer::Start(int width, int height, const std::string& folder, std::string& error) {
  folder_ = folder;
  fs::create_directories(folder_);
  // -displayfd: the server takes the first free number itself and writes it once it listens.
  const std::string numberFile = NextScratchFile();
  // The file given last collects standard output, descriptor 1. That is where -displayfd 1 makes
  // Xvfb write its number. TCP is closed, so only the local socket serves clients.
  server_ = StartProgram("Xvfb",
                         {"-displayfd", "1", "-screen", "0",
                          std::to_string(width) + "x" + std::to_string(height) + "x" +
                              std::to_string(kColourDepth),
                          "-nolisten", "tcp"},
                         WithoutWayland(folder_), numberFile);
  if (!server_.Running()) {
    error = Failure("Xvfb", server_.WaitForEnd({}));
    return false;
  }
  const Clock::time_point deadline = Clock::now() + kServerReadyDeadline;
  for (;;) {
    std::string number = ReadText(numberFile);
    // Only a number ended by its newline is taken, so a number still half written is not read. For
    // example, "99\n" becomes ":99".
    if (!number.empty() && number.back() == '\n') {
      number.pop_back();
      display_ = std::string(1, ':') + number;
      return true;
    }
    if (Clock::now() > deadline) {
      error = Failure("Xvfb", server_.Stop());
      return false;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
}

bool XServer::StartWindowManager(std::string& error) {
  // Openbox runs its --startup command once it manages the screen.
  const std::string ready = folder_ + "/window-manager-ready";
  // Environment() carries display_, so Start must have succeeded first.
  windowManager_ =
      StartProgram("openbox", {"--startup", "touch " + ready}, Environment(), NextScratchFile());
  if (!windowManager_.Running()) {
    error = Failure("openbox", windowManager_.WaitForEnd({}));
    return false;
  }
  const Clock::time_point deadline = Clock::now() + kWindowManagerReadyDeadline;
  // Openbox creates the file only when it runs its startup command, so its existence is the
  // readiness signal.
  while (!fs::exists(ready)) {
    if (Clock::now() > deadline) {
      error = Failure("openbox", windowManager_.Stop());
      return false;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  return true;
}

std::vector<std::string> XServer::Environment() const {
  std::vector<std::string> environment = WithoutWayland(folder_);
  environment.push_back("DISPLAY=" + display_);
  environment.push_back("SDL_VIDEODRIVER");
  return environment;
}

bool XServer::RunTool(const std::vector<std::string>& command, std::string& output,
                      std::string& error, std::chrono::seconds deadline) {
  const std::string scratch = NextScratchFile();
  // command[0] is the program and the rest are its arguments. An empty command would read out of
  // range.
  const std::vector<std::string> arguments(command.begin() + 1, command.end());
  const ProgramEnd end = RunProgram(command[0], arguments, Environment(), deadline, scratch);
  // Output is read even when the tool fails, so a caller can see what it printed.
  output = ReadText(scratch);
  if (end.kind == ProgramEnd::Kind::Exited && end.code == 0) return true;
  error = Failure(command[0], end);
  return false;
}

bool XServer::EndWithEscape(RunningProgram& program, const std::string& window,
                            std::chrono::seconds deadline, ProgramEnd& end, std::string& error) {
  std::string output;
  // The wait below happens even when the key press failed, so end is always filled in. The result
  // reports only the press.
  const bool pressed = RunTool({"xdotool", "windowfocus", window, "key", "Escape"}, output, error);
  end = program.WaitForEnd(deadline);
  return pressed;
}

bool XServer::FindWindow(const std::string& title, std::chrono::seconds deadline,
                         std::string& window, std::string& error) {
  // On failure, error holds the last tool failure from Search, with the missing title put in front
  // of it.
  if (Search({"--name", title}, deadline, window, error)) return true;
  error = "no window named \"" + title + "\": " + error;
  return false;
}

bool XServer::FindWindowOfClass(const std::string& windowClass, std::chrono::seconds deadline,
                                std::string& window, std::string& error) {
  if (Search({"--class", windowClass}, deadline, window, error)) return true;
  error = "no window of class \"" + windowClass + "\": " + error;
  return false;
}

// xdotool gives up at the first X error, and a window that goes between its listing and its
// reading raises one (BadWindow: a window of the program's own start, or of another program);
// so the search is made again until the deadline, rather than waited for once with --sync.
bool XServer::Search(const std::vector<std::string>& criteria, std::chrono::seconds deadline,
                     std::string& window, std::string& error) {
  std::vector<std::string> command = {"xdotool", "search"};
  command.insert(command.end(), criteria.begin(), criteria.end());
  const Clock::time_point end = Clock::now() + deadline;
  for (;;) {
    std::string found;
    // Each attempt is bounded by kToolDeadline and the whole search by deadline. Time is checked
    // only after an attempt, so even a zero deadline makes one search.
    if (RunTool(command, found, error, kToolDeadline) && !found.empty()) {
      // Only the first id listed is kept when several windows match.
      window = found.substr(0, found.find('\n'));
      return true;
    }
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(kAskAgainInterval);
  }
}

bool XServer::Screenshot(const std::string& path, Picture& picture, std::string& error,
                         const std::string& window) {
  std::vector<std::string> command = {"ffmpeg", "-loglevel", "error", "-y", "-f", "x11grab"};
  // With a window id, ffmpeg grabs only that window's inside instead of the whole screen.
  if (!window.empty()) command.insert(command.end(), {"-window_id", window});
  // -y lets a later screenshot overwrite the same path, and one frame is enough for a still
  // picture.
  command.insert(command.end(), {"-i", display_, "-frames:v", "1", path});
  std::string output;
  if (!RunTool(command, output, error, kScreenshotDeadline)) return false;
  if (ReadPicture(path, picture)) return true;
  error = "cannot read the screenshot " + path;
  return false;
}

std::string XServer::NextScratchFile() {
  // The counter is pre-incremented, so the first file is output-1.txt and no two calls on one
  // object share a name.
  return folder_ + "/output-" + std::to_string(++scratchFiles_) + ".txt";
}

}  // namespace test_support

// An X server of the test's own (Xvfb), a window manager on it when asked, and the tools that
// act on it as a user would: finding a window, moving the pointer, pressing keys, screenshots.
// Everything started here ends with the XServer object, whichever way the test leaves.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "support/png_file.h"
#include "support/program_run.h"

namespace test_support {

// Pixel bounds, both ends included; empty when nothing was found.
struct Box {
  int left = 0;
  int top = 0;
  int right = -1;
  int bottom = -1;

  bool Empty() const { return right < left || bottom < top; }
  int Width() const { return Empty() ? 0 : right - left + 1; }
  int Height() const { return Empty() ? 0 : bottom - top + 1; }
};

// "960x720 at (160, 0)", or "nothing".
std::string Describe(const Box& box);

// The smallest box holding every pixel that is not pure black.
Box NonBlackBox(const Picture& picture);
// How many pixels of the area are not pure black.
int LitPixels(const Picture& picture, const Box& area);

// Asks again every few frames' time until the answer is yes; false at the deadline.
bool WaitUntil(const std::function<bool()>& done, std::chrono::seconds deadline);

// A display number that no X server on this machine holds, for a DISPLAY that leads nowhere.
std::string UnusedDisplay();

// An environment in which SDL finds no Wayland compositor, whatever the desktop the tests run
// in: XDG_RUNTIME_DIR points at an empty folder made in folder.
std::vector<std::string> WithoutWayland(const std::string& folder);

class XServer {
 public:
  // Starts Xvfb with one screen of the given size; it picks a display number that is free, so
  // tests running side by side cannot meet. folder keeps its output and that of the tools.
  bool Start(int width, int height, const std::string& folder, std::string& error);
  // Openbox, ready to manage windows when this returns.
  bool StartWindowManager(std::string& error);

  const std::string& Display() const { return display_; }
  // For a program shown here: DISPLAY is this server and nothing points SDL elsewhere.
  std::vector<std::string> Environment() const;

  // Runs an X tool (xdotool, ffmpeg) against this server; output gets its standard output.
  bool RunTool(const std::vector<std::string>& command, std::string& output, std::string& error,
               std::chrono::seconds deadline = std::chrono::seconds(10));
  // Presses Escape in the window, as a viewer ends the show, then waits for the program to end
  // (until the deadline). False, with the cause, when the key could not be pressed.
  bool EndWithEscape(RunningProgram& program, const std::string& window,
                     std::chrono::seconds deadline, ProgramEnd& end, std::string& error);
  // The id of the first window whose title matches, waiting for one until the deadline.
  bool FindWindow(const std::string& title, std::chrono::seconds deadline, std::string& window,
                  std::string& error);
  // The same, by the window's class.
  bool FindWindowOfClass(const std::string& windowClass, std::chrono::seconds deadline,
                         std::string& window, std::string& error);
  // The whole screen, or only the inside of a window, saved at path and read back.
  bool Screenshot(const std::string& path, Picture& picture, std::string& error,
                  const std::string& window = "");

 private:
  // xdotool search with these criteria, repeated until a window is found or the deadline.
  bool Search(const std::vector<std::string>& criteria, std::chrono::seconds deadline,
              std::string& window, std::string& error);
  std::string NextScratchFile();

  std::string folder_;
  std::string display_;
  int scratchFiles_ = 0;
  RunningProgram server_;
  RunningProgram windowManager_;  // declared last: it ends before the server
};

}  // namespace test_support

// A Wayland compositor of the test's own: weston, its one output a window on an X server of its
// own (weston's headless back end has no seat, and SDL 2.26 crashes starting there). Its kiosk
// shell makes every top-level window fill the output, with no panel or desktop around it, so
// that where a window's picture lies depends on the output and the window's own drawing only:
// the desktop shell puts a window where it likes. Everything started here ends with the object,
// whichever way the test leaves.
#pragma once

#include <string>
#include <vector>

#include "support/png_file.h"
#include "support/program_run.h"
#include "support/x_server.h"

namespace test_support {

class WaylandServer {
 public:
  // One output of width x height in the compositor's units, each scale x scale pixels: its
  // pixels, and the screenshots, are scale times as wide and high. Returns once clients can
  // connect. folder keeps the compositor's output and that of the tools.
  bool Start(int width, int height, int scale, const std::string& folder, std::string& error);

  // For a program shown here through SDL: Wayland only, with no X server to fall back on.
  std::vector<std::string> Environment() const;

  // The output as a viewer sees it, at its pixels, saved at path and read back.
  bool Screenshot(const std::string& path, Picture& picture, std::string& error);
  // Presses a key (xdotool's name for it) as the viewer would: on the output's window, which
  // has the X keyboard's focus from the start, whence weston hands it to the Wayland window
  // that has the keyboard.
  bool PressKey(const std::string& key, std::string& error);

 private:
  std::string SocketPath() const;
  bool WaitUntilListening(std::string& error);

  XServer x_;
  std::string folder_;
  std::string runtime_;  // XDG_RUNTIME_DIR: the compositor's socket is made there
  std::string outputWindow_;
  RunningProgram compositor_;  // declared after the X server: it ends first
};

}  // namespace test_support

// The command line: with no option the show plays as it always has; options choose how it
// meets the machine (a window, no sound, frames to files, ...).
#pragma once

#include <optional>
#include <string>

#include "driver/resolution.h"

struct Options {
  bool windowed = false;
  bool silent = false;
  bool vsync = false;
  bool debug = false;
  bool help = false;
  bool version = false;
  bool stats = false;
  std::string framesDirectory;  // empty: no frames written
  std::string captureFile;      // empty: no video made
  int scale = 1;
  double from = 0.0;
  double to = -1.0;  // below 0: to the end of the show
  int fps = 60;
  std::optional<Resolution> resolution;  // not given: auto live, 640 x 480 for files
  std::optional<int> msaa;               // not given: 4 live (none on a software rasteriser)
};

// True when frames go to files or a video: off-screen, on the frame-stepped clock.
inline bool Captures(const Options& options) {
  return !options.framesDirectory.empty() || !options.captureFile.empty();
}

// Reads the command line into options; what it does not give keeps its value there. False, with
// the user's message in error, when the line cannot be understood: an unknown option, a value
// missing or out of range, or options that do not go together. Never throws.
bool ParseOptions(int argc, const char* const* argv, Options& options, std::string& error);

const char* UsageText();

// How this run of the show meets the machine: one value, made by the entry point from the command
// line (or the page) and installed once before anything opens; the stand-ins only read it. The
// defaults are the plain show: full screen, sound, nothing extra.
#pragma once

#include <functional>
#include <string>

namespace compat {

// Multisampling left to the device: some on a hardware rasteriser, none on a software one.
inline constexpr int kAutomaticSamples = -1;

// The real pixels behind the device's back buffer. The show always sees the size it asked
// for; the picture may be drawn at more pixels, of the same shape, and multisampled.
struct RenderSettings {
  bool followWindow = false;  // the largest area of the picture's shape that the window holds
  int width = 0;              // real size when not following the window; 0: the asked size
  int height = 0;
  int samples = 0;            // multisampling: 0 (none), 2, 4, 8 or kAutomaticSamples
  bool softwareAsHardware = false;  // size a software rasteriser as if it were a GPU (to test
                                    // the hardware path on a machine without one)
  bool webGl2Only = false;  // draw with only what WebGL2 offers, as the web build must, so that
                            // the two pictures can be compared on the desktop

  bool operator==(const RenderSettings&) const = default;
};

// The music plays on (the plain show).
inline constexpr double kMusicNotHeld = -1.0;

struct RunConfig {
  bool windowed = false;        // a resizable window instead of the desktop-size one
  bool vsync = false;           // wait for the retrace when presenting
  bool silent = false;          // no audio device; the music position follows the clock
  bool debugOutput = false;     // debugger output goes to standard error
  bool presentToWindow = true;  // false when frames go to files only
  bool onScreenMessages = true; // message boxes also on screen, when a display exists
  bool offscreen = false;       // no window on the desktop: SDL's off-screen video driver
  RenderSettings render{};      // read when a device is made
  std::string positionLog{};    // a file for every music position asked for (bass/position_log.h);
                                // empty: none
  double heldMusicSeconds = kMusicNotHeld;  // the music position stands at this time, so that
                                            // a test can compare a live window with the frame
                                            // file of the same moment

  bool operator==(const RunConfig&) const = default;
};

// Installs the run's settings: once, at the start of a run; tests install the ones they need.
void UseRunConfig(const RunConfig& config);
// The settings installed last; the plain show's until then.
const RunConfig& CurrentRunConfig();

// Debugger output: by default standard error when debugOutput is set; tests install a sink.
using DebugSink = std::function<void(const char* text)>;
void SetDebugSink(DebugSink sink);

// The directory that relative data paths are resolved against: the executable's by default.
void SetBaseDirectory(std::string directory);

// Finds the folder that holds the show's Data: the executable's own (a build tree, an unpacked
// archive), else ../share/morvane beside it (an installed package), and resolves paths against
// it. False, with the places it looked in, when neither has a Data folder.
bool LocateData(std::string& error);
const std::string& BaseDirectory();

// Asks the show to end as if its window had been closed.
void RequestQuit();

// "Data\Demo.mp3" -> "<base>/Data/Demo.mp3"; absolute paths keep their root.
std::string ResolvePath(const char* path);

}  // namespace compat

// The show held at one moment (MORVANE_HOLD_MUSIC_AT): the frame file of that moment, and
// screenshots taken until a screen shows it in the box where it belongs. For tests of the live
// window as a viewer sees it, whatever the display server.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "support/png_file.h"
#include "support/program_run.h"
#include "support/x_server.h"

namespace test_support {

// Poles against a dusk sky: the picture fills the frame, reads differently backwards in rows and
// in columns, and has edges enough for multisampling to show.
extern const char* const kHeldMoment;

// The same picture, scaled as a window scales it, differs by a level or two at most; one upside
// down, mirrored or shifted by a few pixels differs by ten and more.
constexpr double kSamePicture = 4.0;

Box BoxAt(int left, int top, int width, int height);

// Within a pixel or two on every side: linear scaling may leave the picture's outermost pixels a
// shade off.
bool NearBox(const Box& found, const Box& expected);

// The environment with the music held at the moment.
std::vector<std::string> Held(std::vector<std::string> environment);

// The held moment as the program writes it to a file (drawn off-screen with the given options),
// in directory; false with the cause when it cannot be had.
bool HeldFrameFile(const ProgramCopy& program, const std::vector<std::string>& options,
                   const std::string& directory, Picture& frame, std::string& error);

// What the last screenshot showed.
struct PictureSeen {
  Picture shot;
  Box found;                // NonBlackBox of the shot
  double difference = 0.0;  // MeanDifferenceInBox of the frame and the expected box
  bool Matches(const Box& expected) const {
    return NearBox(found, expected) && difference < kSamePicture;
  }
};

// Takes one screenshot; false with the cause when it cannot.
using Screenshooter = std::function<bool(Picture& shot, std::string& error)>;

// Screenshots until one shows the frame in the expected box, or until the deadline: a show
// takes a moment to start. seen keeps the last one. False only when no screenshot could be
// taken.
bool WaitForPicture(const Picture& frame, const Box& expected, std::chrono::seconds deadline,
                    const Screenshooter& take, PictureSeen& seen, std::string& error);

}  // namespace test_support

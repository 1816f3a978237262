// What the command line and the environment make of the run's settings on the desktop.
#pragma once

#include <functional>

#include "compat/run_config.h"
#include "driver/desktop/options.h"

// One environment variable's value, or null when it is not set.
using Environment = std::function<const char*(const char* name)>;

// Live, the picture follows the window unless given a size; frames for files are drawn off-screen
// at the original size, with nothing shown on screen. Two knobs for measuring come from the
// environment: MORVANE_WEBGL2_ONLY=1 draws with only what WebGL2 offers, MORVANE_POSITION_LOG
// names a file for the music positions.
compat::RunConfig RunConfigOf(const Options& options, const Environment& environment);

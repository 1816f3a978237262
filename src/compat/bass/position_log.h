// For measuring how far picture and sound are apart: when the run's positionLog names a file
// (MORVANE_POSITION_LOG on the desktop), every position the show asks for is written there with
// the monotonic time it was asked at, one "nanoseconds bytes" line each. Nothing is written
// otherwise. In a browser each position goes to the page instead, in seconds of the stream, for
// the page's tests to compare with the audio clock.
#pragma once

#include <cstdint>

namespace compat::bass {

void LogPosition(std::uint32_t bytes, double seconds);

}  // namespace compat::bass

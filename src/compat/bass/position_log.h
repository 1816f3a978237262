// For measuring how far picture and sound are apart: when MORVANE_POSITION_LOG names a file,
// every position the show asks for is written there with the monotonic time it was asked at,
// one "nanoseconds bytes" line each. Nothing is written otherwise.
#pragma once

#include <cstdint>

namespace compat::bass {

void LogPosition(std::uint32_t bytes);

}  // namespace compat::bass

// How long the drawing thread spent inside OpenGL (drawing, clearing, presenting, reading back),
// so that frame statistics can tell the program's own work from the software rasteriser's. Off
// unless asked for. Read from the monotonic clock, which costs no system call: the thread's CPU
// clock did, twice for every draw, and slowed a scene of many draws by a quarter (Velmo held in a
// 640 x 480 window: 88 frames a second without the statistics, 67 with).
#pragma once

#include <cstdint>

namespace compat {

void EnableRasteriserTiming(bool enabled);

// Seconds the drawing thread has spent inside OpenGL while timing was on.
double RasteriserSeconds();

namespace d3d8 {

// Adds the time from its making to its end to RasteriserSeconds.
class RasteriserTimeScope {
 public:
  RasteriserTimeScope();
  ~RasteriserTimeScope();
  RasteriserTimeScope(const RasteriserTimeScope&) = delete;
  RasteriserTimeScope& operator=(const RasteriserTimeScope&) = delete;

 private:
  std::int64_t startNanoseconds_ = -1;  // below 0: timing was off
};

}  // namespace d3d8
}  // namespace compat

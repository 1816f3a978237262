// How much of the drawing thread's CPU time went into OpenGL (drawing, clearing, presenting,
// reading back), so that frame statistics can tell the program's own work from the software
// rasteriser's. Off unless asked for: reading a thread's CPU time is a system call.
#pragma once

namespace compat {

void EnableRasteriserTiming(bool enabled);

// CPU seconds of the calling thread so far.
double ThreadCpuSeconds();

// CPU seconds the drawing thread has spent inside OpenGL while timing was on.
double RasteriserCpuSeconds();

namespace d3d8 {

// Adds the thread's CPU time from its making to its end to RasteriserCpuSeconds.
class RasteriserTimeScope {
 public:
  RasteriserTimeScope();
  ~RasteriserTimeScope();
  RasteriserTimeScope(const RasteriserTimeScope&) = delete;
  RasteriserTimeScope& operator=(const RasteriserTimeScope&) = delete;

 private:
  double start_ = -1.0;  // below 0: timing was off
};

}  // namespace d3d8
}  // namespace compat

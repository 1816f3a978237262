// How long the program has spent inside OpenGL (drawing, clearing, presenting, reading back),
// so that frame statistics can tell the program's own work from the rasteriser's.
#pragma once

#include <chrono>

namespace compat {

// Seconds spent inside OpenGL since the program started, from the calling thread.
double RasteriserSeconds();

namespace d3d8 {

// Adds the time from its making to its end to RasteriserSeconds.
class RasteriserTimeScope {
 public:
  RasteriserTimeScope() : start_(std::chrono::steady_clock::now()) {}
  ~RasteriserTimeScope();
  RasteriserTimeScope(const RasteriserTimeScope&) = delete;
  RasteriserTimeScope& operator=(const RasteriserTimeScope&) = delete;

 private:
  std::chrono::steady_clock::time_point start_;
};

}  // namespace d3d8
}  // namespace compat

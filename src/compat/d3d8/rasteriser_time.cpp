#include "compat/d3d8/rasteriser_time.h"

#include <chrono>

namespace compat {
namespace {

// Only the thread that draws uses these.
bool timing = false;
std::int64_t totalNanoseconds = 0;

std::int64_t NowNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

void EnableRasteriserTiming(bool enabled) { timing = enabled; }

double RasteriserSeconds() { return static_cast<double>(totalNanoseconds) * 1e-9; }

d3d8::RasteriserTimeScope::RasteriserTimeScope() {
  if (timing) startNanoseconds_ = NowNanoseconds();
}

d3d8::RasteriserTimeScope::~RasteriserTimeScope() {
  if (startNanoseconds_ >= 0) totalNanoseconds += NowNanoseconds() - startNanoseconds_;
}

}  // namespace compat

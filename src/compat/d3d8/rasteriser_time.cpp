#include "compat/d3d8/rasteriser_time.h"

#include <time.h>

namespace compat {
namespace {

// Only the thread that draws uses these.
bool timing = false;
double totalSeconds = 0.0;

}  // namespace

void EnableRasteriserTiming(bool enabled) { timing = enabled; }

double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double RasteriserCpuSeconds() { return totalSeconds; }

d3d8::RasteriserTimeScope::RasteriserTimeScope() {
  if (timing) start_ = ThreadCpuSeconds();
}

d3d8::RasteriserTimeScope::~RasteriserTimeScope() {
  if (start_ >= 0.0) totalSeconds += ThreadCpuSeconds() - start_;
}

}  // namespace compat

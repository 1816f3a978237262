#include "compat/d3d8/rasteriser_time.h"

namespace compat {
namespace {

// Only the thread that draws adds to it.
double totalSeconds = 0.0;

}  // namespace

double RasteriserSeconds() { return totalSeconds; }

d3d8::RasteriserTimeScope::~RasteriserTimeScope() {
  totalSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

}  // namespace compat

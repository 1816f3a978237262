/*
 * Turns one scene's frame samples into a rate, frame-time percentiles and an own-work share, then
 * prints each scene's figures as a fixed-width row under a single header.
 */
#include "stats/stats_table.h"

#include <algorithm>
#include <cmath>

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0.0;
  // Nearest rank: ceil(fraction * n) clamped to 1..n, so 20 values at 0.95 give rank 19, the 19th
  // smallest. values is a copy, so nth_element reorders only that copy.
  const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(values.size())));
  const std::size_t index = std::clamp<std::size_t>(rank, 1, values.size()) - 1;
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index), values.end());
  return values[index];
}

SceneFigures Summarise(const std::string& name, long frames,
                       const std::vector<FrameSample>& samples) {
  SceneFigures figures;
  figures.name = name;
  figures.frames = frames;
  std::vector<double> times;
  double total = 0.0;
  double own = 0.0;
  for (const FrameSample& sample : samples) {
    times.push_back(sample.frameSeconds * 1000.0);
    total += sample.frameSeconds;
    own += sample.ownSeconds;
  }
  // No samples, or a total of zero, leaves only the name and frame count set, with every figure at
  // 0.
  if (total <= 0.0) return figures;
  // The rate counts samples, not frames: 120 samples over 2 s give 60.
  figures.framesPerSecond = static_cast<double>(samples.size()) / total;
  figures.medianMs = Percentile(times, 0.50);
  figures.p95Ms = Percentile(times, 0.95);
  figures.p99Ms = Percentile(times, 0.99);
  figures.ownShare = own / total;
  return figures;
}

void PrintStatsTable(std::FILE* out, const std::vector<SceneFigures>& rows) {
  std::fprintf(out, "%-12s %8s %8s %10s %8s %8s %9s\n", "scene", "frames", "fps", "median ms",
               "p95 ms", "p99 ms", "own CPU");
  for (const SceneFigures& row : rows) {
    std::fprintf(out, "%-12s %8ld %8.1f %10.2f %8.2f %8.2f %8.1f%%\n", row.name.c_str(),
                 row.frames, row.framesPerSecond, row.medianMs, row.p95Ms, row.p99Ms,
                 row.ownShare * 100.0);
  }
}

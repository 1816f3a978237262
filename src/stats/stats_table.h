// Frame-time figures of one scene and the table they are printed in.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

struct FrameSample {
  double frameSeconds;  // from the start of the frame to the start of the next
  double ownSeconds;    // time in the program's own work in it: animation, vertex
                        // processing, the puzzle search (not OpenGL's)
};

struct SceneFigures {
  std::string name;
  long frames = 0;
  double framesPerSecond = 0.0;
  double medianMs = 0.0;
  double p95Ms = 0.0;
  double p99Ms = 0.0;
  double ownShare = 0.0;  // 0 to 1
};

// The value below which the given fraction of the values lie (nearest rank); 0 when empty.
double Percentile(std::vector<double> values, double fraction);

SceneFigures Summarise(const std::string& name, long frames,
                       const std::vector<FrameSample>& samples);

void PrintStatsTable(std::FILE* out, const std::vector<SceneFigures>& rows);

// A progress bar on standard error for long captures: a line redrawn in place on a terminal,
// one line every few per cent in a log.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

struct ProgressFigures {
  std::int64_t done;
  std::int64_t total;
  double elapsedSeconds;
};

// "[#########-----------]  45%  frame 4631/10291  61.2 fps  elapsed 1:15  left 1:32"
std::string ProgressLine(const ProgressFigures& figures);

class ProgressBar {
 public:
  ProgressBar(std::FILE* stream, std::int64_t total);
  // The clock starts with the first frame, so that start-up and skipped frames do not count.
  void Advance(std::int64_t done);
  void Finish(std::int64_t done);

 private:
  double Elapsed() const;

  std::FILE* stream_;
  std::int64_t total_;
  bool terminal_;
  std::optional<std::chrono::steady_clock::time_point> start_;
  double lastDrawn_ = -1.0;  // seconds, on a terminal
  int lastStep_ = -1;        // per cent step, in a log
};

// Which frames of the virtual clock a capture keeps: those from one time to another. Frame n
// shows the show at n / fps seconds.
#pragma once

#include <cmath>
#include <cstdint>

struct FrameWindow {
  double from = 0.0;
  double to = -1.0;  // below 0: to the end of the show
  int fps = 60;

  double TimeOf(std::int64_t index) const { return static_cast<double>(index) / fps; }

  bool Keeps(std::int64_t index) const {
    const double time = TimeOf(index);
    return AtOrAfter(time, from) && (to < 0.0 || AtOrAfter(to, time));
  }

  // True once the frame lies beyond the end time, so the show can stop.
  bool IsPastEnd(std::int64_t index) const { return to >= 0.0 && !AtOrAfter(to, TimeOf(index)); }

  // The number of frames kept when the show itself ends at showEnd seconds.
  std::int64_t CountWithin(double showEnd) const {
    const double end = to < 0.0 || to > showEnd ? showEnd : to;
    const auto first = static_cast<std::int64_t>(std::ceil(from * fps - kBias));
    const auto last = static_cast<std::int64_t>(std::floor(end * fps + kBias));
    return last >= first ? last - first + 1 : 0;
  }

 private:
  // A tiny bias so that a frame landing exactly on a bound counts as inside.
  static constexpr double kBias = 1e-9;
  static bool AtOrAfter(double time, double bound) { return time + kBias >= bound; }
};

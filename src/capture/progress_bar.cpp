#include "capture/progress_bar.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kBarWidth = 24;
constexpr int kLogStepPercent = 5;
constexpr double kRedrawSeconds = 0.1;
// Too short a time gives no meaningful rate.
constexpr double kRateSeconds = 0.25;

std::string MinutesAndSeconds(double seconds) {
  const long whole = std::lround(std::max(0.0, seconds));
  char text[32];
  std::snprintf(text, sizeof(text), "%ld:%02ld", whole / 60, whole % 60);
  return text;
}

}  // namespace

std::string ProgressLine(const ProgressFigures& figures) {
  const double fraction =
      figures.total > 0 ? std::clamp(double(figures.done) / double(figures.total), 0.0, 1.0) : 1.0;
  const int filled = static_cast<int>(fraction * kBarWidth);
  const std::string bar = std::string(filled, '#') + std::string(kBarWidth - filled, '-');
  const bool rateKnown = figures.elapsedSeconds >= kRateSeconds && figures.done > 0;
  const double rate = rateKnown ? figures.done / figures.elapsedSeconds : 0.0;
  char rateText[32] = "?";
  if (rateKnown) std::snprintf(rateText, sizeof(rateText), "%.1f", rate);
  const std::string left =
      rateKnown ? MinutesAndSeconds((figures.total - figures.done) / rate) : "?";
  char text[160];
  std::snprintf(text, sizeof(text), "[%s] %3d%%  frame %lld/%lld  %s fps  elapsed %s  left %s",
                bar.c_str(), static_cast<int>(fraction * 100.0),
                static_cast<long long>(figures.done), static_cast<long long>(figures.total),
                rateText, MinutesAndSeconds(figures.elapsedSeconds).c_str(), left.c_str());
  return text;
}

ProgressBar::ProgressBar(std::FILE* stream, std::int64_t total)
    : stream_(stream),
      total_(total),
      terminal_(isatty(fileno(stream)) != 0) {}

void ProgressBar::Advance(std::int64_t done) {
  if (!start_) start_ = std::chrono::steady_clock::now();
  const double elapsed = Elapsed();
  if (terminal_) {
    if (elapsed - lastDrawn_ < kRedrawSeconds) return;
    lastDrawn_ = elapsed;
    std::fprintf(stream_, "\r%s", ProgressLine({done, total_, elapsed}).c_str());
    std::fflush(stream_);
    return;
  }
  const int step = total_ > 0 ? static_cast<int>(done * 100 / total_) / kLogStepPercent : 0;
  if (step == lastStep_) return;
  lastStep_ = step;
  std::fprintf(stream_, "%s\n", ProgressLine({done, total_, elapsed}).c_str());
}

void ProgressBar::Finish(std::int64_t done) {
  if (!terminal_ && done == total_ && lastStep_ == 100 / kLogStepPercent) return;
  const std::string line = ProgressLine({done, total_, Elapsed()});
  std::fprintf(stream_, terminal_ ? "\r%s\n" : "%s\n", line.c_str());
}

double ProgressBar::Elapsed() const {
  if (!start_) return 0.0;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - *start_).count();
}

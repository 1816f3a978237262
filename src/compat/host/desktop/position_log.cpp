#include "compat/bass/position_log.h"

#include <cstdio>
#include <ctime>

#include "compat/run_config.h"

namespace compat::bass {
namespace {

constexpr long long kNanosecondsPerSecond = 1'000'000'000LL;

// Opened on the first position asked for; stays open, and is flushed, until the program ends.
std::FILE* LogFile() {
  static std::FILE* file = [] {
    const char* path = CurrentRunConfig().positionLog.c_str();
    if (!*path) return static_cast<std::FILE*>(nullptr);
    std::FILE* opened = std::fopen(path, "w");
    if (!opened) std::fprintf(stderr, "morvane: cannot write the position log %s\n", path);
    if (opened) std::setvbuf(opened, nullptr, _IOLBF, 0);
    return opened;
  }();
  return file;
}

}  // namespace

void LogPosition(std::uint32_t bytes, double) {
  std::FILE* file = LogFile();
  if (!file) return;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::fprintf(file, "%lld %u\n", now.tv_sec * kNanosecondsPerSecond + now.tv_nsec, bytes);
}

}  // namespace compat::bass

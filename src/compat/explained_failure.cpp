/*
 * Writes a prefixed reason to standard error, flushes it, and sets an atomic flag that
 * FailureExplained reads.
 */
#include "compat/explained_failure.h"

#include <atomic>
#include <cstdio>

namespace compat {
namespace {

std::atomic<bool> explained{false};

}  // namespace

void ExplainFailure(const std::string& why) {
  std::fprintf(stderr, "morvane: %s\n", why.c_str());
  std::fflush(stderr);
  explained = true;
}

bool FailureExplained() { return explained; }

}  // namespace compat

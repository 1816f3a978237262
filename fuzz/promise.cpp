/*
 * Aborts after naming the target and the broken promise on stderr.
 */
#include "promise.h"

#include <cstdio>
#include <cstdlib>

void Promise(bool kept, const char* target, const char* what) {
  if (kept) return;
  std::fprintf(stderr, "fuzz %s: broken promise: %s\n", target, what);
  std::abort();
}

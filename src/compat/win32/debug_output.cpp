#include <cstdio>
#include <utility>

#include "compat/run_config.h"
#include "compat/win32/win32.h"

namespace compat {
namespace {

DebugSink& Sink() {
  static DebugSink sink;
  return sink;
}

}  // namespace

void SetDebugSink(DebugSink sink) { Sink() = std::move(sink); }

}  // namespace compat

void OutputDebugStringA(LPCSTR text) {
  if (!text) return;
  if (compat::Sink()) {
    compat::Sink()(text);
    return;
  }
  if (compat::CurrentRunConfig().debugOutput) std::fputs(text, stderr);
}

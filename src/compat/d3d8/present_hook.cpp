#include <utility>

#include "compat/clock.h"
#include "compat/d3d8/present_hook_internal.h"

namespace compat {
namespace {

struct HookState {
  PresentHook hook;
  bool drawn = true;  // the frame being made
  std::int64_t presented = 0;
  d3d8::GlBackBuffer* presenting = nullptr;
};

HookState& State() {
  static HookState state;
  return state;
}

}  // namespace

void SetPresentHook(PresentHook hook, bool drawFirst) {
  State().drawn = !hook || drawFirst;
  State().hook = std::move(hook);
}

bool FrameIsDrawn() { return State().drawn; }

bool ReadPresentedFrame(std::vector<std::uint8_t>& rgb, int& width, int& height) {
  d3d8::GlBackBuffer* backBuffer = State().presenting;
  if (!backBuffer) return false;
  backBuffer->ReadPixels(rgb);
  width = backBuffer->Width();
  height = backBuffer->Height();
  return true;
}

namespace d3d8 {

void RunPresentHook(GlBackBuffer& backBuffer, bool rasterised) {
  HookState& state = State();
  const std::int64_t count = state.presented++;
  const bool virtualClock = CurrentClockMode() == ClockMode::Virtual;
  const PresentedFrame frame{virtualClock ? VirtualFrameIndex() : count, rasterised};
  if (!state.hook) return;
  state.presenting = rasterised ? &backBuffer : nullptr;
  state.drawn = state.hook(frame);
  state.presenting = nullptr;
}

}  // namespace d3d8
}  // namespace compat

// Where presented frames go besides the window: the capture modes install a hook that runs at
// every Present, may read the back buffer, and says whether the next frame is drawn at all
// (a capture steps the frames before its window without drawing them).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace compat {

struct PresentedFrame {
  std::int64_t index;  // the frame's number on the virtual clock; live, the presents before it
  bool rasterised;     // false when the frame was stepped without drawing
};

// Returns whether the next frame is drawn.
using PresentHook = std::function<bool(const PresentedFrame&)>;
// `drawFirst` says whether the frame made before the hook first runs is drawn. No hook: every
// frame is drawn.
void SetPresentHook(PresentHook hook, bool drawFirst = true);

// Whether the frame being made is drawn: clears, draws and the window see only those.
bool FrameIsDrawn();

// The back buffer being presented, top row first, three bytes (R, G, B) per pixel. Only valid
// inside a present hook; false elsewhere.
bool ReadPresentedFrame(std::vector<std::uint8_t>& rgb, int& width, int& height);

}  // namespace compat

#include "capture/capture_session.h"

#include <csignal>
#include <utility>

#include "compat/d3d8/present_hook.h"
#include "compat/run_config.h"

namespace {

struct SessionState {
  FrameWindow window;
  FrameSink sink;
  FramePixels readBack = FramePixels::Read;
  std::string error;
  long captured = 0;
  std::vector<std::uint8_t> pixels;
};

SessionState& State() {
  static SessionState state;
  return state;
}

// Ctrl-C, a closed terminal or a polite kill end a capture between two frames, so that what it
// leaves behind is cleaned up rather than cut off mid-write.
volatile std::sig_atomic_t interrupted = 0;
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

void OnStopSignal(int) { interrupted = 1; }

void CatchStopSignals(bool catching) {
  for (const int signal : kStopSignals) std::signal(signal, catching ? OnStopSignal : SIG_DFL);
}

void Capture(std::int64_t index) {
  SessionState& state = State();
  int width = 0;
  int height = 0;
  if (state.readBack == FramePixels::Read &&
      !compat::ReadPresentedFrame(state.pixels, width, height)) {
    return;
  }
  if (!state.sink({index, state.pixels, width, height}, state.error)) {
    compat::RequestQuit();
    return;
  }
  ++state.captured;
}

// Returns whether the next frame is drawn: only the frames the window keeps are.
bool OnPresent(const compat::PresentedFrame& frame) {
  SessionState& state = State();
  const bool drawNext = state.window.Keeps(frame.index + 1);
  if (!state.error.empty()) return drawNext;
  if (interrupted) {
    state.error = "interrupted";
    compat::RequestQuit();
    return drawNext;
  }
  if (frame.rasterised && state.window.Keeps(frame.index)) Capture(frame.index);
  if (state.window.IsPastEnd(frame.index + 1)) compat::RequestQuit();
  return drawNext;
}

}  // namespace

void StartCaptureSession(const FrameWindow& window, FrameSink sink, FramePixels readBack) {
  State() = SessionState{window, std::move(sink), readBack, {}, 0, {}};
  interrupted = 0;
  CatchStopSignals(true);
  compat::SetPresentHook(OnPresent, window.Keeps(0));
}

void StopCaptureSession() {
  CatchStopSignals(false);
  compat::SetPresentHook(nullptr);
  State().sink = nullptr;
}

const std::string& CaptureError() { return State().error; }

long CapturedFrames() { return State().captured; }

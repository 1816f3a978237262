// The capture modes' common part: on the virtual clock, every presented frame inside a window
// of time is handed to a sink, its pixels read back when the sink wants them (PNG files, a video
// encoder; the web page is only told that its frame is on the canvas). Frames before the window
// are stepped without being drawn; after it the show is asked to stop. So is it on SIGINT,
// SIGTERM or SIGHUP, with the error "interrupted".
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "capture/frame_window.h"

struct CapturedFrame {
  std::int64_t index;
  std::vector<std::uint8_t>& rgb;  // top row first, three bytes a pixel; a sink may take it
  int width;                       // 0, with rgb empty, when the pixels are not read back
  int height;
};

// Whether the session reads each kept frame's pixels back for the sink.
enum class FramePixels { Read, Skip };

// Takes one kept frame; false with a message ends the capture and the show.
using FrameSink = std::function<bool(const CapturedFrame& frame, std::string& error)>;

void StartCaptureSession(const FrameWindow& window, FrameSink sink,
                         FramePixels readBack = FramePixels::Read);

// Unhooks from presentation; the figures below stay readable.
void StopCaptureSession();

// The first error of the sink, if any, and the number of frames it took.
const std::string& CaptureError();
long CapturedFrames();

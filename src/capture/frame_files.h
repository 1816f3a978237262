// Capture to PNG files: every kept frame becomes one file, frame_000123.png.
#pragma once

#include <string>

#include "capture/frame_window.h"

// Makes the directory and starts the capture. False with a message when the directory cannot
// be made. Errors while writing end the show; CaptureError() tells them.
bool StartFrameFiles(const std::string& directory, const FrameWindow& window,
                     std::string& error);

// Capture to a video file: the kept frames go through a pipe to the ffmpeg program, which
// encodes them as H.264 with the show's music and writes an MP4 file ready for streaming.
#pragma once

#include <string>
#include <vector>

#include "capture/frame_window.h"

struct VideoCaptureSettings {
  std::string output;  // the .mp4 file
  std::string music;   // the soundtrack, muxed in as it is
  FrameWindow window;
  int scale = 1;          // each pixel becomes a scale x scale block
  double showEnd = 0.0;   // seconds; the video is cut there
};

// Starts the encoder and the capture. False with a message when the output cannot be written
// or ffmpeg cannot be started.
bool StartVideoCapture(const VideoCaptureSettings& settings, std::string& error);

// After the show: when it ran to its end, finishes the file and puts it under its name;
// otherwise, or when the encoder failed, leaves no file behind. False with a message when
// the file could not be made.
bool FinishVideoCapture(bool showSucceeded, std::string& error);

// The ffmpeg command line for the settings, writing to the given path.
std::vector<std::string> EncoderArguments(const VideoCaptureSettings& settings, int width,
                                          int height, const std::string& path);

// Hands frames to the encoder on a thread of its own, so that enlarging and piping one frame
// overlaps the rendering of the next.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "capture/ffmpeg_pipe.h"

class FrameWriter {
 public:
  FrameWriter(FfmpegPipe& encoder, int scale);
  ~FrameWriter();  // joins the thread
  FrameWriter(const FrameWriter&) = delete;
  FrameWriter& operator=(const FrameWriter&) = delete;

  // Takes the frame's pixels (swapping buffers, no copy) once the previous frame is written.
  // False with the writer's message once a write has failed.
  bool Submit(std::vector<std::uint8_t>& rgb, int width, int height, std::string& error);

  // Writes what is pending and stops the thread; false with the first write error.
  bool Close(std::string& error);

 private:
  void Run();

  FfmpegPipe& encoder_;
  const int scale_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::uint8_t> pending_;
  int width_ = 0;
  int height_ = 0;
  bool hasPending_ = false;
  bool closing_ = false;
  std::string error_;
  std::thread thread_;
};

#include "capture/frame_writer.h"

#include "capture/frame_scaler.h"

FrameWriter::FrameWriter(FfmpegPipe& encoder, int scale)
    : encoder_(encoder), scale_(scale), thread_(&FrameWriter::Run, this) {}

FrameWriter::~FrameWriter() {
  std::string ignored;
  Close(ignored);
}

bool FrameWriter::Submit(std::vector<std::uint8_t>& rgb, int width, int height,
                         std::string& error) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !hasPending_ || !error_.empty(); });
  if (!error_.empty()) {
    error = error_;
    return false;
  }
  pending_.swap(rgb);
  width_ = width;
  height_ = height;
  hasPending_ = true;
  changed_.notify_all();
  return true;
}

bool FrameWriter::Close(std::string& error) {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
    changed_.notify_all();
  }
  if (thread_.joinable()) thread_.join();
  error = error_;
  return error_.empty();
}

void FrameWriter::Run() {
  std::vector<std::uint8_t> frame;
  std::vector<std::uint8_t> scaled;
  for (;;) {
    int width = 0;
    int height = 0;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return hasPending_ || closing_; });
      if (!hasPending_) return;
      frame.swap(pending_);
      width = width_;
      height = height_;
    }
    const std::vector<std::uint8_t>* out = &frame;
    if (scale_ > 1) {
      ScalePixels(frame, width, height, scale_, scaled);
      out = &scaled;
    }
    std::string error;
    const bool written = encoder_.Write(out->data(), out->size(), error);
    std::lock_guard lock(mutex_);
    hasPending_ = false;
    if (!written) error_ = error;
    changed_.notify_all();
    if (!written) return;
  }
}

// One channel's path to the output device. On the desktop it decodes on demand on the audio
// thread, converts to the device's format when the file's differs, and counts what was handed
// over so that the heard position stays in the stream's own frames; in a browser the page plays
// the decoded sound and the heard position is read off its audio clock.
#pragma once

#include <cstdint>
#include <memory>

namespace compat::bass {

class Mp3Source;

class DeviceFeed {
 public:
  // Null when the stream cannot be converted to the device's format. inFlightFrames: how much
  // of what was handed over is still to be heard at each handover, in the device's frames.
  static std::unique_ptr<DeviceFeed> Create(int streamRate, int streamChannels, int deviceRate,
                                            int deviceBufferFrames, int inFlightFrames);
  ~DeviceFeed();
  DeviceFeed(const DeviceFeed&) = delete;
  DeviceFeed& operator=(const DeviceFeed&) = delete;

  // Forgets what is buffered; counting starts again at frame, where the source now stands. An
  // output that plays whole streams by itself (the browser's) starts the source there when the
  // channel is playing; one that mixes takes from the source only what it mixes.
  void Restart(const Mp3Source& source, std::int64_t frame, bool playing);

  // Adds up to frames stereo device frames of this channel into out. At the end of a stream that
  // does not loop, what is missing stays silent and the count stops.
  void MixInto(Mp3Source& source, bool looping, std::int16_t* out, int frames, double now);

  // Unwrapped frame being heard. Asked from the show's thread, which also restarts the feed; it
  // needs no audio lock, so that it never keeps the mixing waiting.
  std::int64_t HeardFrame(double now);

 private:
  // The platform's way of playing (compat/host/desktop, compat/host/web).
  struct Impl;

  DeviceFeed();  // with a fresh Impl

  std::unique_ptr<Impl> impl_;
};

}  // namespace compat::bass

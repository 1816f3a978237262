// One channel's path to the output device: decodes on demand on the audio thread, converts to the
// device's format when the file's differs, and counts what was handed over so that the heard
// position stays in the stream's own frames.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "compat/bass/play_position.h"

#ifndef __EMSCRIPTEN__
struct _SDL_AudioStream;
#endif

namespace compat::bass {

class Mp3Source;

class DeviceFeed {
 public:
  // Null when SDL cannot convert between the two formats.
  static std::unique_ptr<DeviceFeed> Create(int streamRate, int streamChannels, int deviceRate,
                                            int deviceBufferFrames);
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

  // Unwrapped frame being heard.
  std::int64_t HeardFrame(double now);

 private:
  DeviceFeed() = default;
#ifdef __EMSCRIPTEN__
  int voice_ = 0;  // the page's player of this channel
  int streamRate_ = 0;
  std::int64_t anchorFrame_ = 0;
  double anchorSeconds_ = 0.0;  // the audio context's time the voice started at
  bool playing_ = false;
  std::int64_t lastFrame_ = 0;
#else
  void Reset(std::int64_t frame);
  bool FillConverter(Mp3Source& source, bool looping, int wantedBytes);

  _SDL_AudioStream* converter_ = nullptr;
  int streamRate_ = 0;
  int streamChannels_ = 0;
  int deviceRate_ = 0;
  int deviceBufferFrames_ = 0;
  std::vector<std::int16_t> decoded_;    // one chunk from the source
  std::vector<std::int16_t> converted_;  // one piece for the device
  std::int64_t decodedFrames_ = 0;       // since the restart, across loops
  std::int64_t deliveredFrames_ = 0;     // device frames since the restart
  bool drained_ = false;                 // the source has ended and the converter was flushed
  HeardPosition heard_;
#endif
};

}  // namespace compat::bass

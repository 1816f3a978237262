#include "compat/bass/device_feed.h"

#include <SDL.h>

#include <algorithm>

#include "compat/bass/mp3_source.h"

namespace compat::bass {
namespace {

constexpr int kChunkFrames = 1152;  // one MPEG-1 layer III frame

void AddSaturated(std::int16_t* out, const std::int16_t* in, int samples) {
  for (int i = 0; i < samples; ++i) {
    const int sum = out[i] + in[i];
    out[i] = static_cast<std::int16_t>(std::clamp(sum, -32768, 32767));
  }
}

}  // namespace

std::unique_ptr<DeviceFeed> DeviceFeed::Create(int streamRate, int streamChannels, int deviceRate,
                                               int deviceBufferFrames) {
  SDL_AudioStream* converter = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(streamChannels),
                                                  streamRate, AUDIO_S16SYS, 2, deviceRate);
  if (!converter) return nullptr;
  std::unique_ptr<DeviceFeed> feed(new DeviceFeed());
  feed->converter_ = converter;
  feed->streamRate_ = streamRate;
  feed->streamChannels_ = streamChannels;
  feed->deviceRate_ = deviceRate;
  feed->deviceBufferFrames_ = std::max(deviceBufferFrames, 1);
  feed->decoded_.resize(static_cast<std::size_t>(kChunkFrames * streamChannels));
  feed->converted_.resize(static_cast<std::size_t>(feed->deviceBufferFrames_) * 2);
  feed->Reset(0);
  return feed;
}

DeviceFeed::~DeviceFeed() { SDL_FreeAudioStream(converter_); }

void DeviceFeed::Restart(const Mp3Source&, std::int64_t frame, bool) { Reset(frame); }

void DeviceFeed::Reset(std::int64_t frame) {
  SDL_AudioStreamClear(converter_);
  decodedFrames_ = 0;
  deliveredFrames_ = 0;
  drained_ = false;
  RestartHeard(heard_, frame);
}

bool DeviceFeed::FillConverter(Mp3Source& source, bool looping, int wantedBytes) {
  while (!drained_ && SDL_AudioStreamAvailable(converter_) < wantedBytes) {
    int got = source.Read(decoded_.data(), kChunkFrames);
    if (got == 0 && looping && source.Seek(0)) {
      got = source.Read(decoded_.data(), kChunkFrames);
    }
    const int bytes = got * streamChannels_ * 2;
    if (got == 0 || SDL_AudioStreamPut(converter_, decoded_.data(), bytes) != 0) {
      SDL_AudioStreamFlush(converter_);
      drained_ = true;
      break;
    }
    decodedFrames_ += got;
  }
  return SDL_AudioStreamAvailable(converter_) > 0;
}

void DeviceFeed::MixInto(Mp3Source& source, bool looping, std::int16_t* out, int frames,
                         double now) {
  while (frames > 0) {
    const int piece = std::min(frames, deviceBufferFrames_);
    if (!FillConverter(source, looping, piece * 4)) break;
    const int bytes = SDL_AudioStreamGet(converter_, converted_.data(), piece * 4);
    if (bytes <= 0) break;
    const int gotFrames = bytes / 4;
    AddSaturated(out, converted_.data(), gotFrames * 2);
    deliveredFrames_ += gotFrames;
    out += gotFrames * 2;
    frames -= gotFrames;
  }
  // What the device has had, in the stream's frames. The converter may still hold a little of
  // what was decoded, so the decoded count is only an upper bound until the converter is empty
  // at the end; its resampler may also round the delivered count down by a few frames.
  const bool allHanded = drained_ && SDL_AudioStreamAvailable(converter_) == 0;
  const std::int64_t delivered = deliveredFrames_ * streamRate_ / deviceRate_;
  const std::int64_t handed =
      heard_.startFrame + (allHanded ? decodedFrames_ : std::min(decodedFrames_, delivered));
  const std::int64_t inFlight =
      static_cast<std::int64_t>(deviceBufferFrames_) * streamRate_ / deviceRate_;
  RecordHandover(heard_, handed, inFlight, now);
}

std::int64_t DeviceFeed::HeardFrame(double now) {
  return compat::bass::HeardFrame(heard_, streamRate_, now);
}

}  // namespace compat::bass

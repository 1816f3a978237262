#include "compat/bass/device_feed.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "compat/bass/mp3_source.h"
#include "compat/bass/play_position.h"
#include "compat/bass/published_value.h"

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

struct DeviceFeed::Impl {
  SDL_AudioStream* converter = nullptr;
  int streamRate = 0;
  int streamChannels = 0;
  int deviceRate = 0;
  int deviceBufferFrames = 0;
  int inFlightFrames = 0;
  std::vector<std::int16_t> decoded;    // one chunk from the source
  std::vector<std::int16_t> converted;  // one piece for the device
  std::int64_t decodedFrames = 0;       // since the restart, across loops
  std::int64_t deliveredFrames = 0;     // device frames since the restart
  bool drained = false;                 // the source has ended and the converter was flushed
  HeardPosition heard;                  // the audio thread's, and the restart's under its lock
  PublishedValue<HeardPosition> published;  // heard, for the show's thread without the lock
  std::int64_t lastReported = 0;            // the show's thread's: positions never go back

  Impl() = default;
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
  ~Impl() { SDL_FreeAudioStream(converter); }

  void Reset(std::int64_t frame);
  bool FillConverter(Mp3Source& source, bool looping, int wantedBytes);
};

DeviceFeed::DeviceFeed() : impl_(std::make_unique<Impl>()) {}

DeviceFeed::~DeviceFeed() = default;

std::unique_ptr<DeviceFeed> DeviceFeed::Create(int streamRate, int streamChannels, int deviceRate,
                                               int deviceBufferFrames, int inFlightFrames) {
  SDL_AudioStream* converter = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(streamChannels),
                                                  streamRate, AUDIO_S16SYS, 2, deviceRate);
  if (!converter) return nullptr;
  std::unique_ptr<DeviceFeed> feed(new DeviceFeed());
  Impl& impl = *feed->impl_;
  impl.converter = converter;
  impl.streamRate = streamRate;
  impl.streamChannels = streamChannels;
  impl.deviceRate = deviceRate;
  impl.deviceBufferFrames = std::max(deviceBufferFrames, 1);
  impl.inFlightFrames = std::max(inFlightFrames, 0);
  impl.decoded.resize(static_cast<std::size_t>(kChunkFrames * streamChannels));
  impl.converted.resize(static_cast<std::size_t>(impl.deviceBufferFrames) * 2);
  impl.Reset(0);
  return feed;
}

void DeviceFeed::Restart(const Mp3Source&, std::int64_t frame, bool) { impl_->Reset(frame); }

void DeviceFeed::Impl::Reset(std::int64_t frame) {
  SDL_AudioStreamClear(converter);
  decodedFrames = 0;
  deliveredFrames = 0;
  drained = false;
  RestartHeard(heard, frame);
  published.Store(heard);
  lastReported = frame;
}

bool DeviceFeed::Impl::FillConverter(Mp3Source& source, bool looping, int wantedBytes) {
  while (!drained && SDL_AudioStreamAvailable(converter) < wantedBytes) {
    int got = source.Read(decoded.data(), kChunkFrames);
    if (got == 0 && looping && source.Seek(0)) {
      got = source.Read(decoded.data(), kChunkFrames);
    }
    const int bytes = got * streamChannels * 2;
    if (got == 0 || SDL_AudioStreamPut(converter, decoded.data(), bytes) != 0) {
      SDL_AudioStreamFlush(converter);
      drained = true;
      break;
    }
    decodedFrames += got;
  }
  return SDL_AudioStreamAvailable(converter) > 0;
}

void DeviceFeed::MixInto(Mp3Source& source, bool looping, std::int16_t* out, int frames,
                         double now) {
  Impl& impl = *impl_;
  while (frames > 0) {
    const int piece = std::min(frames, impl.deviceBufferFrames);
    if (!impl.FillConverter(source, looping, piece * 4)) break;
    const int bytes = SDL_AudioStreamGet(impl.converter, impl.converted.data(), piece * 4);
    if (bytes <= 0) break;
    const int gotFrames = bytes / 4;
    AddSaturated(out, impl.converted.data(), gotFrames * 2);
    impl.deliveredFrames += gotFrames;
    out += gotFrames * 2;
    frames -= gotFrames;
  }
  // What the device has had, in the stream's frames. The converter may still hold a little of
  // what was decoded, so the decoded count is only an upper bound until the converter is empty
  // at the end; its resampler may also round the delivered count down by a few frames.
  const bool allHanded = impl.drained && SDL_AudioStreamAvailable(impl.converter) == 0;
  const std::int64_t delivered = impl.deliveredFrames * impl.streamRate / impl.deviceRate;
  const std::int64_t handedSinceStart =
      allHanded ? impl.decodedFrames : std::min(impl.decodedFrames, delivered);
  const std::int64_t handed = impl.heard.startFrame + handedSinceStart;
  const std::int64_t inFlight =
      static_cast<std::int64_t>(impl.inFlightFrames) * impl.streamRate / impl.deviceRate;
  RecordHandover(impl.heard, handed, inFlight, now);
  impl.published.Store(impl.heard);
}

std::int64_t DeviceFeed::HeardFrame(double now) {
  Impl& impl = *impl_;
  HeardPosition seen = impl.published.Load();
  seen.lastFrame = std::max(seen.lastFrame, impl.lastReported);
  impl.lastReported = compat::bass::HeardFrame(seen, impl.streamRate, now);
  return impl.lastReported;
}

}  // namespace compat::bass

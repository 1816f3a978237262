// A channel played by the browser: the decoded sound goes to the page's audio context from the
// channel's frame, and the frame heard is read off that context's clock less the latency it
// reports. Sound never waits on the show's thread, and the position needs no handovers.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>

#include "compat/bass/device_feed.h"
#include "compat/bass/mp3_source.h"
#include "compat/host/web/page_sound.h"

namespace compat::bass {
namespace {

// Starts the sound at frame (stopping what the voice played before) and returns the context's
// time it starts at; 0 for a voice that only stops.
EM_JS(double, PlayVoice, (int voice, int sound, double frame, int playing), {
  const voices = Module.morvaneVoices = Module.morvaneVoices || {};
  if (voices[voice]) {
    voices[voice].stop();
    voices[voice].disconnect();
    delete voices[voice];
  }
  const context = Module.morvaneAudioContext;
  if (!playing || !context) return 0;
  const node = context.createBufferSource();
  node.buffer = Module.morvaneSounds.byId[sound];
  node.connect(context.destination);
  const start = context.currentTime;
  node.start(start, frame / node.buffer.sampleRate);
  voices[voice] = node;
  return start;
});

// The context's time of what is being heard now.
EM_JS(double, HeardContextTime, (), {
  const context = Module.morvaneAudioContext;
  if (!context) return 0;
  return context.currentTime - (context.baseLatency || 0) - (context.outputLatency || 0);
});

int NewVoice() {
  static int voices = 0;
  return ++voices;
}

}  // namespace

struct DeviceFeed::Impl {
  int voice = 0;  // the page's player of this channel
  int streamRate = 0;
  std::int64_t anchorFrame = 0;
  double anchorSeconds = 0.0;  // the audio context's time the voice started at
  bool playing = false;
  std::int64_t lastFrame = 0;
};

DeviceFeed::DeviceFeed() : impl_(std::make_unique<Impl>()) {}

std::unique_ptr<DeviceFeed> DeviceFeed::Create(int streamRate, int, int, int, int) {
  std::unique_ptr<DeviceFeed> feed(new DeviceFeed());
  feed->impl_->voice = NewVoice();
  feed->impl_->streamRate = streamRate;
  return feed;
}

DeviceFeed::~DeviceFeed() { PlayVoice(impl_->voice, 0, 0, 0); }

void DeviceFeed::Restart(const Mp3Source& source, std::int64_t frame, bool playing) {
  Impl& impl = *impl_;
  impl.anchorFrame = frame;
  impl.lastFrame = frame;
  impl.playing = playing;
  impl.anchorSeconds =
      PlayVoice(impl.voice, source.impl_->sound, static_cast<double>(frame), playing ? 1 : 0);
}

// The browser plays the sound itself.
void DeviceFeed::MixInto(Mp3Source&, bool, std::int16_t*, int, double) {}

std::int64_t DeviceFeed::HeardFrame(double) {
  Impl& impl = *impl_;
  if (!impl.playing) return impl.lastFrame;
  const double heard = (HeardContextTime() - impl.anchorSeconds) * impl.streamRate;
  const auto frame =
      impl.anchorFrame + static_cast<std::int64_t>(std::floor(std::max(heard, 0.0)));
  impl.lastFrame = std::max(impl.lastFrame, frame);
  return impl.lastFrame;
}

}  // namespace compat::bass

// A channel played by the browser: the decoded sound goes to the page's audio context from the
// channel's frame, and the frame heard is read off that context's clock less the latency it
// reports. Sound never waits on the show's thread, and the position needs no handovers.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>

#include "compat/bass/device_feed.h"
#include "compat/bass/mp3_source.h"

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

std::unique_ptr<DeviceFeed> DeviceFeed::Create(int streamRate, int, int, int) {
  std::unique_ptr<DeviceFeed> feed(new DeviceFeed());
  feed->voice_ = NewVoice();
  feed->streamRate_ = streamRate;
  return feed;
}

DeviceFeed::~DeviceFeed() { PlayVoice(voice_, 0, 0, 0); }

void DeviceFeed::Restart(const Mp3Source& source, std::int64_t frame, bool playing) {
  anchorFrame_ = frame;
  lastFrame_ = frame;
  playing_ = playing;
  anchorSeconds_ = PlayVoice(voice_, source.sound_, static_cast<double>(frame), playing ? 1 : 0);
}

// The browser plays the sound itself.
void DeviceFeed::MixInto(Mp3Source&, bool, std::int16_t*, int, double) {}

std::int64_t DeviceFeed::HeardFrame(double) {
  if (!playing_) return lastFrame_;
  const double heard = (HeardContextTime() - anchorSeconds_) * streamRate_;
  const auto frame = anchorFrame_ + static_cast<std::int64_t>(std::floor(std::max(heard, 0.0)));
  lastFrame_ = std::max(lastFrame_, frame);
  return lastFrame_;
}

}  // namespace compat::bass

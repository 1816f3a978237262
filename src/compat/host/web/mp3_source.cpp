// The browser decodes the MP3 (decodeAudioData), at the file's own rate: the page's audio context
// runs at 44100 Hz, the soundtrack's. The decoded sound stays on the page, where DeviceFeed plays
// it; reading copies samples out of it.
#include <emscripten/emscripten.h>

#include "compat/bass/mp3_source.h"
#include "compat/host/web/page_sound.h"

namespace compat::bass {
namespace {

// The id of the decoded sound on the page, 0 when the browser cannot decode the bytes.
EM_ASYNC_JS(int, DecodeSoundOnPage, (const std::uint8_t* bytes, int size), {
  const sounds = Module.morvaneSounds = Module.morvaneSounds || {next: 1, byId: {}};
  const context = Module.morvaneAudioContext || new OfflineAudioContext(2, 1, 44100);
  try {
    const copy = HEAPU8.slice(bytes, bytes + size).buffer;
    const sound = await context.decodeAudioData(copy);
    if (sound.numberOfChannels < 1 || sound.numberOfChannels > 2 || sound.length < 1) return 0;
    const id = sounds.next++;
    sounds.byId[id] = sound;
    return id;
  } catch (e) {
    return 0;
  }
});

EM_JS(int, SoundRate, (int id), { return Module.morvaneSounds.byId[id].sampleRate; });
EM_JS(int, SoundChannels, (int id), { return Module.morvaneSounds.byId[id].numberOfChannels; });
EM_JS(double, SoundLength, (int id), { return Module.morvaneSounds.byId[id].length; });
EM_JS(void, ForgetSound, (int id), { delete Module.morvaneSounds.byId[id]; });

// Interleaved 16-bit samples of frames [from, from + count).
EM_JS(void, CopySound, (int id, double from, int count, std::int16_t* out), {
  const sound = Module.morvaneSounds.byId[id];
  const channels = sound.numberOfChannels;
  for (let c = 0; c < channels; ++c) {
    const samples = sound.getChannelData(c);
    for (let i = 0; i < count; ++i) {
      const s = Math.max(-1, Math.min(1, samples[from + i]));
      HEAP16[(out >> 1) + i * channels + c] = Math.round(s * 32767);
    }
  }
});

}  // namespace

Mp3Source::Mp3Source() : impl_(std::make_unique<Impl>()) {}

std::unique_ptr<Mp3Source> Mp3Source::Open(std::vector<std::uint8_t> bytes) {
  if (bytes.empty()) return nullptr;
  const int sound = DecodeSoundOnPage(bytes.data(), static_cast<int>(bytes.size()));
  if (sound == 0) return nullptr;
  std::unique_ptr<Mp3Source> source(new Mp3Source());
  source->impl_->sound = sound;
  source->rate_ = SoundRate(sound);
  source->channels_ = SoundChannels(sound);
  source->lengthFrames_ = static_cast<std::int64_t>(SoundLength(sound));
  return source;
}

Mp3Source::~Mp3Source() { ForgetSound(impl_->sound); }

int Mp3Source::Read(std::int16_t* out, int maxFrames) {
  std::int64_t& position = impl_->position;
  const std::int64_t left = lengthFrames_ - position;
  const int count = static_cast<int>(std::min<std::int64_t>(std::max(maxFrames, 0), left));
  if (count <= 0) return 0;
  CopySound(impl_->sound, static_cast<double>(position), count, out);
  position += count;
  return count;
}

bool Mp3Source::Seek(std::int64_t frame) {
  if (frame < 0 || frame > lengthFrames_) return false;
  impl_->position = frame;
  return true;
}

}  // namespace compat::bass

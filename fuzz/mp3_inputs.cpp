// MP3 streams made from memory, as the sound system makes the show's music: created, played,
// positioned, and decoded to the end as the audio thread would.
#include <cstdint>
#include <vector>

#include "compat/bass/bass.h"
#include "compat/bass/bass_state.h"
#include "compat/clock.h"
#include "fuzz_targets.h"
#include "promise.h"

namespace {

constexpr DWORD kNoValue = 0xFFFFFFFFu;
constexpr const char* kTarget = "mp3";

// The clock is pinned so that the position a query returns is exact.
struct PinnedClock {
  PinnedClock() { compat::UseManualClock(0.0); }
  ~PinnedClock() { compat::UseRealClock(); }
  PinnedClock(const PinnedClock&) = delete;
  PinnedClock& operator=(const PinnedClock&) = delete;
};

struct SoundSystem {
  SoundSystem() { Promise(BASS_Init(0, 44100, 0, nullptr) != FALSE, kTarget, "BASS_Init(0)"); }
  ~SoundSystem() { BASS_Free(); }
  SoundSystem(const SoundSystem&) = delete;
  SoundSystem& operator=(const SoundSystem&) = delete;
};

void CheckDescription(HSTREAM stream, const compat::bass::Channel& channel) {
  DWORD frequency = 0;
  Promise(BASS_ChannelGetAttributes(stream, &frequency, nullptr, nullptr) != FALSE, kTarget,
          "the attributes of a stream");
  Promise(frequency > 0 && frequency <= 48000, kTarget, "an MP3 sample rate");
  const DWORD flags = BASS_ChannelGetFlags(stream);
  Promise(flags != kNoValue && (flags & BASS_SAMPLE_8BITS) == 0, kTarget, "16-bit samples");
  Promise(((flags & BASS_SAMPLE_MONO) != 0) == (channel.source->Channels() == 1), kTarget,
          "mono flagged exactly when mono");
}

// Play from the start, half a second on, a seek to the end and one past it.
void CheckPositions(HSTREAM stream, const compat::bass::Channel& channel) {
  const std::int64_t length = channel.source->LengthFrames();
  const DWORD frameBytes = static_cast<DWORD>(channel.source->Channels()) * 2;
  const DWORD lengthBytes = static_cast<DWORD>(length) * frameBytes;
  Promise(BASS_ChannelGetPosition(stream) == 0, kTarget, "a new stream stands at 0");
  Promise(BASS_Start() != FALSE, kTarget, "BASS_Start");
  if (BASS_StreamPlay(stream, TRUE, 0) == FALSE) return;  // a decoder that cannot seek to 0
  compat::SetManualClock(0.5);
  // Past the end of a short stream the position counts on, as if silence followed.
  const DWORD halfSecond = static_cast<DWORD>(channel.source->Rate() / 2) * frameBytes;
  Promise(BASS_ChannelGetPosition(stream) == halfSecond, kTarget, "half a second of play");
  if (BASS_ChannelSetPosition(stream, lengthBytes) != FALSE) {
    Promise(BASS_ChannelGetPosition(stream) == lengthBytes, kTarget, "a seek to the end");
  }
  if (lengthBytes > kNoValue - 2 * frameBytes) return;  // one frame more would wrap
  Promise(BASS_ChannelSetPosition(stream, lengthBytes + frameBytes) == FALSE &&
              BASS_ErrorGetCode() == BASS_ERROR_POSITION,
          kTarget, "no seek past the end");
}

void DecodeToTheEnd(compat::bass::Mp3Source& source) {
  if (!source.Seek(0)) return;
  std::vector<std::int16_t> buffer(4096 * 2);
  while (source.Read(buffer.data(), 4096) > 0) {
  }
  Promise(source.Read(buffer.data(), 4096) == 0, kTarget, "the end stays the end");
}

}  // namespace

bool Mp3StreamAccepts(const std::uint8_t* data, std::size_t size) {
  if (size > 0xFFFFFFFFu) return false;  // lengths are 32-bit
  PinnedClock clock;
  SoundSystem sound;
  const HSTREAM stream = BASS_StreamCreateFile(TRUE, data, 0, static_cast<DWORD>(size), 0);
  if (stream == 0) {
    const int error = BASS_ErrorGetCode();
    Promise(error == BASS_ERROR_FILEFORM || (size == 0 && error == BASS_ERROR_ILLPARAM), kTarget,
            "a refused stream says why");
    return false;
  }
  compat::bass::Channel* channel = compat::bass::FindChannel(compat::bass::State(), stream);
  Promise(channel && channel->source && channel->source->LengthFrames() > 0, kTarget,
          "a stream with a length");
  CheckDescription(stream, *channel);
  CheckPositions(stream, *channel);
  DecodeToTheEnd(*channel->source);
  Promise(BASS_StreamFree(stream) != FALSE, kTarget, "the stream is freed");
  return true;
}

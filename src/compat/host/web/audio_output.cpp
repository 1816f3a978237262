// The page's audio context as the output device. The browser plays each stream's decoded sound
// by itself (see DeviceFeed), so nothing here mixes and there is no audio thread to hold off.
#include <emscripten/emscripten.h>

#include "compat/bass/audio_output.h"
#include "compat/bass/bass.h"

namespace compat::bass {
namespace {

// The page's context, which the page may make only on the viewer's click (browsers start sound only
// then), after the show has loaded: until then, the device is the context to come.
constexpr std::uint32_t kPageContext = 1;

EM_JS(int, PageAudioRate, (), {
  const context = Module.morvaneAudioContext;
  return context ? context.sampleRate : 0;
});

EM_JS(void, SetPageAudioPaused, (int paused), {
  const context = Module.morvaneAudioContext;
  if (!context) return;
  if (paused) context.suspend(); else context.resume();
});

}  // namespace

// The browser plays each sound at its own rate whatever the context's, so before the context is
// made the rate asked for (the one the page asks its context for) stands in for it.
int OpenAudioOutput(AudioOutput& output, int frequency, MixFunction mix, void* mixUser) {
  const int pageRate = PageAudioRate();
  output.device = kPageContext;
  output.rate = pageRate > 0 ? pageRate : frequency;
  output.bufferFrames = 0;
  output.inFlightFrames = 0;
  output.driver = "the page's audio context";
  output.mix = mix;
  output.mixUser = mixUser;
  SetPageAudioPaused(1);
  return BASS_OK;
}

// The context is the page's: it outlives the show, for the next one.
void CloseAudioOutput(AudioOutput& output) {
  if (output.device != 0) SetPageAudioPaused(0);
  output = AudioOutput{};
}

void PauseAudioOutput(const AudioOutput& output, bool paused) {
  if (output.device != 0) SetPageAudioPaused(paused ? 1 : 0);
}

AudioLock::AudioLock(const AudioOutput& output) : device_(output.device) {}

AudioLock::~AudioLock() { static_cast<void>(device_); }

}  // namespace compat::bass

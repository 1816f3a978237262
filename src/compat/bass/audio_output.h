// The audio device that the streams play through. On the desktop, SDL's: 16-bit stereo at the
// asked rate (SDL converts to whatever the hardware wants), filled by a mixing function on SDL's
// audio thread. In a browser, the page's audio context, which plays each stream by itself.
#pragma once

#include <cstdint>
#include <string>

namespace compat::bass {

// Adds frames stereo frames of sound into out, which arrives silent.
using MixFunction = void (*)(void* user, std::int16_t* out, int frames);

struct AudioOutput {
  std::uint32_t device = 0;  // 0: no device is open
  int rate = 0;
  int bufferFrames = 0;    // the device's buffer: what the mixing function fills at a time
  int inFlightFrames = 0;  // what is still to be heard when a buffer has just been filled
  std::string driver;      // what plays it, as the platform names it
  MixFunction mix = nullptr;
  void* mixUser = nullptr;
};

// Opens the default device, paused. Returns a BASS error code (0 when open).
int OpenAudioOutput(AudioOutput& output, int frequency, MixFunction mix, void* mixUser);
void CloseAudioOutput(AudioOutput& output);
void PauseAudioOutput(const AudioOutput& output, bool paused);

// Holds the mixing function off while the main thread touches what it reads. Does nothing when
// there is no device.
class AudioLock {
 public:
  explicit AudioLock(const AudioOutput& output);
  ~AudioLock();
  AudioLock(const AudioLock&) = delete;
  AudioLock& operator=(const AudioLock&) = delete;

 private:
  std::uint32_t device_;
};

}  // namespace compat::bass

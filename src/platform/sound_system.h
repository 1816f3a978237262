// Starts and stops the audio library and asks it about channels. The library is process-wide,
// so only one live object makes sense; a second one is made anyway, with a warning.
#pragma once

#include "compat/bass/bass.h"

class SoundSystem {
 public:
  SoundSystem();
  ~SoundSystem();
  SoundSystem(const SoundSystem&) = delete;
  SoundSystem& operator=(const SoundSystem&) = delete;

  // Returns a sound status.
  int Init(unsigned frequency, HWND window);

  DWORD GetChannelFlags(DWORD handle);
  int GetChannelAttributes(DWORD handle, DWORD* frequency, DWORD* volume, int* pan);
  int SetChannelPosition(DWORD handle, DWORD position);
  DWORD GetChannelPosition(DWORD handle);  // all bits set on the library's error

 private:
  void Shutdown();

  bool initialized;
};

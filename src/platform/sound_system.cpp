#include "platform/sound_system.h"

#include "compat/win32/win32.h"
#include "platform/sound_error_text.h"

namespace {

int liveSoundSystems = 0;

}  // namespace

SoundSystem::SoundSystem() {
  ++liveSoundSystems;
  if (liveSoundSystems > 1) {
    OutputDebugStringA(
        "Warning: The sound class was already instantiated, keep in mind that Bass is not object "
        "oriented and can only be used by one class at a time.\n");
  }
  initialized = false;
}

SoundSystem::~SoundSystem() {
  Shutdown();
  --liveSoundSystems;
}

int SoundSystem::Init(unsigned frequency, HWND window) {
  if (initialized) return sound_status::alreadyInitialized;
  if (!BASS_Init(-1, frequency, 0, window)) {
    switch (BASS_ErrorGetCode()) {
      case BASS_ERROR_DEVICE:
        return sound_status::deviceNotAccepted;
      case BASS_ERROR_DRIVER:
        return sound_status::noDriver;
      case BASS_ERROR_FORMAT:
        return sound_status::formatNotSupported;
      case BASS_ERROR_MEM:
        return sound_status::outOfMemory;
      case BASS_ERROR_UNKNOWN:
        return sound_status::unknownLibraryError;
      default:
        break;  // any other error does not stop the sound system (e.g. already initialised)
    }
  }
  BASS_Start();
  initialized = true;
  return sound_status::ok;
}

DWORD SoundSystem::GetChannelFlags(DWORD handle) { return BASS_ChannelGetFlags(handle); }

int SoundSystem::GetChannelAttributes(DWORD handle, DWORD* frequency, DWORD* volume, int* pan) {
  if (!BASS_ChannelGetAttributes(handle, frequency, volume, pan)) {
    return sound_status::attributesUnavailable;
  }
  return sound_status::ok;
}

int SoundSystem::SetChannelPosition(DWORD handle, DWORD position) {
  if (!BASS_ChannelSetPosition(handle, position)) return sound_status::positionNotSet;
  return sound_status::ok;
}

DWORD SoundSystem::GetChannelPosition(DWORD handle) { return BASS_ChannelGetPosition(handle); }

// Stops the output even when Init never succeeded; frees the library only after it did.
void SoundSystem::Shutdown() {
  BASS_Stop();
  if (initialized) {
    BASS_Free();
    OutputDebugStringA(
        "Calling BASS_Free().. this automatically releases all of Bass' resources.\n");
  }
}

#include "compat/bass/audio_output.h"

#include <SDL.h>
#include <sched.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "compat/bass/bass.h"

namespace compat::bass {
namespace {

// The device's buffer, and what is still to be heard when SDL takes one from us (the sound
// server still holds part of the one before), as measured for each of SDL's drivers.
struct DeviceBuffer {
  int frames;
  int inFlightPercent;
  int pipeWireCycleFrames;  // 0: the driver is not PipeWire's
};

// 93 ms. Smaller ones broke up while the software rasteriser kept both cores busy (with eight
// other busy processes, 1024 and 2048 frames left gaps in what the server played; 4096 none).
// The other drivers (ALSA directly, for one) are not measured here: 1.6 buffers in flight, as
// PulseAudio's at 1024 to 4096 frames was once measured.
constexpr DeviceBuffer kDefaultBuffer = {4096, 160, 0};
// 186 ms through PulseAudio (and PipeWire's PulseAudio service). SDL asks it for a latency of one
// buffer, and the server queues only part of that for the stream: at 4096 frames 66 ms, which ran
// dry now and then on a busy machine (46 ms of silence); 113 ms at 8192. Heard 1.66 buffers after
// the handover: between PulseAudio (where the sound comes 9 ms sooner than that) and PipeWire's
// service (16 ms later), which this driver cannot tell apart.
constexpr DeviceBuffer kPulseAudioBuffer = {8192, 166, 0};
// PipeWire runs its graph in cycles as short as the shortest that any of its streams asks for, and
// what SDL's driver hands it is heard about a buffer and a cycle later. Left to SDL's request the
// cycle follows PipeWire's largest (2048 frames by default), or whatever a server allows beyond
// it; asked for 2048 at most, the guess holds on any server with the show alone. Not shorter: at
// 1024 frames, with eight busy processes and a build beside it, PipeWire dropped a whole cycle of
// the show's sound (23 ms) in 7 runs of 12, and none in 12 at 2048. Beside a stream that asks for
// less the cycle shrinks with it, and the picture comes up to a cycle late. Heard 1.5 buffers
// after the handover at 2048.
constexpr DeviceBuffer kPipeWireBuffer = {4096, 150, 2048};
constexpr const char* kPulseAudioDriver = "pulseaudio";
constexpr const char* kPipeWireDriver = "pipewire";

DeviceBuffer BufferFor(const char* driver) {
  if (driver != nullptr && std::strcmp(driver, kPulseAudioDriver) == 0) return kPulseAudioBuffer;
  if (driver != nullptr && std::strcmp(driver, kPipeWireDriver) == 0) return kPipeWireBuffer;
  return kDefaultBuffer;
}

// PipeWire's client library reads the longest cycle a stream asks for from its environment, over
// what SDL asks; a viewer's own setting stays.
void CapPipeWireCycle(const DeviceBuffer& buffer, int rate) {
  if (buffer.pipeWireCycleFrames == 0) return;
  const std::string latency =
      std::to_string(buffer.pipeWireCycleFrames) + "/" + std::to_string(rate);
  setenv("PIPEWIRE_LATENCY", latency.c_str(), 0);
}

constexpr const char* kApplicationName = "Morvane";
// Round-robin real time, below the sound servers' own threads (PulseAudio's 5, PipeWire's 88)
// and above every ordinary process.
constexpr int kRealTimePriority = 4;

// The thread that fills the device at real-time priority where the system grants it: directly
// with the privilege, else through RTKit (SDL asks it over D-Bus, as on a desktop). The highest
// ordinary priority, SDL's own choice, still lost the processor to a busy machine's other work
// for longer than a buffer lasts. Once per thread: SDL makes a new one for each device.
void RaiseToRealTime() {
  thread_local bool raised = false;
  if (raised) return;
  raised = true;
  sched_param priority{};
  priority.sched_priority = kRealTimePriority;
  if (sched_setscheduler(0, SCHED_RR | SCHED_RESET_ON_FORK, &priority) == 0) return;
  SDL_LinuxSetThreadPriorityAndPolicy(gettid(), SDL_THREAD_PRIORITY_TIME_CRITICAL, SCHED_RR);
}

void FillDeviceBuffer(void* user, Uint8* stream, int length) {
  RaiseToRealTime();
  std::memset(stream, 0, static_cast<std::size_t>(length));
  const auto* output = static_cast<const AudioOutput*>(user);
  if (output->mix)
    output->mix(output->mixUser, reinterpret_cast<std::int16_t*>(stream), length / 4);
}

}  // namespace

int OpenAudioOutput(AudioOutput& output, int frequency, MixFunction mix, void* mixUser) {
  // What sound servers list the stream under (SDL's own default is "SDL Application"); the
  // application's name, which SDL also gives the session's services, names it where the audio
  // driver reads only that one.
  SDL_SetHint(SDL_HINT_APP_NAME, kApplicationName);
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, kApplicationName);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return BASS_ERROR_DRIVER;
  output.mix = mix;
  output.mixUser = mixUser;
  const char* driver = SDL_GetCurrentAudioDriver();
  const DeviceBuffer buffer = BufferFor(driver);
  CapPipeWireCycle(buffer, frequency);

  SDL_AudioSpec wanted{};
  wanted.freq = frequency;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 2;
  wanted.samples = static_cast<Uint16>(buffer.frames);
  wanted.callback = FillDeviceBuffer;
  wanted.userdata = &output;
  SDL_AudioSpec obtained{};
  // No changes allowed: SDL converts to the hardware's format, so the mix is always as asked.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    output = AudioOutput{};
    return BASS_ERROR_DEVICE;
  }
  output.device = device;
  output.rate = obtained.freq;
  output.bufferFrames = obtained.samples;
  output.inFlightFrames = obtained.samples * buffer.inFlightPercent / 100;
  output.driver = std::string("SDL's ") + (driver ? driver : "unnamed") + " driver";
  return BASS_OK;
}

void CloseAudioOutput(AudioOutput& output) {
  if (output.device == 0) return;
  SDL_CloseAudioDevice(output.device);  // waits for the audio thread to finish
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  output = AudioOutput{};
}

void PauseAudioOutput(const AudioOutput& output, bool paused) {
  if (output.device != 0) SDL_PauseAudioDevice(output.device, paused ? 1 : 0);
}

AudioLock::AudioLock(const AudioOutput& output) : device_(output.device) {
  if (device_ != 0) SDL_LockAudioDevice(device_);
}

AudioLock::~AudioLock() {
  if (device_ != 0) SDL_UnlockAudioDevice(device_);
}

}  // namespace compat::bass

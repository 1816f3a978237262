// The audio-library calls, over the stand-in's state. Every call leaves its error code for
// BASS_ErrorGetCode, BASS_OK when it succeeds.
#include "compat/bass/bass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "compat/bass/bass_state.h"
#include "compat/bass/bass_testing.h"
#include "compat/bass/position_log.h"
#include "compat/bass/source_bytes.h"
#include "compat/clock.h"
#include "compat/run_config.h"
#include "compat/win32/win32.h"

using compat::bass::AudioLock;
using compat::bass::BassState;
using compat::bass::Channel;
using compat::bass_testing::Calls;

namespace {

constexpr DWORD kNoValue = 0xFFFFFFFFu;
constexpr DWORD kDefaultFrequency = 44100;

BassState& State() { return compat::bass::State(); }

BOOL Fail(int error) {
  State().error = error;
  return FALSE;
}

BOOL Succeed() {
  State().error = BASS_OK;
  return TRUE;
}

// Without a device the position follows the clock, which only makes sense for the real clock:
// the virtual one of capture and the manual one of tests stand still between steps.
bool WantsOutputDevice(int device) {
  return device != 0 && !compat::CurrentRunConfig().silent &&
         compat::CurrentClockMode() == compat::ClockMode::Real;
}

// What the picture takes to be heard at each moment rests on these figures: said on the
// debugger output, for a viewer who finds the picture ahead of or behind the sound.
void SayDevice(const compat::bass::AudioOutput& output) {
  if (output.bufferFrames == 0) return;  // a device that tells its own position
  char text[256];
  std::snprintf(text, sizeof text,
                "Morvane: sound through %s at %d Hz, %d frames a buffer, %.2f buffers still to be "
                "heard at each handover\n",
                output.driver.c_str(), output.rate, output.bufferFrames,
                static_cast<double>(output.inFlightFrames) / output.bufferFrames);
  OutputDebugStringA(text);
}

Channel* FindOrFail(DWORD handle) {
  Channel* channel = compat::bass::FindChannel(State(), handle);
  if (!channel) Fail(BASS_ERROR_HANDLE);
  return channel;
}

std::unique_ptr<Channel> MakeChannel(const void* file, BOOL memory, DWORD offset, DWORD length,
                                     DWORD flags, int* error) {
  compat::bass::SourceBytes input =
      memory ? compat::bass::CopyMemoryBlock(file, offset, length)
             : compat::bass::ReadFileRange(static_cast<const char*>(file), offset, length);
  if (input.error != BASS_OK) {
    *error = input.error;
    return nullptr;
  }
  auto channel = std::make_unique<Channel>();
  channel->source = compat::bass::Mp3Source::Open(std::move(input.bytes));
  // Byte positions are 32-bit and all bits set means an error: longer sound cannot be told apart.
  if (!channel->source || channel->source->LengthFrames() * FrameBytes(*channel) >=
                              static_cast<std::int64_t>(kNoValue)) {
    *error = BASS_ERROR_FILEFORM;
    return nullptr;
  }
  channel->creationFlags = flags;
  channel->looping = (flags & BASS_SAMPLE_LOOP) != 0;
  AnchorFollower(channel->follower, 0, compat::ClockSeconds(), false);
  const compat::bass::AudioOutput& output = State().output;
  if (output.device != 0) {
    channel->feed = compat::bass::DeviceFeed::Create(
        channel->source->Rate(), channel->source->Channels(), output.rate, output.bufferFrames,
        output.inFlightFrames);
    if (!channel->feed) {
      *error = BASS_ERROR_FORMAT;
      return nullptr;
    }
  }
  return channel;
}

}  // namespace

BOOL BASS_Init(int device, DWORD frequency, DWORD /*flags*/, HWND /*window*/) {
  ++Calls().init;
  BassState& state = State();
  if (state.initialised) return Fail(BASS_ERROR_ALREADY);
  if (compat::bass_testing::InjectedFaults().initError != 0) {
    return Fail(compat::bass_testing::InjectedFaults().initError);
  }
  // -1 is the default output, 1 the first device (the same here), 0 no sound at all.
  if (device < -1 || device > 1) return Fail(BASS_ERROR_DEVICE);
  if (frequency > 384000) return Fail(BASS_ERROR_FORMAT);
  if (WantsOutputDevice(device)) {
    const int rate = static_cast<int>(frequency != 0 ? frequency : kDefaultFrequency);
    const int error =
        compat::bass::OpenAudioOutput(state.output, rate, compat::bass::MixPlayingChannels, &state);
    if (error != BASS_OK) return Fail(error);
    SayDevice(state.output);
  }
  state.initialised = true;
  state.outputRunning = false;
  return Succeed();
}

BOOL BASS_Start() {
  ++Calls().start;
  BassState& state = State();
  if (!state.initialised) return Fail(BASS_ERROR_INIT);
  if (!state.outputRunning) {
    const double now = compat::ClockSeconds();
    AudioLock lock(state.output);
    for (auto& [handle, channel] : state.channels) SetChannelOutputRunning(*channel, true, now);
    state.outputRunning = true;
  }
  compat::bass::PauseAudioOutput(state.output, false);
  return Succeed();
}

BOOL BASS_Stop() {
  ++Calls().stop;
  BassState& state = State();
  if (!state.initialised) return Fail(BASS_ERROR_INIT);
  compat::bass::PauseAudioOutput(state.output, true);
  if (state.outputRunning) {
    const double now = compat::ClockSeconds();
    AudioLock lock(state.output);
    for (auto& [handle, channel] : state.channels) SetChannelOutputRunning(*channel, false, now);
    state.outputRunning = false;
  }
  return Succeed();
}

BOOL BASS_Free() {
  ++Calls().free;
  BassState& state = State();
  if (!state.initialised) return Fail(BASS_ERROR_INIT);
  compat::bass::CloseAudioOutput(state.output);  // the audio thread is gone after this
  state.channels.clear();
  state.initialised = false;
  state.outputRunning = false;
  return Succeed();
}

int BASS_ErrorGetCode() { return State().error; }

HSTREAM BASS_StreamCreateFile(BOOL memory, const void* file, DWORD offset, DWORD length,
                              DWORD flags) {
  ++Calls().streamCreateFile;
  BassState& state = State();
  if (!state.initialised) return Fail(BASS_ERROR_INIT);
  int error = BASS_OK;
  // Decoded and scanned before taking the lock, so that the audio thread never waits on it.
  std::unique_ptr<Channel> channel = MakeChannel(file, memory, offset, length, flags, &error);
  if (!channel) return Fail(error);
  const HSTREAM handle = compat::bass::NewHandle(state);
  {
    AudioLock lock(state.output);
    state.channels.emplace(handle, std::move(channel));
  }
  Succeed();
  return handle;
}

BOOL BASS_StreamPlay(HSTREAM handle, BOOL flush, DWORD flags) {
  ++Calls().streamPlay;
  BassState& state = State();
  Channel* channel = FindOrFail(handle);
  if (!channel) return FALSE;
  AudioLock lock(state.output);
  const bool loop = (flags & BASS_SAMPLE_LOOP) != 0;
  if (!PlayChannel(*channel, flush != FALSE, loop, compat::ClockSeconds(), state.outputRunning)) {
    return Fail(BASS_ERROR_POSITION);
  }
  return Succeed();
}

BOOL BASS_StreamFree(HSTREAM handle) {
  ++Calls().streamFree;
  BassState& state = State();
  const auto found = state.channels.find(handle);
  if (found == state.channels.end()) return Fail(BASS_ERROR_HANDLE);
  std::unique_ptr<Channel> freed;
  {
    AudioLock lock(state.output);
    freed = std::move(found->second);
    state.channels.erase(found);
  }
  return Succeed();  // the decoder is closed here, outside the lock
}

DWORD BASS_ChannelGetFlags(DWORD handle) {
  const Channel* channel = FindOrFail(handle);
  if (!channel) return kNoValue;
  Succeed();
  return ChannelFlags(*channel);
}

BOOL BASS_ChannelGetAttributes(DWORD handle, DWORD* frequency, DWORD* volume, int* pan) {
  const Channel* channel = FindOrFail(handle);
  if (!channel) return FALSE;
  if (frequency) *frequency = static_cast<DWORD>(channel->source->Rate());
  if (volume) *volume = 100;
  if (pan) *pan = 0;
  return Succeed();
}

BOOL BASS_ChannelSetPosition(DWORD handle, DWORD position) {
  BassState& state = State();
  Channel* channel = FindOrFail(handle);
  if (!channel) return FALSE;
  const std::int64_t frame = position / FrameBytes(*channel);
  if (frame > channel->source->LengthFrames()) return Fail(BASS_ERROR_POSITION);
  AudioLock lock(state.output);
  if (!MoveChannelTo(*channel, frame, compat::ClockSeconds(), state.outputRunning)) {
    return Fail(BASS_ERROR_POSITION);
  }
  return Succeed();
}

DWORD BASS_ChannelGetPosition(DWORD handle) {
  ++Calls().channelGetPosition;
  Channel* channel = FindOrFail(handle);
  if (!channel) return kNoValue;
  if (compat::bass_testing::InjectedFaults().failPositionQueries) {
    Fail(BASS_ERROR_UNKNOWN);
    return kNoValue;
  }
  std::int64_t frame = 0;
  const double held = compat::CurrentRunConfig().heldMusicSeconds;
  if (held >= 0.0) {
    frame = std::min<std::int64_t>(std::llround(held * channel->source->Rate()),
                                   channel->source->LengthFrames());
  } else {
    // Without the audio lock: asked every frame, it must never keep the audio thread waiting.
    frame = ChannelFrame(*channel, compat::ClockSeconds());
  }
  Succeed();
  const auto bytes = static_cast<DWORD>(frame * FrameBytes(*channel));
  compat::bass::LogPosition(bytes, static_cast<double>(frame) / channel->source->Rate());
  return bytes;
}

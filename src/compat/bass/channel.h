// One stream of the audio stand-in: its decoder, how it plays, and where it is.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "compat/bass/device_feed.h"
#include "compat/bass/mp3_source.h"
#include "compat/bass/play_position.h"
#include "compat/win32/win32.h"

namespace compat::bass {

struct Channel {
  std::unique_ptr<Mp3Source> source;
  std::unique_ptr<DeviceFeed> feed;  // only when there is an output device
  ClockFollower follower;            // the position when there is none
  DWORD creationFlags = 0;
  bool looping = false;
  bool playing = false;
  // With a device: when the end of a stream that does not loop was first heard.
  std::optional<double> endHeardAt;
};

// Bytes of one sample frame: 16-bit samples, one per channel.
DWORD FrameBytes(const Channel& channel);

// The creation flags, corrected to what the stream really is (16-bit, mono or not, looping).
DWORD ChannelFlags(const Channel& channel);

// The frame being heard: a looping stream wraps. Any other goes on counting past its end on the
// clock, as if silence followed: the show reads its time from this position, and a soundtrack
// shorter than the show must neither freeze the picture nor cut it short.
std::int64_t ChannelFrame(Channel& channel, double now);

// Puts the channel at frame (a seek, or the start of play) and counts from there. Returns false
// when the decoder cannot get there. With a device, the caller holds the audio lock.
bool MoveChannelTo(Channel& channel, std::int64_t frame, double now, bool outputRunning);

// Starts playing; a flush starts from the beginning, otherwise a channel already playing goes on.
bool PlayChannel(Channel& channel, bool flush, bool loop, double now, bool outputRunning);

// The output was stopped or started: positions without a device hold still meanwhile.
void SetChannelOutputRunning(Channel& channel, bool running, double now);

}  // namespace compat::bass

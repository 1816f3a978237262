#include "compat/bass/channel.h"

#include <algorithm>

#include "compat/bass/bass.h"

namespace compat::bass {

DWORD FrameBytes(const Channel& channel) {
  return static_cast<DWORD>(channel.source->Channels()) * 2;
}

DWORD ChannelFlags(const Channel& channel) {
  DWORD flags = channel.creationFlags & ~(BASS_SAMPLE_8BITS | BASS_SAMPLE_MONO | BASS_SAMPLE_LOOP);
  if (channel.source->Channels() == 1) flags |= BASS_SAMPLE_MONO;
  if (channel.looping) flags |= BASS_SAMPLE_LOOP;
  return flags;
}

std::int64_t ChannelFrame(Channel& channel, double now) {
  const int rate = channel.source->Rate();
  const std::int64_t length = channel.source->LengthFrames();
  // Without a device the clock runs on by itself.
  if (!channel.feed) {
    const std::int64_t unwrapped = FollowedFrame(channel.follower, rate, now);
    return channel.looping && length > 0 ? unwrapped % length : unwrapped;
  }
  const std::int64_t heard = channel.feed->HeardFrame(now);
  if (channel.looping && length > 0) return heard % length;
  if (heard < length) return heard;
  if (!channel.endHeardAt) channel.endHeardAt = now;
  return length + static_cast<std::int64_t>(std::max(0.0, now - *channel.endHeardAt) * rate);
}

bool MoveChannelTo(Channel& channel, std::int64_t frame, double now, bool outputRunning) {
  if (!channel.source->Seek(frame)) return false;
  channel.endHeardAt.reset();
  if (channel.feed) channel.feed->Restart(*channel.source, frame, channel.playing);
  AnchorFollower(channel.follower, frame, now, channel.playing && outputRunning);
  return true;
}

bool PlayChannel(Channel& channel, bool flush, bool loop, double now, bool outputRunning) {
  if (channel.playing && !flush) {
    channel.looping = loop;
    return true;
  }
  const std::int64_t from =
      flush ? 0 : std::min(ChannelFrame(channel, now), channel.source->LengthFrames());
  channel.playing = true;
  if (!MoveChannelTo(channel, from, now, outputRunning)) {
    channel.playing = false;
    return false;
  }
  channel.looping = loop;
  return true;
}

void SetChannelOutputRunning(Channel& channel, bool running, double now) {
  if (!channel.playing) return;
  SetFollowerCounting(channel.follower, running, channel.source->Rate(), now);
}

}  // namespace compat::bass

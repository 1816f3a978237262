#include "support/test_mp3.h"

#include <lame.h>

#include <cmath>
#include <cstring>

namespace test_support {

std::vector<std::uint8_t> EncodeTestMp3(double seconds, int sampleRate, int channels) {
  const int samples = static_cast<int>(std::lround(seconds * sampleRate));
  std::vector<short> left(static_cast<std::size_t>(samples));
  std::vector<short> right(static_cast<std::size_t>(samples));
  for (int i = 0; i < samples; ++i) {
    const double t = static_cast<double>(i) / sampleRate;
    left[static_cast<std::size_t>(i)] =
        static_cast<short>(8000.0 * std::sin(2.0 * M_PI * 440.0 * t));
    right[static_cast<std::size_t>(i)] =
        static_cast<short>(8000.0 * std::sin(2.0 * M_PI * 660.0 * t));
  }

  lame_global_flags* lame = lame_init();
  lame_set_in_samplerate(lame, sampleRate);
  lame_set_out_samplerate(lame, sampleRate);
  lame_set_num_channels(lame, channels);
  lame_set_mode(lame, channels == 1 ? MONO : JOINT_STEREO);
  lame_set_quality(lame, 7);
  // Enough bits per frame at the low rates too, or the tag does not fit and LAME leaves it out.
  lame_set_brate(lame, sampleRate < 32000 ? 64 : 128);
  lame_set_bWriteVbrTag(lame, 1);
  std::vector<std::uint8_t> mp3;
  if (lame_init_params(lame) < 0) {
    lame_close(lame);
    return mp3;
  }

  mp3.resize(static_cast<std::size_t>(samples) * 5 / 4 + 16384);
  const int encoded =
      lame_encode_buffer(lame, left.data(), channels == 1 ? left.data() : right.data(), samples,
                         mp3.data(), static_cast<int>(mp3.size()));
  int total = encoded > 0 ? encoded : 0;
  const int flushed =
      lame_encode_flush(lame, mp3.data() + total, static_cast<int>(mp3.size()) - total);
  total += flushed > 0 ? flushed : 0;
  mp3.resize(static_cast<std::size_t>(total));

  // LAME leaves an empty first frame for the tag that tells the exact length; fill it in.
  unsigned char tag[4096];
  const std::size_t tagSize = lame_get_lametag_frame(lame, tag, sizeof(tag));
  if (tagSize > 0 && tagSize <= sizeof(tag) && tagSize <= mp3.size()) {
    std::memcpy(mp3.data(), tag, tagSize);
  }
  lame_close(lame);
  return mp3;
}

}  // namespace test_support

/*
 * Decodes an MP3 file with mpg123 into signed 16-bit interleaved samples at 44100 Hz, mono or
 * stereo, returning them with the rate and channel count. The result's ok flag is set only when
 * decoding reaches the end of the stream. Samples decoded before a failure are still returned.
 */
#include "support/decode_mp3.h"

#include <mpg123.h>

namespace test_support {
namespace {

constexpr long kRate = 44100;
constexpr std::size_t kReadBytes = 1 << 16;

}  // namespace

Decoded DecodeMp3(const std::string& path) {
  Decoded d;
  int error = MPG123_OK;
  mpg123_handle* h = mpg123_new(nullptr, &error);
  // A handle that cannot be created, or a file that cannot be opened, gives back a Decoded with ok
  // still false and no samples.
  if (h == nullptr) return d;
  mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
  // Clearing every format first and then allowing just this one restricts the decoder's output to
  // 44100 Hz signed 16-bit.
  mpg123_format_none(h);
  mpg123_format(h, kRate, MPG123_STEREO | MPG123_MONO, MPG123_ENC_SIGNED_16);
  if (mpg123_open(h, path.c_str()) != MPG123_OK) {
    mpg123_delete(h);
    return d;
  }
  int encoding = 0;
  mpg123_getformat(h, &d.rate, &d.channels, &encoding);
  std::vector<unsigned char> buffer(kReadBytes);
  for (;;) {
    size_t done = 0;
    // Whatever this call decoded is appended before its return code is looked at, so the last
    // block before MPG123_DONE or a format change is kept.
    const int r = mpg123_read(h, buffer.data(), buffer.size(), &done);
    const auto* s = reinterpret_cast<const short*>(buffer.data());
    d.samples.insert(d.samples.end(), s, s + done / sizeof(short));
    if (r == MPG123_NEW_FORMAT) {
      mpg123_getformat(h, &d.rate, &d.channels, &encoding);
      continue;
    }
    if (r == MPG123_DONE) {
      d.ok = true;
      break;
    }
    // Any other code stops decoding with ok left false and the samples read so far.
    if (r != MPG123_OK) break;
  }
  mpg123_close(h);
  mpg123_delete(h);
  return d;
}

}  // namespace test_support

#include "compat/bass/mp3_source.h"

#include <mpg123.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace compat::bass {
namespace {

constexpr int kProbeFrames = 1152;  // one MPEG-1 layer III frame

// The decoder reads the bytes through this; it lives as long as the source.
struct MemoryFile {
  std::vector<std::uint8_t> bytes;
  std::size_t position = 0;
};

mpg123_ssize_t ReadMemory(void* handle, void* buffer, std::size_t count) {
  auto* file = static_cast<MemoryFile*>(handle);
  const std::size_t left = file->bytes.size() - file->position;
  const std::size_t taken = std::min(count, left);
  if (taken > 0) std::memcpy(buffer, file->bytes.data() + file->position, taken);
  file->position += taken;
  return static_cast<mpg123_ssize_t>(taken);
}

off_t SeekMemory(void* handle, off_t offset, int whence) {
  auto* file = static_cast<MemoryFile*>(handle);
  const off_t size = static_cast<off_t>(file->bytes.size());
  off_t base = 0;
  switch (whence) {
    case SEEK_SET:
      base = 0;
      break;
    case SEEK_CUR:
      base = static_cast<off_t>(file->position);
      break;
    case SEEK_END:
      base = size;
      break;
    default:
      return -1;
  }
  // Written so that no sum can overflow, whatever offset the decoder asks for.
  if (offset < -base || offset > size - base) return -1;
  file->position = static_cast<std::size_t>(base + offset);
  return base + offset;
}

// Every rate the decoder knows, 16-bit signed, mono or stereo as the file has it: the file's own
// format is kept rather than converted here.
void AllowNativeFormats(mpg123_handle* decoder) {
  mpg123_format_none(decoder);
  const long* rates = nullptr;
  std::size_t count = 0;
  mpg123_rates(&rates, &count);
  for (std::size_t i = 0; i < count; ++i) {
    mpg123_format(decoder, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  }
}

}  // namespace

struct Mp3Source::Impl {
  MemoryFile file;
  mpg123_handle* decoder = nullptr;
  bool ended = false;  // the format changed under us, or the decoder gave up

  Impl() = default;
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
  ~Impl() {
    if (!decoder) return;
    mpg123_close(decoder);
    mpg123_delete(decoder);
  }

  // Opens the decoder on the file and finds its format and exact length.
  bool Start(int& rate, int& channels, std::int64_t& lengthFrames);
};

bool Mp3Source::Impl::Start(int& rateOut, int& channelsOut, std::int64_t& lengthFrames) {
  int error = MPG123_OK;
  decoder = mpg123_new(nullptr, &error);
  if (!decoder) return false;
  mpg123_param(decoder, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
  AllowNativeFormats(decoder);
  if (mpg123_replace_reader_handle(decoder, ReadMemory, SeekMemory, nullptr) != MPG123_OK) {
    return false;
  }
  if (mpg123_open_handle(decoder, &file) != MPG123_OK) return false;

  long rate = 0;
  int channels = 0;
  int encoding = 0;
  if (mpg123_getformat(decoder, &rate, &channels, &encoding) != MPG123_OK) return false;
  if (encoding != MPG123_ENC_SIGNED_16 || rate <= 0 || channels < 1 || channels > 2) return false;
  rateOut = static_cast<int>(rate);
  channelsOut = channels;

  // A full scan gives the exact length and the index that makes seeking exact.
  if (mpg123_scan(decoder) != MPG123_OK) return false;
  const off_t length = mpg123_length(decoder);
  if (length <= 0) return false;
  lengthFrames = static_cast<std::int64_t>(length);
  return true;
}

Mp3Source::Mp3Source() : impl_(std::make_unique<Impl>()) {}

Mp3Source::~Mp3Source() = default;

std::unique_ptr<Mp3Source> Mp3Source::Open(std::vector<std::uint8_t> bytes) {
  if (bytes.empty()) return nullptr;
  std::unique_ptr<Mp3Source> source(new Mp3Source());
  source->impl_->file.bytes = std::move(bytes);
  if (!source->impl_->Start(source->rate_, source->channels_, source->lengthFrames_)) {
    return nullptr;
  }
  // A header alone is not an MP3: at least some sound must come out.
  std::vector<std::int16_t> probe(kProbeFrames * 2);
  if (source->Read(probe.data(), kProbeFrames) == 0 || !source->Seek(0)) return nullptr;
  return source;
}

int Mp3Source::Read(std::int16_t* out, int maxFrames) {
  if (impl_->ended || maxFrames <= 0) return 0;
  const std::size_t frameBytes = static_cast<std::size_t>(channels_) * 2;
  const std::size_t wanted = static_cast<std::size_t>(maxFrames) * frameBytes;
  auto* target = reinterpret_cast<unsigned char*>(out);
  std::size_t got = 0;
  int idleReads = 0;  // reads that gave nothing, so damaged data cannot keep us here
  while (got < wanted && idleReads < 16) {
    std::size_t done = 0;
    const int result = mpg123_read(impl_->decoder, target + got, wanted - got, &done);
    got += done;
    idleReads = done == 0 ? idleReads + 1 : 0;
    if (result == MPG123_OK) continue;
    if (result == MPG123_NEW_FORMAT) {
      long rate = 0;
      int channels = 0;
      int encoding = 0;
      mpg123_getformat(impl_->decoder, &rate, &channels, &encoding);
      if (rate == rate_ && channels == channels_ && encoding == MPG123_ENC_SIGNED_16) continue;
    }
    // The end, or a stream we can no longer make sense of: either way, no more sound.
    if (result != MPG123_DONE) impl_->ended = true;
    break;
  }
  return static_cast<int>(got / frameBytes);
}

bool Mp3Source::Seek(std::int64_t frame) {
  if (frame < 0 || frame > lengthFrames_) return false;
  if (mpg123_seek(impl_->decoder, static_cast<off_t>(frame), SEEK_SET) < 0) return false;
  impl_->ended = false;
  return true;
}

}  // namespace compat::bass

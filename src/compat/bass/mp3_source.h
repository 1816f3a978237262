// An MP3 held in memory, decoded to 16-bit samples at the file's own rate and channel count, with
// its exact length and sample-exact seeking: by libmpg123 on the desktop, by the browser's own
// decoder on the web.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace compat::bass {

class Mp3Source {
 public:
  // Null when the bytes hold no decodable MP3 (not one frame decodes, or no length can be found).
  static std::unique_ptr<Mp3Source> Open(std::vector<std::uint8_t> bytes);

  ~Mp3Source();
  Mp3Source(const Mp3Source&) = delete;
  Mp3Source& operator=(const Mp3Source&) = delete;

  int Rate() const { return rate_; }
  int Channels() const { return channels_; }
  std::int64_t LengthFrames() const { return lengthFrames_; }

  // Decodes up to maxFrames sample frames into out (interleaved); fewer at the end of the stream,
  // and 0 from then on, also when the data turns out damaged.
  int Read(std::int16_t* out, int maxFrames);
  bool Seek(std::int64_t frame);

 private:
  // The decoder's own state, defined by each platform (compat/host/desktop, compat/host/web).
  struct Impl;
  // The browser's feed plays the page's decoded copy of the sound as it is.
  friend class DeviceFeed;

  Mp3Source();  // with a fresh Impl

  std::unique_ptr<Impl> impl_;
  int rate_ = 0;
  int channels_ = 0;
  std::int64_t lengthFrames_ = 0;
};

}  // namespace compat::bass

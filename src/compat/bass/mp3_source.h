// An MP3 held in memory, decoded to 16-bit samples at the file's own rate and channel count, with
// its exact length and sample-exact seeking: by libmpg123 on the desktop, by the browser's own
// decoder on the web.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#ifndef __EMSCRIPTEN__
struct mpg123_handle_struct;
#endif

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

#ifndef __EMSCRIPTEN__
  // The decoder reads the bytes through this; it lives as long as the source.
  struct MemoryFile {
    std::vector<std::uint8_t> bytes;
    std::size_t position = 0;
  };
#endif

 private:
  Mp3Source() = default;
#ifdef __EMSCRIPTEN__
  friend class DeviceFeed;  // plays the decoded sound as it is
  int sound_ = 0;           // the page's decoded copy
  std::int64_t position_ = 0;
#else
  bool Start();

  MemoryFile file_;
  mpg123_handle_struct* decoder_ = nullptr;
  bool ended_ = false;  // the format changed under us, or the decoder gave up
#endif
  int rate_ = 0;
  int channels_ = 0;
  std::int64_t lengthFrames_ = 0;
};

}  // namespace compat::bass

// An MP3 file decoded whole by libmpg123 to 16-bit samples at 44.1 kHz, as the show hears it.
#pragma once

#include <string>
#include <vector>

namespace test_support {

struct Decoded {
  long rate = 0;
  int channels = 0;
  std::vector<short> samples;  // interleaved
  bool ok = false;             // decoded to its end
};

Decoded DecodeMp3(const std::string& path);

}  // namespace test_support

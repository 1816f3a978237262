// Short synthetic MP3s for the tests, encoded in memory with LAME: a quiet tone per channel, with
// the LAME tag in place so that decoders know the exact length.
#pragma once

#include <cstdint>
#include <vector>

namespace test_support {

std::vector<std::uint8_t> EncodeTestMp3(double seconds, int sampleRate, int channels);

}  // namespace test_support

// Numbers as the data files store them: little-endian, unpadded.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace formats {

inline void AppendInt32(std::vector<std::uint8_t>& out, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back(static_cast<std::uint8_t>(bits >> shift));
}

// The float's bits as they are (memcpy: the web build's library has no std::bit_cast).
inline void AppendFloat(std::vector<std::uint8_t>& out, float value) {
  std::int32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  AppendInt32(out, bits);
}

}  // namespace formats

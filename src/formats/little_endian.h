// Numbers as the data files store them: little-endian, unpadded. The bitmap's fields and pixels
// come in 2, 3 and 4 bytes, hence the byte counts; the fixed widths name the usual fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace formats {

// The low `byteCount` (at most 4) bytes of `value`, lowest first, over the bytes at `at`.
inline void WriteUint(std::uint8_t* at, std::uint32_t value, std::size_t byteCount) {
  for (std::size_t i = 0; i < byteCount; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline void AppendUint(std::vector<std::uint8_t>& out, std::uint32_t value, std::size_t byteCount) {
  out.resize(out.size() + byteCount);
  WriteUint(out.data() + out.size() - byteCount, value, byteCount);
}
inline void AppendUint16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  AppendUint(out, value, sizeof value);
}
inline void AppendUint32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  AppendUint(out, value, sizeof value);
}
inline void AppendInt32(std::vector<std::uint8_t>& out, std::int32_t value) {
  AppendUint32(out, static_cast<std::uint32_t>(value));
}

// The float's bits as they are (memcpy: the web build's library has no std::bit_cast).
inline void AppendFloat(std::vector<std::uint8_t>& out, float value) {
  std::int32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  AppendInt32(out, bits);
}

// The value of the `byteCount` (at most 4) bytes at `at`, lowest first.
constexpr std::uint32_t ReadUint(const std::uint8_t* at, std::size_t byteCount) {
  std::uint32_t value = 0;
  for (std::size_t i = byteCount; i-- > 0;) value = (value << 8) | at[i];
  return value;
}
constexpr std::uint16_t ReadUint16(const std::uint8_t* at) {
  return static_cast<std::uint16_t>(ReadUint(at, sizeof(std::uint16_t)));
}
constexpr std::uint32_t ReadUint32(const std::uint8_t* at) {
  return ReadUint(at, sizeof(std::uint32_t));
}
constexpr std::int32_t ReadInt32(const std::uint8_t* at) {
  return static_cast<std::int32_t>(ReadUint32(at));
}

}  // namespace formats

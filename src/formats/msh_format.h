// The .msh mesh file: "EMV", the vertex count, that many x y z records, the face count, that many
// records of three vertex indices into the vertices. Counts and indices are int32, coordinates
// float32, all little-endian and unpadded. The data generator writes it, the toolkit reads it,
// and the tests and fuzz seeds write good and broken ones: all from this one description.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "formats/little_endian.h"

namespace formats::msh {

using Bytes = std::vector<std::uint8_t>;
using Vertex = std::array<float, 3>;
using Face = std::array<std::int32_t, 3>;

inline constexpr std::array<char, 3> kMagic = {'E', 'M', 'V'};
inline constexpr std::size_t kCountBytes = sizeof(std::int32_t);
inline constexpr std::size_t kVertexBytes = sizeof(Vertex);
inline constexpr std::size_t kFaceBytes = sizeof(Face);
static_assert(kVertexBytes == 12 && kFaceBytes == 12, "records lie unpadded in the file");

// Where the vertex count lies, and where the face count lies after `vertices` records.
inline constexpr std::size_t kVertexCountOffset = kMagic.size();
constexpr std::size_t FaceCountOffset(std::size_t vertices) {
  return kVertexCountOffset + kCountBytes + vertices * kVertexBytes;
}
// The size of a file of that many vertices and faces.
constexpr std::size_t FileBytes(std::size_t vertices, std::size_t faces) {
  return FaceCountOffset(vertices) + kCountBytes + faces * kFaceBytes;
}

// Whether the first kMagic.size() bytes are the magic.
constexpr bool IsMagic(std::span<const char, kMagic.size()> bytes) {
  return bytes[0] == kMagic[0] && bytes[1] == kMagic[1] && bytes[2] == kMagic[2];
}

// Whether `count` records of `recordBytes` each fit in the `left` bytes; never a negative count,
// and no product that could overflow.
constexpr bool Holds(std::int32_t count, std::size_t recordBytes, std::size_t left) {
  return count >= 0 && static_cast<std::uint64_t>(count) * recordBytes <= left;
}

inline void AppendMagic(Bytes& out) {
  for (char c : kMagic) out.push_back(static_cast<std::uint8_t>(c));
}
inline void AppendVertex(Bytes& out, const Vertex& vertex) {
  for (float coordinate : vertex) AppendFloat(out, coordinate);
}
inline void AppendFace(Bytes& out, const Face& face) {
  for (std::int32_t index : face) AppendInt32(out, index);
}

// The whole file of these vertices and faces.
inline Bytes Encode(const std::vector<Vertex>& vertices, const std::vector<Face>& faces) {
  Bytes out;
  out.reserve(FileBytes(vertices.size(), faces.size()));
  AppendMagic(out);
  AppendInt32(out, static_cast<std::int32_t>(vertices.size()));
  for (const Vertex& vertex : vertices) AppendVertex(out, vertex);
  AppendInt32(out, static_cast<std::int32_t>(faces.size()));
  for (const Face& face : faces) AppendFace(out, face);
  return out;
}

}  // namespace formats::msh

#include "render/mesh.h"

#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <new>

#include "formats/msh_format.h"
#include "render/file.h"

namespace msh = formats::msh;

static_assert(std::endian::native == std::endian::little,
              "the counts and records of a .msh file are copied as they lie");

namespace {

// The bytes of a file already in memory, read in the file's own steps: a read that wants more
// than is left fails as a short file read would.
class ByteReader {
 public:
  ByteReader(const BYTE* bytes, DWORD size) : at_(bytes), left_(size) {}

  StatusCode Read(void* buffer, DWORD size) {
    if (size > left_) return status::kFileFailed;
    if (size > 0) std::memcpy(buffer, at_, size);
    at_ += size;
    left_ -= size;
    return 0;
  }

  // Whether count records of recordBytes each can still follow; never for a negative count.
  bool Holds(std::int32_t count, std::size_t recordBytes) const {
    return msh::Holds(count, recordBytes, left_);
  }

 private:
  const BYTE* at_;
  DWORD left_;
};

}  // namespace

Mesh::~Mesh() { Free(); }

void Mesh::Free() {
  vertexCount = 0;
  faceCount = 0;
  delete[] vertices;
  vertices = nullptr;
  delete[] restVertices;
  restVertices = nullptr;
  delete[] faces;
  faces = nullptr;
  // Released whatever the flag says, so a hand-filled mesh cannot leak its coordinates.
  delete[] texCoords;
  texCoords = nullptr;
  hasTexCoords = false;
}

StatusCode Mesh::Load(const char* path, float scale) {
  Free();
  std::unique_ptr<BYTE[]> bytes;
  DWORD size = 0;
  {
    File file;
    if (file.Open(path) < 0) return status::kMeshNotOpened;
    // The whole file first: only then can its counts be weighed against what it holds.
    if (file.ReadToEnd(bytes, size) < 0) return status::kMeshTruncated;
  }
  ByteReader reader(bytes.get(), size);

  std::array<char, msh::kMagic.size()> magic;
  if (reader.Read(magic.data(), magic.size()) < 0) return status::kMeshTruncated;
  if (!msh::IsMagic(magic)) return status::kMeshNotEmv;

  if (reader.Read(&vertexCount, msh::kCountBytes) < 0 ||
      !reader.Holds(vertexCount, msh::kVertexBytes)) {
    Free();
    return status::kMeshTruncated;
  }
  vertices = new (std::nothrow) float[static_cast<std::size_t>(vertexCount) * 3];
  if (!vertices) {
    Free();
    return status::kMeshTruncated;
  }
  for (std::int32_t i = 0; i < vertexCount; ++i) {
    msh::Vertex position;
    if (reader.Read(position.data(), msh::kVertexBytes) < 0) {
      Free();
      return status::kMeshTruncated;
    }
    vertices[3 * i] = position[0] * scale;
    vertices[3 * i + 1] = position[1] * scale;
    vertices[3 * i + 2] = position[2] * scale;
  }

  if (reader.Read(&faceCount, msh::kCountBytes) < 0 || !reader.Holds(faceCount, msh::kFaceBytes)) {
    Free();
    return status::kMeshTruncated;
  }
  faces = new (std::nothrow) std::int32_t[static_cast<std::size_t>(faceCount) * 3];
  if (!faces || reader.Read(faces, static_cast<DWORD>(faceCount * msh::kFaceBytes)) < 0) {
    Free();
    return status::kMeshTruncated;
  }
  // The renderers index the vertex array with these, so none may point outside it.
  for (std::int64_t i = 0; i < std::int64_t{faceCount} * 3; ++i) {
    if (faces[i] < 0 || faces[i] >= vertexCount) {
      Free();
      return status::kMeshTruncated;
    }
  }

  restVertices = new (std::nothrow) float[static_cast<std::size_t>(vertexCount) * 3];
  if (!restVertices) {
    Free();
    return status::kMeshTruncated;
  }
  std::memcpy(restVertices, vertices, sizeof(float) * 3 * static_cast<std::size_t>(vertexCount));
  return 0;
}

void Mesh::BuildQuad(float width, float height) {
  const float hw = width * 0.5f;
  const float hh = height * 0.5f;
  Free();
  vertexCount = 4;
  faceCount = 2;
  vertices = new float[12]{hw, -hh, 0.0f, hw, hh, 0.0f, -hw, -hh, 0.0f, -hw, hh, 0.0f};
  faces = new std::int32_t[6]{2, 3, 1, 2, 1, 0};
  texCoords = new float[8]{1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
  hasTexCoords = true;
}

// Mesh::LoadHeightmap: a grid in the x-z plane from a headerless file of signed 8-bit heights.
#include <cstring>
#include <memory>
#include <new>

#include "formats/heightmap_format.h"
#include "render/file.h"
#include "render/mesh.h"

namespace heightmap = formats::heightmap;

StatusCode Mesh::LoadHeightmap(const char* path, float heightDivisor, std::int32_t width,
                               std::int32_t depth) {
  Free();
  // Below 1 there is no grid to make (and the counts would turn negative).
  if (!heightmap::SidesAllowed(width, depth)) return status::kHeightmapTooLarge;

  File file;
  if (file.Open(path) < 0) return status::kHeightmapNotOpened;
  const DWORD sampleCount = static_cast<DWORD>(heightmap::FileBytes(width, depth));
  std::unique_ptr<heightmap::Sample[]> samples(new (std::nothrow) heightmap::Sample[sampleCount]);
  if (!samples || file.Read(samples.get(), sampleCount) < 0) {
    file.Close();
    return status::kHeightmapTruncated;
  }
  file.Close();

  vertexCount = width * depth;
  faceCount = (2 * width - 2) * (depth - 1);
  vertices = new float[static_cast<std::size_t>(vertexCount) * 3];
  faces = new std::int32_t[static_cast<std::size_t>(faceCount) * 3];
  texCoords = new float[static_cast<std::size_t>(vertexCount) * 2];
  hasTexCoords = true;

  for (std::int32_t j = 0; j < depth; ++j) {
    for (std::int32_t l = 0; l < width; ++l) {
      const std::int32_t i = j * width + l;
      vertices[3 * i] = static_cast<float>(l) - static_cast<float>(width) * 0.5f;
      vertices[3 * i + 1] = heightmap::Height(samples[i], heightDivisor);
      vertices[3 * i + 2] = static_cast<float>(j) - static_cast<float>(depth) * 0.5f;
      texCoords[2 * i] = (l % 2 == 1) ? 0.18f : 0.0f;
      texCoords[2 * i + 1] = (j % 2 == 1) ? 0.18f : 0.0f;
    }
  }
  samples.reset();

  std::int32_t* face = faces;
  for (std::int32_t r = 0; r < depth - 1; ++r) {
    for (std::int32_t c = 0; c < width - 1; ++c) {
      const std::int32_t v = r * width + c;
      *face++ = v;
      *face++ = v + width;
      *face++ = v + 1;
      *face++ = v + width + 1;
      *face++ = v + 1;
      *face++ = v + width;
    }
  }

  restVertices = new float[static_cast<std::size_t>(vertexCount) * 3];
  std::memcpy(restVertices, vertices, sizeof(float) * 3 * static_cast<std::size_t>(vertexCount));
  return 0;
}

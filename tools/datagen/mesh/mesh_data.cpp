#include "mesh/mesh_data.h"

#include "formats/msh_format.h"

namespace datagen {

std::vector<std::uint8_t> EncodeMsh(const MeshData& mesh) {
  std::vector<formats::msh::Vertex> positions;
  positions.reserve(mesh.vertices.size());
  for (const Vec3& v : mesh.vertices) positions.push_back({v.x, v.y, v.z});
  return formats::msh::Encode(positions, mesh.faces);
}

void AddFacing(MeshData& mesh, std::int32_t a, std::int32_t b, std::int32_t c, Vec3 outward) {
  const Vec3 p0 = mesh.vertices[a], p1 = mesh.vertices[b], p2 = mesh.vertices[c];
  const Vec3 n = Cross(p1 - p0, p2 - p0);
  if (Dot(n, outward) >= 0)
    mesh.faces.push_back({a, b, c});
  else
    mesh.faces.push_back({a, c, b});
}

std::int32_t AddVertex(MeshData& mesh, Vec3 p) {
  mesh.vertices.push_back(p);
  return static_cast<std::int32_t>(mesh.vertices.size() - 1);
}

}  // namespace datagen

// Triangle meshes as the .msh files hold them, and what the builders share.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/mathx.h"

namespace datagen {

struct MeshData {
  std::vector<Vec3> vertices;
  std::vector<std::array<std::int32_t, 3>> faces;
};

// The .msh file of the mesh (formats/msh_format.h).
std::vector<std::uint8_t> EncodeMsh(const MeshData& mesh);

// Appends the triangle wound so that the show's face normal (p0 - p1) x (p1 - p2), which equals
// (p1 - p0) x (p2 - p0), points along `outward`.
void AddFacing(MeshData& mesh, std::int32_t a, std::int32_t b, std::int32_t c, Vec3 outward);

std::int32_t AddVertex(MeshData& mesh, Vec3 p);

// The four meshes of the show, in the units their scenes scale down.
MeshData BuildBol();    // sphere, radius 100, smooth: every vertex shared
MeshData BuildCube();   // half-side 10, four vertices per face so each face stays flat
MeshData BuildHedra();  // the marble: an 80-facet geodesic ball of radius 55
MeshData BuildPalen();  // the pole sculpture, about 200 across

}  // namespace datagen

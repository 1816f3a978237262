// The toolkit's two geometry loaders: .msh files and raw heightmaps.
#include <cstring>
#include <string>

#include "formats/heightmap_format.h"
#include "fuzz_targets.h"
#include "input_file.h"
#include "promise.h"
#include "render/mesh.h"

namespace {

// Called after a refused load: any leftover count, array or texture flag breaks the promise that a
// failed load leaves nothing behind.
void CheckEmpty(const Mesh& mesh, const char* target) {
  Promise(mesh.vertexCount == 0 && mesh.faceCount == 0 && !mesh.vertices && !mesh.restVertices &&
              !mesh.faces && !mesh.hasTexCoords && !mesh.texCoords,
          target, "a refused file leaves the mesh empty");
}

// What every renderer relies on: arrays as long as the counts, faces inside the vertices.
void CheckLoaded(const Mesh& mesh, const char* target) {
  Promise(mesh.vertexCount >= 0 && mesh.faceCount >= 0, target, "counts are not negative");
  Promise(mesh.vertexCount == 0 || (mesh.vertices && mesh.restVertices), target,
          "vertices and their rest copy exist");
  Promise(mesh.faceCount == 0 || mesh.faces, target, "faces exist");
  // The count is widened before it is multiplied, so three times a large count cannot overflow
  // int. memcmp compares raw float bits, so NaN coordinates still match their copy.
  const std::size_t coordinates = static_cast<std::size_t>(mesh.vertexCount) * 3;
  Promise(coordinates == 0 ||
              std::memcmp(mesh.vertices, mesh.restVertices, coordinates * sizeof(float)) == 0,
          target, "the rest copy equals the vertices as loaded");
  // Indices are only checked against the vertex range, so a face that repeats an index passes.
  for (std::size_t i = 0; i < static_cast<std::size_t>(mesh.faceCount) * 3; ++i) {
    Promise(mesh.faces[i] >= 0 && mesh.faces[i] < mesh.vertexCount, target,
            "every face index names a vertex");
  }
}

}  // namespace

bool MeshAccepts(const std::uint8_t* data, std::size_t size) {
  const std::string path = InputFile(data, size);
  Promise(!path.empty(), "mesh", "the input file can be written");
  Mesh mesh;
  const StatusCode status = mesh.Load(path.c_str(), 0.5f);
  // Only success, -26 (kMeshTruncated) and -27 (kMeshNotEmv) are expected. Any other code, such as
  // -25 when the file cannot be opened, counts as a broken promise.
  Promise(status == 0 || status == -26 || status == -27, "mesh", "a known status");
  if (status != 0) {
    CheckEmpty(mesh, "mesh");
    return false;
  }
  CheckLoaded(mesh, "mesh");
  return true;
}

// The first two bytes are the width and depth the caller asks for (0 among them, which is
// refused), the rest is the file.
bool HeightmapAccepts(const std::uint8_t* data, std::size_t size) {
  // Width and depth need two bytes, so a shorter input never reaches the loader.
  if (size < 2) return false;
  // Both bytes are unsigned, so each dimension is 0 to 255 and width*depth is at most 65025, which
  // keeps the int products below overflow.
  const std::int32_t width = data[0];
  const std::int32_t depth = data[1];
  const std::string path = InputFile(data + 2, size - 2);
  Promise(!path.empty(), "heightmap", "the input file can be written");
  Mesh mesh;
  const float divisor = formats::heightmap::kTerrainDivisor;  // the show's own
  const StatusCode status = mesh.LoadHeightmap(path.c_str(), divisor, width, depth);
  Promise(status == 0 || status == -41 || status == -42, "heightmap", "a known status");
  // Since a byte cannot exceed 255, a zero dimension is the only way out of range, and -41 must
  // come exactly then.
  Promise((status == -41) == (width == 0 || depth == 0), "heightmap",
          "only a dimension outside 1 ... 255 is refused as such");
  // Unless the input was already refused for its size, -42 must come exactly when fewer than
  // width*depth bytes follow. For example, 3x3 with 5 bytes gives -42, and surplus bytes are
  // allowed.
  Promise(status == -41 || (status == -42) == (size - 2 < std::size_t(width * depth)), "heightmap",
          "only a file shorter than the grid is refused as short");
  if (status != 0) {
    CheckEmpty(mesh, "heightmap");
    return false;
  }
  CheckLoaded(mesh, "heightmap");
  Promise(mesh.vertexCount == width * depth && mesh.hasTexCoords && mesh.texCoords, "heightmap",
          "one textured vertex per sample");
  // For example, width 3 and depth 2 give (6-2)*1 = 4 faces, two for each of the two cells, while
  // 1x1 gives 0.
  Promise(mesh.faceCount == (2 * width - 2) * (depth - 1), "heightmap", "two faces per cell");
  return true;
}

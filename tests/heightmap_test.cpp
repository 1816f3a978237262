/*
 * Loads raw heightmaps with Mesh::LoadHeightmap from small temporary files and checks the mesh it
 * builds. Each sample becomes one vertex, centred on the origin in x and z, at height 1 minus the
 * signed sample divided by the scale, with texture coordinates and two triangles per grid cell. A
 * failed load must return its status code and leave the mesh empty.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/mesh.h"
#include "support/temp_files.h"
#include "support/toolkit_fixture.h"

namespace {

using toolkit_test::Bytes;
using toolkit_test::WriteTempFile;

// A failed load must clear all of these: both counts zero, all three arrays null and no texture
// coordinates.
void ExpectEmpty(const Mesh& mesh) {
  EXPECT_EQ(mesh.vertexCount, 0);
  EXPECT_EQ(mesh.faceCount, 0);
  EXPECT_EQ(mesh.vertices, nullptr);
  EXPECT_EQ(mesh.restVertices, nullptr);
  EXPECT_EQ(mesh.faces, nullptr);
  EXPECT_FALSE(mesh.hasTexCoords);
  EXPECT_EQ(mesh.texCoords, nullptr);
}

TEST(HeightmapTest, TwoByTwoZerosMakeAFlatCellAtHeightOne) {
  const std::string path = WriteTempFile("flat.raw", {0, 0, 0, 0});
  Mesh mesh;
  ASSERT_EQ(mesh.LoadHeightmap(path.c_str(), 1.0f, 2, 2), 0);
  ASSERT_EQ(mesh.vertexCount, 4);
  ASSERT_EQ(mesh.faceCount, 2);
  ASSERT_TRUE(mesh.hasTexCoords);
  // Vertices run row by row, column first; x is the column minus half the width and z the row
  // minus half the depth, so a 2 x 2 grid spans -1 to 0. Texture coordinates alternate between 0
  // and 0.18 with the parity of column and row.
  const float positions[4][3] = {{-1, 1, -1}, {0, 1, -1}, {-1, 1, 0}, {0, 1, 0}};
  const float uv[4][2] = {{0, 0}, {0.18f, 0}, {0, 0.18f}, {0.18f, 0.18f}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(mesh.vertices[3 * i + c], positions[i][c]);
      EXPECT_EQ(mesh.restVertices[3 * i + c], positions[i][c]);
    }
    EXPECT_EQ(mesh.texCoords[2 * i], uv[i][0]);
    EXPECT_EQ(mesh.texCoords[2 * i + 1], uv[i][1]);
  }
  // A cell whose top-left vertex is v, in a grid of width w, gives (v, v + w, v + 1) and (v + w +
  // 1, v + 1, v + w); here v = 0 and w = 2.
  const std::int32_t faces[] = {0, 2, 1, 3, 1, 2};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(mesh.faces[i], faces[i]);
}

TEST(HeightmapTest, SamplesAreSignedAndDividedDownward) {
  const std::string path = WriteTempFile("signed.raw", {0x80, 0x7F, 0xFF, 0x01});
  Mesh mesh;
  // Height is 1 - sample / scale with each byte read as signed, so -128 gives 1 + 128 / 3.85 =
  // 34.2468.
  ASSERT_EQ(mesh.LoadHeightmap(path.c_str(), 3.85f, 2, 2), 0);
  EXPECT_NEAR(mesh.vertices[1], 34.2468f, 1e-3f);   // 0x80 is -128
  EXPECT_NEAR(mesh.vertices[4], -31.987f, 1e-3f);   // 0x7F is 127
  EXPECT_FLOAT_EQ(mesh.vertices[7], 1.0f + 1.0f / 3.85f);  // 0xFF is -1
  EXPECT_FLOAT_EQ(mesh.vertices[10], 1.0f - 1.0f / 3.85f);
}

TEST(HeightmapTest, AGridOfRowsAndColumnsWithCellsOfTwoFaces) {
  // 3 wide, 2 deep: bytes j x 3 + l.
  const std::string path = WriteTempFile("grid.raw", {0, 1, 2, 3, 4, 5, 99});
  Mesh mesh;
  // With a negative scale, sample i gives 1 + i. The seventh byte is beyond the 6 samples needed,
  // and the longer file still loads.
  ASSERT_EQ(mesh.LoadHeightmap(path.c_str(), -1.0f, 3, 2), 0);
  ASSERT_EQ(mesh.vertexCount, 6);
  ASSERT_EQ(mesh.faceCount, 4);  // (2 x 3 - 2) x (2 - 1)
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const int l = i % 3;
    const int j = i / 3;
    EXPECT_EQ(mesh.vertices[3 * i], static_cast<float>(l) - 1.5f);
    EXPECT_EQ(mesh.vertices[3 * i + 1], 1.0f + static_cast<float>(i));
    EXPECT_EQ(mesh.vertices[3 * i + 2], static_cast<float>(j) - 1.0f);
    EXPECT_EQ(mesh.texCoords[2 * i], l % 2 ? 0.18f : 0.0f);
    EXPECT_EQ(mesh.texCoords[2 * i + 1], j % 2 ? 0.18f : 0.0f);
  }
  const std::int32_t faces[] = {0, 3, 1, 4, 1, 3, 1, 4, 2, 5, 2, 4};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(mesh.faces[i], faces[i]) << i;
}

TEST(HeightmapTest, TheLargestGridLoads) {
  const std::string path = WriteTempFile("large.raw", Bytes(255 * 255, 0));
  Mesh mesh;
  // 255 is the largest size that loads in each direction; 256 gives -41 below. Faces come to (2 x
  // 255 - 2) x 254 = 129032.
  ASSERT_EQ(mesh.LoadHeightmap(path.c_str(), 3.85f, 255, 255), 0);
  EXPECT_EQ(mesh.vertexCount, 65025);
  EXPECT_EQ(mesh.faceCount, 129032);
  EXPECT_EQ(mesh.faces[3 * 129032 - 1], 253 * 255 + 253 + 255);  // the last cell's v + width
}

TEST(HeightmapTest, FailuresLeaveTheMeshEmpty) {
  const std::string fourBytes = WriteTempFile("four.raw", {1, 2, 3, 4});
  const std::string missing = test_support::TempPath("missing.raw");
  const struct {
    const char* name;
    std::string path;
    int width;
    int depth;
    StatusCode expected;
  } cases[] = {
      {"width 256, nothing opened", missing, 256, 2, -41},
      {"depth 256, nothing opened", missing, 2, 256, -41},
      {"width 0", fourBytes, 0, 2, -41},
      {"depth 0", fourBytes, 2, 0, -41},
      {"negative width", fourBytes, -2, -2, -41},
      {"missing file", missing, 2, 2, -40},
      {"one byte short", fourBytes, 5, 1, -42},
      {"far too short", fourBytes, 3, 3, -42},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Mesh mesh;
    // The quad fills the mesh first, so each failure must also clear it. A bad size gives -41 even
    // when the file is missing, so sizes are checked before any open.
    mesh.BuildQuad(1.0f, 1.0f);
    EXPECT_EQ(mesh.LoadHeightmap(c.path.c_str(), 1.0f, c.width, c.depth), c.expected);
    ExpectEmpty(mesh);
  }
}

TEST(HeightmapTest, OneByOneHasAVertexAndNoFaces) {
  const std::string path = WriteTempFile("single.raw", {0});
  Mesh mesh;
  ASSERT_EQ(mesh.LoadHeightmap(path.c_str(), 1.0f, 1, 1), 0);
  EXPECT_EQ(mesh.vertexCount, 1);
  EXPECT_EQ(mesh.faceCount, 0);
}

}  // namespace

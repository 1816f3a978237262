#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "formats/msh_format.h"
#include "render/file.h"
#include "render/mesh.h"
#include "support/temp_files.h"
#include "support/toolkit_fixture.h"

namespace {

namespace msh = formats::msh;
using formats::AppendInt32;
using toolkit_test::Bytes;
using toolkit_test::WriteTempFile;

void ExpectEmpty(const Mesh& mesh) {
  EXPECT_EQ(mesh.vertexCount, 0);
  EXPECT_EQ(mesh.faceCount, 0);
  EXPECT_EQ(mesh.vertices, nullptr);
  EXPECT_EQ(mesh.restVertices, nullptr);
  EXPECT_EQ(mesh.faces, nullptr);
  EXPECT_FALSE(mesh.hasTexCoords);
  EXPECT_EQ(mesh.texCoords, nullptr);
}

const std::vector<std::array<float, 3>> kTriangle = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
const std::vector<std::array<std::int32_t, 3>> kOneFace = {{0, 2, 1}};

// --- File -------------------------------------------------------------------------------------

TEST(ToolkitFileTest, OpensReadsAndClosesAnExistingFile) {
  const std::string path = WriteTempFile("file.bin", {1, 2, 3, 4, 5});
  File file;
  EXPECT_EQ(file.handle, INVALID_HANDLE_VALUE);
  ASSERT_EQ(file.Open(path.c_str()), 0);
  std::uint8_t bytes[3] = {};
  EXPECT_EQ(file.Read(bytes, 3), 0);
  EXPECT_EQ(bytes[0], 1);
  EXPECT_EQ(bytes[2], 3);
  EXPECT_EQ(file.Read(bytes, 3), -1) << "only two bytes are left";
  file.Close();
  EXPECT_EQ(file.handle, INVALID_HANDLE_VALUE);
  file.Close();  // harmless
}

TEST(ToolkitFileTest, AMissingFileOrADirectoryDoesNotOpen) {
  File file;
  EXPECT_EQ(file.Open(test_support::TempPath("nothing.bin").c_str()), -1);
  EXPECT_EQ(file.handle, INVALID_HANDLE_VALUE);
  EXPECT_EQ(file.Open(::testing::TempDir().c_str()), -1);
}

TEST(ToolkitFileTest, AReadOnlyFileOpens) {
  // Tests may run as root, who may write anything: the mode alone is what is checked here,
  // and a request for write access would fail on read-only media for everyone.
  const std::string path = WriteTempFile("readonly.bin", {7, 8});
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  File file;
  ASSERT_EQ(file.Open(path.c_str()), 0);
  std::uint8_t bytes[2] = {};
  EXPECT_EQ(file.Read(bytes, 2), 0);
  EXPECT_EQ(bytes[1], 8);
}

TEST(ToolkitFileTest, OpenAgainClosesTheFirstFile) {
  const std::string first = WriteTempFile("first.bin", {1});
  const std::string second = WriteTempFile("second.bin", {2});
  File file;
  ASSERT_EQ(file.Open(first.c_str()), 0);
  ASSERT_EQ(file.Open(second.c_str()), 0);
  std::uint8_t byte = 0;
  EXPECT_EQ(file.Read(&byte, 1), 0);
  EXPECT_EQ(byte, 2);
  EXPECT_EQ(file.Open(test_support::TempPath("missing.bin").c_str()), -1);
  EXPECT_EQ(file.handle, INVALID_HANDLE_VALUE);
}

TEST(ToolkitFileTest, ReadToEndDeliversTheRestOfTheFile) {
  Bytes contents(10000);
  for (std::size_t i = 0; i < contents.size(); ++i) contents[i] = static_cast<std::uint8_t>(i);
  const std::string path = WriteTempFile("rest.bin", contents);
  File file;
  ASSERT_EQ(file.Open(path.c_str()), 0);
  std::uint8_t first = 0xFF;
  ASSERT_EQ(file.Read(&first, 1), 0);
  std::unique_ptr<BYTE[]> rest;
  DWORD size = 0;
  ASSERT_EQ(file.ReadToEnd(rest, size), 0);
  ASSERT_EQ(size, 9999u);
  EXPECT_EQ(std::memcmp(rest.get(), contents.data() + 1, size), 0);
  ASSERT_EQ(file.ReadToEnd(rest, size), 0);
  EXPECT_EQ(size, 0u);
}

// --- Mesh::Load -------------------------------------------------------------------------------

TEST(MeshLoadTest, ANewMeshIsEmpty) {
  Mesh mesh;
  ExpectEmpty(mesh);
}

TEST(MeshLoadTest, TwoZeroCountsLoadAnEmptyMesh) {
  Bytes bytes;
  msh::AppendMagic(bytes);
  AppendInt32(bytes, 0);
  AppendInt32(bytes, 0);
  const std::string path = WriteTempFile("empty.msh", bytes);
  Mesh mesh;
  ASSERT_EQ(mesh.Load(path.c_str(), 1.0f), 0);
  EXPECT_EQ(mesh.vertexCount, 0);
  EXPECT_EQ(mesh.faceCount, 0);
  EXPECT_FALSE(mesh.hasTexCoords);
}

TEST(MeshLoadTest, LoadsPositionsFacesAndARestCopy) {
  const std::vector<std::array<float, 3>> vertices = {
      {1.5f, -2.0f, 3.25f}, {0.0f, 1.0f, 0.0f}, {-4.0f, 0.5f, 2.0f}, {7.0f, 8.0f, 9.0f}};
  const std::vector<std::array<std::int32_t, 3>> faces = {{0, 1, 2}, {3, 2, 1}};
  const std::string path = WriteTempFile("shape.msh", msh::Encode(vertices, faces));
  Mesh mesh;
  ASSERT_EQ(mesh.Load(path.c_str(), 1.0f), 0);
  ASSERT_EQ(mesh.vertexCount, 4);
  ASSERT_EQ(mesh.faceCount, 2);
  ASSERT_NE(mesh.restVertices, nullptr);
  EXPECT_NE(mesh.restVertices, mesh.vertices) << "the rest copy is a copy";
  for (int i = 0; i < 4; ++i) {
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(mesh.vertices[3 * i + c], vertices[i][c]);
      EXPECT_EQ(mesh.restVertices[3 * i + c], vertices[i][c]);
    }
  }
  const std::int32_t expectedFaces[] = {0, 1, 2, 3, 2, 1};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(mesh.faces[i], expectedFaces[i]);
  EXPECT_FALSE(mesh.hasTexCoords);
}

TEST(MeshLoadTest, ScaleMultipliesVerticesAndTheRestCopy) {
  const std::string path =
      WriteTempFile("scaled.msh", msh::Encode({{100.0f, -50.0f, 2.0f}}, {{0, 0, 0}}));
  Mesh mesh;
  ASSERT_EQ(mesh.Load(path.c_str(), 0.01f), 0);
  const float expected[3] = {1.0f, -0.5f, 0.02f};
  for (int c = 0; c < 3; ++c) {
    EXPECT_FLOAT_EQ(mesh.vertices[c], expected[c]);
    EXPECT_FLOAT_EQ(mesh.restVertices[c], expected[c]);
  }
  // Single-precision products, exactly.
  EXPECT_EQ(mesh.vertices[0], 100.0f * 0.01f);
  EXPECT_EQ(mesh.vertices[2], 2.0f * 0.01f);
}

TEST(MeshLoadTest, ExtraBytesAfterTheLastFaceAreIgnored) {
  Bytes bytes = msh::Encode(kTriangle, kOneFace);
  for (int i = 0; i < 100; ++i) bytes.push_back(0xAB);
  const std::string path = WriteTempFile("extra.msh", bytes);
  Mesh mesh;
  ASSERT_EQ(mesh.Load(path.c_str(), 1.0f), 0);
  EXPECT_EQ(mesh.vertexCount, 3);
  EXPECT_EQ(mesh.faceCount, 1);
}

TEST(MeshLoadTest, AReadOnlyFileLoads) {
  const std::string path = WriteTempFile("readonly.msh", msh::Encode(kTriangle, kOneFace));
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  struct stat status {};
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  ASSERT_EQ(status.st_mode & 0777, 0444u);
  Mesh mesh;
  EXPECT_EQ(mesh.Load(path.c_str(), 1.0f), 0);
  EXPECT_EQ(mesh.vertexCount, 3);
}

TEST(MeshLoadTest, LoadReplacesAnEarlierShape) {
  const std::string path = WriteTempFile("replace.msh", msh::Encode(kTriangle, kOneFace));
  Mesh mesh;
  mesh.BuildQuad(2.0f, 2.0f);
  ASSERT_EQ(mesh.Load(path.c_str(), 1.0f), 0);
  EXPECT_EQ(mesh.vertexCount, 3);
  EXPECT_FALSE(mesh.hasTexCoords);
  EXPECT_EQ(mesh.texCoords, nullptr);
  ASSERT_EQ(mesh.Load(path.c_str(), 2.0f), 0);
  EXPECT_EQ(mesh.vertices[3], 2.0f);
}

Bytes Truncated(Bytes bytes, std::size_t drop) {
  bytes.erase(bytes.end() - static_cast<std::ptrdiff_t>(std::min(drop, bytes.size())), bytes.end());
  return bytes;
}

Bytes WithInt32At(Bytes bytes, std::size_t offset, std::int32_t value) {
  Bytes patch;
  AppendInt32(patch, value);
  std::copy(patch.begin(), patch.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
  return bytes;
}

TEST(MeshLoadTest, BadFilesAreRefusedAndLeaveTheMeshEmpty) {
  const Bytes good = msh::Encode(kTriangle, kOneFace);  // 11 + 12 x 4 = 59 bytes
  ASSERT_EQ(good.size(), 59u);
  Bytes onlyMagic;
  msh::AppendMagic(onlyMagic);
  Bytes noFaceCount = onlyMagic;
  AppendInt32(noFaceCount, 1);
  msh::AppendVertex(noFaceCount, {1.0f, 1.0f, 1.0f});
  Bytes hugeVertexCount = onlyMagic;
  AppendInt32(hugeVertexCount, 0x7FFFFFFF);
  for (int i = 0; i < 10; ++i) msh::AppendVertex(hugeVertexCount, {1.0f, 1.0f, 1.0f});
  const struct {
    const char* name;
    Bytes bytes;
    StatusCode expected;
  } cases[] = {
      {"nothing at all", {}, -26},
      {"magic cut short", {'E', 'M'}, -26},
      {"lower-case magic", {'e', 'm', 'v', 0, 0, 0, 0, 0, 0, 0, 0}, -27},
      {"other magic", {'E', 'M', 'X', 0, 0, 0, 0, 0, 0, 0, 0}, -27},
      {"magic of another format", {'B', 'M', 'V', 0, 0, 0, 0, 0, 0, 0, 0}, -27},
      {"no vertex count", onlyMagic, -26},
      {"vertex count cut short", {'E', 'M', 'V', 3, 0}, -26},
      {"vertex records stop early", Truncated(good, 4 + 12 + 20), -26},
      {"no face count", noFaceCount, -26},
      {"face records stop early", Truncated(good, 1), -26},
      {"negative vertex count", WithInt32At(good, 3, -1), -26},
      {"vertex count beyond the file", WithInt32At(good, 3, 5), -26},
      {"vertex count far beyond the file", hugeVertexCount, -26},
      {"negative face count", WithInt32At(good, 43, -1), -26},
      {"face count beyond the file", WithInt32At(good, 43, 2), -26},
      {"face count far beyond the file", WithInt32At(good, 43, 0x7FFFFFFF), -26},
      {"negative face index", WithInt32At(good, 47, -1), -26},
      {"face index equal to the vertex count", WithInt32At(good, 51, 3), -26},
      {"face index far outside", WithInt32At(good, 55, 70000), -26},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = WriteTempFile("bad.msh", c.bytes);
    Mesh mesh;
    mesh.BuildQuad(4.0f, 3.0f);  // an earlier shape must not survive the failure
    EXPECT_EQ(mesh.Load(path.c_str(), 1.0f), c.expected);
    ExpectEmpty(mesh);
  }
}

TEST(MeshLoadTest, AMissingFileIsMinus25AndLeavesTheMeshEmpty) {
  Mesh mesh;
  mesh.BuildQuad(1.0f, 1.0f);
  EXPECT_EQ(mesh.Load(test_support::TempPath("missing.msh").c_str(), 1.0f), -25);
  ExpectEmpty(mesh);
}

// --- BuildQuad and Free -------------------------------------------------------------------------

TEST(MeshBuildQuadTest, MakesATexturedRectangleCentredOnTheOrigin) {
  Mesh mesh;
  mesh.BuildQuad(4.0f, 3.0f);
  ASSERT_EQ(mesh.vertexCount, 4);
  ASSERT_EQ(mesh.faceCount, 2);
  ASSERT_TRUE(mesh.hasTexCoords);
  EXPECT_EQ(mesh.restVertices, nullptr);
  const float positions[4][3] = {{2, -1.5f, 0}, {2, 1.5f, 0}, {-2, -1.5f, 0}, {-2, 1.5f, 0}};
  const float uv[4][2] = {{1, 1}, {1, 0}, {0, 1}, {0, 0}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(mesh.vertices[3 * i + c], positions[i][c]);
    EXPECT_EQ(mesh.texCoords[2 * i], uv[i][0]);
    EXPECT_EQ(mesh.texCoords[2 * i + 1], uv[i][1]);
  }
  const std::int32_t faces[] = {2, 3, 1, 2, 1, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(mesh.faces[i], faces[i]);
}

TEST(MeshBuildQuadTest, BuildingAgainResizes) {
  Mesh mesh;
  mesh.BuildQuad(4.0f, 3.0f);
  mesh.BuildQuad(1.0f, 8.0f);
  EXPECT_EQ(mesh.vertices[0], 0.5f);
  EXPECT_EQ(mesh.vertices[1], -4.0f);
  EXPECT_EQ(mesh.vertexCount, 4);
}

TEST(MeshFreeTest, FreeEmptiesAndMayRunAgain) {
  Mesh mesh;
  mesh.BuildQuad(4.0f, 3.0f);
  mesh.Free();
  ExpectEmpty(mesh);
  mesh.Free();
  ExpectEmpty(mesh);
}

TEST(MeshFreeTest, ReleasesArraysAScenePutInByHand) {
  // A particle cloud filled by a scene: new float[] for both position arrays.
  Mesh mesh;
  mesh.vertexCount = 10;
  mesh.vertices = new float[30]();
  mesh.restVertices = new float[30]();
  mesh.Free();
  ExpectEmpty(mesh);
}

}  // namespace

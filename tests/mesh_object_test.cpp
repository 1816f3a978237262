// What only the mesh object does: its normals, its buffers and its sphere map. What it does as
// the particle system does is in toolkit_draw_test.cpp.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include "render/mesh_buffers.h"
#include "render/mesh_object.h"
#include "render/vertex_normals.h"
#include "support/toolkit_fixture.h"

namespace {

void ExpectVector(const D3DXVECTOR3& v, float x, float y, float z, float tolerance = 1e-6f) {
  EXPECT_NEAR(v.x, x, tolerance);
  EXPECT_NEAR(v.y, y, tolerance);
  EXPECT_NEAR(v.z, z, tolerance);
}

void SetMeshByHand(Mesh& mesh, std::vector<float> positions, std::vector<std::int32_t> faces) {
  mesh.Free();
  mesh.vertexCount = static_cast<std::int32_t>(positions.size() / 3);
  mesh.faceCount = static_cast<std::int32_t>(faces.size() / 3);
  mesh.vertices = new float[positions.size()];
  std::copy(positions.begin(), positions.end(), mesh.vertices);
  mesh.faces = new std::int32_t[faces.size()];
  std::copy(faces.begin(), faces.end(), mesh.faces);
}

// --- Normals and buffer contents, without a device --------------------------------------------

TEST(VertexNormalsTest, AFlatQuadFacesTheCamera) {
  Mesh quad;
  quad.BuildQuad(4.0f, 3.0f);
  std::vector<D3DXVECTOR3> normals;
  ComputeVertexNormals(quad, normals);
  ASSERT_EQ(normals.size(), 4u);
  for (const auto& n : normals) ExpectVector(n, 0, 0, -1);
}

TEST(VertexNormalsTest, AHeightmapCellFacesUp) {
  Mesh cell;
  SetMeshByHand(cell, {-1, 1, -1, 0, 1, -1, -1, 1, 0, 0, 1, 0}, {0, 2, 1, 3, 1, 2});
  std::vector<D3DXVECTOR3> normals;
  ComputeVertexNormals(cell, normals);
  for (const auto& n : normals) ExpectVector(n, 0, 1, 0);
}

TEST(VertexNormalsTest, ADegenerateFaceAddsAZeroNormal) {
  Mesh mesh;
  // Face 0 is a proper clockwise triangle; face 1 has two equal corners and alone uses vertex 3.
  SetMeshByHand(mesh, {-1, -1, 0, -1, 1, 0, 1, 1, 0, 5, 5, 5}, {0, 1, 2, 3, 3, 1});
  std::vector<D3DXVECTOR3> normals;
  ComputeVertexNormals(mesh, normals);
  ExpectVector(normals[0], 0, 0, -1);
  ExpectVector(normals[1], 0, 0, -1);
  ExpectVector(normals[3], 0, 0, 0);
  EXPECT_FALSE(std::isnan(normals[3].x));
}

TEST(VertexNormalsTest, EveryFaceCountsOnceWhateverItsArea) {
  Mesh mesh;
  // A large face in z = 0 and a tiny one in x = 0 share vertex 0 (the origin).
  SetMeshByHand(mesh, {0, 0, 0, 0, 100, 0, 100, 0, 0, 0, 0.01f, 0, 0, 0, 0.01f},
                {0, 1, 2, 0, 4, 3});
  std::vector<D3DXVECTOR3> normals;
  ComputeVertexNormals(mesh, normals);
  const float half = std::sqrt(0.5f);
  ExpectVector(normals[0], -half, 0, -half, 1e-5f);
  ExpectVector(normals[2], 0, 0, -1);
  ExpectVector(normals[4], -1, 0, 0);
}

TEST(VertexNormalsTest, AFaceOutsideTheVerticesOfAHandFilledMeshAddsNothing) {
  Mesh mesh;
  SetMeshByHand(mesh, {-1, -1, 0, -1, 1, 0, 1, 1, 0}, {0, 1, 2, 0, 1, 7, -1, 0, 1});
  std::vector<D3DXVECTOR3> normals;
  ComputeVertexNormals(mesh, normals);
  for (const auto& n : normals) ExpectVector(n, 0, 0, -1);
}

TEST(MeshBuffersTest, WithoutTextureCoordinatesTheyAreProjectedAlongZ) {
  Mesh mesh;
  SetMeshByHand(mesh, {4, -2, 7, 1.5f, 3, -1}, {0, 1, 1});
  const std::vector<D3DXVECTOR3> normals = {{0, 1, 0}, {1, 0, 0}};
  ToolkitVertex out[2];
  FillMeshVertices(mesh, normals.data(), 0x80112233, out);
  EXPECT_EQ(out[0].x, 4.0f);
  EXPECT_EQ(out[0].z, 7.0f);
  EXPECT_EQ(out[0].ny, 1.0f);
  EXPECT_EQ(out[0].diffuse, 0x80112233u);
  EXPECT_EQ(out[0].u, 3.0f);
  EXPECT_EQ(out[0].v, -1.5f);
  EXPECT_EQ(out[1].u, 1.125f);
  EXPECT_EQ(out[1].v, 2.25f);
  EXPECT_EQ(out[1].nx, 1.0f);
}

TEST(MeshBuffersTest, TextureCoordinatesOfTheMeshWin) {
  Mesh quad;
  quad.BuildQuad(4.0f, 3.0f);
  std::vector<D3DXVECTOR3> normals(4);
  ToolkitVertex out[4];
  FillMeshVertices(quad, normals.data(), 0, out);
  EXPECT_EQ(out[0].u, 1.0f);
  EXPECT_EQ(out[0].v, 1.0f);
  EXPECT_EQ(out[3].u, 0.0f);
  EXPECT_EQ(out[3].v, 0.0f);
}

TEST(MeshBuffersTest, IndicesAreSixteenBitsInFaceOrder) {
  Mesh mesh;
  SetMeshByHand(mesh, std::vector<float>(3 * 65536, 0.0f), {2, 3, 1, 65535, 0, 65534});
  WORD out[6];
  FillMeshIndices(mesh, out);
  const WORD expected[] = {2, 3, 1, 0xFFFF, 0, 0xFFFE};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(out[i], expected[i]);
}

// --- The calls of a draw, on a recording device -------------------------------------------------

using MeshObjectCallsTest = toolkit_test::ToolkitDrawCallsTest<MeshObject>;

TEST_F(MeshObjectCallsTest, SphereMapTextureMatrix) {
  MeshObject object = MakeDraw();
  object.EnableSphereMap();
  ASSERT_EQ(object.Render(), 0);
  D3DXMATRIX expected;
  expected._11 = 0.5f;
  expected._22 = -0.5f;
  expected._33 = 1.0f;
  expected._41 = 0.5f;
  expected._42 = 0.5f;
  expected._44 = 1.0f;
  EXPECT_TRUE(toolkit_test::SameMatrix(device.recorder.transforms[D3DTS_TEXTURE0], expected, 0));
}

TEST_F(MeshObjectCallsTest, TheBuffersHoldTheDocumentedLayout) {
  MeshObject object = MakeDraw();
  object.SetColor(0xFF204060);
  ASSERT_EQ(object.Render(), 0);
  const auto* vertices = reinterpret_cast<const float*>(device.vertices.Bytes().data());
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const float* v = vertices + 9 * i;
    EXPECT_EQ(v[0], quad.vertices[3 * i]);
    EXPECT_EQ(v[1], quad.vertices[3 * i + 1]);
    EXPECT_EQ(v[2], 0.0f);
    EXPECT_NEAR(v[5], -1.0f, 1e-6f);
    EXPECT_EQ(std::bit_cast<DWORD>(v[6]), 0xFF204060u);
    EXPECT_EQ(v[7], quad.texCoords[2 * i]);
    EXPECT_EQ(v[8], quad.texCoords[2 * i + 1]);
  }
  const auto* indices = reinterpret_cast<const WORD*>(device.indices.Bytes().data());
  EXPECT_EQ(std::vector<WORD>(indices, indices + 6), (std::vector<WORD>{2, 3, 1, 2, 1, 0}));
}

// --- On a real device ---------------------------------------------------------------------------

using MeshObjectDeviceTest = toolkit_test::ToolkitDrawDeviceTest<MeshObject>;

TEST_F(MeshObjectDeviceTest, TheSphereMapMatrixStaysSet) {
  MeshObject object = MakeDraw();
  object.EnableSphereMap();
  ASSERT_EQ(object.Render(), 0);
  EXPECT_EQ(Transform(D3DTS_TEXTURE0)._22, -0.5f);
}

TEST_F(MeshObjectDeviceTest, TheSharedBuffersHoldTheMeshAfterADraw) {
  Mesh mesh;
  SetMeshByHand(mesh, {-1, -1, 0.5f, -1, 1, 0.5f, 1, 1, 0.5f, 2, -3, 1}, {0, 1, 2, 0, 2, 3});
  MeshObject object = MakeDraw();
  object.SetMesh(&mesh);
  ASSERT_EQ(object.Render(), 0);
  const std::vector<std::uint8_t> bytes = VertexBytes(4);
  ASSERT_EQ(bytes.size(), 4u * 36u);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    float v[9];
    std::memcpy(v, bytes.data() + 36 * i, 36);
    EXPECT_EQ(v[0], mesh.vertices[3 * i]);
    EXPECT_EQ(v[1], mesh.vertices[3 * i + 1]);
    EXPECT_EQ(v[2], mesh.vertices[3 * i + 2]);
    EXPECT_NEAR(std::sqrt(v[3] * v[3] + v[4] * v[4] + v[5] * v[5]), 1.0f, 1e-5f);
    EXPECT_EQ(std::bit_cast<DWORD>(v[6]), 0x00FFFFFFu);
    EXPECT_EQ(v[7], mesh.vertices[3 * i] * 0.75f);
    EXPECT_EQ(v[8], mesh.vertices[3 * i + 1] * 0.75f);
  }
  EXPECT_EQ(Indices(6), (std::vector<WORD>{0, 1, 2, 0, 2, 3}));
}

}  // namespace

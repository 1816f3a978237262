// What only the particle system does: its sprites, their size and their limit. What it does as
// the mesh object does is in toolkit_draw_test.cpp.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "render/draw_steps.h"
#include "render/particle_buffers.h"
#include "render/particle_system.h"
#include "support/toolkit_fixture.h"

namespace {

// Free runs before the new array is put in place, so a mesh that already held points does not keep
// them. Each three floats make one point, so {0, 0, 0, 1, -2, 3} gives a vertexCount of 2.
void SetPoints(Mesh& mesh, const std::vector<float>& positions) {
  mesh.Free();
  mesh.vertexCount = static_cast<std::int32_t>(positions.size() / 3);
  mesh.vertices = new float[positions.size()];
  std::copy(positions.begin(), positions.end(), mesh.vertices);
}

// The position and texture coordinate one sprite corner is expected to have.
struct Corner {
  float x, y, z, u, v;
};

// --- Sprite corners, without a device ----------------------------------------------------------

std::vector<ToolkitVertex> Sprites(const Mesh& mesh, const Camera& camera, float size, bool spikes,
                                   const D3DXMATRIX& world) {
  // Inverting the view turns the camera's right and up back into world directions, which
  // MakeSpriteCorners uses to lay the square flat toward the camera. The output holds four
  // vertices per point.
  const D3DXMATRIX view = CameraView(camera);
  D3DXMATRIX inverseView;
  D3DXMatrixInverse(&inverseView, nullptr, &view);
  std::vector<ToolkitVertex> out(4 * static_cast<std::size_t>(mesh.vertexCount));
  FillParticleVertices(mesh, world, MakeSpriteCorners(inverseView, size), 0xFF804020, spikes,
                       out.data());
  return out;
}

D3DXMATRIX Identity() {
  D3DXMATRIX m;
  D3DXMatrixIdentity(&m);
  return m;
}

// Positions get a tolerance because they are computed, while texture coordinates are exactly 0 or
// 1 and must match exactly.
void ExpectCorners(const std::vector<ToolkitVertex>& out, std::size_t first,
                   const Corner (&expected)[4]) {
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const ToolkitVertex& v = out[first + i];
    EXPECT_NEAR(v.x, expected[i].x, 1e-5f);
    EXPECT_NEAR(v.y, expected[i].y, 1e-5f);
    EXPECT_NEAR(v.z, expected[i].z, 1e-5f);
    EXPECT_EQ(v.u, expected[i].u);
    EXPECT_EQ(v.v, expected[i].v);
  }
}

// The size is the offset from the point to each edge: the point (1, -2, 3) with size 0.5 gives x
// of 1.5 and 0.5 and y of -1.5 and -2.5, all at z 3. Every normal is (0, 0, -1), toward the
// default camera.
TEST(ParticleBuffersTest, ADefaultCameraSeesSquaresAroundEachVertex) {
  Mesh mesh;
  SetPoints(mesh, {0, 0, 0, 1, -2, 3});
  const auto out = Sprites(mesh, Camera(), 0.5f, false, Identity());
  ASSERT_EQ(out.size(), 8u);
  // Upper right, lower right, upper left, lower left as the camera sees them.
  ExpectCorners(out, 0,
                {{0.5f, 0.5f, 0, 0, 0},
                 {0.5f, -0.5f, 0, 0, 1},
                 {-0.5f, 0.5f, 0, 1, 0},
                 {-0.5f, -0.5f, 0, 1, 1}});
  ExpectCorners(out, 4,
                {{1.5f, -1.5f, 3, 0, 0},
                 {1.5f, -2.5f, 3, 0, 1},
                 {0.5f, -1.5f, 3, 1, 0},
                 {0.5f, -2.5f, 3, 1, 1}});
  for (const ToolkitVertex& v : out) {
    EXPECT_NEAR(v.nx, 0.0f, 1e-6f);
    EXPECT_NEAR(v.ny, 0.0f, 1e-6f);
    EXPECT_NEAR(v.nz, -1.0f, 1e-6f);
    EXPECT_EQ(v.diffuse, 0xFF804020u);
  }
}

// With spikes only the upper-left corner moves, to z 0: the first point, at z 2, has three corners
// at 2 and one at 0.
TEST(ParticleBuffersTest, SpikesPinTheUpperLeftCornerToZZero) {
  Mesh mesh;
  SetPoints(mesh, {0, 0, 2, 1, 1, 0});
  const auto out = Sprites(mesh, Camera(), 0.15f, true, Identity());
  ExpectCorners(out, 0,
                {{0.15f, 0.15f, 2, 0, 0},
                 {0.15f, -0.15f, 2, 0, 1},
                 {-0.15f, 0.15f, 0, 1, 0},
                 {-0.15f, -0.15f, 2, 1, 1}});
  ExpectCorners(out, 4,
                {{1.15f, 1.15f, 0, 0, 0},
                 {1.15f, 0.85f, 0, 0, 1},
                 {0.85f, 1.15f, 0, 1, 0},
                 {0.85f, 0.85f, 0, 1, 1}});
}

// With the camera at (4, 0, 0), every normal points along +x toward it and every corner keeps x 0.
TEST(ParticleBuffersTest, SpritesTurnToFaceTheCamera) {
  Mesh mesh;
  SetPoints(mesh, {0, 0, 0});
  Camera camera;
  camera.SetPosition(4, 0, 0);  // looking along -x
  const auto out = Sprites(mesh, camera, 1.0f, false, Identity());
  for (const ToolkitVertex& v : out) {
    EXPECT_NEAR(v.nx, 1.0f, 1e-6f) << "toward the camera";
    EXPECT_NEAR(v.x, 0.0f, 1e-6f) << "in the plane facing it";
  }
  // The camera's right is +z when it looks along -x (left-handed, up +y).
  EXPECT_NEAR(out[0].z, 1.0f, 1e-6f);
  EXPECT_NEAR(out[0].y, 1.0f, 1e-6f);
}

// Size 0 puts all four corners on the point itself, so the corner shows where the rotation took
// it: a quarter turn carries (1, 0, 0) to (0, 1, 0).
TEST(ParticleBuffersTest, TheCloudTurnsWithTheWorldRotation) {
  Mesh mesh;
  SetPoints(mesh, {1, 0, 0});
  const D3DXMATRIX world = WorldRotation(0, 0, 1.5707964f);
  const auto out = Sprites(mesh, Camera(), 0.0f, false, world);
  EXPECT_NEAR(out[0].x, 0.0f, 1e-6f);
  EXPECT_NEAR(out[0].y, 1.0f, 1e-6f);
}

// Each particle's four vertices make two triangles, 0 1 2 and 2 1 3, and the next particle's
// indices start 4 higher. With 16384 particles the last index is 4 × 16384 − 1 = 65535, the
// largest 16-bit value.
TEST(ParticleBuffersTest, SixIndicesPerParticle) {
  std::vector<WORD> out(12);
  FillParticleIndices(2, out.data());
  EXPECT_EQ(out, (std::vector<WORD>{0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7}));
  std::vector<WORD> last(6 * 16384);
  FillParticleIndices(16384, last.data());
  EXPECT_EQ(last.back(), 65535);
}

// --- Its own field ------------------------------------------------------------------------------

using ParticleCallsTest = toolkit_test::ToolkitDrawCallsTest<ParticleSystem>;

// The size starts at 0.15, and SetSize only stores the new value: the device log stays empty.
TEST_F(ParticleCallsTest, TheSizeStartsAtFifteenHundredthsAndOnlyStores) {
  ParticleSystem particles(&device);
  EXPECT_EQ(particles.size, 0.15f);
  particles.SetSize(0.4f);
  EXPECT_EQ(particles.size, 0.4f);
  EXPECT_TRUE(device.log.empty());
}

// --- On a real device ---------------------------------------------------------------------------

using ParticleDeviceTest = toolkit_test::ToolkitDrawDeviceTest<ParticleSystem>;

// Three points give 12 vertices and 18 indices. Each vertex is 36 bytes, nine floats: the position
// first, the normal's z at float 5, the colour's bits in float 6 and the texture coordinate in
// floats 7 and 8.
TEST_F(ParticleDeviceTest, TheSharedBuffersHoldTheSpritesAfterADraw) {
  Mesh cloud;
  SetPoints(cloud, {0, 0, 0, 1, 1, 1, -1, 0, 2});
  ParticleSystem particles = MakeDraw();
  particles.SetMesh(&cloud);
  particles.SetSize(0.25f);
  particles.SetColor(0x40FF8000);
  ASSERT_EQ(particles.Render(), 0);
  const std::vector<std::uint8_t> bytes = VertexBytes(12);
  ASSERT_EQ(bytes.size(), 12u * 36u);
  const float offsets[4][2] = {{0.25f, 0.25f}, {0.25f, -0.25f}, {-0.25f, 0.25f}, {-0.25f, -0.25f}};
  const float uv[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
  for (int k = 0; k < 3; ++k) {
    for (int corner = 0; corner < 4; ++corner) {
      SCOPED_TRACE(std::to_string(k) + "/" + std::to_string(corner));
      float v[9];
      std::memcpy(v, bytes.data() + 36 * (4 * k + corner), 36);
      EXPECT_NEAR(v[0], cloud.vertices[3 * k] + offsets[corner][0], 1e-5f);
      EXPECT_NEAR(v[1], cloud.vertices[3 * k + 1] + offsets[corner][1], 1e-5f);
      EXPECT_NEAR(v[2], cloud.vertices[3 * k + 2], 1e-5f);
      EXPECT_NEAR(v[5], -1.0f, 1e-6f);
      // The colour is compared as raw bits, since read as a float its value would not mean
      // anything.
      EXPECT_EQ(std::bit_cast<DWORD>(v[6]), 0x40FF8000u);
      EXPECT_EQ(v[7], uv[corner][0]);
      EXPECT_EQ(v[8], uv[corner][1]);
    }
  }
  EXPECT_EQ(Indices(18),
            (std::vector<WORD>{0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7, 8, 9, 10, 10, 9, 11}));
}

}  // namespace

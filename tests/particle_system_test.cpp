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

using toolkit_test::FakeD3DTexture;
using toolkit_test::MakeHandMesh;
using toolkit_test::RecordingRenderDevice;
using Lines = std::vector<std::string>;

std::string RS(const char* name, DWORD value) {
  return std::string("RS ") + name + " " + std::to_string(value);
}
std::string TSS(const char* name, DWORD value) {
  return std::string("TSS 0 ") + name + " " + std::to_string(value);
}

void SetPoints(Mesh& mesh, const std::vector<float>& positions) {
  mesh.Free();
  mesh.vertexCount = static_cast<std::int32_t>(positions.size() / 3);
  mesh.vertices = new float[positions.size()];
  std::copy(positions.begin(), positions.end(), mesh.vertices);
}

struct Corner {
  float x, y, z, u, v;
};

// --- Sprite corners, without a device ----------------------------------------------------------

std::vector<ToolkitVertex> Sprites(const Mesh& mesh, const Camera& camera, float size,
                                   bool spikes, const D3DXMATRIX& world) {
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

TEST(ParticleBuffersTest, ADefaultCameraSeesSquaresAroundEachVertex) {
  Mesh mesh;
  SetPoints(mesh, {0, 0, 0, 1, -2, 3});
  const auto out = Sprites(mesh, Camera(), 0.5f, false, Identity());
  ASSERT_EQ(out.size(), 8u);
  // Upper right, lower right, upper left, lower left as the camera sees them.
  ExpectCorners(out, 0,
                {{0.5f, 0.5f, 0, 0, 0}, {0.5f, -0.5f, 0, 0, 1}, {-0.5f, 0.5f, 0, 1, 0},
                 {-0.5f, -0.5f, 0, 1, 1}});
  ExpectCorners(out, 4,
                {{1.5f, -1.5f, 3, 0, 0}, {1.5f, -2.5f, 3, 0, 1}, {0.5f, -1.5f, 3, 1, 0},
                 {0.5f, -2.5f, 3, 1, 1}});
  for (const ToolkitVertex& v : out) {
    EXPECT_NEAR(v.nx, 0.0f, 1e-6f);
    EXPECT_NEAR(v.ny, 0.0f, 1e-6f);
    EXPECT_NEAR(v.nz, -1.0f, 1e-6f);
    EXPECT_EQ(v.diffuse, 0xFF804020u);
  }
}

TEST(ParticleBuffersTest, SpikesPinTheUpperLeftCornerToZZero) {
  Mesh mesh;
  SetPoints(mesh, {0, 0, 2, 1, 1, 0});
  const auto out = Sprites(mesh, Camera(), 0.15f, true, Identity());
  ExpectCorners(out, 0,
                {{0.15f, 0.15f, 2, 0, 0}, {0.15f, -0.15f, 2, 0, 1}, {-0.15f, 0.15f, 0, 1, 0},
                 {-0.15f, -0.15f, 2, 1, 1}});
  ExpectCorners(out, 4,
                {{1.15f, 1.15f, 0, 0, 0}, {1.15f, 0.85f, 0, 0, 1}, {0.85f, 1.15f, 0, 1, 0},
                 {0.85f, 0.85f, 0, 1, 1}});
}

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

TEST(ParticleBuffersTest, TheCloudTurnsWithTheWorldRotation) {
  Mesh mesh;
  SetPoints(mesh, {1, 0, 0});
  const D3DXMATRIX world = WorldRotation(0, 0, 1.5707964f);
  const auto out = Sprites(mesh, Camera(), 0.0f, false, world);
  EXPECT_NEAR(out[0].x, 0.0f, 1e-6f);
  EXPECT_NEAR(out[0].y, 1.0f, 1e-6f);
}

TEST(ParticleBuffersTest, SixIndicesPerParticle) {
  std::vector<WORD> out(12);
  FillParticleIndices(2, out.data());
  EXPECT_EQ(out, (std::vector<WORD>{0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7}));
  std::vector<WORD> last(6 * 16384);
  FillParticleIndices(16384, last.data());
  EXPECT_EQ(last.back(), 65535);
}

// --- The calls of a draw, on a recording device -------------------------------------------------

class ParticleCallsTest : public ::testing::Test {
 protected:
  void SetUp() override { SetPoints(cloud, {0, 0, 0, 1, 1, 1, -1, 0, 2}); }

  static Lines DrawLines(UINT vertices, UINT primitives) {
    return {"SetStreamSource 0 36", "SetVertexShader 338", "SetIndices 0", "BeginScene",
            "DrawIndexedPrimitive 4 0 " + std::to_string(vertices) + " 0 " +
                std::to_string(primitives),
            "EndScene"};
  }
  static Lines Join(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  }

  RecordingRenderDevice device;
  Mesh cloud;
  Camera camera;
  Material material;
  Light light2, light4;
  FakeD3DTexture d3dTexture;
  Texture texture{&device};
};

TEST_F(ParticleCallsTest, DefaultsBlendAdditivelyWithoutTouchingStageZero) {
  ParticleSystem particles(&device);
  particles.SetMesh(&cloud);
  particles.SetCamera(&camera);
  ASSERT_EQ(particles.Render(), 0);
  const Lines expected = Join({
      {"VB Lock", "VB Unlock", "IB Lock", "IB Unlock", "Clear 0 2 0 1 0", "SetTransform WORLD",
       "SetTransform VIEW", "SetTransform PROJECTION", RS("ALPHABLENDENABLE", TRUE),
       RS("SRCBLEND", D3DBLEND_SRCALPHA), RS("DESTBLEND", D3DBLEND_ONE),
       RS("ZWRITEENABLE", FALSE), RS("LIGHTING", FALSE)},
      DrawLines(12, 6),
      {RS("LIGHTING", TRUE), RS("ALPHABLENDENABLE", FALSE), RS("SRCBLEND", D3DBLEND_ONE),
       RS("DESTBLEND", D3DBLEND_ZERO), RS("ZWRITEENABLE", TRUE)},
  });
  EXPECT_EQ(device.log, expected);
  EXPECT_EQ(device.vertices.lastSize, 0u);
  EXPECT_EQ(device.vertices.lastFlags, 0u);
  EXPECT_EQ(device.indices.lastFlags, 0u);

  D3DXMATRIX identity, projection;
  D3DXMatrixIdentity(&identity);
  D3DXMatrixPerspectiveFovLH(&projection, camera.fov, 1.333333f, 1.0f, 100.0f);
  EXPECT_TRUE(toolkit_test::SameMatrix(device.recorder.transforms[D3DTS_WORLD], identity, 0));
  EXPECT_TRUE(toolkit_test::SameMatrix(device.recorder.transforms[D3DTS_VIEW], CameraView(camera)));
  EXPECT_TRUE(
      toolkit_test::SameMatrix(device.recorder.transforms[D3DTS_PROJECTION], projection));
}

TEST_F(ParticleCallsTest, EverySwitchOnSetsAndRestoresInTheDocumentedOrder) {
  texture.texture = &d3dTexture;
  ParticleSystem particles(&device);
  particles.SetMesh(&cloud);
  particles.SetCamera(&camera);
  particles.SetTexture(&texture);
  particles.SetMaterial(&material);
  particles.SetLight(2, &light2);
  particles.SetLight(4, &light4);
  particles.SetAmbient(0x80402010);
  particles.DisableDepthClear();
  particles.EnableMultiplyBlend();
  particles.EnableLighting();
  particles.EnableSpecular();
  particles.EnableSpikes();
  ASSERT_EQ(particles.Render(), 0);
  const Lines expected = Join({
      {"VB Lock", "VB Unlock", "IB Lock", "IB Unlock", "SetTransform WORLD", "SetTransform VIEW",
       "SetTransform PROJECTION", "SetTexture 0 texture", TSS("COLORARG2", D3DTA_DIFFUSE),
       TSS("MAGFILTER", D3DTEXF_LINEAR), TSS("MINFILTER", D3DTEXF_LINEAR),
       RS("ALPHABLENDENABLE", TRUE), RS("SRCBLEND", D3DBLEND_SRCALPHASAT),
       RS("DESTBLEND", D3DBLEND_SRCCOLOR), RS("ZWRITEENABLE", FALSE), RS("SPECULARENABLE", TRUE),
       RS("AMBIENT", 0x80402010), "SetMaterial", "SetLight 1", "LightEnable 1 1", "SetLight 3",
       "LightEnable 3 1", RS("CULLMODE", D3DCULL_NONE)},
      DrawLines(12, 6),
      {RS("CULLMODE", D3DCULL_CCW), RS("SPECULARENABLE", FALSE), RS("AMBIENT", 0),
       "LightEnable 1 0", "LightEnable 3 0", RS("ALPHABLENDENABLE", FALSE),
       RS("SRCBLEND", D3DBLEND_ONE), RS("DESTBLEND", D3DBLEND_ZERO), RS("ZWRITEENABLE", TRUE),
       "SetTexture 0 null", TSS("COLORARG2", D3DTA_CURRENT), TSS("MAGFILTER", D3DTEXF_POINT),
       TSS("MINFILTER", D3DTEXF_POINT)},
  });
  EXPECT_EQ(device.log, expected);
  EXPECT_EQ(device.recorder.material, static_cast<const D3DMATERIAL8*>(&material));
  EXPECT_EQ(device.recorder.lights[1], static_cast<const D3DLIGHT8*>(&light2));
  EXPECT_EQ(device.recorder.lights[3], static_cast<const D3DLIGHT8*>(&light4));
  texture.texture = nullptr;
}

TEST_F(ParticleCallsTest, ChecksRunInOrderAndTouchNothing) {
  Mesh empty;
  Mesh negative;
  SetPoints(negative, {0, 0, 0});
  negative.vertexCount = -1;
  Mesh tooMany;
  MakeHandMesh(tooMany, 16385, 0);
  Mesh noVertexArray;
  noVertexArray.vertexCount = 5;
  const struct {
    const char* name;
    bool ready;
    Mesh* mesh;
    Camera* camera;
    StatusCode expected;
  } cases[] = {
      {"device not ready", false, nullptr, nullptr, -28},
      {"no mesh", true, nullptr, nullptr, -30},
      {"no vertices", true, &empty, nullptr, -31},
      {"negative vertex count", true, &negative, nullptr, -31},
      {"a vertex count without vertices", true, &noVertexArray, nullptr, -31},
      {"16,385 particles", true, &tooMany, nullptr, -32},
      {"no camera", true, &cloud, nullptr, -33},
      {"lighting without a material", true, &cloud, &camera, -34},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    device.log.clear();
    device.SetReady(c.ready);
    ParticleSystem particles(&device);
    particles.SetMesh(c.mesh);
    particles.SetCamera(c.camera);
    particles.EnableLighting();
    EXPECT_EQ(particles.Render(), c.expected);
    EXPECT_EQ(device.log, Lines{});
  }
  ParticleSystem noDevice(nullptr);
  EXPECT_EQ(noDevice.Render(), -28);
}

TEST_F(ParticleCallsTest, ABufferThatCannotBeLockedFailsBeforeAnyState) {
  ParticleSystem particles(&device);
  particles.SetMesh(&cloud);
  particles.SetCamera(&camera);
  device.vertices.failLock = true;
  EXPECT_EQ(particles.Render(), -35);
  EXPECT_EQ(device.log, Lines{"VB Lock"});
  device.log.clear();
  device.vertices.failLock = false;
  device.indices.failLock = true;
  EXPECT_EQ(particles.Render(), -36);
  EXPECT_EQ(device.log, (Lines{"VB Lock", "VB Unlock", "IB Lock"}));
}

TEST_F(ParticleCallsTest, DefaultsAndSetters) {
  ParticleSystem particles(&device);
  EXPECT_EQ(particles.device, &device);
  EXPECT_EQ(particles.mesh, nullptr);
  EXPECT_EQ(particles.camera, nullptr);
  EXPECT_EQ(particles.texture, nullptr);
  EXPECT_EQ(particles.material, nullptr);
  for (Light* light : particles.lights) EXPECT_EQ(light, nullptr);
  EXPECT_EQ(particles.ambient, 0xFFFFFFFFu);
  EXPECT_EQ(particles.size, 0.15f);
  EXPECT_EQ(particles.color, 0xFFFFFFFFu);
  EXPECT_TRUE(particles.depthClear);
  EXPECT_FALSE(particles.lighting);
  EXPECT_FALSE(particles.specular);
  EXPECT_FALSE(particles.spikes);
  EXPECT_FALSE(particles.multiplyBlend);
  particles.SetLight(0, &light2);
  particles.SetLight(5, &light2);
  for (Light* light : particles.lights) EXPECT_EQ(light, nullptr);
  particles.SetLight(1, &light2);
  EXPECT_EQ(particles.lights[0], &light2);
  particles.SetSize(0.4f);
  particles.SetColor(0x11223344);
  EXPECT_EQ(particles.size, 0.4f);
  EXPECT_EQ(particles.color, 0x11223344u);
}

TEST_F(ParticleCallsTest, LimitIsSixteenThousandParticlesAndFacesDoNotMatter) {
  const struct {
    std::int32_t vertices;
    std::int32_t faces;
    StatusCode expected;
  } cases[] = {{16384, 0, 0}, {16385, 0, -32}, {1, 0, 0}, {16384, 70000, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.vertices);
    Mesh mesh;
    MakeHandMesh(mesh, c.vertices, c.faces);
    ParticleSystem particles(&device);
    particles.SetMesh(&mesh);
    particles.SetCamera(&camera);
    EXPECT_EQ(particles.Render(), c.expected);
  }
}

// --- On a real device ---------------------------------------------------------------------------

class ParticleDeviceTest : public toolkit_test::ToolkitDeviceTest {
 protected:
  void SetUp() override {
    ToolkitDeviceTest::SetUp();
    SetPoints(cloud, {0, 0, 0, 1, 1, 1, -1, 0, 2});
  }
  Mesh cloud;
  Camera camera;
  Material material;
  Light light1, light4;
};

TEST_F(ParticleDeviceTest, EveryDrawLeavesTheStatesAtTheirDefaults) {
  IDirect3DTexture8* made = nullptr;
  ASSERT_EQ(D3D()->CreateTexture(8, 8, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &made), D3D_OK);
  Texture texture(&device);
  texture.texture = made;
  const struct {
    const char* name;
    void (*configure)(ParticleSystem&);
  } cases[] = {
      {"defaults", [](ParticleSystem&) {}},
      {"multiply", [](ParticleSystem& p) { p.EnableMultiplyBlend(); }},
      {"spikes", [](ParticleSystem& p) { p.EnableSpikes(); }},
      {"lit", [](ParticleSystem& p) { p.EnableLighting(); }},
      {"lit and specular", [](ParticleSystem& p) {
         p.EnableLighting();
         p.EnableSpecular();
       }},
      {"everything", [](ParticleSystem& p) {
         p.EnableMultiplyBlend();
         p.EnableSpikes();
         p.EnableLighting();
         p.EnableSpecular();
         p.DisableDepthClear();
       }},
  };
  for (bool withTexture : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (withTexture ? ", textured" : ""));
      ParticleSystem particles(&device);
      particles.SetMesh(&cloud);
      particles.SetCamera(&camera);
      particles.SetMaterial(&material);
      particles.SetLight(1, &light1);
      particles.SetLight(4, &light4);
      if (withTexture) particles.SetTexture(&texture);
      c.configure(particles);
      ASSERT_EQ(particles.Render(), 0);
      const toolkit_test::DeviceSnapshot after = toolkit_test::TakeSnapshot(D3D());
      EXPECT_EQ(after.renderStates, fresh.renderStates);
      EXPECT_EQ(after.stageStates, fresh.stageStates);
      EXPECT_EQ(after.texture0, nullptr);
      for (int slot = 0; slot < 4; ++slot) EXPECT_FALSE(after.lightEnabled[slot]) << slot;
      EXPECT_EQ(RenderState(D3DRS_ALPHABLENDENABLE), static_cast<DWORD>(FALSE));
      EXPECT_EQ(RenderState(D3DRS_SRCBLEND), static_cast<DWORD>(D3DBLEND_ONE));
      EXPECT_EQ(RenderState(D3DRS_DESTBLEND), static_cast<DWORD>(D3DBLEND_ZERO));
    }
  }
}

TEST_F(ParticleDeviceTest, TransformsStaySet) {
  camera.SetPosition(2, 3, -7);
  ParticleSystem particles(&device);
  particles.SetMesh(&cloud);
  particles.SetCamera(&camera);
  particles.SetRotationY(0.8f);
  ASSERT_EQ(particles.Render(), 0);
  D3DXMATRIX identity, projection;
  D3DXMatrixIdentity(&identity);
  D3DXMatrixPerspectiveFovLH(&projection, camera.fov, 1.333333f, 1.0f, 100.0f);
  EXPECT_TRUE(toolkit_test::SameMatrix(Transform(D3DTS_WORLD), identity, 0));
  EXPECT_TRUE(toolkit_test::SameMatrix(Transform(D3DTS_VIEW), CameraView(camera)));
  EXPECT_TRUE(toolkit_test::SameMatrix(Transform(D3DTS_PROJECTION), projection));
}

TEST_F(ParticleDeviceTest, AFailedRenderChangesNoDeviceState) {
  Mesh empty;
  Mesh tooMany;
  MakeHandMesh(tooMany, 16385, 0);
  const struct {
    const char* name;
    Mesh* mesh;
    Camera* camera;
    bool lighting;
    StatusCode expected;
  } cases[] = {
      {"no mesh", nullptr, &camera, false, -30},
      {"no vertices", &empty, &camera, false, -31},
      {"too many", &tooMany, &camera, false, -32},
      {"no camera", &cloud, nullptr, false, -33},
      {"no material", &cloud, &camera, true, -34},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const toolkit_test::DeviceSnapshot before = toolkit_test::TakeSnapshot(D3D());
    ParticleSystem particles(&device);
    particles.SetMesh(c.mesh);
    particles.SetCamera(c.camera);
    particles.EnableSpikes();
    if (c.lighting) particles.EnableLighting();
    EXPECT_EQ(particles.Render(), c.expected);
    EXPECT_EQ(toolkit_test::Difference(before, toolkit_test::TakeSnapshot(D3D())), "");
  }
  LoseDevice(device);
  ParticleSystem particles(&device);
  particles.SetMesh(&cloud);
  particles.SetCamera(&camera);
  EXPECT_EQ(particles.Render(), -28);
}

TEST_F(ParticleDeviceTest, TheSharedBuffersHoldTheSpritesAfterADraw) {
  ParticleSystem particles(&device);
  particles.SetMesh(&cloud);
  particles.SetCamera(&camera);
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
      EXPECT_EQ(std::bit_cast<DWORD>(v[6]), 0x40FF8000u);
      EXPECT_EQ(v[7], uv[corner][0]);
      EXPECT_EQ(v[8], uv[corner][1]);
    }
  }
  EXPECT_EQ(Indices(18),
            (std::vector<WORD>{0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7, 8, 9, 10, 10, 9, 11}));
}

TEST_F(ParticleDeviceTest, TheLargestCloudDraws) {
  Mesh mesh;
  MakeHandMesh(mesh, 16384, 0);
  ParticleSystem particles(&device);
  particles.SetMesh(&mesh);
  particles.SetCamera(&camera);
  EXPECT_EQ(particles.Render(), 0);
  EXPECT_EQ(Indices(98304).back(), 65535);
}

}  // namespace

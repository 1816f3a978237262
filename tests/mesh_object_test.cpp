#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "render/mesh_buffers.h"
#include "render/mesh_object.h"
#include "render/vertex_normals.h"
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

class MeshObjectCallsTest : public ::testing::Test {
 protected:
  void SetUp() override { quad.BuildQuad(4.0f, 3.0f); }

  Lines DrawLines(UINT vertices, UINT faces) {
    return {"SetStreamSource 0 36", "SetVertexShader 338", "SetIndices 0", "BeginScene",
            "DrawIndexedPrimitive 4 0 " + std::to_string(vertices) + " 0 " +
                std::to_string(faces),
            "EndScene"};
  }
  static Lines Join(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  }

  RecordingRenderDevice device;
  Mesh quad;
  Camera camera;
  Material material;
  Light light1, light3;
  FakeD3DTexture d3dTexture;
  Texture texture{&device};
};

TEST_F(MeshObjectCallsTest, DefaultsDrawUnlitWithTheDepthClearedFirst) {
  MeshObject object(&device);
  object.SetMesh(&quad);
  object.SetCamera(&camera);
  ASSERT_EQ(object.Render(), 0);
  const Lines expected = Join({
      {"VB Lock", "VB Unlock", "IB Lock", "IB Unlock", "Clear 0 2 0 1 0", "SetTransform WORLD",
       "SetTransform VIEW", "SetTransform PROJECTION", "SetTexture 0 null",
       TSS("COLORARG2", D3DTA_DIFFUSE), TSS("MAGFILTER", D3DTEXF_LINEAR),
       TSS("MINFILTER", D3DTEXF_LINEAR), RS("LIGHTING", FALSE)},
      DrawLines(4, 2),
      {RS("LIGHTING", TRUE), "SetTexture 0 null", TSS("COLORARG2", D3DTA_CURRENT),
       TSS("MAGFILTER", D3DTEXF_POINT), TSS("MINFILTER", D3DTEXF_POINT)},
  });
  EXPECT_EQ(device.log, expected);
  EXPECT_EQ(device.vertices.lastOffset, 0u);
  EXPECT_EQ(device.vertices.lastSize, 0u);
  EXPECT_EQ(device.vertices.lastFlags, 0u);
  EXPECT_EQ(device.indices.lastOffset, 0u);
  EXPECT_EQ(device.indices.lastSize, 0u);
  EXPECT_EQ(device.indices.lastFlags, 0u);
  EXPECT_EQ(device.recorder.streamSource, &device.vertices);
  EXPECT_EQ(device.recorder.indices, &device.indices);
}

TEST_F(MeshObjectCallsTest, EverySwitchOnSetsAndRestoresInTheDocumentedOrder) {
  texture.texture = &d3dTexture;
  MeshObject object(&device);
  object.SetMesh(&quad);
  object.SetCamera(&camera);
  object.SetTexture(&texture);
  object.SetMaterial(&material);
  object.SetLight(1, &light1);
  object.SetLight(3, &light3);
  object.SetAmbient(0xFF336699);
  object.DisableDepthClear();
  object.EnableSphereMap();
  object.EnableAdditive();
  object.DisableCulling();
  object.EnableFlatShading();
  object.EnableLighting();
  object.EnableSpecular();
  ASSERT_EQ(object.Render(), 0);
  const Lines expected = Join({
      {"VB Lock", "VB Unlock", "IB Lock", "IB Unlock", "SetTransform WORLD", "SetTransform VIEW",
       "SetTransform PROJECTION", "SetTexture 0 texture", TSS("COLORARG2", D3DTA_DIFFUSE),
       TSS("MAGFILTER", D3DTEXF_LINEAR), TSS("MINFILTER", D3DTEXF_LINEAR),
       "SetTransform TEXTURE0", TSS("TEXTURETRANSFORMFLAGS", D3DTTFF_COUNT2),
       TSS("TEXCOORDINDEX", D3DTSS_TCI_CAMERASPACENORMAL), RS("ALPHABLENDENABLE", TRUE),
       RS("DESTBLEND", D3DBLEND_ONE), RS("ZWRITEENABLE", FALSE), RS("CULLMODE", D3DCULL_NONE),
       RS("SHADEMODE", D3DSHADE_FLAT), RS("SPECULARENABLE", TRUE), RS("AMBIENT", 0xFF336699),
       "SetMaterial", "SetLight 0", "LightEnable 0 1", "SetLight 2", "LightEnable 2 1"},
      DrawLines(4, 2),
      {RS("SPECULARENABLE", FALSE), RS("AMBIENT", 0), "LightEnable 0 0", "LightEnable 2 0",
       RS("SHADEMODE", D3DSHADE_GOURAUD), RS("CULLMODE", D3DCULL_CCW),
       RS("ALPHABLENDENABLE", FALSE), RS("DESTBLEND", D3DBLEND_ZERO), RS("ZWRITEENABLE", TRUE),
       "SetTexture 0 null", TSS("COLORARG2", D3DTA_CURRENT), TSS("MAGFILTER", D3DTEXF_POINT),
       TSS("MINFILTER", D3DTEXF_POINT), TSS("TEXTURETRANSFORMFLAGS", D3DTTFF_DISABLE),
       TSS("TEXCOORDINDEX", 0)},
  });
  EXPECT_EQ(device.log, expected);
  // The records go to the device as they are.
  EXPECT_EQ(device.recorder.material, static_cast<const D3DMATERIAL8*>(&material));
  EXPECT_EQ(device.recorder.lights[0], static_cast<const D3DLIGHT8*>(&light1));
  EXPECT_EQ(device.recorder.lights[2], static_cast<const D3DLIGHT8*>(&light3));
  texture.texture = nullptr;
}

TEST_F(MeshObjectCallsTest, LightingWithoutSpecularOrLightsTouchesNeither) {
  MeshObject object(&device);
  object.SetMesh(&quad);
  object.SetCamera(&camera);
  object.SetMaterial(&material);
  object.EnableLighting();
  object.DisableDepthClear();
  ASSERT_EQ(object.Render(), 0);
  const Lines expected = Join({
      {"VB Lock", "VB Unlock", "IB Lock", "IB Unlock", "SetTransform WORLD", "SetTransform VIEW",
       "SetTransform PROJECTION", "SetTexture 0 null", TSS("COLORARG2", D3DTA_DIFFUSE),
       TSS("MAGFILTER", D3DTEXF_LINEAR), TSS("MINFILTER", D3DTEXF_LINEAR),
       RS("AMBIENT", 0xFFFFFFFF), "SetMaterial"},
      DrawLines(4, 2),
      {RS("AMBIENT", 0), "SetTexture 0 null", TSS("COLORARG2", D3DTA_CURRENT),
       TSS("MAGFILTER", D3DTEXF_POINT), TSS("MINFILTER", D3DTEXF_POINT)},
  });
  EXPECT_EQ(device.log, expected);
}

TEST_F(MeshObjectCallsTest, ATextureHoldingNothingBindsNothing) {
  MeshObject object(&device);
  object.SetMesh(&quad);
  object.SetCamera(&camera);
  object.SetTexture(&texture);
  ASSERT_EQ(object.Render(), 0);
  EXPECT_EQ(device.log[8], "SetTexture 0 null");
}

TEST_F(MeshObjectCallsTest, TransformsFollowTheRotationsAndTheCamera) {
  camera.SetPosition(1, 2, -5);
  camera.SetTarget(0, 0.5f, 1);
  camera.SetFov(1.0f);
  MeshObject object(&device);
  object.SetMesh(&quad);
  object.SetCamera(&camera);
  object.SetRotationX(0.3f);
  object.SetRotationY(-1.2f);
  object.SetRotationZ(2.0f);
  ASSERT_EQ(object.Render(), 0);

  D3DXMATRIX x, y, z, world;
  D3DXMatrixRotationX(&x, 0.3f);
  D3DXMatrixRotationY(&y, -1.2f);
  D3DXMatrixRotationZ(&z, 2.0f);
  D3DXMatrixMultiply(&world, &x, &y);
  D3DXMatrixMultiply(&world, &world, &z);
  D3DXMATRIX view, projection;
  const D3DXVECTOR3 up(0, 1, 0);
  D3DXMatrixLookAtLH(&view, &camera.position, &camera.target, &up);
  D3DXMatrixPerspectiveFovLH(&projection, 1.0f, 1.333333f, 1.0f, 50.0f);
  EXPECT_TRUE(toolkit_test::SameMatrix(device.recorder.transforms[D3DTS_WORLD], world));
  EXPECT_TRUE(toolkit_test::SameMatrix(device.recorder.transforms[D3DTS_VIEW], view));
  EXPECT_TRUE(toolkit_test::SameMatrix(device.recorder.transforms[D3DTS_PROJECTION], projection));
}

TEST_F(MeshObjectCallsTest, SphereMapTextureMatrix) {
  MeshObject object(&device);
  object.SetMesh(&quad);
  object.SetCamera(&camera);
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

TEST_F(MeshObjectCallsTest, ChecksRunInOrderAndTouchNothing) {
  Mesh empty;
  Mesh tooManyVertices;
  MakeHandMesh(tooManyVertices, 65537, 0);
  Mesh noFaces;
  MakeHandMesh(noFaces, 3, 0);
  Mesh tooManyFaces;
  MakeHandMesh(tooManyFaces, 3, 65537);
  Mesh negativeVertices;
  MakeHandMesh(negativeVertices, 3, 1);
  negativeVertices.vertexCount = -3;
  Mesh negativeFaces;
  MakeHandMesh(negativeFaces, 3, 1);
  negativeFaces.faceCount = -1;
  Mesh noVertexArray;
  noVertexArray.vertexCount = 3;
  noVertexArray.faceCount = 1;
  Mesh noFaceArray;
  MakeHandMesh(noFaceArray, 3, 0);
  delete[] noFaceArray.faces;
  noFaceArray.faces = nullptr;
  noFaceArray.faceCount = 1;
  const struct {
    const char* name;
    bool ready;
    Mesh* mesh;
    Camera* camera;
    StatusCode expected;
  } cases[] = {
      // Each row also fails every later check, so only the order can pick its code.
      {"device not ready", false, nullptr, nullptr, -28},
      {"no mesh", true, nullptr, nullptr, -30},
      {"no vertices", true, &empty, nullptr, -31},
      {"negative vertex count", true, &negativeVertices, nullptr, -31},
      {"a vertex count without vertices", true, &noVertexArray, nullptr, -31},
      {"65,537 vertices", true, &tooManyVertices, nullptr, -37},
      {"no faces", true, &noFaces, nullptr, -38},
      {"negative face count", true, &negativeFaces, nullptr, -38},
      {"a face count without faces", true, &noFaceArray, nullptr, -38},
      {"65,537 faces", true, &tooManyFaces, nullptr, -39},
      {"no camera", true, &quad, nullptr, -33},
      {"lighting without a material", true, &quad, &camera, -34},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    device.log.clear();
    device.SetReady(c.ready);
    MeshObject object(&device);
    object.SetMesh(c.mesh);
    object.SetCamera(c.camera);
    object.EnableLighting();  // no material and no lights: -34 whenever it is reached
    EXPECT_EQ(object.Render(), c.expected);
    EXPECT_EQ(device.log, Lines{});
  }
  MeshObject noDevice(nullptr);
  EXPECT_EQ(noDevice.Render(), -28);
}

TEST_F(MeshObjectCallsTest, LimitsOfTheSharedBuffers) {
  const struct {
    std::int32_t vertices;
    std::int32_t faces;
    StatusCode expected;
  } cases[] = {
      {65536, 1, 0}, {65537, 1, -37}, {3, 65536, 0}, {3, 65537, -39}, {65536, 65536, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.vertices) + " vertices, " + std::to_string(c.faces) + " faces");
    Mesh mesh;
    MakeHandMesh(mesh, c.vertices, c.faces);
    MeshObject object(&device);
    object.SetMesh(&mesh);
    object.SetCamera(&camera);
    EXPECT_EQ(object.Render(), c.expected);
  }
}

TEST_F(MeshObjectCallsTest, ABufferThatCannotBeLockedFailsBeforeAnyState) {
  MeshObject object(&device);
  object.SetMesh(&quad);
  object.SetCamera(&camera);
  device.vertices.failLock = true;
  EXPECT_EQ(object.Render(), -35);
  EXPECT_EQ(device.log, Lines{"VB Lock"});
  device.log.clear();
  device.vertices.failLock = false;
  device.indices.failLock = true;
  EXPECT_EQ(object.Render(), -36);
  EXPECT_EQ(device.log, (Lines{"VB Lock", "VB Unlock", "IB Lock"}));
}

TEST_F(MeshObjectCallsTest, DefaultsAndSetters) {
  MeshObject object(&device);
  EXPECT_EQ(object.device, &device);
  EXPECT_EQ(object.mesh, nullptr);
  EXPECT_EQ(object.camera, nullptr);
  EXPECT_EQ(object.texture, nullptr);
  EXPECT_EQ(object.material, nullptr);
  for (Light* light : object.lights) EXPECT_EQ(light, nullptr);
  EXPECT_EQ(object.rotationX, 0.0f);
  EXPECT_EQ(object.rotationY, 0.0f);
  EXPECT_EQ(object.rotationZ, 0.0f);
  EXPECT_EQ(object.color, 0x00FFFFFFu);
  EXPECT_EQ(object.ambient, 0xFFFFFFFFu);
  EXPECT_TRUE(object.depthClear);
  EXPECT_FALSE(object.additive);
  EXPECT_FALSE(object.sphereMap);
  EXPECT_FALSE(object.flatShading);
  EXPECT_TRUE(object.culling);
  EXPECT_FALSE(object.lighting);
  EXPECT_FALSE(object.specular);

  object.SetLight(0, &light1);
  object.SetLight(5, &light1);
  object.SetLight(-1, &light1);
  for (Light* light : object.lights) EXPECT_EQ(light, nullptr);
  object.SetLight(4, &light3);
  EXPECT_EQ(object.lights[3], &light3);
  object.SetLight(4, nullptr);
  EXPECT_EQ(object.lights[3], nullptr);

  object.SetColor(0x12345678);
  object.SetRotationY(0.5f);
  object.SetMesh(&quad);
  object.SetCamera(&camera);
  ASSERT_EQ(object.Render(), 0);
  EXPECT_EQ(object.color, 0x12345678u);
  EXPECT_EQ(object.rotationY, 0.5f);
  EXPECT_EQ(object.mesh, &quad);
  EXPECT_TRUE(object.depthClear);
}

TEST_F(MeshObjectCallsTest, TheBuffersHoldTheDocumentedLayout) {
  MeshObject object(&device);
  object.SetMesh(&quad);
  object.SetCamera(&camera);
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
  const WORD expected[] = {2, 3, 1, 2, 1, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(indices[i], expected[i]);
}

// --- On a real device ---------------------------------------------------------------------------

class MeshObjectDeviceTest : public toolkit_test::ToolkitDeviceTest {
 protected:
  void SetUp() override {
    ToolkitDeviceTest::SetUp();
    quad.BuildQuad(4.0f, 3.0f);
  }
  Mesh quad;
  Camera camera;
  Material material;
  Light light1, light2, light3, light4;
};

TEST_F(MeshObjectDeviceTest, EveryDrawLeavesTheStatesAtTheirDefaults) {
  IDirect3DTexture8* made = nullptr;
  ASSERT_EQ(D3D()->CreateTexture(8, 8, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &made), D3D_OK);
  Texture texture(&device);
  texture.texture = made;
  const struct {
    const char* name;
    void (*configure)(MeshObject&);
  } cases[] = {
      {"defaults", [](MeshObject&) {}},
      {"additive", [](MeshObject& o) { o.EnableAdditive(); }},
      {"culling off", [](MeshObject& o) { o.DisableCulling(); }},
      {"flat shading", [](MeshObject& o) { o.EnableFlatShading(); }},
      {"sphere map", [](MeshObject& o) { o.EnableSphereMap(); }},
      {"no depth clear", [](MeshObject& o) { o.DisableDepthClear(); }},
      {"lit", [](MeshObject& o) { o.EnableLighting(); }},
      {"lit and specular", [](MeshObject& o) {
         o.EnableLighting();
         o.EnableSpecular();
       }},
      {"specular without lighting", [](MeshObject& o) { o.EnableSpecular(); }},
      {"everything", [](MeshObject& o) {
         o.EnableAdditive();
         o.DisableCulling();
         o.EnableFlatShading();
         o.EnableSphereMap();
         o.EnableLighting();
         o.EnableSpecular();
       }},
  };
  for (bool withTexture : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (withTexture ? ", textured" : ""));
      MeshObject object(&device);
      object.SetMesh(&quad);
      object.SetCamera(&camera);
      object.SetMaterial(&material);
      object.SetLight(1, &light1);
      object.SetLight(2, &light2);
      object.SetLight(3, &light3);
      object.SetLight(4, &light4);
      object.SetAmbient(0xFF102030);
      if (withTexture) object.SetTexture(&texture);
      c.configure(object);
      ASSERT_EQ(object.Render(), 0);
      const toolkit_test::DeviceSnapshot after = toolkit_test::TakeSnapshot(D3D());
      EXPECT_EQ(after.renderStates, fresh.renderStates);
      EXPECT_EQ(after.stageStates, fresh.stageStates);
      EXPECT_EQ(after.texture0, nullptr);
      for (int slot = 0; slot < 4; ++slot) {
        if (object.lighting) {
          EXPECT_TRUE(after.lightDefined[slot]) << slot;
        }
        EXPECT_FALSE(after.lightEnabled[slot]) << slot;
      }
    }
  }
}

TEST_F(MeshObjectDeviceTest, TransformsMaterialAndLightsStaySet) {
  camera.SetPosition(0, 1, -6);
  light2.SetDirection(0, -1, 0);
  material.SetPower(3);
  MeshObject object(&device);
  object.SetMesh(&quad);
  object.SetCamera(&camera);
  object.SetMaterial(&material);
  object.SetLight(2, &light2);
  object.SetRotationZ(0.25f);
  object.EnableLighting();
  object.EnableSphereMap();
  ASSERT_EQ(object.Render(), 0);
  D3DXMATRIX world, view, projection;
  D3DXMatrixRotationZ(&world, 0.25f);
  const D3DXVECTOR3 up(0, 1, 0);
  D3DXMatrixLookAtLH(&view, &camera.position, &camera.target, &up);
  D3DXMatrixPerspectiveFovLH(&projection, camera.fov, 1.333333f, 1.0f, 50.0f);
  EXPECT_TRUE(toolkit_test::SameMatrix(Transform(D3DTS_WORLD), world));
  EXPECT_TRUE(toolkit_test::SameMatrix(Transform(D3DTS_VIEW), view));
  EXPECT_TRUE(toolkit_test::SameMatrix(Transform(D3DTS_PROJECTION), projection));
  EXPECT_EQ(Transform(D3DTS_TEXTURE0)._22, -0.5f);
  D3DMATERIAL8 setMaterial{};
  D3D()->GetMaterial(&setMaterial);
  EXPECT_EQ(setMaterial.Power, 3.0f);
  D3DLIGHT8 setLight{};
  ASSERT_EQ(D3D()->GetLight(1, &setLight), D3D_OK);
  EXPECT_EQ(setLight.Direction.y, -1.0f);
  BOOL enabled = TRUE;
  D3D()->GetLightEnable(1, &enabled);
  EXPECT_FALSE(enabled);
}

TEST_F(MeshObjectDeviceTest, AFailedRenderChangesNoDeviceState) {
  Mesh empty;
  Mesh noFaces;
  MakeHandMesh(noFaces, 3, 0);
  Mesh tooMany;
  MakeHandMesh(tooMany, 65537, 1);
  const struct {
    const char* name;
    Mesh* mesh;
    Camera* camera;
    bool lighting;
    StatusCode expected;
  } cases[] = {
      {"no mesh", nullptr, &camera, false, -30},
      {"no vertices", &empty, &camera, false, -31},
      {"too many vertices", &tooMany, &camera, false, -37},
      {"no faces", &noFaces, &camera, false, -38},
      {"no camera", &quad, nullptr, false, -33},
      {"no material", &quad, &camera, true, -34},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const toolkit_test::DeviceSnapshot before = toolkit_test::TakeSnapshot(D3D());
    MeshObject object(&device);
    object.SetMesh(c.mesh);
    object.SetCamera(c.camera);
    object.SetLight(1, &light1);
    object.EnableAdditive();
    object.DisableCulling();
    if (c.lighting) object.EnableLighting();
    EXPECT_EQ(object.Render(), c.expected);
    EXPECT_EQ(toolkit_test::Difference(before, toolkit_test::TakeSnapshot(D3D())), "");
  }
}

TEST_F(MeshObjectDeviceTest, ALostDeviceRefusesToDrawAndIsLeftAlone) {
  LoseDevice(device);
  MeshObject object(&device);
  object.SetMesh(&quad);
  object.SetCamera(&camera);
  EXPECT_EQ(object.Render(), -28);
  EXPECT_EQ(toolkit_test::Difference(fresh, toolkit_test::TakeSnapshot(D3D())), "");
}

TEST_F(MeshObjectDeviceTest, ADeviceNotYetCreatedRefusesToDraw) {
  D3DRenderDevice notCreated(0);
  MeshObject object(&notCreated);
  object.SetMesh(&quad);
  object.SetCamera(&camera);
  EXPECT_EQ(object.Render(), -28);
}

TEST_F(MeshObjectDeviceTest, TheSharedBuffersHoldTheMeshAfterADraw) {
  Mesh mesh;
  SetMeshByHand(mesh, {-1, -1, 0.5f, -1, 1, 0.5f, 1, 1, 0.5f, 2, -3, 1}, {0, 1, 2, 0, 2, 3});
  MeshObject object(&device);
  object.SetMesh(&mesh);
  object.SetCamera(&camera);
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

TEST_F(MeshObjectDeviceTest, TheLargestMeshDraws) {
  Mesh mesh;
  MakeHandMesh(mesh, 65536, 65536);
  MeshObject object(&device);
  object.SetMesh(&mesh);
  object.SetCamera(&camera);
  EXPECT_EQ(object.Render(), 0);
  EXPECT_EQ(Indices(196608).back(), static_cast<WORD>((65535 + 2) % 65536));
}

}  // namespace

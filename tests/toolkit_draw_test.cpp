// What the mesh object and the particle system do alike, run for each: the setters, the checks
// and their order, the buffer locks, the depth clear, the transforms, and the states set around
// the draw and put back. What each does alone is in mesh_object_test.cpp and
// particle_system_test.cpp.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "render/mesh_object.h"
#include "render/particle_system.h"
#include "support/toolkit_fixture.h"

namespace {

using toolkit_test::MakeHandMesh;
using toolkit_test::SameMatrix;
using toolkit_test::ToolkitDrawCallsTest;
using toolkit_test::ToolkitDrawDeviceTest;
using Lines = std::vector<std::string>;

std::string RS(const char* name, DWORD value) {
  return std::string("RS ") + name + " " + std::to_string(value);
}
std::string TSS(const char* name, DWORD value) {
  return std::string("TSS 0 ") + name + " " + std::to_string(value);
}

Lines Join(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

const Lines kBufferLines = {"VB Lock", "VB Unlock", "IB Lock", "IB Unlock"};
const Lines kTransformLines = {"SetTransform WORLD", "SetTransform VIEW",
                               "SetTransform PROJECTION"};
const Lines kDepthClearLines = {"Clear 0 2 0 1 0"};

Lines DrawLines(UINT vertices, UINT primitives) {
  return {
      "SetStreamSource 0 36",
      "SetVertexShader 338",
      "SetIndices 0",
      "BeginScene",
      "DrawIndexedPrimitive 4 0 " + std::to_string(vertices) + " 0 " + std::to_string(primitives),
      "EndScene"};
}

// Stage 0 set for a draw, with its texture bound or null, and put back.
Lines TextureLines(bool bound) {
  return {std::string("SetTexture 0 ") + (bound ? "texture" : "null"),
          TSS("COLORARG2", D3DTA_DIFFUSE), TSS("MAGFILTER", D3DTEXF_LINEAR),
          TSS("MINFILTER", D3DTEXF_LINEAR)};
}
const Lines kTextureRestored = {"SetTexture 0 null", TSS("COLORARG2", D3DTA_CURRENT),
                                TSS("MAGFILTER", D3DTEXF_POINT), TSS("MINFILTER", D3DTEXF_POINT)};

// A switch of a draw: its field, its two setters and its value before either is called.
template <class Draw>
struct Switch {
  const char* name;
  bool Draw::*field;
  void (Draw::*enable)();
  void (Draw::*disable)();
  bool byDefault;
};

// A row of the checks. Lighting is on without a material in every row, so that a row passing
// every check before the last fails at the last.
struct CheckCase {
  const char* name;
  bool ready;
  Mesh* (*mesh)(Mesh& storage);  // null for no mesh
  bool camera;
  StatusCode expected;
};

Mesh* NoMesh(Mesh&) { return nullptr; }
Mesh* EmptyMesh(Mesh& mesh) { return &mesh; }
Mesh* Quad(Mesh& mesh) {
  mesh.BuildQuad(4.0f, 3.0f);
  return &mesh;
}
template <std::int32_t Vertices, std::int32_t Faces>
Mesh* HandMesh(Mesh& mesh) {
  MakeHandMesh(mesh, Vertices, Faces);
  return &mesh;
}
// Hand-filled meshes whose counts claim what is not there.
template <std::int32_t Mesh::*Count>
Mesh* NegativeCount(Mesh& mesh) {
  MakeHandMesh(mesh, 3, 1);
  mesh.*Count = -1;
  return &mesh;
}
Mesh* VertexCountWithoutVertices(Mesh& mesh) {
  mesh.vertexCount = 3;
  mesh.faceCount = 1;
  return &mesh;
}
Mesh* FaceCountWithoutFaces(Mesh& mesh) {
  MakeHandMesh(mesh, 3, 0);
  delete[] mesh.faces;
  mesh.faces = nullptr;
  mesh.faceCount = 1;
  return &mesh;
}

struct LimitCase {
  std::int32_t vertices;
  std::int32_t faces;
  StatusCode expected;
};

// The largest mesh a kind draws, and the index it writes last.
struct LargestCase {
  std::int32_t vertices;
  std::int32_t faces;
  std::size_t indices;
  WORD lastIndex;
};

// What the shared tests expect of each kind of draw.
template <class Draw>
struct Kind;

template <>
struct Kind<MeshObject> {
  static constexpr const char* kName = "MeshObject";
  static constexpr D3DCOLOR kDefaultColor = 0x00FFFFFF;
  static constexpr UINT kQuadVertices = 4;
  static constexpr UINT kQuadPrimitives = 2;
  static constexpr float kFarPlane = 50.0f;

  // X, then Y, then Z.
  static D3DXMATRIX World(float x, float y, float z) {
    D3DXMATRIX aboutX, aboutY, aboutZ, world;
    D3DXMatrixRotationX(&aboutX, x);
    D3DXMatrixRotationY(&aboutY, y);
    D3DXMatrixRotationZ(&aboutZ, z);
    D3DXMatrixMultiply(&world, &aboutX, &aboutY);
    D3DXMatrixMultiply(&world, &world, &aboutZ);
    return world;
  }

  // Stage 0 is always set, without a texture too.
  static Lines States(const Lines& lighting) { return Join({TextureLines(false), lighting}); }
  static Lines Restores(const Lines& lighting) { return Join({lighting, kTextureRestored}); }

  static void SwitchOwnOn(MeshObject& object) {
    object.EnableSphereMap();
    object.EnableAdditive();
    object.DisableCulling();
    object.EnableFlatShading();
  }
  // With a texture and every switch on.
  static Lines EverythingStates(const Lines& lighting) {
    return Join({TextureLines(true),
                 {"SetTransform TEXTURE0", TSS("TEXTURETRANSFORMFLAGS", D3DTTFF_COUNT2),
                  TSS("TEXCOORDINDEX", D3DTSS_TCI_CAMERASPACENORMAL), RS("ALPHABLENDENABLE", TRUE),
                  RS("DESTBLEND", D3DBLEND_ONE), RS("ZWRITEENABLE", FALSE),
                  RS("CULLMODE", D3DCULL_NONE), RS("SHADEMODE", D3DSHADE_FLAT)},
                 lighting});
  }
  static Lines EverythingRestores(const Lines& lighting) {
    return Join(
        {lighting,
         {RS("SHADEMODE", D3DSHADE_GOURAUD), RS("CULLMODE", D3DCULL_CCW),
          RS("ALPHABLENDENABLE", FALSE), RS("DESTBLEND", D3DBLEND_ZERO), RS("ZWRITEENABLE", TRUE)},
         kTextureRestored,
         {TSS("TEXTURETRANSFORMFLAGS", D3DTTFF_DISABLE), TSS("TEXCOORDINDEX", 0)}});
  }

  static inline const std::vector<Switch<MeshObject>> kSwitches = {
      {"additive", &MeshObject::additive, &MeshObject::EnableAdditive, &MeshObject::DisableAdditive,
       false},
      {"sphere map", &MeshObject::sphereMap, &MeshObject::EnableSphereMap,
       &MeshObject::DisableSphereMap, false},
      {"flat shading", &MeshObject::flatShading, &MeshObject::EnableFlatShading,
       &MeshObject::DisableFlatShading, false},
      {"culling", &MeshObject::culling, &MeshObject::EnableCulling, &MeshObject::DisableCulling,
       true},
  };

  // Between the vertices and the camera; each row also fails every later check.
  static inline const std::vector<CheckCase> kOwnChecks = {
      {"65,537 vertices", true, HandMesh<65537, 0>, false, -37},
      {"no faces", true, HandMesh<3, 0>, false, -38},
      {"negative face count", true, NegativeCount<&Mesh::faceCount>, false, -38},
      {"a face count without faces", true, FaceCountWithoutFaces, false, -38},
      {"65,537 faces", true, HandMesh<3, 65537>, false, -39},
  };

  static inline const std::vector<LimitCase> kLimits = {
      {65536, 1, 0}, {65537, 1, -37}, {3, 65536, 0}, {3, 65537, -39}, {65536, 65536, 0},
  };
  static constexpr LargestCase kLargest = {65536, 65536, 196608, (65535 + 2) % 65536};
};

template <>
struct Kind<ParticleSystem> {
  static constexpr const char* kName = "ParticleSystem";
  static constexpr D3DCOLOR kDefaultColor = 0xFFFFFFFF;
  static constexpr UINT kQuadVertices = 16;  // a sprite of four on each of the four vertices
  static constexpr UINT kQuadPrimitives = 8;
  static constexpr float kFarPlane = 100.0f;

  // The rotation is in the positions.
  static D3DXMATRIX World(float, float, float) {
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    return identity;
  }

  static inline const Lines kBlendRestored = {
      RS("ALPHABLENDENABLE", FALSE), RS("SRCBLEND", D3DBLEND_ONE), RS("DESTBLEND", D3DBLEND_ZERO),
      RS("ZWRITEENABLE", TRUE)};

  // Stage 0 is left alone without a texture; the sprites are added to the picture.
  static Lines States(const Lines& lighting) {
    return Join({{RS("ALPHABLENDENABLE", TRUE), RS("SRCBLEND", D3DBLEND_SRCALPHA),
                  RS("DESTBLEND", D3DBLEND_ONE), RS("ZWRITEENABLE", FALSE)},
                 lighting});
  }
  static Lines Restores(const Lines& lighting) { return Join({lighting, kBlendRestored}); }

  static void SwitchOwnOn(ParticleSystem& particles) {
    particles.EnableMultiplyBlend();
    particles.EnableSpikes();
  }
  // With a texture and every switch on.
  static Lines EverythingStates(const Lines& lighting) {
    return Join({TextureLines(true),
                 {RS("ALPHABLENDENABLE", TRUE), RS("SRCBLEND", D3DBLEND_SRCALPHASAT),
                  RS("DESTBLEND", D3DBLEND_SRCCOLOR), RS("ZWRITEENABLE", FALSE)},
                 lighting,
                 {RS("CULLMODE", D3DCULL_NONE)}});
  }
  static Lines EverythingRestores(const Lines& lighting) {
    return Join({{RS("CULLMODE", D3DCULL_CCW)}, lighting, kBlendRestored, kTextureRestored});
  }

  static inline const std::vector<Switch<ParticleSystem>> kSwitches = {
      {"spikes", &ParticleSystem::spikes, &ParticleSystem::EnableSpikes,
       &ParticleSystem::DisableSpikes, false},
      {"multiply blend", &ParticleSystem::multiplyBlend, &ParticleSystem::EnableMultiplyBlend,
       &ParticleSystem::DisableMultiplyBlend, false},
  };

  static inline const std::vector<CheckCase> kOwnChecks = {
      {"16,385 particles", true, HandMesh<16385, 0>, false, -32},
  };

  // Faces do not matter.
  static inline const std::vector<LimitCase> kLimits = {
      {16384, 0, 0}, {16385, 0, -32}, {1, 0, 0}, {16384, 70000, 0}};
  static constexpr LargestCase kLargest = {16384, 0, 98304, 65535};
};

struct KindNames {
  template <class Draw>
  static std::string GetName(int) {
    return Kind<Draw>::kName;
  }
};
using Kinds = ::testing::Types<MeshObject, ParticleSystem>;

// The switches both kinds have, then the kind's own.
template <class Draw>
std::vector<Switch<Draw>> Switches() {
  std::vector<Switch<Draw>> all = {
      {"depth clear", &Draw::depthClear, &Draw::EnableDepthClear, &Draw::DisableDepthClear, true},
      {"lighting", &Draw::lighting, &Draw::EnableLighting, &Draw::DisableLighting, false},
      {"specular", &Draw::specular, &Draw::EnableSpecular, &Draw::DisableSpecular, false},
  };
  all.insert(all.end(), Kind<Draw>::kSwitches.begin(), Kind<Draw>::kSwitches.end());
  return all;
}

template <class Draw>
void SwitchEverythingOn(Draw& draw) {
  draw.DisableDepthClear();
  draw.EnableLighting();
  draw.EnableSpecular();
  Kind<Draw>::SwitchOwnOn(draw);
}

// The checks in the order they run: those of the vertices, the kind's own, then the camera's.
template <class Draw>
std::vector<CheckCase> CheckCases() {
  std::vector<CheckCase> cases = {
      {"device not ready", false, NoMesh, false, -28},
      {"no mesh", true, NoMesh, false, -30},
      {"no vertices", true, EmptyMesh, false, -31},
      {"negative vertex count", true, NegativeCount<&Mesh::vertexCount>, false, -31},
      {"a vertex count without vertices", true, VertexCountWithoutVertices, false, -31},
  };
  cases.insert(cases.end(), Kind<Draw>::kOwnChecks.begin(), Kind<Draw>::kOwnChecks.end());
  cases.push_back({"no camera", true, Quad, false, -33});
  cases.push_back({"lighting without a material", true, Quad, true, -34});
  return cases;
}

// --- The calls of a draw, on a recording device -------------------------------------------------

TYPED_TEST_SUITE(ToolkitDrawCallsTest, Kinds, KindNames);

TYPED_TEST(ToolkitDrawCallsTest, DefaultsDrawUnlitWithTheDepthClearedFirst) {
  using K = Kind<TypeParam>;
  TypeParam draw = this->MakeDraw();
  ASSERT_EQ(draw.Render(), 0);
  const Lines expected =
      Join({kBufferLines, kDepthClearLines, kTransformLines, K::States({RS("LIGHTING", FALSE)}),
            DrawLines(K::kQuadVertices, K::kQuadPrimitives), K::Restores({RS("LIGHTING", TRUE)})});
  const auto& device = this->device;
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

TYPED_TEST(ToolkitDrawCallsTest, EverySwitchOnSetsAndRestoresInTheDocumentedOrder) {
  using K = Kind<TypeParam>;
  this->texture.texture = &this->d3dTexture;
  TypeParam draw = this->MakeDraw();
  draw.SetTexture(&this->texture);
  draw.SetMaterial(&this->material);
  draw.SetLight(1, &this->light1);
  draw.SetLight(4, &this->light4);
  draw.SetAmbient(0xFF336699);
  SwitchEverythingOn(draw);
  ASSERT_EQ(draw.Render(), 0);
  const Lines lightingSet = {RS("SPECULARENABLE", TRUE),
                             RS("AMBIENT", 0xFF336699),
                             "SetMaterial",
                             "SetLight 0",
                             "LightEnable 0 1",
                             "SetLight 3",
                             "LightEnable 3 1"};
  const Lines lightingRestored = {RS("SPECULARENABLE", FALSE), RS("AMBIENT", 0), "LightEnable 0 0",
                                  "LightEnable 3 0"};
  const Lines expected = Join({kBufferLines, kTransformLines, K::EverythingStates(lightingSet),
                               DrawLines(K::kQuadVertices, K::kQuadPrimitives),
                               K::EverythingRestores(lightingRestored)});
  const auto& recorder = this->device.recorder;
  EXPECT_EQ(this->device.log, expected);
  // The records go to the device as they are.
  EXPECT_EQ(recorder.material, static_cast<const D3DMATERIAL8*>(&this->material));
  EXPECT_EQ(recorder.lights.at(0), static_cast<const D3DLIGHT8*>(&this->light1));
  EXPECT_EQ(recorder.lights.at(3), static_cast<const D3DLIGHT8*>(&this->light4));
  this->texture.texture = nullptr;
}

TYPED_TEST(ToolkitDrawCallsTest, LightingWithoutSpecularOrLightsTouchesNeither) {
  using K = Kind<TypeParam>;
  TypeParam draw = this->MakeDraw();
  draw.SetMaterial(&this->material);
  draw.EnableLighting();
  draw.DisableDepthClear();
  ASSERT_EQ(draw.Render(), 0);
  const Lines expected =
      Join({kBufferLines, kTransformLines, K::States({RS("AMBIENT", 0xFFFFFFFF), "SetMaterial"}),
            DrawLines(K::kQuadVertices, K::kQuadPrimitives), K::Restores({RS("AMBIENT", 0)})});
  EXPECT_EQ(this->device.log, expected);
}

TYPED_TEST(ToolkitDrawCallsTest, ATextureHoldingNothingBindsNothing) {
  TypeParam draw = this->MakeDraw();
  draw.SetTexture(&this->texture);
  ASSERT_EQ(draw.Render(), 0);
  EXPECT_EQ(this->device.log.at(8), "SetTexture 0 null");
}

TYPED_TEST(ToolkitDrawCallsTest, TransformsFollowTheRotationsAndTheCamera) {
  using K = Kind<TypeParam>;
  Camera& camera = this->camera;
  camera.SetPosition(1, 2, -5);
  camera.SetTarget(0, 0.5f, 1);
  camera.SetFov(1.0f);
  TypeParam draw = this->MakeDraw();
  draw.SetRotationX(0.3f);
  draw.SetRotationY(-1.2f);
  draw.SetRotationZ(2.0f);
  ASSERT_EQ(draw.Render(), 0);
  D3DXMATRIX view, projection;
  const D3DXVECTOR3 up(0, 1, 0);
  D3DXMatrixLookAtLH(&view, &camera.position, &camera.target, &up);
  D3DXMatrixPerspectiveFovLH(&projection, 1.0f, 1.333333f, 1.0f, K::kFarPlane);
  auto& transforms = this->device.recorder.transforms;
  EXPECT_TRUE(SameMatrix(transforms[D3DTS_WORLD], K::World(0.3f, -1.2f, 2.0f), 0));
  EXPECT_TRUE(SameMatrix(transforms[D3DTS_VIEW], view));
  EXPECT_TRUE(SameMatrix(transforms[D3DTS_PROJECTION], projection));
}

TYPED_TEST(ToolkitDrawCallsTest, ChecksRunInOrderAndTouchNothing) {
  for (const CheckCase& c : CheckCases<TypeParam>()) {
    SCOPED_TRACE(c.name);
    this->device.log.clear();
    this->device.SetReady(c.ready);
    Mesh mesh;
    TypeParam draw(&this->device);
    draw.SetMesh(c.mesh(mesh));
    draw.SetCamera(c.camera ? &this->camera : nullptr);
    draw.EnableLighting();  // no material and no lights: -34 whenever it is reached
    EXPECT_EQ(draw.Render(), c.expected);
    EXPECT_EQ(this->device.log, Lines{});
  }
  TypeParam noDevice(nullptr);
  EXPECT_EQ(noDevice.Render(), -28);
}

TYPED_TEST(ToolkitDrawCallsTest, LimitsOfTheSharedBuffers) {
  for (const LimitCase& c : Kind<TypeParam>::kLimits) {
    SCOPED_TRACE(std::to_string(c.vertices) + " vertices, " + std::to_string(c.faces) + " faces");
    Mesh mesh;
    MakeHandMesh(mesh, c.vertices, c.faces);
    TypeParam draw = this->MakeDraw();
    draw.SetMesh(&mesh);
    EXPECT_EQ(draw.Render(), c.expected);
  }
}

TYPED_TEST(ToolkitDrawCallsTest, ABufferThatCannotBeLockedFailsBeforeAnyState) {
  auto& device = this->device;
  TypeParam draw = this->MakeDraw();
  device.vertices.failLock = true;
  EXPECT_EQ(draw.Render(), -35);
  EXPECT_EQ(device.log, Lines{"VB Lock"});
  device.log.clear();
  device.vertices.failLock = false;
  device.indices.failLock = true;
  EXPECT_EQ(draw.Render(), -36);
  EXPECT_EQ(device.log, (Lines{"VB Lock", "VB Unlock", "IB Lock"}));
}

TYPED_TEST(ToolkitDrawCallsTest, DefaultsAndSetters) {
  TypeParam draw(&this->device);
  EXPECT_EQ(draw.device, &this->device);
  EXPECT_EQ(draw.mesh, nullptr);
  EXPECT_EQ(draw.camera, nullptr);
  EXPECT_EQ(draw.texture, nullptr);
  EXPECT_EQ(draw.material, nullptr);
  for (Light* light : draw.lights) EXPECT_EQ(light, nullptr);
  EXPECT_EQ(draw.rotationX, 0.0f);
  EXPECT_EQ(draw.rotationY, 0.0f);
  EXPECT_EQ(draw.rotationZ, 0.0f);
  EXPECT_EQ(draw.color, Kind<TypeParam>::kDefaultColor);
  EXPECT_EQ(draw.ambient, 0xFFFFFFFFu);

  draw.SetLight(0, &this->light1);
  draw.SetLight(5, &this->light1);
  draw.SetLight(-1, &this->light1);
  for (Light* light : draw.lights) EXPECT_EQ(light, nullptr);
  draw.SetLight(1, &this->light2);
  EXPECT_EQ(draw.lights[0], &this->light2);
  draw.SetLight(4, &this->light3);
  EXPECT_EQ(draw.lights[3], &this->light3);
  draw.SetLight(4, nullptr);
  EXPECT_EQ(draw.lights[3], nullptr);

  draw.SetColor(0x12345678);
  draw.SetAmbient(0x11223344);
  draw.SetRotationX(0.25f);
  draw.SetRotationY(0.5f);
  draw.SetRotationZ(0.75f);
  draw.SetTexture(&this->texture);
  draw.SetMaterial(&this->material);
  draw.SetMesh(&this->quad);
  draw.SetCamera(&this->camera);
  ASSERT_EQ(draw.Render(), 0);
  // A draw leaves the fields as they are.
  EXPECT_EQ(draw.color, 0x12345678u);
  EXPECT_EQ(draw.ambient, 0x11223344u);
  EXPECT_EQ(draw.rotationX, 0.25f);
  EXPECT_EQ(draw.rotationY, 0.5f);
  EXPECT_EQ(draw.rotationZ, 0.75f);
  EXPECT_EQ(draw.texture, &this->texture);
  EXPECT_EQ(draw.material, &this->material);
  EXPECT_EQ(draw.mesh, &this->quad);
  EXPECT_EQ(draw.camera, &this->camera);
  EXPECT_TRUE(draw.depthClear);
}

TYPED_TEST(ToolkitDrawCallsTest, SwitchesStartAtTheirDefaultsAndOnlyStore) {
  for (const Switch<TypeParam>& s : Switches<TypeParam>()) {
    SCOPED_TRACE(s.name);
    TypeParam draw(&this->device);
    EXPECT_EQ(draw.*s.field, s.byDefault);
    (draw.*s.enable)();
    EXPECT_TRUE(draw.*s.field);
    (draw.*s.disable)();
    EXPECT_FALSE(draw.*s.field);
  }
  EXPECT_EQ(this->device.log, Lines{});
}

// --- On a real device ---------------------------------------------------------------------------

TYPED_TEST_SUITE(ToolkitDrawDeviceTest, Kinds, KindNames);

// A named way to set a draw up.
template <class Draw>
struct Setup {
  std::string name;
  std::function<void(Draw&)> apply;
};

// The defaults, each switch away from its default, lit and specular, and everything at once.
template <class Draw>
std::vector<Setup<Draw>> Setups() {
  std::vector<Setup<Draw>> setups = {{"defaults", [](Draw&) {}}};
  for (const Switch<Draw>& s : Switches<Draw>()) {
    setups.push_back({std::string(s.byDefault ? "no " : "") + s.name,
                      [s](Draw& draw) { (draw.*(s.byDefault ? s.disable : s.enable))(); }});
  }
  setups.push_back({"lit and specular", [](Draw& draw) {
                      draw.EnableLighting();
                      draw.EnableSpecular();
                    }});
  setups.push_back({"everything", SwitchEverythingOn<Draw>});
  return setups;
}

TYPED_TEST(ToolkitDrawDeviceTest, EveryDrawLeavesTheStatesAtTheirDefaults) {
  IDirect3DTexture8* made = nullptr;
  ASSERT_EQ(this->D3D()->CreateTexture(8, 8, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &made),
            D3D_OK);
  Texture texture(&this->device);
  texture.texture = made;
  for (bool withTexture : {false, true}) {
    for (const Setup<TypeParam>& setup : Setups<TypeParam>()) {
      SCOPED_TRACE(setup.name + (withTexture ? ", textured" : ""));
      TypeParam draw = this->MakeDraw();
      draw.SetMaterial(&this->material);
      draw.SetLight(1, &this->light1);
      draw.SetLight(2, &this->light2);
      draw.SetLight(3, &this->light3);
      draw.SetLight(4, &this->light4);
      draw.SetAmbient(0xFF102030);
      if (withTexture) draw.SetTexture(&texture);
      setup.apply(draw);
      ASSERT_EQ(draw.Render(), 0);
      const toolkit_test::DeviceSnapshot after = toolkit_test::TakeSnapshot(this->D3D());
      EXPECT_EQ(after.renderStates, this->fresh.renderStates);
      EXPECT_EQ(after.stageStates, this->fresh.stageStates);
      EXPECT_EQ(after.texture0, nullptr);
      for (int slot = 0; slot < 4; ++slot) {
        if (draw.lighting) {
          EXPECT_TRUE(after.lightDefined[slot]) << slot;
        }
        EXPECT_FALSE(after.lightEnabled[slot]) << slot;
      }
      EXPECT_EQ(this->RenderState(D3DRS_ALPHABLENDENABLE), static_cast<DWORD>(FALSE));
      EXPECT_EQ(this->RenderState(D3DRS_SRCBLEND), static_cast<DWORD>(D3DBLEND_ONE));
      EXPECT_EQ(this->RenderState(D3DRS_DESTBLEND), static_cast<DWORD>(D3DBLEND_ZERO));
    }
  }
}

TYPED_TEST(ToolkitDrawDeviceTest, TransformsMaterialAndLightsStaySet) {
  using K = Kind<TypeParam>;
  Camera& camera = this->camera;
  camera.SetPosition(0, 1, -6);
  this->light2.SetDirection(0, -1, 0);
  this->material.SetPower(3);
  TypeParam draw = this->MakeDraw();
  draw.SetMaterial(&this->material);
  draw.SetLight(2, &this->light2);
  draw.SetRotationZ(0.25f);
  draw.EnableLighting();
  ASSERT_EQ(draw.Render(), 0);
  D3DXMATRIX view, projection;
  const D3DXVECTOR3 up(0, 1, 0);
  D3DXMatrixLookAtLH(&view, &camera.position, &camera.target, &up);
  D3DXMatrixPerspectiveFovLH(&projection, camera.fov, 1.333333f, 1.0f, K::kFarPlane);
  EXPECT_TRUE(SameMatrix(this->Transform(D3DTS_WORLD), K::World(0, 0, 0.25f), 0));
  EXPECT_TRUE(SameMatrix(this->Transform(D3DTS_VIEW), view));
  EXPECT_TRUE(SameMatrix(this->Transform(D3DTS_PROJECTION), projection));
  D3DMATERIAL8 setMaterial{};
  this->D3D()->GetMaterial(&setMaterial);
  EXPECT_EQ(setMaterial.Power, 3.0f);
  D3DLIGHT8 setLight{};
  ASSERT_EQ(this->D3D()->GetLight(1, &setLight), D3D_OK);
  EXPECT_EQ(setLight.Direction.y, -1.0f);
  BOOL enabled = TRUE;
  this->D3D()->GetLightEnable(1, &enabled);
  EXPECT_FALSE(enabled);
}

TYPED_TEST(ToolkitDrawDeviceTest, AFailedRenderChangesNoDeviceState) {
  for (const CheckCase& c : CheckCases<TypeParam>()) {
    if (!c.ready) continue;  // a real device is lost in the test below
    SCOPED_TRACE(c.name);
    const toolkit_test::DeviceSnapshot before = toolkit_test::TakeSnapshot(this->D3D());
    Mesh mesh;
    TypeParam draw(&this->device);
    draw.SetMesh(c.mesh(mesh));
    draw.SetCamera(c.camera ? &this->camera : nullptr);
    draw.SetLight(1, &this->light1);
    SwitchEverythingOn(draw);
    EXPECT_EQ(draw.Render(), c.expected);
    EXPECT_EQ(toolkit_test::Difference(before, toolkit_test::TakeSnapshot(this->D3D())), "");
  }
}

TYPED_TEST(ToolkitDrawDeviceTest, TheLargestMeshDraws) {
  const LargestCase& largest = Kind<TypeParam>::kLargest;
  Mesh mesh;
  MakeHandMesh(mesh, largest.vertices, largest.faces);
  TypeParam draw = this->MakeDraw();
  draw.SetMesh(&mesh);
  EXPECT_EQ(draw.Render(), 0);
  EXPECT_EQ(this->Indices(largest.indices).back(), largest.lastIndex);
}

TYPED_TEST(ToolkitDrawDeviceTest, ALostDeviceRefusesToDrawAndIsLeftAlone) {
  this->LoseDevice(this->device);
  TypeParam draw = this->MakeDraw();
  EXPECT_EQ(draw.Render(), -28);
  EXPECT_EQ(toolkit_test::Difference(this->fresh, toolkit_test::TakeSnapshot(this->D3D())), "");
}

TYPED_TEST(ToolkitDrawDeviceTest, ADeviceNotYetCreatedRefusesToDraw) {
  D3DRenderDevice notCreated(0);
  TypeParam draw = this->template MakeDrawOn<TypeParam>(&notCreated);
  EXPECT_EQ(draw.Render(), -28);
}

}  // namespace

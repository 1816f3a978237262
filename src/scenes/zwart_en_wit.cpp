/*
 * Draws the ZwartEnWit scene, whose two point clouds are filled once in Init from the shared
 * random generator. Each frame it draws a light cloud and a multiply-blended dark cloud through
 * one ParticleSystem, then a fogged terrain twice through one MeshObject. The second terrain draw
 * uses the same mesh with every height set to one level, and afterwards the heights are copied
 * back from the rest copy, so the mesh is whole again when Render returns. The caller's timer
 * turns the clouds and the terrain, while t from the scene timer, made on the first Render, places
 * the flight camera. The blend, depth-clear and fog switches are undone within the frame that sets
 * them.
 */
#include "scenes/zwart_en_wit.h"

#include "base/status.h"
#include "compat/win32/win32.h"
#include "formats/heightmap_format.h"
#include "platform/render_device.h"
#include "platform/timer.h"
#include "render/light.h"
#include "render/material.h"
#include "render/math_helpers.h"
#include "scenes/scene_support.h"
#include "scenes/shared_random.h"

namespace {

constexpr const char* kCaption = "ZwartEnWit (Scene)";
constexpr int kCloudPoints = 1500;

// One key of the flight: where the camera sits and the point it looks at.
struct KeyView {
  D3DXVECTOR3 position;
  D3DXVECTOR3 target;
};

const KeyView kK1{{0.0f, 0.0f, -1.0f}, {0.0f, -0.45f, 0.0f}};
const KeyView kK2{{0.0f, 0.0f, -3.0f}, {0.0f, -0.05f, 0.0f}};
const KeyView kK3{{0.0f, 1.0f, -3.0f}, {0.0f, -0.45f, -2.45f}};
const KeyView kK4{{0.0f, 3.0f, -1.0f}, {2.45f, -1.05f, -2.45f}};
const KeyView kK5{{0.0f, 0.0f, -6.0f}, {12.0f, -4.45f, 0.0f}};
const KeyView kK6{{0.0f, 0.0f, -1.0f}, {0.0f, -3.45f, 0.0f}};
const KeyView kK7{{0.0f, 0.0f, -12.0f}, {0.0f, -3.45f, 0.0f}};

// A span of the scene clock in seconds, eased from one key view to another.
struct Segment {
  float start;
  float end;
  const KeyView* from;
  const KeyView* to;
};

// The spans meet end to end from 0 to 29.5; the last two go from kK6 to kK7 and back, so the
// flight ends where it stood at 17.8 s.
const Segment kSegments[] = {
    {0.0f, 4.7f, &kK1, &kK2},   {4.7f, 6.4f, &kK2, &kK3},   {6.4f, 11.2f, &kK3, &kK4},
    {11.2f, 12.9f, &kK4, &kK5}, {12.9f, 17.8f, &kK5, &kK6}, {17.8f, 19.6f, &kK6, &kK7},
    {19.6f, 29.5f, &kK7, &kK6},
};

// A toolkit draw that fails only costs this frame that draw.
float Milliseconds(Timer* timer) { return static_cast<float>(timer->GetMilliseconds()); }

}  // namespace

void FillZwartEnWitCloud(Mesh* cloud, int yCentre, int zCentre) {
  cloud->Free();
  cloud->vertexCount = kCloudPoints;
  cloud->vertices = new float[kCloudPoints * 3];
  for (int i = 0; i < kCloudPoints; ++i) {
    // Each point draws x, y and z in turn, so the order of these three lines fixes which number
    // lands where; a remainder of 0 gives x = 45 * 0.09 = 4.05 and, with yCentre 33, y = 2.97.
    cloud->vertices[3 * i + 0] = static_cast<float>(45 - DrawSharedRandom() % 90) * 0.09f;
    cloud->vertices[3 * i + 1] = static_cast<float>(yCentre - DrawSharedRandom() % 64) * 0.09f;
    cloud->vertices[3 * i + 2] = static_cast<float>(zCentre - DrawSharedRandom() % 64) * 0.09f;
  }
  // The loaders always leave a rest copy; a hand-filled mesh keeps that promise too.
  cloud->restVertices = new float[kCloudPoints * 3];
  // Only now do vertices and restVertices hold equal copies, 4500 floats each.
  for (int i = 0; i < kCloudPoints * 3; ++i) cloud->restVertices[i] = cloud->vertices[i];
}

Camera ZwartEnWitCameraAt(float t) {
  Camera flight;
  // On a shared bound both segments apply and the later one has the last word.
  for (const Segment& segment : kSegments) {
    if (segment.start <= t && t <= segment.end) {
      const float f = (t - segment.start) / (segment.end - segment.start);
      CosineInterpolate(&flight.position, segment.from->position, segment.to->position, f);
      CosineInterpolate(&flight.target, segment.from->target, segment.to->target, f);
    }
  }
  return flight;
}

ZwartEnWit::~ZwartEnWit() { Release(); }

SceneResult ZwartEnWit::Init(RenderDevice* device) {
  if (initialized) return MakeSceneResult("Scene already initialized.", kCaption);
  this->device = device;

  // The light cloud takes its 4500 draws before the dark cloud's.
  lightCloud = new Mesh;
  // The light cloud takes y centre 33 and z centre 31 and the dark cloud the two swapped, so their
  // boxes sit 0.18 apart in y and z.
  FillZwartEnWitCloud(lightCloud, 33, 31);
  darkCloud = new Mesh;
  FillZwartEnWitCloud(darkCloud, 31, 33);

  const SceneFile files[] = {
      HeightmapFile(&terrain, "Data\\Scape1_.raw", formats::heightmap::kTerrainDivisor,
                    formats::heightmap::kTerrainSide, formats::heightmap::kTerrainSide,
                    "ZwartEnWit (Scene): Tried to load heightmap: Data\\Scape1_.raw"),
      TextureFile(&lightSpriteTexture, "Data\\WhiteParticle.bmp", 64, 64,
                  "ZwartEnWit (Scene): Tried to load texture: Data\\WhiteParticle.bmp"),
      TextureFile(&darkSpriteTexture, "Data\\BlackParticle.bmp", 64, 64,
                  "ZwartEnWit (Scene): Tried to load texture: Data\\BlackParticle.bmp"),
      TextureFile(&terrainTexture, "Data\\Checker.jpg", 256, 256,
                  "ZwartEnWit (Scene): Tried to load texture: Data\\Checker.jpg"),
      TextureFile(&sheetTexture, "Data\\LafBlauwtje.jpg", 256, 256,
                  "ZwartEnWit (Scene): Tried to load texture: Data\\LafBlauwtje.jpg"),
  };
  const SceneResult loaded = LoadSceneFiles(this, device, files);
  // A failed load returns with initialized false; the clouds made above are already held by fields
  // that Release passes on.
  if (IsFailure(loaded)) return loaded;

  camera = new Camera;
  meshObject = new MeshObject(device);
  particleSystem = new ParticleSystem(device);
  initialized = true;
  return MakeSceneResult(nullptr, nullptr);
}

SceneResult ZwartEnWit::Render(Timer* timer, float /*seconds*/) {
  if (!initialized) return MakeSceneResult("Scene not initialized.", kCaption);

  // The camera path runs on the scene's own clock, from its first frame.
  if (!sceneTimer) sceneTimer = new Timer;
  const float t = sceneTimer->GetSeconds();

  device->ClearTarget(0x262626);

  // The clouds' camera is set back to z = -5 every frame; the terrain uses its own flight camera
  // instead.
  camera->SetPosition(0.0f, 0.0f, -5.0f);

  particleSystem->SetMesh(lightCloud);
  particleSystem->SetCamera(camera);
  particleSystem->SetTexture(lightSpriteTexture);
  // The angle is milliseconds times 0.00013543, so at 10000 ms each axis stands at about 1.35.
  particleSystem->SetRotationX(Milliseconds(timer) * 0.00013543f);
  particleSystem->SetRotationY(Milliseconds(timer) * 0.00013543f);
  particleSystem->SetRotationZ(Milliseconds(timer) * 0.00013543f);
  particleSystem->SetColor(0x454545);
  particleSystem->SetSize(0.021f);
  // Each Render draws with every setting made so far; the dark cloud below changes only mesh,
  // texture, rotations, colour and size, and keeps this camera.
  ReportDraw(particleSystem->Render());

  // The dark cloud turns back the other way; its y and z turn a shade slower than its x.
  particleSystem->SetMesh(darkCloud);
  particleSystem->SetTexture(darkSpriteTexture);
  particleSystem->SetRotationX(Milliseconds(timer) * -0.00013543f);
  particleSystem->SetRotationY(Milliseconds(timer) * -0.000135345f);
  particleSystem->SetRotationZ(Milliseconds(timer) * -0.000135345f);
  particleSystem->SetColor(0xFFFFFF);
  particleSystem->SetSize(0.016f);
  particleSystem->EnableMultiplyBlend();
  ReportDraw(particleSystem->Render());
  // Multiply blend is switched off again, so the next frame's light cloud draws without it.
  particleSystem->DisableMultiplyBlend();

  // The material and light are per-frame locals that only the terrain draws use.
  Material material;
  material.SetSpecular(1.0f, 1.0f, 1.0f, 0.0f);
  material.SetPower(6.0f);
  Light light;
  light.SetSpecular(0.3f, 0.3f, 0.3f, 0.0f);

  // The fog starts behind the camera, so even the nearest ground is a little grey.
  EnableFog(device, 0x262626, -10.0f, 37.9f);

  Camera flight = ZwartEnWitCameraAt(t);

  meshObject->SetMesh(terrain);
  meshObject->SetCamera(&flight);
  meshObject->SetTexture(terrainTexture);
  meshObject->SetMaterial(&material);
  meshObject->SetLight(1, &light);
  // The terrain turns on the caller's clock, while its flight runs on the scene clock.
  meshObject->SetRotationY(Milliseconds(timer) * 0.00028f);
  meshObject->SetAmbient(0x252525);
  meshObject->EnableLighting();
  meshObject->EnableSpecular();
  ReportDraw(meshObject->Render());

  // The sheet is the terrain pressed flat; it shows only where it lies above the ground.
  for (int i = 0; i < terrain->vertexCount; ++i) terrain->vertices[3 * i + 1] = -13.45f;
  meshObject->SetTexture(sheetTexture);
  // Depth clearing is switched back on right after this draw, so the change covers the sheet
  // alone.
  meshObject->DisableDepthClear();
  // Lighting stays off until the next frame's terrain draw turns it on again.
  meshObject->DisableLighting();
  ReportDraw(meshObject->Render());
  meshObject->EnableDepthClear();

  // Only y was flattened, so only y is copied back; without this the next frame would draw a flat
  // terrain.
  for (int i = 0; i < terrain->vertexCount; ++i) {
    terrain->vertices[3 * i + 1] = terrain->restVertices[3 * i + 1];
  }

  // Fog goes off before returning, so the next frame's clouds, drawn before EnableFog, are not
  // fogged.
  DisableFog(device);
  return MakeSceneResult(nullptr, nullptr);
}

void ZwartEnWit::Release() {
  // initialized drops first, and the device is only forgotten, since Init received it from the
  // caller.
  initialized = false;
  ReleaseInOrder(sceneTimer, lightCloud, darkCloud, terrain, camera, lightSpriteTexture,
                 darkSpriteTexture, terrainTexture, sheetTexture, meshObject, particleSystem);
  device = nullptr;
}

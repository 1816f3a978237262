#include "scenes/test_scene.h"

#include "base/status.h"
#include "compat/win32/win32.h"
#include "platform/render_device.h"
#include "platform/timer.h"
#include "render/math_helpers.h"
#include "scenes/scene_support.h"

namespace {

constexpr const char* kCaption = "Test (Scene)";

struct Panel {
  float start;
  float end;
  D3DXVECTOR3 from;
  D3DXVECTOR3 to;
  float rate;  // 1 / (end - start)
};

const Panel kPanels[kTestPanelCount] = {
    {2.5f, 10.0f, {5.0f, 0.0f, 0.0f}, {-5.0f, 0.0f, 0.0f}, 0.13333334f},
    {10.0f, 17.5f, {-5.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}, 0.13333334f},
    {17.5f, 26.0f, {5.0f, 0.0f, 0.0f}, {-5.0f, 0.0f, 0.0f}, 0.11764706f},
};

float Milliseconds(Timer* timer) { return static_cast<float>(timer->GetMilliseconds()); }

}  // namespace

D3DXVECTOR3 TestBlobPoint(const D3DXVECTOR3& rest, const float (&ms)[7]) {
  const float x = rest.x;
  const float y = rest.y;
  const float z = rest.z;
  const float a1 = Abs(Sin(0.0008f * ms[0] + 0.9f * z + 0.65f * y + 0.8f * x));
  const float b = 1.5f * Cos(2.0f * x * Sin(0.0003f * ms[1]));
  const float c = 2.75f * Sin(z * y) + b;
  const float d = a1 * Abs(Cos(0.0005376344f * ms[2] + c + 0.4351f * z + y));
  const float e = 3.5f * Sin(0.00033f * ms[3]);
  const float f = Sin(0.00033423f * ms[4]) * e * y * x;
  const float g = d + Abs(Sin(Sin(1.7082131f * z) + f));
  const float s = g + Abs(Cos(Sqrt(z * z * Cos(x * Sin(0.00023f * ms[5])) + z * z + x * x)));
  const float xs = s * x;
  const float ys = s * y;
  const float zs = s * z;
  // The turn about y depends on the height, which twists the blob.
  const float a = Sin(0.74944544f * ys) * Sin(0.00023f * ms[6]);
  return D3DXVECTOR3(xs * Sin(a) - zs * Cos(a), ys, xs * Cos(a) + zs * Sin(a));
}

bool TestPanelTarget(int panel, float t, D3DXVECTOR3* target) {
  if (panel < 0 || panel >= kTestPanelCount) return false;
  const Panel& p = kPanels[panel];
  if (!(p.start <= t && t <= p.end)) return false;
  CosineInterpolate(target, p.from, p.to, (t - p.start) * p.rate);
  return true;
}

Test::~Test() { Release(); }

SceneResult Test::Init(RenderDevice* device) {
  if (initialized) return MakeSceneResult("Scene already initialized.", kCaption);
  this->device = device;

  const SceneFile files[] = {
      MeshFile(&blobMesh, "Data\\Bol.msh", 0.008f,
               "Test (Scene): Tried to load mesh: Data\\Bol.msh"),
      TextureFile(&blobTexture, "Data\\Paddo.bmp", 256, 256,
                  "Test (Scene): Tried to load texture: Data\\Paddo.bmp"),
      TextureFile(&greetingsTexture1, "Data\\Greets1.jpg", 640, 300,
                  "Test (Scene): Tried to load texture: Data\\Greets1.jpg"),
      TextureFile(&greetingsTexture2, "Data\\Greets2.jpg", 640, 300,
                  "Test (Scene): Tried to load texture: Data\\Greets2.jpg"),
      TextureFile(&greetingsTexture3, "Data\\Greets3.jpg", 640, 300,
                  "Test (Scene): Tried to load texture: Data\\Greets3.jpg"),
  };
  const SceneResult loaded = LoadSceneFiles(this, device, files);
  if (IsFailure(loaded)) return loaded;

  panelMesh = new Mesh;
  panelMesh->BuildQuad(3.4f, 2.0f);
  camera = new Camera;
  material = new Material;
  light = new Light;
  meshObject = new MeshObject(device);
  initialized = true;
  return MakeSceneResult(nullptr, nullptr);
}

// Always from the rest shape, so the deformation never accumulates from frame to frame.
void Test::DeformBlob(Timer* timer) {
  for (int i = 0; i < blobMesh->vertexCount; ++i) {
    const float* rest = blobMesh->restVertices + 3 * i;
    float ms[7];
    for (float& reading : ms) reading = Milliseconds(timer);
    const D3DXVECTOR3 point = TestBlobPoint(D3DXVECTOR3(rest[0], rest[1], rest[2]), ms);
    blobMesh->vertices[3 * i + 0] = point.x;
    blobMesh->vertices[3 * i + 1] = point.y;
    blobMesh->vertices[3 * i + 2] = point.z;
  }
}

SceneResult Test::Render(Timer* timer, float /*seconds*/) {
  if (!initialized) return MakeSceneResult("Scene not initialized.", kCaption);

  // The panels run on the scene's own clock, from its first frame.
  if (!sceneTimer) sceneTimer = new Timer;
  const float t = sceneTimer->GetSeconds();

  DeformBlob(timer);

  device->ClearTarget(0x262626);

  // A very wide lens (about 97 degrees), looking a little down.
  camera->position.z = -2.0f;
  camera->target.y = -0.5f;
  camera->SetFov(1.6981583f);

  material->SetSpecular(2.0f, 2.0f, 1.0f, 0.0f);
  material->SetPower(5.0f);
  light->SetSpecular(0.0f, 0.0f, 0.5f, 0.0f);

  // Three additive copies at slightly different turns smear the blob.
  meshObject->SetMesh(blobMesh);
  meshObject->SetCamera(camera);
  meshObject->SetTexture(blobTexture);
  meshObject->SetMaterial(material);
  meshObject->SetLight(1, light);
  meshObject->SetRotationY(Milliseconds(timer) * 0.00063f);
  meshObject->EnableLighting();
  meshObject->EnableAdditive();
  meshObject->DisableCulling();
  meshObject->EnableSpecular();
  ReportDraw(meshObject->Render());
  meshObject->SetRotationY(Milliseconds(timer) * 0.00063f + 0.15f);
  ReportDraw(meshObject->Render());
  meshObject->SetRotationY(Milliseconds(timer) * 0.00063f + 0.25f);
  ReportDraw(meshObject->Render());

  // The panel never moves: its camera swings past it. Additive and culling off carry over from
  // the blob; the second, farther draw adds a slightly smaller copy.
  Texture* const greetings[kTestPanelCount] = {greetingsTexture1, greetingsTexture2,
                                               greetingsTexture3};
  for (int panel = 0; panel < kTestPanelCount; ++panel) {
    D3DXVECTOR3 target;
    if (!TestPanelTarget(panel, t, &target)) continue;
    Camera panelCamera;
    panelCamera.SetPosition(0.0f, 0.0f, -3.0f);
    panelCamera.SetTarget(target.x, target.y, target.z);
    meshObject->SetMesh(panelMesh);
    meshObject->SetCamera(&panelCamera);
    meshObject->SetTexture(greetings[panel]);
    meshObject->SetRotationY(0.0f);
    meshObject->DisableLighting();
    ReportDraw(meshObject->Render());
    panelCamera.position.z = -3.15f;
    ReportDraw(meshObject->Render());
  }

  return MakeSceneResult(nullptr, nullptr);
}

void Test::Release() {
  initialized = false;
  ReleaseInOrder(sceneTimer, blobMesh, panelMesh, camera, blobTexture, greetingsTexture1,
                 greetingsTexture2, greetingsTexture3, material, light, meshObject);
  device = nullptr;
}

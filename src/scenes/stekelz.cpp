#include "scenes/stekelz.h"

#include <cmath>

#include "base/status.h"
#include "compat/win32/win32.h"
#include "platform/render_device.h"
#include "scenes/scene_support.h"

namespace {

constexpr const char* kCaption = "Stekelz (Scene)";
constexpr D3DCOLOR kGrey38 = 0x262626;

// The nearest single-precision values of the phase bounds.
constexpr float kFogStart = 13.65f;
constexpr float kScreesStart = 20.15f;
constexpr float kScreesFlashEnd = 23.0f;
constexpr float kPlekStart = 33.65f;
constexpr float kPlekFlashEnd = 35.65f;

SceneResult Success() { return MakeSceneResult(nullptr, nullptr); }

float Ms(const Timer* timer) { return static_cast<float>(timer->GetMilliseconds()); }

}  // namespace

// --- Pure arithmetic ---------------------------------------------------------------------------

bool StekelzScreesPhase(float t) { return kScreesStart <= t && t <= kPlekStart; }

bool StekelzPlekPhase(float t) { return t >= kPlekStart; }

float StekelzFogEnd(float t) {
  if (kFogStart <= t && t <= kScreesStart) return (t - kFogStart) * 0.15384616f * 2.4f;
  return 2.4f;
}

float StekelzSpinSign(float t) {
  float sign = -1.0f;  // before 13.65 s (never shown): the first set
  if (kFogStart <= t && t <= kScreesStart) sign = -1.0f;
  if (kScreesStart <= t && t <= kPlekStart) sign = 1.0f;
  if (t >= kPlekStart) sign = -1.0f;
  return sign;
}

float StekelzScreesFlashFade(float t) { return (t - kScreesStart) * 0.35087719f * 190.0f; }

float StekelzPlekFlashFade(float t) { return (t - kPlekStart) * 0.5f * 190.0f; }

int StekelzFlashGreyOf(float fade) { return 190 - static_cast<int>(std::floor(fade)); }

std::optional<int> StekelzFlashGrey(float t) {
  // In the order of the draws: the Plek flash, drawn later, would win; the two never meet.
  std::optional<int> grey;
  if (StekelzScreesPhase(t) && t <= kScreesFlashEnd) {
    grey = StekelzFlashGreyOf(StekelzScreesFlashFade(t));
  }
  if (StekelzPlekPhase(t) && t <= kPlekFlashEnd) grey = StekelzFlashGreyOf(StekelzPlekFlashFade(t));
  return grey;
}

D3DCOLOR StekelzFlashColour(int grey) { return static_cast<D3DCOLOR>(grey) * 0x01010101u; }

// --- The scene ---------------------------------------------------------------------------------

Stekelz::~Stekelz() { Release(); }

SceneResult Stekelz::Init(RenderDevice* renderDevice) {
  if (initialized) return MakeSceneResult("Scene already initialized.", kCaption);
  device = renderDevice;

  const SceneFile files[] = {
      MeshFile(&sphereMesh, "Data\\Bol.msh", 0.0055f,
               "Stekelz (Scene): Tried to load mesh: Data\\Bol.msh"),
      TextureFile(&spriteTexture, "Data\\Stekel.jpg", 64, 64,
                  "Stekelz (Scene): Tried to load texture: Data\\Stekel.jpg"),
      TextureFile(&screesTexture, "Data\\Screes.bmp", 640, 200,
                  "Stekelz (Scene): Tried to load texture: Data\\Screes.bmp"),
      TextureFile(&plekTexture, "Data\\Plek.bmp", 640, 200,
                  "Stekelz (Scene): Tried to load texture: Data\\Plek.bmp"),
  };
  const SceneResult loaded = LoadSceneFiles(this, device, files);
  if (IsFailure(loaded)) return loaded;

  stripMesh = new Mesh;
  stripMesh->BuildQuad(1.06f, 0.25f);
  camera = new Camera;
  particleSystem = new ParticleSystem(device);
  meshObject = new MeshObject(device);

  initialized = true;
  return Success();
}

void Stekelz::DrawStrip(Texture* texture, bool inFront) {
  drawCamera = Camera();
  drawCamera.SetPosition(0.0f, 0.0f, -1.0f);
  stripMesh->BuildQuad(1.06f, 0.25f);
  meshObject->SetMesh(stripMesh);
  meshObject->SetCamera(&drawCamera);
  meshObject->SetTexture(texture);
  meshObject->SetRotationX(0.0f);
  meshObject->SetRotationY(0.0f);
  meshObject->SetRotationZ(0.0f);
  if (inFront) {
    // Never switched back: every later strip draw behind the cloud is additive too.
    meshObject->DisableLighting();
    meshObject->EnableAdditive();
  }
  ReportDraw(meshObject->Render());
}

void Stekelz::DrawFlash(int grey) {
  DrawAdditiveFlash(meshObject, stripMesh, &drawCamera, StekelzFlashColour(grey));
}

SceneResult Stekelz::Render(Timer* timer, float seconds) {
  if (!initialized) return MakeSceneResult("Scene not initialized.", kCaption);
  const float t = seconds;

  // The sphere ripples outward from its rest shape, more slowly than Schtar's.
  RippleMesh(sphereMesh, kStekelzRipple, timer);

  device->ClearTarget(kGrey38);

  // Strips behind the cloud.
  if (StekelzScreesPhase(t)) DrawStrip(screesTexture, false);
  if (StekelzPlekPhase(t)) DrawStrip(plekTexture, false);

  // The cloud's camera sits at (0, 0, -1).
  camera->SetFov(0.81599814f);
  camera->position.z = -1.0f;

  // Spiked sprites on the rippled vertices.
  particleSystem->SetMesh(sphereMesh);
  particleSystem->SetCamera(camera);
  particleSystem->SetTexture(spriteTexture);
  particleSystem->SetSize(0.015f);
  particleSystem->EnableSpikes();

  // The cloud rises out of fog of the clear colour.
  EnableFog(device, kGrey38, 0.0f, StekelzFogEnd(t));

  // The spin, one reading per angle.
  const float sign = StekelzSpinSign(t);
  const float rx = Ms(timer) * (sign * 0.00013f);
  const float ry = Ms(timer) * (sign * 0.00033f);
  const float rz = Ms(timer) * (sign * 0.00023f);

  // Three draws at slightly different angles smear the cloud into trails.
  const auto drawCloud = [this](float x, float y, float z) {
    particleSystem->SetRotationX(x);
    particleSystem->SetRotationY(y);
    particleSystem->SetRotationZ(z);
    ReportDraw(particleSystem->Render());
  };
  drawCloud(rx, ry, rz);
  drawCloud(rx + 0.05f, ry + 0.05f, rz + 0.05f);
  drawCloud(rx + 0.1f, ry + 0.1f, rz + 0.1f);

  DisableFog(device);

  // The Screes phase: the strip in front, and the flash until 23.0 s.
  if (StekelzScreesPhase(t)) {
    DrawStrip(screesTexture, true);
    if (t <= kScreesFlashEnd) DrawFlash(StekelzFlashGreyOf(StekelzScreesFlashFade(t)));
  }

  // The Plek phase: the strip in front, and the flash until 35.65 s.
  if (StekelzPlekPhase(t)) {
    DrawStrip(plekTexture, true);
    if (t <= kPlekFlashEnd) DrawFlash(StekelzFlashGreyOf(StekelzPlekFlashFade(t)));
  }

  return Success();
}

void Stekelz::Release() {
  initialized = false;
  ReleaseInOrder(sphereMesh, stripMesh, camera, spriteTexture, screesTexture, plekTexture,
                 particleSystem, meshObject);
  device = nullptr;
}

#include "scenes/schtar.h"

#include "base/status.h"
#include "compat/win32/win32.h"
#include "platform/render_device.h"
#include "render/math_helpers.h"
#include "scenes/scene_support.h"

namespace {

constexpr const char* kCaption = "Schtar (Scene)";
constexpr D3DCOLOR kGrey38 = 0x262626;

// A failed draw goes to the debugger output only; the frame goes on.
SceneResult Success() { return MakeSceneResult(nullptr, nullptr); }

// A fresh reading of the driver's timer as a float.
float Ms(const Timer* timer) { return static_cast<float>(timer->GetMilliseconds()); }

}  // namespace

// --- Pure arithmetic ---------------------------------------------------------------------------

float RippleStretch(float x, float y, float z, const RippleRates& rates, float ms1, float ms2,
                    float ms4, float ms5) {
  float a = Sin(ms1 * rates.a + z * 1.65f + y * 0.5f + x * 0.3f) * Sqrt(x * x + y * y + z * z);
  const float b = Cos(Sin(ms2 * rates.b) * x) * z * 0.423423f;
  const float c = Sin(z * y) + b;
  a = a + Abs(Cos(ms4 * rates.c + c + y));
  a = Sin(Cos(ms5 * rates.d) * y * x * 1.3828906f) * a * 6.0f;
  return Abs(a) + 1.0f;
}

void RippleMesh(Mesh* mesh, const RippleRates& rates, const Timer* timer) {
  if (!mesh || !mesh->vertices || !mesh->restVertices) return;
  for (std::int32_t i = 0; i < mesh->vertexCount; ++i) {
    const float* rest = mesh->restVertices + 3 * i;
    const float x = rest[0], y = rest[1], z = rest[2];
    // Four readings, in the order the steps use them.
    const float ms1 = Ms(timer);
    const float ms2 = Ms(timer);
    const float ms4 = Ms(timer);
    const float ms5 = Ms(timer);
    const float f = RippleStretch(x, y, z, rates, ms1, ms2, ms4, ms5);
    float* out = mesh->vertices + 3 * i;
    out[0] = f * x;
    out[1] = f * y;
    out[2] = f * z;
  }
}

bool SchtarFogged(float sceneSeconds) { return 0.0f <= sceneSeconds && sceneSeconds <= 15.0f; }

bool SchtarShowsSpritesAndLogo(float sceneSeconds) { return !(sceneSeconds < 15.0f); }

std::optional<QuadSize> SchtarPulseSize(const SchtarLogoPulse& pulse, float sceneSeconds) {
  if (!(pulse.from <= sceneSeconds && sceneSeconds <= pulse.to)) return std::nullopt;
  const float t = (sceneSeconds - pulse.from) * pulse.rate;
  D3DXVECTOR3 size;
  CosineInterpolate(&size, D3DXVECTOR3(pulse.start.width, pulse.start.height, 0.0f),
                    D3DXVECTOR3(kSchtarLogoRest.width, kSchtarLogoRest.height, 0.0f), t);
  return QuadSize{size.x, size.y};
}

QuadSize SchtarLogoSize(float sceneSeconds) {
  QuadSize size = kSchtarLogoRest;
  for (const SchtarLogoPulse& pulse : kSchtarLogoPulses) {
    if (const auto pulsed = SchtarPulseSize(pulse, sceneSeconds)) size = *pulsed;
  }
  return size;
}

// --- The scene ---------------------------------------------------------------------------------

Schtar::~Schtar() { Release(); }

SceneResult Schtar::Init(RenderDevice* renderDevice) {
  if (initialized) return MakeSceneResult("Scene already initialized.", kCaption);
  device = renderDevice;

  sphereMesh = new Mesh;
  StatusCode status = sphereMesh->Load("Data\\Bol.msh", 0.0055f);
  if (status < 0) {
    Release();
    return MakeSceneResult(StatusText(status), "Schtar (Scene): Tried to load mesh: Data\\Bol.msh");
  }

  logoMesh = new Mesh;
  sphereCamera = new Camera;
  particleCamera = new Camera;

  sphereTexture = new Texture(device);
  status = sphereTexture->Load("Data\\Bot1.bmp", 256, 256);
  if (status < 0) {
    Release();
    return MakeSceneResult(StatusText(status),
                           "Schtar (Scene): Tried to load texture: Data\\Bot1.bmp");
  }
  logoTexture = new Texture(device);
  status = logoTexture->Load("Data\\Logo.bmp", 640, 200);
  if (status < 0) {
    Release();
    return MakeSceneResult(StatusText(status),
                           "Schtar (Scene): Tried to load texture: Data\\Logo.bmp");
  }
  particleTexture = new Texture(device);
  status = particleTexture->Load("Data\\Particle.bmp", 64, 64);
  if (status < 0) {
    Release();
    return MakeSceneResult(StatusText(status),
                           "Schtar (Scene): Tried to load texture: Data\\Particle.bmp");
  }

  material = new Material;
  light = new Light;
  particleSystem = new ParticleSystem(device);
  meshObject = new MeshObject(device);

  initialized = true;
  return Success();
}

SceneResult Schtar::Render(Timer* timer, float /*seconds*/) {
  if (!initialized) return MakeSceneResult("Scene not initialized.", kCaption);

  // 1. The scene clock starts on the first frame.
  if (!sceneTimer) sceneTimer = new Timer;
  const float s = sceneTimer->GetSeconds();

  // 2. The sphere ripples outward from its rest shape.
  RippleMesh(sphereMesh, kSchtarRipple, timer);

  // 3.
  device->ClearTarget(kGrey38);

  // 4. The orbit: ms read for roll, then pitch, then yaw.
  const float roll = Ms(timer) * 0.00033563457f;
  const float pitch = Ms(timer) * 0.00035435345f;
  const float yaw = Ms(timer) * 0.0002353454f;
  D3DXMATRIX orbit;
  RotationYawPitchRoll(&orbit, yaw, pitch, roll);

  // 5. The sphere camera circles the origin.
  sphereCamera->SetPosition(1.0f, 2.232f, -5.0f);
  sphereCamera->SetTarget(1.2f, 0.5f, 0.0f);
  TransformNormal(&sphereCamera->position, &sphereCamera->position, &orbit);
  TransformNormal(&sphereCamera->target, &sphereCamera->target, &orbit);

  // 6.
  material->SetSpecular(1.0f, 1.0f, 1.0f, 0.0f);
  material->SetPower(11.0f);
  material->SetEmissive(0.05f, 0.05f, 0.35f, 0.0f);
  light->SetSpecular(0.6f, 0.6f, 0.6f, 0.0f);

  // 7.
  meshObject->SetMesh(sphereMesh);
  meshObject->SetCamera(sphereCamera);
  meshObject->SetTexture(sphereTexture);
  meshObject->SetMaterial(material);
  meshObject->SetLight(1, light);
  meshObject->SetRotationX(Ms(timer) * 0.00093f);
  meshObject->SetRotationY(Ms(timer) * 0.00093f);
  meshObject->SetRotationZ(Ms(timer) * 0.00093f);
  meshObject->SetAmbient(0x363636);
  meshObject->EnableLighting();
  meshObject->EnableSpecular();

  // 8 to 10. The sphere, in fog during the first 15 s.
  const bool fogged = SchtarFogged(s);
  if (fogged) EnableFog(device, kGrey38, 0.0f, 5.9f);
  ReportDraw(meshObject->Render());
  if (fogged) DisableFog(device);

  // 11.
  if (!SchtarShowsSpritesAndLogo(s)) return Success();

  // 12. The particle camera turns with the same orbit.
  particleCamera->SetPosition(1.0f, 2.232f, -4.8f);
  particleCamera->SetTarget(1.2f, 0.5f, 0.0f);
  TransformNormal(&particleCamera->position, &particleCamera->position, &orbit);
  TransformNormal(&particleCamera->target, &particleCamera->target, &orbit);

  // 13. Sprites on the deformed vertices.
  particleSystem->SetMesh(sphereMesh);
  particleSystem->SetCamera(particleCamera);
  particleSystem->SetTexture(particleTexture);
  particleSystem->SetRotationX(Ms(timer) * 0.00093f);
  particleSystem->SetRotationY(Ms(timer) * 0.00093f);
  particleSystem->SetRotationZ(Ms(timer) * 0.00093f);
  particleSystem->SetSize(0.015f);
  particleSystem->DisableDepthClear();
  ReportDraw(particleSystem->Render());

  // 14.
  logoCamera = Camera();
  logoCamera.SetPosition(0.0f, 0.0f, -1.0f);

  // 15.
  meshObject->SetMesh(logoMesh);
  meshObject->SetCamera(&logoCamera);
  meshObject->SetTexture(logoTexture);
  meshObject->SetRotationX(0.0f);
  meshObject->SetRotationY(0.0f);
  meshObject->SetRotationZ(0.0f);
  meshObject->DisableLighting();
  meshObject->EnableAdditive();

  // 16 and 17. The rest size, then the pulse that holds s.
  logoMesh->BuildQuad(kSchtarLogoRest.width, kSchtarLogoRest.height);
  for (const SchtarLogoPulse& pulse : kSchtarLogoPulses) {
    if (const auto size = SchtarPulseSize(pulse, s)) logoMesh->BuildQuad(size->width, size->height);
  }

  // 18.
  ReportDraw(meshObject->Render());
  meshObject->DisableAdditive();
  return Success();
}

void Schtar::Release() {
  initialized = false;
  DeleteOwned(sceneTimer);
  if (sphereMesh) sphereMesh->Free();
  DeleteOwned(sphereMesh);
  if (logoMesh) logoMesh->Free();
  DeleteOwned(logoMesh);
  DeleteOwned(sphereCamera);
  DeleteOwned(particleCamera);
  if (sphereTexture) sphereTexture->Release();
  DeleteOwned(sphereTexture);
  if (logoTexture) logoTexture->Release();
  DeleteOwned(logoTexture);
  if (particleTexture) particleTexture->Release();
  DeleteOwned(particleTexture);
  DeleteOwned(material);
  DeleteOwned(light);
  DeleteOwned(particleSystem);
  DeleteOwned(meshObject);
  device = nullptr;
}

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
    // Four readings, in the order the ripple uses them.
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

  const SceneFile files[] = {
      MeshFile(&sphereMesh, "Data\\Bol.msh", 0.0055f,
               "Schtar (Scene): Tried to load mesh: Data\\Bol.msh"),
      TextureFile(&sphereTexture, "Data\\Bot1.bmp", 256, 256,
                  "Schtar (Scene): Tried to load texture: Data\\Bot1.bmp"),
      TextureFile(&logoTexture, "Data\\Logo.bmp", 640, 200,
                  "Schtar (Scene): Tried to load texture: Data\\Logo.bmp"),
      TextureFile(&particleTexture, "Data\\Particle.bmp", 64, 64,
                  "Schtar (Scene): Tried to load texture: Data\\Particle.bmp"),
  };
  const SceneResult loaded = LoadSceneFiles(this, device, files);
  if (IsFailure(loaded)) return loaded;

  logoMesh = new Mesh;
  sphereCamera = new Camera;
  particleCamera = new Camera;
  material = new Material;
  light = new Light;
  particleSystem = new ParticleSystem(device);
  meshObject = new MeshObject(device);

  initialized = true;
  return Success();
}

SceneResult Schtar::Render(Timer* timer, float /*seconds*/) {
  if (!initialized) return MakeSceneResult("Scene not initialized.", kCaption);

  // The scene clock starts on the first frame.
  if (!sceneTimer) sceneTimer = new Timer;
  const float s = sceneTimer->GetSeconds();

  // The sphere ripples outward from its rest shape.
  RippleMesh(sphereMesh, kSchtarRipple, timer);

  device->ClearTarget(kGrey38);

  // The orbit: ms read for roll, then pitch, then yaw.
  const float roll = Ms(timer) * 0.00033563457f;
  const float pitch = Ms(timer) * 0.00035435345f;
  const float yaw = Ms(timer) * 0.0002353454f;
  D3DXMATRIX orbit;
  RotationYawPitchRoll(&orbit, yaw, pitch, roll);

  // The sphere camera circles the origin.
  sphereCamera->SetPosition(1.0f, 2.232f, -5.0f);
  sphereCamera->SetTarget(1.2f, 0.5f, 0.0f);
  TransformNormal(&sphereCamera->position, &sphereCamera->position, &orbit);
  TransformNormal(&sphereCamera->target, &sphereCamera->target, &orbit);

  // A bluish glow with tight highlights.
  material->SetSpecular(1.0f, 1.0f, 1.0f, 0.0f);
  material->SetPower(11.0f);
  material->SetEmissive(0.05f, 0.05f, 0.35f, 0.0f);
  light->SetSpecular(0.6f, 0.6f, 0.6f, 0.0f);

  // The sphere, lit, tumbling by the driver's timer (a fresh reading per angle).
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

  // In fog during the first 15 s of the scene clock.
  const bool fogged = SchtarFogged(s);
  if (fogged) EnableFog(device, kGrey38, 0.0f, 5.9f);
  ReportDraw(meshObject->Render());
  if (fogged) DisableFog(device);

  // Before 15 s the sphere is all the frame shows.
  if (!SchtarShowsSpritesAndLogo(s)) return Success();

  // The particle camera turns with the same orbit.
  particleCamera->SetPosition(1.0f, 2.232f, -4.8f);
  particleCamera->SetTarget(1.2f, 0.5f, 0.0f);
  TransformNormal(&particleCamera->position, &particleCamera->position, &orbit);
  TransformNormal(&particleCamera->target, &particleCamera->target, &orbit);

  // Sprites on the deformed vertices.
  particleSystem->SetMesh(sphereMesh);
  particleSystem->SetCamera(particleCamera);
  particleSystem->SetTexture(particleTexture);
  particleSystem->SetRotationX(Ms(timer) * 0.00093f);
  particleSystem->SetRotationY(Ms(timer) * 0.00093f);
  particleSystem->SetRotationZ(Ms(timer) * 0.00093f);
  particleSystem->SetSize(0.015f);
  particleSystem->DisableDepthClear();
  ReportDraw(particleSystem->Render());

  // The logo: an unlit, additive strip straight in front of a fresh camera.
  logoCamera = Camera();
  logoCamera.SetPosition(0.0f, 0.0f, -1.0f);

  meshObject->SetMesh(logoMesh);
  meshObject->SetCamera(&logoCamera);
  meshObject->SetTexture(logoTexture);
  meshObject->SetRotationX(0.0f);
  meshObject->SetRotationY(0.0f);
  meshObject->SetRotationZ(0.0f);
  meshObject->DisableLighting();
  meshObject->EnableAdditive();

  // The rest size, then the pulse that holds s.
  logoMesh->BuildQuad(kSchtarLogoRest.width, kSchtarLogoRest.height);
  for (const SchtarLogoPulse& pulse : kSchtarLogoPulses) {
    if (const auto size = SchtarPulseSize(pulse, s)) logoMesh->BuildQuad(size->width, size->height);
  }

  // Then additive goes off again, so that the next frame's sphere draws opaque.
  ReportDraw(meshObject->Render());
  meshObject->DisableAdditive();
  return Success();
}

void Schtar::Release() {
  initialized = false;
  ReleaseInOrder(sceneTimer, sphereMesh, logoMesh, sphereCamera, particleCamera, sphereTexture,
                 logoTexture, particleTexture, material, light, particleSystem, meshObject);
  device = nullptr;
}

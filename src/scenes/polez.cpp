#include "scenes/polez.h"

#include "base/status.h"
#include "compat/win32/win32.h"
#include "platform/render_device.h"
#include "scenes/scene_support.h"

namespace {

constexpr const char* kCaption = "Polez (Scene)";
constexpr D3DCOLOR kGrey38 = 0x262626;

SceneResult Success() { return MakeSceneResult(nullptr, nullptr); }

float Ms(const Timer* timer) { return static_cast<float>(timer->GetMilliseconds()); }

}  // namespace

Polez::~Polez() { Release(); }

SceneResult Polez::Init(RenderDevice* renderDevice) {
  if (initialized) return MakeSceneResult("Scene already initialized.", kCaption);
  device = renderDevice;

  const SceneFile files[] = {
      MeshFile(&polesMesh, "Data\\Palen.msh", 0.01f,
               "Polez (Scene): Tried to load mesh: Data\\Palen.msh"),
      TextureFile(&chessTexture, "Data\\Chess.jpg", 256, 256,
                  "Polez (Scene): Tried to load texture: Data\\Chess.jpg"),
      TextureFile(&backdropTexture, "Data\\Zuwe1.jpg", 640, 480,
                  "Polez (Scene): Tried to load texture: Data\\Zuwe1.jpg"),
  };
  const SceneResult loaded = LoadSceneFiles(this, device, files);
  if (IsFailure(loaded)) return loaded;

  backdropMesh = new Mesh;
  backdropMesh->BuildQuad(4.0f, 3.0f);
  camera = new Camera;
  material = new Material;
  light = new Light;
  meshObject = new MeshObject(device);

  initialized = true;
  return Success();
}

SceneResult Polez::Render(Timer* timer, float /*seconds*/) {
  if (!initialized) return MakeSceneResult("Scene not initialized.", kCaption);

  // The mesh object's depth clear (on by default) clears depth before each draw.
  device->ClearTarget(kGrey38);

  // The backdrop fills the screen, drawn with whatever the last draw left set (lighting is off:
  // by default on the first frame, switched off at the end of every frame after).
  backdropCamera = Camera();
  backdropCamera.SetPosition(0.0f, 0.0f, -3.2f);
  meshObject->SetMesh(backdropMesh);
  meshObject->SetCamera(&backdropCamera);
  meshObject->SetTexture(backdropTexture);
  meshObject->SetRotationX(0.0f);
  meshObject->SetRotationY(0.0f);
  meshObject->SetRotationZ(0.0f);
  ReportDraw(meshObject->Render());

  // A narrow view from (0, 0, -1.9).
  camera->position.z = -1.9f;
  camera->SetFov(0.36959913f);

  // Strong white highlights.
  material->SetSpecular(2.0f, 2.0f, 2.0f, 0.0f);
  material->SetPower(9.0f);
  material->SetEmissive(0.05f, 0.05f, 0.05f, 0.0f);
  light->SetSpecular(2.0f, 2.0f, 2.0f, 0.0f);

  // The poles, tumbling by the driver's timer (a fresh reading per angle).
  meshObject->SetMesh(polesMesh);
  meshObject->SetCamera(camera);
  meshObject->SetTexture(chessTexture);
  meshObject->SetMaterial(material);
  meshObject->SetLight(1, light);
  meshObject->SetRotationX(PolezRotationX(Ms(timer)));
  meshObject->SetRotationY(PolezRotationY(Ms(timer)));
  meshObject->SetRotationZ(PolezRotationZ(Ms(timer)));
  meshObject->SetAmbient(0x363636);
  meshObject->DisableCulling();
  meshObject->EnableLighting();
  meshObject->EnableSpecular();

  // The poles fade into fog of the clear colour.
  EnableFog(device, kGrey38, 0.0f, kPolezFogEnd);
  ReportDraw(meshObject->Render());
  DisableFog(device);

  // What the next frame's backdrop draw sees.
  meshObject->DisableLighting();
  return Success();
}

void Polez::Release() {
  initialized = false;
  ReleaseInOrder(polesMesh, backdropMesh, camera, chessTexture, backdropTexture, material, light,
                 meshObject);
  device = nullptr;
}

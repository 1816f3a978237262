// The two pictures of the Marble scene. One mesh object makes every draw, so whatever a draw
// does not set again carries over from the draw before, and from the frame before.
#include <cmath>

#include "base/status.h"
#include "compat/win32/win32.h"
#include "platform/render_device.h"
#include "platform/timer.h"
#include "scenes/marble.h"
#include "scenes/scene_support.h"

namespace {

// The rate at which the puzzle spawns new marbles.
constexpr std::int32_t kSpawnRate = 150;
constexpr int kColumns = 5;
constexpr int kRows = 11;

float Milliseconds(Timer* timer) { return static_cast<float>(timer->GetMilliseconds()); }

}  // namespace

bool MarbleShowsPuzzle(float t) { return t < 13.25f || t > 49.0f; }

int MarbleOpeningFlashGrey(float t) { return 190 - static_cast<int>(std::floor(95.0f * t)); }

int MarbleClosingFlashGrey(float t) {
  return 180 - static_cast<int>(std::floor(180.0f * (1.0f - (t - 11.0f) * 0.44444445f)));
}

std::uint32_t MarbleBannerColor(float t) {
  if (t < 22.0f) return 0x00FFFFFF;
  if (t < 26.0f) {
    const int g = 255 - static_cast<int>(std::floor(63.75f * (t - 22.0f)));
    return static_cast<std::uint32_t>(g) * 0x01010101u;
  }
  return 0;
}

// A screen-filling rectangle: the camera in question straight in front of it at distance.
void Marble::FlatDraw(float width, float height, Camera* flatCamera, float distance) {
  quadMesh->BuildQuad(width, height);
  flatCamera->position.z = -distance;
  meshObject->SetMesh(quadMesh);
  meshObject->SetCamera(flatCamera);
}

void Marble::DrawPuzzlePhase(Timer* timer, float t, Camera* frameCamera) {
  MarblePuzzle::Advance(board, kSpawnRate, timer->GetMilliseconds());
  device->ClearTarget(0x262626);

  // The backdrop takes additive and colour from whatever drew last.
  FlatDraw(4.0f, 3.0f, frameCamera, 3.5f);
  meshObject->SetTexture(backdropTexture);
  meshObject->SetRotationX(0.0f);
  meshObject->SetRotationY(0.0f);
  meshObject->SetRotationZ(0.0f);
  meshObject->DisableLighting();
  ReportDraw(meshObject->Render());

  camera->position.z = -5.0f;
  material->SetSpecular(2.0f, 2.0f, 2.0f, 0.0f);
  material->SetPower(3.0f);
  light->SetSpecular(0.5f, 0.5f, 0.5f, 0.0f);

  DrawMarbles(timer);

  if (0.0f <= t && t <= 2.0f) DrawFlash(MarbleOpeningFlashGrey(t));
  if (11.0f <= t && t <= 13.25f) DrawFlash(MarbleClosingFlashGrey(t));
}

// Every marble is the same mesh at the origin; aiming the camera beside it places it on the
// screen, column 0 at the left and row 0 at the top.
void Marble::DrawMarbles(Timer* timer) {
  meshObject->SetRotationX(Milliseconds(timer) * 0.000864563f);
  meshObject->SetRotationY(Milliseconds(timer) * 0.000934563f);
  meshObject->SetRotationZ(Milliseconds(timer) * 0.00043f);
  meshObject->SetMesh(marbleMesh);
  meshObject->SetCamera(camera);
  meshObject->SetMaterial(material);
  meshObject->SetLight(1, light);
  meshObject->EnableLighting();
  meshObject->EnableSpecular();

  for (int r = 0; r < kRows; ++r) {
    for (int j = 0; j < kColumns; ++j) {
      camera->SetTarget(static_cast<float>(2 - j), 0.5f * static_cast<float>(r) - 2.5f, 0.0f);
      const int v = board[kColumns * r + j];
      if (v <= 0) continue;
      meshObject->SetTexture(marbleTextures[(v > 4 ? 4 : v) - 1]);
      meshObject->SetRotationZ(Milliseconds(timer) * 0.00123f +
                               0.5f * static_cast<float>(r) * static_cast<float>(j));
      ReportDraw(meshObject->Render());
    }
  }
}

// Grey added over the whole picture; unlike the other scenes' flashes, additive goes off after.
void Marble::DrawFlash(int grey) {
  Camera flashCamera;
  DrawAdditiveFlash(meshObject, quadMesh, &flashCamera, static_cast<D3DCOLOR>(grey) * 0x01010101u);
  meshObject->DisableAdditive();
}

void Marble::DrawCloudPhase(Timer* timer, float t, Camera* frameCamera) {
  device->ClearTarget(0x262626);
  // The banner colour holds for all three draws; additive stays on after them.
  meshObject->SetColor(MarbleBannerColor(t));

  FlatDraw(1.08f, 0.26f, frameCamera, 1.0f);
  meshObject->SetTexture(bannerTexture);
  meshObject->SetRotationX(0.0f);
  meshObject->SetRotationY(0.0f);
  meshObject->SetRotationZ(0.0f);
  meshObject->EnableAdditive();
  meshObject->DisableLighting();
  ReportDraw(meshObject->Render());

  // Defaults for the cloud draw only; the next frame's first draw sets the mesh object's
  // camera again and draws unlit, so nothing draws with these once they are gone.
  Material frameMaterial;
  Light frameLight;
  frameCamera->position.z = -10.0f;

  meshObject->SetMesh(cloudMesh);
  meshObject->SetCamera(frameCamera);
  meshObject->SetTexture(cloudTexture);
  meshObject->SetMaterial(&frameMaterial);
  meshObject->SetLight(1, &frameLight);
  meshObject->SetRotationX(Milliseconds(timer) * 0.000364563f);
  meshObject->SetRotationY(Milliseconds(timer) * 0.000234563f);
  meshObject->SetRotationZ(Milliseconds(timer) * 0.00043f);
  meshObject->EnableLighting();
  meshObject->SetAmbient(0x131313);
  meshObject->EnableAdditive();
  EnableFog(device, 0x262626, -10.0f, 230.6f);
  ReportDraw(meshObject->Render());
  DisableFog(device);

  FlatDraw(1.08f, 0.26f, frameCamera, 1.0f);
  meshObject->SetTexture(bannerTexture);
  meshObject->SetRotationX(0.0f);
  meshObject->SetRotationY(0.0f);
  meshObject->SetRotationZ(0.0f);
  meshObject->DisableLighting();
  meshObject->EnableAdditive();
  ReportDraw(meshObject->Render());
}

// A sphere deformed every frame into a pulsing, twisting blob, added onto the picture three
// times at slightly different turns, with three greetings panels crossing the screen over it.
#pragma once

#include "compat/d3dx/d3dx8.h"
#include "render/camera.h"
#include "render/light.h"
#include "render/material.h"
#include "render/mesh.h"
#include "render/mesh_object.h"
#include "render/texture.h"
#include "scenes/scene.h"

class Test : public Scene {
 public:
  Test() = default;
  ~Test() override;
  Test(const Test&) = delete;
  Test& operator=(const Test&) = delete;

  SceneResult Init(RenderDevice* device) override;
  SceneResult Render(Timer* timer, float seconds) override;
  void Release() override;

 protected:
  // What the scene holds. Protected so that tests can look at them.
  Timer* sceneTimer = nullptr;  // made on the first Render
  RenderDevice* device = nullptr;
  Mesh* blobMesh = nullptr;
  Mesh* panelMesh = nullptr;
  Camera* camera = nullptr;
  Texture* blobTexture = nullptr;
  Texture* greetingsTexture1 = nullptr;
  Texture* greetingsTexture2 = nullptr;
  Texture* greetingsTexture3 = nullptr;
  Material* material = nullptr;
  Light* light = nullptr;
  MeshObject* meshObject = nullptr;
  bool initialized = false;

 private:
  void DeformBlob(Timer* timer);
};

// Where the blob's rest point lands, given the seven driver-timer readings (milliseconds as
// floats) in the order the formula takes them.
D3DXVECTOR3 TestBlobPoint(const D3DXVECTOR3& rest, const float (&ms)[7]);

inline constexpr int kTestPanelCount = 3;

// Whether greetings panel 0, 1 or 2 is shown at the scene's own time t, and if so the target
// its camera looks at.
bool TestPanelTarget(int panel, float t, D3DXVECTOR3* target);

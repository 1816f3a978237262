// The last scene: the self-playing marble puzzle as a grid of spinning marbles over a backdrop,
// opened and closed by grey flashes, then a slowly tumbling cloud of triangles under a banner
// that fades to black.
#pragma once

#include <cstdint>

#include "render/camera.h"
#include "render/light.h"
#include "render/material.h"
#include "render/mesh.h"
#include "render/mesh_object.h"
#include "render/texture.h"
#include "scenes/marble_puzzle.h"
#include "scenes/scene.h"

class Marble : public Scene {
 public:
  Marble() = default;
  ~Marble() override;
  Marble(const Marble&) = delete;
  Marble& operator=(const Marble&) = delete;

  SceneResult Init(RenderDevice* device) override;
  SceneResult Render(Timer* timer, float seconds) override;
  void Release() override;

 protected:
  // What the scene holds. Protected so that tests can look at them.
  Timer* sceneTimer = nullptr;  // made on the first Render
  MarblePuzzle::Cell* board = nullptr;
  RenderDevice* device = nullptr;
  Mesh* marbleMesh = nullptr;
  Mesh* quadMesh = nullptr;
  Mesh* cloudMesh = nullptr;
  Camera* camera = nullptr;
  Texture* marbleTextures[4] = {};
  Texture* backdropTexture = nullptr;
  Texture* bannerTexture = nullptr;
  Texture* cloudTexture = nullptr;
  Material* material = nullptr;
  Light* light = nullptr;
  MeshObject* meshObject = nullptr;
  bool initialized = false;

 private:
  void MakeCloudMesh();

  // marble_draw.cpp
  void DrawPuzzlePhase(Timer* timer, float t, Camera* frameCamera);
  void DrawMarbles(Timer* timer);
  void DrawFlash(int grey);
  void DrawCloudPhase(Timer* timer, float t, Camera* frameCamera);
  void FlatDraw(float width, float height, Camera* flatCamera, float distance);
};

// The puzzle shows before 13.25 s of the scene's clock and again after 49 s; the cloud between,
// both bounds included.
bool MarbleShowsPuzzle(float t);

// The opening flash, 0 <= t <= 2: grey 190 at t = 0 down to 0 at t = 2.
int MarbleOpeningFlashGrey(float t);
// The closing flash, 11 <= t <= 13.25: grey 0 at t = 11 up to 180 at t = 13.25.
int MarbleClosingFlashGrey(float t);

// The banner's colour: white with alpha 0 before 22 s, a grey in all four bytes fading from 255
// to 0 until 26 s, then 0.
std::uint32_t MarbleBannerColor(float t);

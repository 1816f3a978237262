// Light and dark point clouds tumbling around the origin, and a lit terrain cut by a flat sheet,
// seen by a camera that flies along seven key views on the scene's own clock.
#pragma once

#include "render/camera.h"
#include "render/mesh.h"
#include "render/mesh_object.h"
#include "render/particle_system.h"
#include "render/texture.h"
#include "scenes/scene.h"

class ZwartEnWit : public Scene {
 public:
  ZwartEnWit() = default;
  ~ZwartEnWit() override;
  ZwartEnWit(const ZwartEnWit&) = delete;
  ZwartEnWit& operator=(const ZwartEnWit&) = delete;

  SceneResult Init(RenderDevice* device) override;
  SceneResult Render(Timer* timer, float seconds) override;
  void Release() override;

 protected:
  // What the scene holds. Protected so that tests can look at them.
  Timer* sceneTimer = nullptr;  // made on the first Render
  RenderDevice* device = nullptr;
  Mesh* lightCloud = nullptr;
  Mesh* darkCloud = nullptr;
  Mesh* terrain = nullptr;
  Camera* camera = nullptr;
  Texture* lightSpriteTexture = nullptr;
  Texture* darkSpriteTexture = nullptr;
  Texture* terrainTexture = nullptr;
  Texture* sheetTexture = nullptr;
  MeshObject* meshObject = nullptr;
  ParticleSystem* particleSystem = nullptr;
  bool initialized = false;
};

// 1500 points from the shared generator, three draws each (x, y, z), every coordinate an integer
// offset times 0.09: x = (45 - r mod 90), y = (yCentre - r mod 64), z = (zCentre - r mod 64).
// Replaces the mesh's contents; no faces.
void FillZwartEnWitCloud(Mesh* cloud, int yCentre, int zCentre);

// The flight camera at the scene's own time t: a default camera placed on the key-view path,
// eased between keys; past the last segment (t above 29.5) the default camera itself.
Camera ZwartEnWitCameraAt(float t);

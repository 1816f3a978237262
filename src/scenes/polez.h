// The fourth window of the show (60.75 to 74.5 s): a chessboard-textured mesh of poles tumbling
// under a white light with strong highlights, fading into grey fog, in front of a still backdrop
// that fills the screen. Its motion follows the driver's timer; it ignores the music time.
#pragma once

#include "platform/timer.h"
#include "render/camera.h"
#include "render/light.h"
#include "render/material.h"
#include "render/mesh.h"
#include "render/mesh_object.h"
#include "render/texture.h"
#include "scenes/scene.h"

class Polez : public Scene {
 public:
  Polez() = default;
  ~Polez() override;
  Polez(const Polez&) = delete;
  Polez& operator=(const Polez&) = delete;

  SceneResult Init(RenderDevice* device) override;
  // seconds is not read.
  SceneResult Render(Timer* timer, float seconds) override;
  void Release() override;

 protected:
  // What the scene holds. Protected so that tests can look at them.
  RenderDevice* device = nullptr;
  Mesh* polesMesh = nullptr;
  Mesh* backdropMesh = nullptr;
  Camera* camera = nullptr;
  Texture* chessTexture = nullptr;
  Texture* backdropTexture = nullptr;
  Material* material = nullptr;
  Light* light = nullptr;
  MeshObject* meshObject = nullptr;
  bool initialized = false;

 private:
  // The backdrop's camera: a fresh default camera every frame. A member, so that the mesh
  // object never holds a pointer to a camera that is gone.
  Camera backdropCamera;
};

// The tumble of the poles, in radians, for a reading of ms (one reading per angle).
inline float PolezRotationX(float ms) { return ms * 0.000464563f; }
inline float PolezRotationY(float ms) { return ms * 0.000934563f; }
inline float PolezRotationZ(float ms) { return ms * 0.00043f; }

// The linear fog of the poles draw: from 0 to 3.6, the clear colour.
inline constexpr float kPolezFogEnd = 3.6f;

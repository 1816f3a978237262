// A twisting tunnel of additive quads, a swarm of small lit cubes placed after the points of a
// pulsing sphere, and a grey flash that fades out.
#pragma once

#include <cstdint>

#include "render/camera.h"
#include "render/mesh.h"
#include "render/mesh_object.h"
#include "render/texture.h"
#include "scenes/scene.h"

class Velmo : public Scene {
 public:
  Velmo() = default;
  ~Velmo() override;
  Velmo(const Velmo&) = delete;
  Velmo& operator=(const Velmo&) = delete;

  SceneResult Init(RenderDevice* device) override;
  SceneResult Render(Timer* timer, float seconds) override;
  void Release() override;

 protected:
  // What the scene holds. Protected so that tests can look at them.
  Timer* sceneTimer = nullptr;  // made on the first Render
  RenderDevice* device = nullptr;
  Mesh* tunnelQuad = nullptr;
  Mesh* sphere = nullptr;
  Mesh* cube = nullptr;
  Camera* camera = nullptr;
  Texture* firstTunnelTexture = nullptr;
  Texture* secondTunnelTexture = nullptr;
  MeshObject* meshObject = nullptr;
  bool initialized = false;

 private:
  void DrawTunnel(Timer* timer, float t);
  void DrawCubes(Timer* timer);
  void DrawFlash(float t);
};

// The sphere's pulse: a and c set the size a hold phase leaves, h tells whether the hold phase
// has begun. They live for the whole run of the program.
struct VelmoPulse {
  float a = 0.0f;
  float c = 0.0f;
  bool h = false;
};

// The pulse values that the scene uses; neither Init nor Release resets them.
VelmoPulse& VelmoPulseValues();

// Swell frames alternate with hold frames every 0.4 s, holding below T = 0.405.
bool VelmoIsSwellFrame(float t);

// Rewrites the sphere's vertices from its rest shape for the scene's own time t, moving pulse
// along: a hold phase scales by exactly 3 or 1 in turn, a swell phase glides between them.
void PulseVelmoSphere(Mesh* sphere, float t, VelmoPulse* pulse);

// The tunnel wears the second texture once t is past 5.75.
bool VelmoUsesSecondTexture(float t);

// The drift phase from the scene timer's milliseconds; it jumps and runs backwards after 12.75.
float VelmoDriftPhase(float sceneMilliseconds, float t);

// The flash runs from t = 6.25 to 8.0, its grey level falling from 190 to 0.
bool VelmoFlashShown(float t);
int VelmoFlashGrey(float t);
// The flash colour: the grey level in all four bytes.
std::uint32_t VelmoFlashColor(float t);

// The second scene (13.65 to 47.15 s): a cloud of spiked sprites on a rippling sphere, drawn three
// times a frame for trails, rising out of the fog; picture strips with white flashes at 20.15 s
// (Screes) and 33.65 s (Plek). Its phases follow the music time it is given.
#pragma once

#include <optional>

#include "platform/timer.h"
#include "render/camera.h"
#include "render/mesh.h"
#include "render/mesh_object.h"
#include "render/particle_system.h"
#include "render/texture.h"
#include "scenes/scene.h"
#include "scenes/schtar.h"  // the ripple Stekelz shares with Schtar

class Stekelz : public Scene {
 public:
  Stekelz() = default;
  ~Stekelz() override;
  Stekelz(const Stekelz&) = delete;
  Stekelz& operator=(const Stekelz&) = delete;

  SceneResult Init(RenderDevice* device) override;
  // seconds (the music time) chooses the phase; the timer drives the motion.
  SceneResult Render(Timer* timer, float seconds) override;
  void Release() override;

 protected:
  // What the scene holds. Protected so that tests can look at them.
  RenderDevice* device = nullptr;
  Mesh* sphereMesh = nullptr;
  Mesh* stripMesh = nullptr;
  Camera* camera = nullptr;
  Texture* spriteTexture = nullptr;
  Texture* screesTexture = nullptr;
  Texture* plekTexture = nullptr;
  ParticleSystem* particleSystem = nullptr;
  MeshObject* meshObject = nullptr;
  bool initialized = false;

 private:
  // A strip draw: the strip's quad seen from (0, 0, -1), with the mesh object's settings as
  // they are; in front of the cloud it is switched to unlit and additive first.
  void DrawStrip(Texture* texture, bool inFront);
  // The whole-screen additive quad of grey level grey, on the strip's mesh.
  void DrawFlash(int grey);

  // The camera of the strip and flash draws: a fresh default camera for every draw. A member
  // rather than a local so that the mesh object never holds a pointer to a camera that is gone.
  Camera drawCamera;
};

// --- The per-frame arithmetic, as pure functions (single precision throughout) ---------------

inline constexpr RippleRates kStekelzRipple{0.00023f, 0.00014353f, 0.00032f, 0.00072f};

// The phases by music time t, every bound inclusive.
bool StekelzScreesPhase(float t);  // 20.15 <= t <= 33.65: the Screes strips
bool StekelzPlekPhase(float t);    // t >= 33.65: the Plek strips

// The fog end: growing from 0 at 13.65 s to 2.4 at 20.15 s, 2.4 at any other time.
float StekelzFogEnd(float t);

// The sign of every spin factor: -1 from 13.65 to 20.15, +1 from 20.15 to 33.65, -1 from 33.65
// on; a later test wins at a shared bound. Before 13.65 (never shown) the first set, -1.
float StekelzSpinSign(float t);

// The fade d of each phase's flash, from 0 at its start to 190 at its end.
float StekelzScreesFlashFade(float t);  // (t - 20.15) x 0.35087719 x 190
float StekelzPlekFlashFade(float t);    // (t - 33.65) x 0.5 x 190

// The grey level of a flash of fade d: 190 - floor(d).
int StekelzFlashGreyOf(float fade);

// The grey level of the flash drawn at music time t, if any: the Screes flash while
// 20.15 <= t <= 23.0, the Plek flash while 33.65 <= t <= 35.65.
std::optional<int> StekelzFlashGrey(float t);

// The colour of a flash of grey level g: g in all four bytes.
D3DCOLOR StekelzFlashColour(int grey);

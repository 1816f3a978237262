// The opening scene (0 to 13.65 s and 47.15 to 60.75 s): a lit, rippling sphere seen by a
// tumbling camera, fogged for the first 15 s of its own clock, then without fog, with sprites on
// its deformed vertices and a logo strip that pulses at four beats.
#pragma once

#include <optional>

#include "compat/d3dx/d3dx8.h"
#include "platform/timer.h"
#include "render/camera.h"
#include "render/light.h"
#include "render/material.h"
#include "render/mesh.h"
#include "render/mesh_object.h"
#include "render/particle_system.h"
#include "render/texture.h"
#include "scenes/scene.h"

class Schtar : public Scene {
 public:
  Schtar() = default;
  ~Schtar() override;
  Schtar(const Schtar&) = delete;
  Schtar& operator=(const Schtar&) = delete;

  SceneResult Init(RenderDevice* device) override;
  // seconds is not read: the phases follow the scene's own clock, the motion the timer.
  SceneResult Render(Timer* timer, float seconds) override;
  void Release() override;

 protected:
  // What the scene holds. Protected so that tests can look at them.
  Timer* sceneTimer = nullptr;  // made on the first Render
  RenderDevice* device = nullptr;
  Mesh* sphereMesh = nullptr;
  Mesh* logoMesh = nullptr;
  Camera* sphereCamera = nullptr;
  Camera* particleCamera = nullptr;
  Texture* sphereTexture = nullptr;
  Texture* logoTexture = nullptr;
  Texture* particleTexture = nullptr;
  Material* material = nullptr;
  Light* light = nullptr;
  ParticleSystem* particleSystem = nullptr;
  MeshObject* meshObject = nullptr;
  bool initialized = false;

 private:
  // The logo's camera: a fresh default camera every frame. A member rather than a local so
  // that the mesh object never holds a pointer to a camera that is gone.
  Camera logoCamera;
};

// --- The per-frame arithmetic, as pure functions (single precision throughout) ---------------

// The time factors of the ripple that Schtar and Stekelz share.
struct RippleRates {
  float a;  // first reading: ms x a inside the first sine
  float b;  // second reading: Sin(ms x b)
  float c;  // third reading: Cos(ms x c + ...)
  float d;  // fourth reading: Cos(ms x d)
};

inline constexpr RippleRates kSchtarRipple{0.00053f, 0.00034353f, 0.00052f, 0.00092f};

// The factor f >= 1 that moves the rest position (x, y, z) outward, given the four readings of
// ms in the order of use.
float RippleStretch(float x, float y, float z, const RippleRates& rates, float ms1, float ms2,
                    float ms4, float ms5);

// Rewrites mesh->vertices from mesh->restVertices, reading the timer anew for every use of ms
// (four readings per vertex). A mesh without a rest copy is left as it is.
void RippleMesh(Mesh* mesh, const RippleRates& rates, const Timer* timer);

// Phases of the scene clock s: the sphere is drawn in fog while 0 <= s <= 15; the sprites and
// the logo are drawn unless s < 15 (both at s = 15 exactly).
bool SchtarFogged(float sceneSeconds);
bool SchtarShowsSpritesAndLogo(float sceneSeconds);

// The width and height a quad is built at.
struct QuadSize {
  float width;
  float height;
};

// The logo's rest size.
inline constexpr QuadSize kSchtarLogoRest{1.2f, 0.33f};

// One pulse of the logo: while from <= s <= to (both inclusive), t = (s - from) x rate and the
// logo's size is CosineInterpolate((start, 0), (rest, 0), t).
struct SchtarLogoPulse {
  float from;
  float to;
  float rate;
  QuadSize start;
};

// The five pulses, in order; they do not overlap.
inline constexpr SchtarLogoPulse kSchtarLogoPulses[] = {
    {52.0f, 53.0f, 1.0f, {2.2f, 0.6f}},   {53.5f, 54.5f, 1.0f, {2.2f, 0.6f}},
    {56.75f, 57.25f, 2.0f, {2.5f, 0.6f}}, {60.0f, 61.0f, 1.0f, {2.6f, 0.8f}},
    {63.25f, 64.25f, 1.0f, {2.2f, 0.6f}},
};

// The size a pulse row gives at scene time s, or nothing when the row does not hold s.
std::optional<QuadSize> SchtarPulseSize(const SchtarLogoPulse& pulse, float sceneSeconds);

// The size the logo quad ends up built at for scene time s: the rest size, or that of the last
// pulse row that holds s.
QuadSize SchtarLogoSize(float sceneSeconds);

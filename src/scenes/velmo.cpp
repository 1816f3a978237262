/*
 * Draws the Velmo scene each frame in a fixed order: a clear, a tunnel of ten additive quads, a
 * rewrite of the sphere's vertices by the pulse, one lit cube for every fourth pulsed sphere
 * point, and during one window a grey flash. Init loads the sphere, the cube and two textures, and
 * builds the quad, the camera and the single MeshObject that every draw step reconfigures, so
 * settings one step leaves behind carry into the next. The caller's timer turns things, while t
 * from the scene timer, made on the first Render, drives the texture switch, drift, pulse and
 * flash.
 */
#include "scenes/velmo.h"

#include <cmath>

#include "base/status.h"
#include "compat/win32/win32.h"
#include "platform/render_device.h"
#include "platform/timer.h"
#include "render/light.h"
#include "render/material.h"
#include "render/math_helpers.h"
#include "scenes/scene_support.h"

namespace {

constexpr const char* kCaption = "Velmo (Scene)";
constexpr int kTunnelQuads = 10;

float Milliseconds(Timer* timer) { return static_cast<float>(timer->GetMilliseconds()); }

// Vertices are packed three floats each, so corner 2 writes floats 6, 7 and 8; corner must be
// below the mesh's vertexCount.
void SetCorner(Mesh* quad, int corner, float x, float y, float z) {
  quad->vertices[3 * corner + 0] = x;
  quad->vertices[3 * corner + 1] = y;
  quad->vertices[3 * corner + 2] = z;
}

}  // namespace

// A function-local static made on first call, so every Velmo object shares this one pulse.
VelmoPulse& VelmoPulseValues() {
  static VelmoPulse pulse;
  return pulse;
}

// Truncation gives n, and bit 4 flips every four steps of 0.1 s: t = 0.40 gives n = 3 (hold), t =
// 0.41 gives 4 (swell), and t = 0.81 gives 8 (hold again).
bool VelmoIsSwellFrame(float t) {
  const int n = static_cast<int>(t * 10.0f - 0.05f);
  return (n & 4) != 0;
}

// b is a per-vertex bumpiness, at least 0.8 in a swell and exactly 1 in a hold, and f = b * (3 -
// 2(a + c)). The hold flip makes a + c either 0 (factor 3) or 1 (factor 1); in a swell a shrinks
// by 0.9997 per vertex, not per frame, so the glide's speed depends on vertexCount. From the fresh
// state a = c = 0, the first hold picks a = -1 and c = 1, so the sphere starts at three times its
// rest size.
void PulseVelmoSphere(Mesh* sphere, float t, VelmoPulse* pulse) {
  const bool swell = VelmoIsSwellFrame(t);
  for (int i = 0; i < sphere->vertexCount; ++i) {
    const float x = sphere->restVertices[3 * i + 0];
    const float y = sphere->restVertices[3 * i + 1];
    const float z = sphere->restVertices[3 * i + 2];
    float b;
    if (swell) {
      pulse->a = pulse->a * 0.9997f;
      // Clearing h here makes the next hold phase flip exactly once, at its first vertex.
      pulse->h = false;
      const float w1 = Abs(Sin(1.65f * z + 0.5f * y + 0.3f * x + 6525.5479f));
      const float w2 = 0.423423f * z * Cos(x * Sin(4229.663f));
      b = Abs(Cos(Sin(z * y) + w2 + y + 6402.4243f)) + w1 + 0.8f;
    } else {
      // The first vertex of a hold phase flips the size between three times and once.
      if (!pulse->h) {
        if (pulse->c != 0.0f) {
          pulse->a = 1.0f;
          pulse->c = 0.0f;
        } else {
          pulse->a = -1.0f;
          pulse->c = 1.0f;
        }
        pulse->h = true;
      }
      b = 1.0f;
    }
    const float f = b * (3.0f - 2.0f * (pulse->a + pulse->c));
    sphere->vertices[3 * i + 0] = f * x;
    sphere->vertices[3 * i + 1] = f * y;
    sphere->vertices[3 * i + 2] = f * z;
  }
}

bool VelmoUsesSecondTexture(float t) { return t > 5.75f; }

// At t = 12.75, with about 12750 ms, the phase is about 2.93; a moment later it is about -2.93.
float VelmoDriftPhase(float sceneMilliseconds, float t) {
  return t <= 12.75f ? sceneMilliseconds * 0.00023f : sceneMilliseconds * -0.00023f;
}

bool VelmoFlashShown(float t) { return 6.25f <= t && t <= 8.0f; }

// 0.5714286 is 1 / 1.75, the window's length, so the grey falls linearly: t = 6.25 gives 190, t =
// 7.125 gives 95, and t = 8.0 gives 0.
int VelmoFlashGrey(float t) {
  return 190 - static_cast<int>(std::floor((t - 6.25f) * 0.5714286f * 190.0f));
}

// Multiplying by 0x01010101 copies one byte into all four, so 95 becomes 0x5F5F5F5F; grey levels
// from 0 to 190 fit in a byte.
std::uint32_t VelmoFlashColor(float t) {
  return static_cast<std::uint32_t>(VelmoFlashGrey(t)) * 0x01010101u;
}

// Release runs here as well, so a scene its owner already released is released a second time on
// destruction.
Velmo::~Velmo() { Release(); }

SceneResult Velmo::Init(RenderDevice* device) {
  // A second Init is refused rather than loading over the resources already held.
  if (initialized) return MakeSceneResult("Scene already initialized.", kCaption);
  this->device = device;

  const SceneFile files[] = {
      MeshFile(&sphere, "Data\\Bol.msh", 0.05f, "Velmo (Scene): Tried to load mesh: Data\\Bol.msh"),
      MeshFile(&cube, "Data\\Cube.msh", 0.08f, "Velmo (Scene): Tried to load mesh: Data\\Cube.msh"),
      TextureFile(&firstTunnelTexture, "Data\\Velmo2.jpg", 256, 256,
                  "Velmo (Scene): Tried to load texture: Data\\Velmo2.jpg"),
      TextureFile(&secondTunnelTexture, "Data\\Velmo.jpg", 256, 256,
                  "Velmo (Scene): Tried to load texture: Data\\Velmo.jpg"),
  };
  const SceneResult loaded = LoadSceneFiles(this, device, files);
  // A failed load returns its result with initialized still false, so Render refuses to draw.
  if (IsFailure(loaded)) return loaded;

  tunnelQuad = new Mesh;
  // DrawTunnel overwrites corners 0 to 3 before each of its draws, and DrawFlash draws this same
  // mesh.
  tunnelQuad->BuildQuad(10.0f, 10.0f);
  camera = new Camera;
  meshObject = new MeshObject(device);
  initialized = true;
  return MakeSceneResult(nullptr, nullptr);
}

// The seconds argument is ignored; the caller's timer and the scene timer are read directly.
SceneResult Velmo::Render(Timer* timer, float /*seconds*/) {
  if (!initialized) return MakeSceneResult("Scene not initialized.", kCaption);

  // Texture switch, drift, pulse and flash run on the scene's own clock, from its first frame.
  if (!sceneTimer) sceneTimer = new Timer;
  const float t = sceneTimer->GetSeconds();

  device->ClearTarget(0x262626);
  DrawTunnel(timer, t);
  // The pulse runs before DrawCubes, so the cubes aim at this frame's shape.
  PulseVelmoSphere(sphere, t, &VelmoPulseValues());
  DrawCubes(timer);
  if (VelmoFlashShown(t)) DrawFlash(t);
  return MakeSceneResult(nullptr, nullptr);
}

// Ten quads from far to near, each turned a little further and all drifting on a circle; the
// nearest four lie behind the near plane and are clipped away.
void Velmo::DrawTunnel(Timer* timer, float t) {
  // rz comes from the caller's timer, so the tunnel keeps turning the same way while the drift
  // reverses on the scene clock.
  const float rz = Milliseconds(timer) * 0.00073f;

  meshObject->SetMesh(tunnelQuad);
  meshObject->SetCamera(camera);
  meshObject->SetTexture(VelmoUsesSecondTexture(t) ? secondTunnelTexture : firstTunnelTexture);
  meshObject->SetRotationX(0.0f);
  meshObject->SetRotationY(0.0f);
  meshObject->DisableCulling();
  meshObject->EnableAdditive();

  const float p = VelmoDriftPhase(static_cast<float>(sceneTimer->GetMilliseconds()), t);
  // s scales the per-quad offsets in alpha and beta, so the shear swells and fades with sin(10p).
  const float s = Sin(p * 10.0f);

  for (int quad = 0; quad < kTunnelQuads; ++quad) {
    const float k = static_cast<float>(quad);
    meshObject->SetRotationZ(k * 0.03f + rz);
    // z runs from 15 for quad 0 down to -12 for quad 9, in steps of 3.
    const float z = (5.0f - k) * 3.0f;
    // m is the drift phase plus 0.003 per quad, and the quad's centre (dx, dy) stays at 5 *
    // sqrt(2), about 7.07, from the origin for every m, since dx^2 + dy^2 = 50.
    const float m = k * 0.003f + p;
    const float alpha = Sin(k * 0.06f * s + m);
    const float beta = Cos(k * 0.04f * s + m);
    // Two different multipliers in alpha and beta shear the square.
    const float dx = 5.0f * (Sin(m) + Cos(m));
    const float dy = 5.0f * (Cos(m) - Sin(m));
    // Corner 2 is corner 1 negated and corner 3 is corner 0 negated, so the quad stays centred on
    // (dx, dy); with alpha = 0 and beta = 1 the corners before the offset are (25, 25), (25, -25),
    // (-25, 25) and (-25, -25).
    SetCorner(tunnelQuad, 0, 25.0f * beta - 25.0f * alpha + dx, 25.0f * alpha + 25.0f * beta + dy,
              z);
    SetCorner(tunnelQuad, 1, 25.0f * alpha + 25.0f * beta + dx, 25.0f * alpha - 25.0f * beta + dy,
              z);
    SetCorner(tunnelQuad, 2, -25.0f * alpha - 25.0f * beta + dx, 25.0f * beta - 25.0f * alpha + dy,
              z);
    SetCorner(tunnelQuad, 3, 25.0f * alpha - 25.0f * beta + dx, -25.0f * alpha - 25.0f * beta + dy,
              z);
    ReportDraw(meshObject->Render());
  }
}

// One small cube per fourth sphere point: the cube stays at the origin and the camera aims at
// the point, so the cube shows up opposite to it.
void Velmo::DrawCubes(Timer* timer) {
  // Stepping by 4 gives a 100-vertex sphere 25 cubes; the target's z is 0, so only the pulsed
  // point's x and y steer the camera.
  for (int i = 0; i < sphere->vertexCount; i += 4) {
    Camera cubeCamera;
    cubeCamera.SetPosition(0.0f, 0.0f, -48.0f);
    cubeCamera.SetTarget(sphere->vertices[3 * i + 0], sphere->vertices[3 * i + 1], 0.0f);
    Light light;
    light.SetDiffuse(2.0f, 2.0f, 2.0f, 0.0f);
    Material material;

    meshObject->SetMaterial(&material);
    meshObject->SetCamera(&cubeCamera);
    meshObject->SetColor(0x232323);
    meshObject->SetMesh(cube);
    meshObject->SetTexture(nullptr);
    meshObject->SetLight(1, &light);
    meshObject->EnableCulling();
    meshObject->SetAmbient(0);
    meshObject->EnableLighting();
    meshObject->EnableFlatShading();
    meshObject->DisableAdditive();

    const float turn = static_cast<float>(i);
    // All three axes share one angle, offset by the index i, so neighbouring cubes tumble out of
    // step.
    meshObject->SetRotationX(Milliseconds(timer) * 0.0012f + turn);
    meshObject->SetRotationY(Milliseconds(timer) * 0.0012f + turn);
    meshObject->SetRotationZ(Milliseconds(timer) * 0.0012f + turn);
    ReportDraw(meshObject->Render());
    // The next iteration turns lighting back on and sets the dark colour again, so only the last
    // cube's reset lasts: it leaves lighting off and the colour white for the flash and the next
    // frame's tunnel.
    meshObject->DisableLighting();
    meshObject->SetColor(0xFFFFFF);
  }
}

// A full-screen quad added onto everything, fading from grey to nothing.
void Velmo::DrawFlash(float t) {
  Camera flashCamera;
  // The flash reuses the tunnel's quad mesh, seen through a default camera.
  DrawAdditiveFlash(meshObject, tunnelQuad, &flashCamera, VelmoFlashColor(t));
}

void Velmo::Release() {
  // initialized drops first, so Render refuses to draw from here on.
  initialized = false;
  ReleaseInOrder(sphere, cube, sceneTimer, tunnelQuad, camera, firstTunnelTexture,
                 secondTunnelTexture, meshObject);
  // The device is only forgotten, not passed to ReleaseInOrder, since Init received it from the
  // caller.
  device = nullptr;
}

// The one way tests look inside a scene: a probe derives from the scene class and brings its
// protected state into view. kSlot names the scene's row in the show, kFacts what Init loads,
// Held() lists what Init makes (the device pointer included), and HoldsNothing() says that the
// scene holds nothing at all, as after Release or a failed Init. Every row of the show has a
// probe named after it (PolezProbe for Polez), which the skeleton test runs.
#pragma once

#include <vector>

#include "base/status.h"
#include "scenes/marble.h"
#include "scenes/marble_puzzle_state.h"
#include "scenes/polez.h"
#include "scenes/schtar.h"
#include "scenes/show_scenes.h"
#include "scenes/stekelz.h"
#include "scenes/test_scene.h"
#include "scenes/velmo.h"
#include "scenes/zwart_en_wit.h"
#include "support/scene_fixture.h"

namespace scene_test {

// A file Init loads, what loading it fails with when it is missing, and the caption.
struct LoadFailure {
  const char* path;
  StatusCode status;
  const char* caption;
};

// A music time the scene is shown at, the files Init loads in its order, and what the first of
// them gives when it is broken.
struct SceneFacts {
  double shownAt;
  std::vector<LoadFailure> files;
  StatusCode brokenStatus;
};

class TestProbe : public ::Test {
 public:
  static constexpr SceneSlot kSlot = SceneSlot::Test;
  static inline const SceneFacts kFacts = {
      101.5,
      {{"Data\\Bol.msh", -25, "Test (Scene): Tried to load mesh: Data\\Bol.msh"},
       {"Data\\Paddo.bmp", -29, "Test (Scene): Tried to load texture: Data\\Paddo.bmp"},
       {"Data\\Greets1.jpg", -29, "Test (Scene): Tried to load texture: Data\\Greets1.jpg"},
       {"Data\\Greets2.jpg", -29, "Test (Scene): Tried to load texture: Data\\Greets2.jpg"},
       {"Data\\Greets3.jpg", -29, "Test (Scene): Tried to load texture: Data\\Greets3.jpg"}},
      -27};

  using ::Test::blobMesh;
  using ::Test::blobTexture;
  using ::Test::camera;
  using ::Test::device;
  using ::Test::greetingsTexture1;
  using ::Test::greetingsTexture2;
  using ::Test::greetingsTexture3;
  using ::Test::initialized;
  using ::Test::light;
  using ::Test::material;
  using ::Test::meshObject;
  using ::Test::panelMesh;
  using ::Test::sceneTimer;

  std::vector<const void*> Held() const {
    return {device,
            panelMesh,
            blobMesh,
            camera,
            blobTexture,
            greetingsTexture1,
            greetingsTexture2,
            greetingsTexture3,
            material,
            light,
            meshObject};
  }
  bool HoldsNothing() const { return AllNull(Held()) && !sceneTimer && !initialized; }
};

class PolezProbe : public Polez {
 public:
  static constexpr SceneSlot kSlot = SceneSlot::Polez;
  static inline const SceneFacts kFacts = {
      61.0,
      {{"Data\\Palen.msh", -25, "Polez (Scene): Tried to load mesh: Data\\Palen.msh"},
       {"Data\\Chess.jpg", -29, "Polez (Scene): Tried to load texture: Data\\Chess.jpg"},
       {"Data\\Zuwe1.jpg", -29, "Polez (Scene): Tried to load texture: Data\\Zuwe1.jpg"}},
      -27};

  using Polez::backdropMesh;
  using Polez::backdropTexture;
  using Polez::camera;
  using Polez::chessTexture;
  using Polez::device;
  using Polez::initialized;
  using Polez::light;
  using Polez::material;
  using Polez::meshObject;
  using Polez::polesMesh;

  std::vector<const void*> Held() const {
    return {device,          polesMesh, backdropMesh, camera,    chessTexture,
            backdropTexture, material,  light,        meshObject};
  }
  bool HoldsNothing() const { return AllNull(Held()) && !initialized; }
};

class SchtarProbe : public Schtar {
 public:
  static constexpr SceneSlot kSlot = SceneSlot::Schtar;
  static inline const SceneFacts kFacts = {
      1.0,
      {{"Data\\Bol.msh", -25, "Schtar (Scene): Tried to load mesh: Data\\Bol.msh"},
       {"Data\\Bot1.bmp", -29, "Schtar (Scene): Tried to load texture: Data\\Bot1.bmp"},
       {"Data\\Logo.bmp", -29, "Schtar (Scene): Tried to load texture: Data\\Logo.bmp"},
       {"Data\\Particle.bmp", -29, "Schtar (Scene): Tried to load texture: Data\\Particle.bmp"}},
      -27};

  using Schtar::device;
  using Schtar::initialized;
  using Schtar::light;
  using Schtar::logoMesh;
  using Schtar::logoTexture;
  using Schtar::material;
  using Schtar::meshObject;
  using Schtar::particleCamera;
  using Schtar::particleSystem;
  using Schtar::particleTexture;
  using Schtar::sceneTimer;
  using Schtar::sphereCamera;
  using Schtar::sphereMesh;
  using Schtar::sphereTexture;

  std::vector<const void*> Held() const {
    return {device,      sphereMesh,      logoMesh, sphereCamera, particleCamera, sphereTexture,
            logoTexture, particleTexture, material, light,        particleSystem, meshObject};
  }
  bool HoldsNothing() const { return AllNull(Held()) && !sceneTimer && !initialized; }
};

class StekelzProbe : public Stekelz {
 public:
  static constexpr SceneSlot kSlot = SceneSlot::Stekelz;
  static inline const SceneFacts kFacts = {
      20.0,
      {{"Data\\Bol.msh", -25, "Stekelz (Scene): Tried to load mesh: Data\\Bol.msh"},
       {"Data\\Stekel.jpg", -29, "Stekelz (Scene): Tried to load texture: Data\\Stekel.jpg"},
       {"Data\\Screes.bmp", -29, "Stekelz (Scene): Tried to load texture: Data\\Screes.bmp"},
       {"Data\\Plek.bmp", -29, "Stekelz (Scene): Tried to load texture: Data\\Plek.bmp"}},
      -27};

  using Stekelz::camera;
  using Stekelz::device;
  using Stekelz::initialized;
  using Stekelz::meshObject;
  using Stekelz::particleSystem;
  using Stekelz::plekTexture;
  using Stekelz::screesTexture;
  using Stekelz::sphereMesh;
  using Stekelz::spriteTexture;
  using Stekelz::stripMesh;

  std::vector<const void*> Held() const {
    return {device,        sphereMesh,  stripMesh,      camera,    spriteTexture,
            screesTexture, plekTexture, particleSystem, meshObject};
  }
  bool HoldsNothing() const { return AllNull(Held()) && !initialized; }
};

class ZwartEnWitProbe : public ZwartEnWit {
 public:
  static constexpr SceneSlot kSlot = SceneSlot::ZwartEnWit;
  static inline const SceneFacts kFacts = {
      80.0,
      {{"Data\\Scape1_.raw", -40, "ZwartEnWit (Scene): Tried to load heightmap: Data\\Scape1_.raw"},
       {"Data\\WhiteParticle.bmp", -29,
        "ZwartEnWit (Scene): Tried to load texture: Data\\WhiteParticle.bmp"},
       {"Data\\BlackParticle.bmp", -29,
        "ZwartEnWit (Scene): Tried to load texture: Data\\BlackParticle.bmp"},
       {"Data\\Checker.jpg", -29, "ZwartEnWit (Scene): Tried to load texture: Data\\Checker.jpg"},
       {"Data\\LafBlauwtje.jpg", -29,
        "ZwartEnWit (Scene): Tried to load texture: Data\\LafBlauwtje.jpg"}},
      -42};  // too short for 64 x 64 samples

  using ZwartEnWit::camera;
  using ZwartEnWit::darkCloud;
  using ZwartEnWit::darkSpriteTexture;
  using ZwartEnWit::device;
  using ZwartEnWit::initialized;
  using ZwartEnWit::lightCloud;
  using ZwartEnWit::lightSpriteTexture;
  using ZwartEnWit::meshObject;
  using ZwartEnWit::particleSystem;
  using ZwartEnWit::sceneTimer;
  using ZwartEnWit::sheetTexture;
  using ZwartEnWit::terrain;
  using ZwartEnWit::terrainTexture;

  std::vector<const void*> Held() const {
    return {device,       lightCloud,         darkCloud,         terrain,
            camera,       lightSpriteTexture, darkSpriteTexture, terrainTexture,
            sheetTexture, meshObject,         particleSystem};
  }
  bool HoldsNothing() const { return AllNull(Held()) && !sceneTimer && !initialized; }
};

class VelmoProbe : public Velmo {
 public:
  static constexpr SceneSlot kSlot = SceneSlot::Velmo;
  static inline const SceneFacts kFacts = {
      130.0,
      {{"Data\\Bol.msh", -25, "Velmo (Scene): Tried to load mesh: Data\\Bol.msh"},
       {"Data\\Cube.msh", -25, "Velmo (Scene): Tried to load mesh: Data\\Cube.msh"},
       {"Data\\Velmo2.jpg", -29, "Velmo (Scene): Tried to load texture: Data\\Velmo2.jpg"},
       {"Data\\Velmo.jpg", -29, "Velmo (Scene): Tried to load texture: Data\\Velmo.jpg"}},
      -27};

  using Velmo::camera;
  using Velmo::cube;
  using Velmo::device;
  using Velmo::firstTunnelTexture;
  using Velmo::initialized;
  using Velmo::meshObject;
  using Velmo::sceneTimer;
  using Velmo::secondTunnelTexture;
  using Velmo::sphere;
  using Velmo::tunnelQuad;

  // The sphere's pulse, which lives for the whole run of the program rather than in the scene.
  static VelmoPulse& Pulse() { return VelmoPulseValues(); }

  std::vector<const void*> Held() const {
    return {device,    sphere, cube, tunnelQuad, camera, firstTunnelTexture, secondTunnelTexture,
            meshObject};
  }
  bool HoldsNothing() const { return AllNull(Held()) && !sceneTimer && !initialized; }
};

class MarbleProbe : public Marble {
 public:
  static constexpr SceneSlot kSlot = SceneSlot::Marble;
  static inline const SceneFacts kFacts = {
      150.0,
      {{"Data\\Hedra.msh", -25, "Marble (Scene): Tried to load mesh: Data\\Hedra.msh"},
       {"Data\\Marble1.jpg", -29, "Marble (Scene): Tried to load texture: Data\\Marble1.jpg"},
       {"Data\\Marble2.jpg", -29, "Marble (Scene): Tried to load texture: Data\\Marble2.jpg"},
       {"Data\\Marble3.jpg", -29, "Marble (Scene): Tried to load texture: Data\\Marble3.jpg"},
       {"Data\\Marble4.jpg", -29, "Marble (Scene): Tried to load texture: Data\\Marble4.jpg"},
       {"Data\\WobrelBack.jpg", -29, "Marble (Scene): Tried to load texture: Data\\WobrelBack.jpg"},
       {"Data\\Wolk.jpg", -29, "Marble (Scene): Tried to load texture: Data\\Wolk.jpg"},
       {"Data\\Sterf.bmp", -29, "Marble (Scene): Tried to load texture: Data\\Sterf.bmp"}},
      -27};

  using Marble::backdropTexture;
  using Marble::bannerTexture;
  using Marble::board;
  using Marble::camera;
  using Marble::cloudMesh;
  using Marble::cloudTexture;
  using Marble::device;
  using Marble::initialized;
  using Marble::light;
  using Marble::marbleMesh;
  using Marble::marbleTextures;
  using Marble::material;
  using Marble::meshObject;
  using Marble::quadMesh;
  using Marble::sceneTimer;

  // The board's dimensions record is the puzzle's, made and freed with the board.
  std::vector<const void*> Held() const {
    return {board,
            MarblePuzzle::puzzleDimensions,
            device,
            marbleMesh,
            quadMesh,
            cloudMesh,
            camera,
            marbleTextures[0],
            marbleTextures[1],
            marbleTextures[2],
            marbleTextures[3],
            backdropTexture,
            bannerTexture,
            cloudTexture,
            material,
            light,
            meshObject};
  }
  bool HoldsNothing() const { return AllNull(Held()) && !sceneTimer && !initialized; }
};

}  // namespace scene_test

// The one way tests look inside a scene: a probe derives from the scene class and brings its
// protected state into view. kSlot names the scene's place in the show, Held() lists what Init
// makes (the device pointer included), and HoldsNothing() says that the scene holds nothing at
// all, as after Release or a failed Init.
#pragma once

#include <vector>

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

class TestProbe : public ::Test {
 public:
  static constexpr SceneSlot kSlot = SceneSlot::Test;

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

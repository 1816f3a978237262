#include "scenes/marble.h"

#include "base/status.h"
#include "platform/render_device.h"
#include "platform/timer.h"
#include "scenes/scene_support.h"
#include "scenes/shared_random.h"

namespace {

constexpr const char* kCaption = "Marble (Scene)";

constexpr std::int32_t kCloudVertices = 750;
constexpr std::int32_t kCloudFaces = 250;

}  // namespace

Marble::~Marble() { Release(); }

SceneResult Marble::Init(RenderDevice* device) {
  if (initialized) return MakeSceneResult("Scene already initialized.", kCaption);

  // Create reseeds the shared generator with 1, so the cloud below is the same on every run.
  board = MarblePuzzle::Create();
  this->device = device;

  const SceneFile files[] = {
      MeshFile(&marbleMesh, "Data\\Hedra.msh", 0.004f,
               "Marble (Scene): Tried to load mesh: Data\\Hedra.msh"),
      TextureFile(&marbleTextures[0], "Data\\Marble1.jpg", 64, 64,
                  "Marble (Scene): Tried to load texture: Data\\Marble1.jpg"),
      TextureFile(&marbleTextures[1], "Data\\Marble2.jpg", 64, 64,
                  "Marble (Scene): Tried to load texture: Data\\Marble2.jpg"),
      TextureFile(&marbleTextures[2], "Data\\Marble3.jpg", 64, 64,
                  "Marble (Scene): Tried to load texture: Data\\Marble3.jpg"),
      TextureFile(&marbleTextures[3], "Data\\Marble4.jpg", 64, 64,
                  "Marble (Scene): Tried to load texture: Data\\Marble4.jpg"),
      TextureFile(&backdropTexture, "Data\\WobrelBack.jpg", 640, 480,
                  "Marble (Scene): Tried to load texture: Data\\WobrelBack.jpg"),
      TextureFile(&cloudTexture, "Data\\Wolk.jpg", 128, 128,
                  "Marble (Scene): Tried to load texture: Data\\Wolk.jpg"),
      TextureFile(&bannerTexture, "Data\\Sterf.bmp", 640, 200,
                  "Marble (Scene): Tried to load texture: Data\\Sterf.bmp"),
  };
  const SceneResult loaded = LoadSceneFiles(this, device, files);
  if (IsFailure(loaded)) return loaded;

  quadMesh = new Mesh;
  MakeCloudMesh();
  camera = new Camera;
  material = new Material;
  light = new Light;
  meshObject = new MeshObject(device);
  initialized = true;
  return MakeSceneResult(nullptr, nullptr);
}

// 250 triangles of three vertices each of their own, on whole coordinates from -5 to 6.
void Marble::MakeCloudMesh() {
  cloudMesh = new Mesh;
  cloudMesh->vertexCount = kCloudVertices;
  cloudMesh->faceCount = kCloudFaces;
  cloudMesh->vertices = new float[kCloudVertices * 3];
  cloudMesh->faces = new std::int32_t[kCloudFaces * 3];
  for (std::int32_t k = 0; k < kCloudVertices; ++k) {
    cloudMesh->vertices[3 * k + 0] = static_cast<float>(6 - DrawSharedRandom() % 12);
    cloudMesh->vertices[3 * k + 1] = static_cast<float>(6 - DrawSharedRandom() % 12);
    cloudMesh->vertices[3 * k + 2] = static_cast<float>(6 - DrawSharedRandom() % 12);
  }
  for (std::int32_t k = 0; k < kCloudFaces; ++k) {
    cloudMesh->faces[3 * k + 0] = 3 * k;
    cloudMesh->faces[3 * k + 1] = 3 * k + 1;
    cloudMesh->faces[3 * k + 2] = 3 * k + 2;
  }
}

SceneResult Marble::Render(Timer* timer, float /*seconds*/) {
  if (!initialized) return MakeSceneResult("Scene not initialized.", kCaption);

  // The phases follow the scene's own clock, from the frame that first shows it.
  if (!sceneTimer) sceneTimer = new Timer;
  const float t = sceneTimer->GetSeconds();

  Camera frameCamera;
  if (MarbleShowsPuzzle(t)) {
    DrawPuzzlePhase(timer, t, &frameCamera);
  } else {
    DrawCloudPhase(timer, t, &frameCamera);
  }
  return MakeSceneResult(nullptr, nullptr);
}

void Marble::Release() {
  initialized = false;
  ReleaseOwned(sceneTimer);
  // The board goes back to the puzzle, which frees what it made with it.
  if (board) MarblePuzzle::Destroy(board);
  board = nullptr;
  ReleaseInOrder(marbleMesh, quadMesh, cloudMesh, camera, marbleTextures, backdropTexture,
                 bannerTexture, material, light, cloudTexture, meshObject);
  device = nullptr;
}

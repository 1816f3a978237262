#include "scenes/marble.h"

#include "base/status.h"
#include "platform/render_device.h"
#include "platform/timer.h"
#include "scenes/shared_random.h"

namespace {

constexpr const char* kCaption = "Marble (Scene)";

constexpr std::int32_t kCloudVertices = 750;
constexpr std::int32_t kCloudFaces = 250;

void FreeMesh(Mesh*& mesh) {
  if (mesh) {
    mesh->Free();
    delete mesh;
    mesh = nullptr;
  }
}

void ReleaseTexture(Texture*& texture) {
  if (texture) {
    texture->Release();
    delete texture;
    texture = nullptr;
  }
}

template <class Object>
void DeleteObject(Object*& object) {
  delete object;
  object = nullptr;
}

}  // namespace

Marble::~Marble() { Release(); }

bool Marble::HoldsNothing() const {
  for (const Texture* texture : marbleTextures) {
    if (texture) return false;
  }
  return !initialized && !sceneTimer && !board && !device && !marbleMesh && !quadMesh &&
         !cloudMesh && !camera && !backdropTexture && !bannerTexture && !cloudTexture &&
         !material && !light && !meshObject;
}

SceneResult Marble::FailLoad(StatusCode status, const char* caption) {
  Release();
  return MakeSceneResult(StatusText(status), caption);
}

SceneResult Marble::Init(RenderDevice* device) {
  if (initialized) return MakeSceneResult("Scene already initialized.", kCaption);

  // Create reseeds the shared generator with 1, so the cloud below is the same on every run.
  board = MarblePuzzle::Create();
  this->device = device;

  marbleMesh = new Mesh;
  StatusCode status = marbleMesh->Load("Data\\Hedra.msh", 0.004f);
  if (status < 0) return FailLoad(status, "Marble (Scene): Tried to load mesh: Data\\Hedra.msh");

  quadMesh = new Mesh;
  MakeCloudMesh();
  camera = new Camera;

  struct TextureFile {
    Texture** texture;
    const char* path;
    unsigned width;
    unsigned height;
    const char* caption;
  };
  const TextureFile files[] = {
      {&marbleTextures[0], "Data\\Marble1.jpg", 64, 64,
       "Marble (Scene): Tried to load texture: Data\\Marble1.jpg"},
      {&marbleTextures[1], "Data\\Marble2.jpg", 64, 64,
       "Marble (Scene): Tried to load texture: Data\\Marble2.jpg"},
      {&marbleTextures[2], "Data\\Marble3.jpg", 64, 64,
       "Marble (Scene): Tried to load texture: Data\\Marble3.jpg"},
      {&marbleTextures[3], "Data\\Marble4.jpg", 64, 64,
       "Marble (Scene): Tried to load texture: Data\\Marble4.jpg"},
      {&backdropTexture, "Data\\WobrelBack.jpg", 640, 480,
       "Marble (Scene): Tried to load texture: Data\\WobrelBack.jpg"},
      {&cloudTexture, "Data\\Wolk.jpg", 128, 128,
       "Marble (Scene): Tried to load texture: Data\\Wolk.jpg"},
      {&bannerTexture, "Data\\Sterf.bmp", 640, 200,
       "Marble (Scene): Tried to load texture: Data\\Sterf.bmp"},
  };
  for (const TextureFile& file : files) {
    *file.texture = new Texture(device);
    status = (*file.texture)->Load(file.path, file.width, file.height);
    if (status < 0) return FailLoad(status, file.caption);
  }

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
  DeleteObject(sceneTimer);
  if (board) {
    MarblePuzzle::Destroy(board);
    board = nullptr;
  }
  FreeMesh(marbleMesh);
  FreeMesh(quadMesh);
  FreeMesh(cloudMesh);
  DeleteObject(camera);
  for (Texture*& texture : marbleTextures) ReleaseTexture(texture);
  ReleaseTexture(backdropTexture);
  ReleaseTexture(bannerTexture);
  DeleteObject(material);
  DeleteObject(light);
  ReleaseTexture(cloudTexture);
  DeleteObject(meshObject);
  device = nullptr;
}

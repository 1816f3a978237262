#include "scenes/scene_support.h"

namespace {

// The flash quad: larger than the view at distance 1, so it covers the whole screen.
constexpr float kFlashWidth = 1.6f;
constexpr float kFlashHeight = 2.25f;
constexpr D3DCOLOR kDefaultColour = 0x00FFFFFF;

StatusCode Load(RenderDevice* device, const SceneFile& file) {
  switch (file.kind) {
    case SceneFile::Kind::kMesh:
      *file.mesh = new Mesh;
      return (*file.mesh)->Load(file.path, file.scale);
    case SceneFile::Kind::kHeightmap:
      *file.mesh = new Mesh;
      return (*file.mesh)->LoadHeightmap(file.path, file.scale, file.width, file.height);
    case SceneFile::Kind::kTexture:
      *file.texture = new Texture(device);
      return (*file.texture)
          ->Load(file.path, static_cast<unsigned>(file.width), static_cast<unsigned>(file.height));
  }
  return status::kFileFailed;  // no other kind
}

}  // namespace

SceneFile MeshFile(Mesh** mesh, const char* path, float scale, const char* caption) {
  return {SceneFile::Kind::kMesh, mesh, nullptr, path, scale, 0, 0, caption};
}

SceneFile HeightmapFile(Mesh** mesh, const char* path, float heightDivisor, int width, int depth,
                        const char* caption) {
  return {SceneFile::Kind::kHeightmap, mesh, nullptr, path, heightDivisor, width, depth, caption};
}

SceneFile TextureFile(Texture** texture, const char* path, int width, int height,
                      const char* caption) {
  return {SceneFile::Kind::kTexture, nullptr, texture, path, 0.0f, width, height, caption};
}

SceneResult LoadSceneFiles(Scene* scene, RenderDevice* device, std::span<const SceneFile> files) {
  for (const SceneFile& file : files) {
    const StatusCode status = Load(device, file);
    if (status < 0) {
      scene->Release();
      return MakeSceneResult(StatusText(status), file.caption);
    }
  }
  return MakeSceneResult(nullptr, nullptr);
}

void DrawAdditiveFlash(MeshObject* meshObject, Mesh* quad, Camera* camera, D3DCOLOR colour) {
  *camera = Camera();
  camera->SetPosition(0.0f, 0.0f, -1.0f);
  quad->BuildQuad(kFlashWidth, kFlashHeight);
  meshObject->SetMesh(quad);
  meshObject->SetCamera(camera);
  meshObject->SetTexture(nullptr);
  meshObject->SetRotationX(0.0f);
  meshObject->SetRotationY(0.0f);
  meshObject->SetRotationZ(0.0f);
  meshObject->DisableLighting();
  meshObject->EnableAdditive();
  meshObject->SetColor(colour);
  ReportDraw(meshObject->Render());
  meshObject->SetColor(kDefaultColour);
}

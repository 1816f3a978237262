// What every scene does the same way: reporting a failed draw, loading its data files in Init,
// freeing what it owns in Release, and the additive flash over the whole picture.
#pragma once

#include <cstddef>
#include <span>

#include "base/status.h"
#include "compat/d3d8/d3d8.h"
#include "compat/win32/win32.h"
#include "render/camera.h"
#include "render/mesh.h"
#include "render/mesh_object.h"
#include "render/texture.h"
#include "scenes/scene.h"

// A draw that fails does not stop the frame: its text goes to the debugger output.
inline void ReportDraw(StatusCode status) {
  if (status < 0) OutputDebugStringA(StatusText(status));
}

// --- Owned objects -----------------------------------------------------------------------------

// Frees an object the scene owns and leaves its pointer null; null is harmless. A mesh empties
// its arrays and a texture drops its Direct3D texture before they go.
template <class T>
void ReleaseOwned(T*& pointer) {
  delete pointer;
  pointer = nullptr;
}

inline void ReleaseOwned(Mesh*& mesh) {
  if (mesh) mesh->Free();
  ReleaseOwned<Mesh>(mesh);
}

inline void ReleaseOwned(Texture*& texture) {
  if (texture) texture->Release();
  ReleaseOwned<Texture>(texture);
}

template <class T, std::size_t N>
void ReleaseOwned(T* (&pointers)[N]) {
  for (T*& pointer : pointers) ReleaseOwned(pointer);
}

// Releases each owned pointer (or array of them) in the order given, the order of the scene's
// teardown.
template <class... Owned>
void ReleaseInOrder(Owned&... owned) {
  (ReleaseOwned(owned), ...);
}

// --- Data files --------------------------------------------------------------------------------

// A data file that Init makes an owned object from, and the caption its failure reports.
struct SceneFile {
  enum class Kind { kMesh, kHeightmap, kTexture };

  Kind kind;
  Mesh** mesh;        // kMesh, kHeightmap
  Texture** texture;  // kTexture
  const char* path;
  float scale;  // kMesh: every coordinate times scale; kHeightmap: every sample divided by it
  int width;    // kHeightmap: samples; kTexture: texels
  int height;
  const char* caption;
};

// A .msh file read at scale.
SceneFile MeshFile(Mesh** mesh, const char* path, float scale, const char* caption);
// A raw heightmap of width x depth samples, each divided by heightDivisor.
SceneFile HeightmapFile(Mesh** mesh, const char* path, float heightDivisor, int width, int depth,
                        const char* caption);
// An image made into a texture of width x height on the device.
SceneFile TextureFile(Texture** texture, const char* path, int width, int height,
                      const char* caption);

// Makes and loads scene's objects in the order listed, on device. At the first that fails the
// scene is released, with all that was made before, and the result is that file's status text
// and caption; otherwise success.
SceneResult LoadSceneFiles(Scene* scene, RenderDevice* device, std::span<const SceneFile> files);

// --- Drawing -----------------------------------------------------------------------------------

// colour added over the whole picture: quad rebuilt larger than the view and seen straight on
// from (0, 0, -1) by camera (made afresh), untextured, unlit and unturned. Additive stays on
// after it; the colour goes back to its default.
void DrawAdditiveFlash(MeshObject* meshObject, Mesh* quad, Camera* camera, D3DCOLOR colour);

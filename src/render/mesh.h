// Geometry: vertex positions, triangles indexing them, optional texture coordinates and a rest
// copy of the positions as loaded. Filled from a .msh file, a raw heightmap or as a rectangle.
#pragma once

#include <cstdint>

#include "base/status.h"

struct Mesh {
  Mesh() = default;
  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  // Empties the mesh; any number of times.
  void Free();
  // The .msh file at path, every coordinate times scale. 0, -25 cannot open, -26 short, failed or
  // inconsistent file (negative counts, counts the file cannot hold, face indices outside the
  // vertices), -27 not an "EMV" file. The mesh is empty after every failure.
  StatusCode Load(const char* path, float scale);
  // A width x height rectangle in the plane z = 0, textured upright from a camera on -z.
  void BuildQuad(float width, float height);
  // A grid of width x depth signed 8-bit heights from a headerless file (heightmap.cpp). 0, -40
  // cannot open, -41 a dimension outside 1 ... 255, -42 short or failed read.
  StatusCode LoadHeightmap(const char* path, float heightDivisor, std::int32_t width,
                           std::int32_t depth);

  // Scenes may fill these by hand; the arrays are made with new[] (new float[], new
  // std::int32_t[]) because Free releases them with delete[].
  std::int32_t vertexCount = 0;
  std::int32_t faceCount = 0;
  float* vertices = nullptr;      // vertexCount x (x, y, z)
  float* restVertices = nullptr;  // as loaded, or null; only scenes read it
  std::int32_t* faces = nullptr;  // faceCount x three vertex indices, drawing order
  bool hasTexCoords = false;
  float* texCoords = nullptr;  // vertexCount x (u, v) while hasTexCoords
};

// The rasteriser's shader programs: they place Direct3D clip coordinates on OpenGL's grid and
// do stage 0, the specular add and fog per pixel. Each combination of those states gets a
// program of its own with the states as constants, because a software rasteriser runs every
// branch on a uniform for every pixel.
#pragma once

namespace compat::d3d8 {

// The states a program is made for. Operation and argument numbers are Direct3D's own
// (D3DTOP_*, D3DTA_*).
struct ShaderKey {
  bool flatShading = false;
  bool hasTexture = false;
  int colorOp = 0, colorArg1 = 0, colorArg2 = 0;
  int alphaOp = 0, alphaArg1 = 0, alphaArg2 = 0;
  bool specularEnable = false;
  bool fogEnable = false;

  bool operator==(const ShaderKey&) const = default;
};

// The values that stay uniforms, by location.
struct ShaderProgram {
  unsigned id = 0;  // 0 when it does not compile (the message goes to standard error)
  int pixelShift = -1;
  int depthSlice = -1;
  int textureFactor = -1;
  int fogColor = -1;
  int stage0 = -1;
};

// With clip distances the near and far planes clip the triangles; without them (WebGL2), the
// pixels beyond them are discarded, which covers the same pixels.
ShaderProgram BuildShaderProgram(const ShaderKey& key, bool clipDistances);

}  // namespace compat::d3d8

// What of OpenGL the rasteriser uses. The desktop's OpenGL 3.3 core has all of it; WebGL2
// (OpenGL ES 3.0) lacks each of these, and each lack has a way round that draws the same
// picture. The desktop can be told to go the WebGL2 way, so that the two pictures can be
// compared without a browser.
#pragma once

namespace compat::d3d8 {

struct GlFeatures {
  bool clipDistances = true;    // else the fragments beyond the near and far planes discard
  bool firstVertexFlat = true;  // else each flat triangle gets vertices of its own, all with
                                // the colours of its first
  bool baseVertex = true;       // else the attributes are pointed at each draw's vertices
  bool bgraTextures = true;     // else texels go over as R, G, B, A with alpha set for X8
  bool textureReadback = true;  // else texels stay in memory after upload, for the next lock
  bool bufferMapping = true;    // else draws' bytes go over with glBufferSubData

  static GlFeatures For(bool webGl2Only) {
    if (!webGl2Only) return {};
    return {false, false, false, false, false, false};
  }
};

}  // namespace compat::d3d8

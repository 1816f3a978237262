#include "compat/d3d8/gl_state_cache.h"

#include "compat/d3d8/gl_api.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace compat::d3d8 {
namespace {

GLenum CompareFunction(DWORD function) {
  switch (function) {
    case D3DCMP_NEVER: return GL_NEVER;
    case D3DCMP_LESS: return GL_LESS;
    case D3DCMP_EQUAL: return GL_EQUAL;
    case D3DCMP_GREATER: return GL_GREATER;
    case D3DCMP_NOTEQUAL: return GL_NOTEQUAL;
    case D3DCMP_GREATEREQUAL: return GL_GEQUAL;
    case D3DCMP_ALWAYS: return GL_ALWAYS;
    default: return GL_LEQUAL;
  }
}

GLenum BlendFactor(DWORD factor) {
  switch (factor) {
    case D3DBLEND_ZERO: return GL_ZERO;
    case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    // The back buffer has no alpha, so OpenGL reads destination alpha as 1, as Direct3D does.
    case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT: return GL_SRC_ALPHA_SATURATE;
    default: return GL_ONE;
  }
}

GLenum Filter(DWORD filter) { return filter == D3DTEXF_POINT ? GL_NEAREST : GL_LINEAR; }

GLenum Wrap(DWORD address) {
  if (address == D3DTADDRESS_MIRROR) return GL_MIRRORED_REPEAT;
  if (address == D3DTADDRESS_CLAMP) return GL_CLAMP_TO_EDGE;
  return GL_REPEAT;
}

void Switch(GLenum capability, bool on) {
  if (on) {
    glEnable(capability);
  } else {
    glDisable(capability);
  }
}

// Against depths that are all at or beyond the slice's far end, a draw that compares
// less-or-equal lands in front everywhere; one that writes no depth then needs no test. A
// software rasteriser is spared reading the depth buffer for every fragment of it. The depth
// range must start at 0 for the draw's depths to stay within the slice.
bool PassesEveryDepthTest(const GlPipelineState& gl, DepthSlice depth) {
  const bool lessOrEqual = gl.depthFunction == GL_LEQUAL || gl.depthFunction == GL_ALWAYS;
  return gl.depthTest && !gl.depthWrite && lessOrEqual && depth.onlyFarther &&
         gl.depthRange[0] == 0.0f;
}

}  // namespace

GlPipelineState TranslateState(const DeviceState& state, PixelScale scale, DepthSlice depth) {
  const auto& rs = state.renderStates;
  const auto& stage = state.stageStates[0];
  const D3DVIEWPORT8& viewport = state.viewport;
  GlPipelineState gl{};
  gl.depthTest = rs[D3DRS_ZENABLE] != FALSE;
  gl.depthFunction = CompareFunction(rs[D3DRS_ZFUNC]);
  gl.depthWrite = rs[D3DRS_ZWRITEENABLE] != FALSE;
  gl.blend = rs[D3DRS_ALPHABLENDENABLE] != FALSE;
  gl.sourceFactor = BlendFactor(rs[D3DRS_SRCBLEND]);
  gl.destinationFactor = BlendFactor(rs[D3DRS_DESTBLEND]);
  // Clockwise on screen is the front (see the rasteriser's glFrontFace).
  gl.cull = rs[D3DRS_CULLMODE] != D3DCULL_NONE;
  gl.culledFace = rs[D3DRS_CULLMODE] == D3DCULL_CW ? GL_FRONT : GL_BACK;
  gl.minFilter = Filter(stage[D3DTSS_MINFILTER]);
  gl.magFilter = Filter(stage[D3DTSS_MAGFILTER]);
  gl.wrapS = Wrap(stage[D3DTSS_ADDRESSU]);
  gl.wrapT = Wrap(stage[D3DTSS_ADDRESSV]);
  // Onto the real pixels; rows count from the top, as the picture is stored.
  const auto real = [](DWORD at, float perPixel) {
    return static_cast<int>(std::lround(static_cast<float>(at) * perPixel));
  };
  gl.viewport[0] = real(viewport.X, scale.x);
  gl.viewport[1] = real(viewport.Y, scale.y);
  gl.viewport[2] = real(viewport.X + viewport.Width, scale.x) - gl.viewport[0];
  gl.viewport[3] = real(viewport.Y + viewport.Height, scale.y) - gl.viewport[1];
  gl.depthRange[0] = viewport.MinZ;
  gl.depthRange[1] = viewport.MaxZ;
  if (PassesEveryDepthTest(gl, depth)) gl.depthTest = false;
  return gl;
}

void GlStateCache::Apply(const GlPipelineState& wanted, unsigned sampler) {
  const bool all = !current_;
  const GlPipelineState& had = all ? wanted : *current_;
  if (all || wanted.depthTest != had.depthTest) Switch(GL_DEPTH_TEST, wanted.depthTest);
  if (all || wanted.depthFunction != had.depthFunction) glDepthFunc(wanted.depthFunction);
  if (all || wanted.depthWrite != had.depthWrite) glDepthMask(wanted.depthWrite);
  if (all || wanted.blend != had.blend) Switch(GL_BLEND, wanted.blend);
  if (all || wanted.sourceFactor != had.sourceFactor ||
      wanted.destinationFactor != had.destinationFactor) {
    glBlendFunc(wanted.sourceFactor, wanted.destinationFactor);
  }
  if (all || wanted.cull != had.cull) Switch(GL_CULL_FACE, wanted.cull);
  if (all || wanted.culledFace != had.culledFace) glCullFace(wanted.culledFace);
  if (all || wanted.minFilter != had.minFilter) {
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(wanted.minFilter));
  }
  if (all || wanted.magFilter != had.magFilter) {
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(wanted.magFilter));
  }
  if (all || wanted.wrapS != had.wrapS) {
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, static_cast<GLint>(wanted.wrapS));
  }
  if (all || wanted.wrapT != had.wrapT) {
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, static_cast<GLint>(wanted.wrapT));
  }
  if (all || !std::equal(std::begin(wanted.viewport), std::end(wanted.viewport),
                         std::begin(had.viewport))) {
    glViewport(wanted.viewport[0], wanted.viewport[1], wanted.viewport[2], wanted.viewport[3]);
  }
  if (all || wanted.depthRange[0] != had.depthRange[0] ||
      wanted.depthRange[1] != had.depthRange[1]) {
    glDepthRange(wanted.depthRange[0], wanted.depthRange[1]);
  }
  current_ = wanted;
}

}  // namespace compat::d3d8

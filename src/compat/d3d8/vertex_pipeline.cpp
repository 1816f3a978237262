#include "compat/d3d8/vertex_pipeline.h"

#include "compat/bit_cast.h"

#include "compat/d3d8/lighting.h"
#include "compat/d3d8/vertex_math.h"

namespace compat::d3d8 {
namespace {

using pipeline::LightingSetup;
using pipeline::Rgba;
using pipeline::Saturate;
using pipeline::Vec3;

enum class FogKind { kNone, kRange, kDepth };
enum class TexSource { kVertex, kCameraNormal };

// The choices that change the shape of the per-vertex work. Each combination gets its own
// loop, so that the states are looked at once per draw instead of once per vertex.
struct LoopKind {
  bool lit;
  bool specular;
  FogKind fog;
  TexSource texSource;
  bool texTransform;
};

struct FogParams {
  float end;
  float scale;      // 1 / (end - start)
  bool stepAtEnd;   // start == end: clear before end, fully fogged from end on
};

// Everything the loops need, worked out once per draw.
struct Setup {
  D3DMATRIX worldViewProjection;
  D3DMATRIX worldView;
  D3DMATRIX normalMatrix;  // upper 3 x 3 of (WorldView^-1)^T
  bool normalizeNormals;
  FogParams fog;
  D3DMATRIX textureMatrix;
  LightingSetup lighting;
  LoopKind kind;
};

float FloatState(const DeviceState& state, D3DRENDERSTATETYPE which) {
  return BitCast<float>(state.renderStates[which]);
}

bool IsTrue(const DeviceState& state, D3DRENDERSTATETYPE which) {
  return state.renderStates[which] != FALSE;
}

FogKind ChooseFog(const DeviceState& state) {
  const auto& rs = state.renderStates;
  // Only linear vertex fog is computed here; with table (pixel) fog asked for, the vertex
  // stays clear.
  if (!IsTrue(state, D3DRS_FOGENABLE) || rs[D3DRS_FOGVERTEXMODE] != D3DFOG_LINEAR ||
      rs[D3DRS_FOGTABLEMODE] != D3DFOG_NONE) {
    return FogKind::kNone;
  }
  return IsTrue(state, D3DRS_RANGEFOGENABLE) ? FogKind::kRange : FogKind::kDepth;
}

FogParams MakeFogParams(const DeviceState& state) {
  const float start = FloatState(state, D3DRS_FOGSTART);
  const float end = FloatState(state, D3DRS_FOGEND);
  const bool step = start == end;
  return {end, step ? 0.0f : 1.0f / (end - start), step};
}

D3DMATRIX MakeNormalMatrix(const D3DMATRIX& worldView) {
  if (const auto inverse = pipeline::InvertMatrix(worldView)) {
    return pipeline::TransposeMatrix(*inverse);
  }
  // Singular: the world squashes everything flat, so which normals it gets hardly matters;
  // the matrix itself at least keeps the rotation part.
  return worldView;
}

LoopKind ChooseLoop(const DeviceState& state) {
  const DWORD coordinateIndex = state.stageStates[0][D3DTSS_TEXCOORDINDEX];
  const DWORD transformFlags = state.stageStates[0][D3DTSS_TEXTURETRANSFORMFLAGS];
  LoopKind kind;
  kind.lit = IsTrue(state, D3DRS_LIGHTING);
  kind.specular = kind.lit && IsTrue(state, D3DRS_SPECULARENABLE);
  kind.fog = ChooseFog(state);
  // The low 16 bits pick a coordinate set; the vertex has only set 0, so only the generation
  // mode in the high bits matters.
  kind.texSource = (coordinateIndex & 0xFFFF0000u) == D3DTSS_TCI_CAMERASPACENORMAL
                       ? TexSource::kCameraNormal
                       : TexSource::kVertex;
  kind.texTransform = (transformFlags & 0xFFu) != D3DTTFF_DISABLE;
  return kind;
}

Setup MakeSetup(const DeviceState& state) {
  Setup setup;
  setup.worldView = pipeline::MultiplyMatrices(state.world, state.view);
  setup.worldViewProjection = pipeline::MultiplyMatrices(setup.worldView, state.projection);
  setup.normalMatrix = MakeNormalMatrix(setup.worldView);
  setup.normalizeNormals = IsTrue(state, D3DRS_NORMALIZENORMALS);
  setup.fog = MakeFogParams(state);
  setup.textureMatrix = state.textureTransforms[0];
  setup.kind = ChooseLoop(state);
  if (setup.kind.lit) setup.lighting = pipeline::MakeLightingSetup(state);
  return setup;
}

inline Vec3 CameraSpaceNormal(const SourceVertex& v, const Setup& setup) {
  const Vec3 normal = pipeline::TransformDirection({v.nx, v.ny, v.nz}, setup.normalMatrix);
  return setup.normalizeNormals ? pipeline::Normalize(normal) : normal;
}

template <FogKind kFog>
inline float FogFactor(Vec3 cameraPosition, const FogParams& fog) {
  if constexpr (kFog == FogKind::kNone) {
    return 1.0f;
  } else {
    const float distance =
        kFog == FogKind::kRange ? pipeline::Length(cameraPosition) : cameraPosition.z;
    if (fog.stepAtEnd) return distance >= fog.end ? 0.0f : 1.0f;
    return Saturate((fog.end - distance) * fog.scale);
  }
}

// A two-element set enters the texture matrix as (u, v, 1, 0), so its translation sits in
// the third row; a generated one as (x, y, z, 1). Only x and y reach the rasteriser.
template <TexSource kSource, bool kTransform>
inline void TextureCoordinates(const SourceVertex& v, Vec3 normal, const D3DMATRIX& m,
                               float out[2]) {
  if constexpr (kSource == TexSource::kVertex && !kTransform) {
    out[0] = v.u;
    out[1] = v.v;
  } else if constexpr (kSource == TexSource::kVertex) {
    out[0] = v.u * m._11 + v.v * m._21 + m._31;
    out[1] = v.u * m._12 + v.v * m._22 + m._32;
  } else if constexpr (!kTransform) {
    out[0] = normal.x;
    out[1] = normal.y;
  } else {
    out[0] = normal.x * m._11 + normal.y * m._21 + normal.z * m._31 + m._41;
    out[1] = normal.x * m._12 + normal.y * m._22 + normal.z * m._32 + m._42;
  }
}

template <LoopKind kKind>
void RunLoop(const Setup& setup, const SourceVertex* in, std::size_t count,
             ProcessedVertex* out) {
  constexpr bool kNeedsNormal = kKind.lit || kKind.texSource == TexSource::kCameraNormal;
  constexpr bool kNeedsPosition = kKind.fog != FogKind::kNone || kKind.specular;
  for (std::size_t i = 0; i < count; ++i) {
    const SourceVertex& v = in[i];
    ProcessedVertex& o = out[i];
    const Vec3 position{v.x, v.y, v.z};
    pipeline::TransformPoint4(position, setup.worldViewProjection, o.clip);

    Vec3 cameraPosition{};
    if constexpr (kNeedsPosition) {
      cameraPosition = pipeline::TransformPoint(position, setup.worldView);
    }
    Vec3 normal{};
    if constexpr (kNeedsNormal) normal = CameraSpaceNormal(v, setup);

    const Rgba color = pipeline::UnpackColor(v.diffuse);
    if constexpr (kKind.lit) {
      const pipeline::LitColors lit =
          pipeline::LightVertex<kKind.specular>(setup.lighting, normal, cameraPosition, color);
      o.diffuse[0] = lit.diffuse.rgb.r;
      o.diffuse[1] = lit.diffuse.rgb.g;
      o.diffuse[2] = lit.diffuse.rgb.b;
      o.diffuse[3] = lit.diffuse.a;
      o.specular[0] = lit.specular.r;
      o.specular[1] = lit.specular.g;
      o.specular[2] = lit.specular.b;
    } else {
      o.diffuse[0] = color.rgb.r;
      o.diffuse[1] = color.rgb.g;
      o.diffuse[2] = color.rgb.b;
      o.diffuse[3] = color.a;
      o.specular[0] = o.specular[1] = o.specular[2] = 0.0f;
    }
    o.fog = FogFactor<kKind.fog>(cameraPosition, setup.fog);
    TextureCoordinates<kKind.texSource, kKind.texTransform>(v, normal, setup.textureMatrix,
                                                            o.texCoord);
  }
}

// The dispatch below turns the run-time LoopKind into a template argument one field at a
// time: lighting (with specular), then fog, then the texture coordinates.
using Loop = void (*)(const Setup&, const SourceVertex*, std::size_t, ProcessedVertex*);

template <bool kLit, bool kSpecular, FogKind kFog>
Loop PickTextureLoop(const LoopKind& kind) {
  if (kind.texSource == TexSource::kCameraNormal) {
    if (kind.texTransform) {
      return RunLoop<LoopKind{kLit, kSpecular, kFog, TexSource::kCameraNormal, true}>;
    }
    return RunLoop<LoopKind{kLit, kSpecular, kFog, TexSource::kCameraNormal, false}>;
  }
  if (kind.texTransform) return RunLoop<LoopKind{kLit, kSpecular, kFog, TexSource::kVertex, true}>;
  return RunLoop<LoopKind{kLit, kSpecular, kFog, TexSource::kVertex, false}>;
}

template <bool kLit, bool kSpecular>
Loop PickFogLoop(const LoopKind& kind) {
  switch (kind.fog) {
    case FogKind::kRange:
      return PickTextureLoop<kLit, kSpecular, FogKind::kRange>(kind);
    case FogKind::kDepth:
      return PickTextureLoop<kLit, kSpecular, FogKind::kDepth>(kind);
    case FogKind::kNone:
      break;
  }
  return PickTextureLoop<kLit, kSpecular, FogKind::kNone>(kind);
}

Loop PickLoop(const LoopKind& kind) {
  if (!kind.lit) return PickFogLoop<false, false>(kind);
  if (kind.specular) return PickFogLoop<true, true>(kind);
  return PickFogLoop<true, false>(kind);
}

}  // namespace

void ProcessVertices(const DeviceState& state, const SourceVertex* in, std::size_t count,
                     ProcessedVertex* out) {
  if (count == 0) return;
  const Setup setup = MakeSetup(state);
  PickLoop(setup.kind)(setup, in, count, out);
}

}  // namespace compat::d3d8

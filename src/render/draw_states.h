// What a toolkit draw changes on the device, as one value: groups of changes, set group by group
// before the draw and put back afterwards in the reverse order of the groups (each group's own
// changes in their order), every state to its default. So every draw leaves the device at the
// defaults, whatever it changed.
#pragma once

#include <array>
#include <variant>

#include "compat/d3dx/d3dx8.h"
#include "render/draw_steps.h"

struct RenderStateChange {
  D3DRENDERSTATETYPE type;
  DWORD value;
};
// Of texture stage 0, the only stage the toolkit uses.
struct StageStateChange {
  D3DTEXTURESTAGESTATETYPE type;
  DWORD value;
};
// Bound for the draw, unbound after it.
struct TextureChange {
  IDirect3DTexture8* texture;
};
// Stage 0's texture matrix; left set, as nothing reads it once its flags are off again.
struct TextureMatrixChange {
  D3DXMATRIX matrix;
};
// The lighting states, material and lights (see SetLightingStates).
struct LightingChange {
  bool lighting;
  bool specular;
  D3DCOLOR ambient;
  const Material* material;
  Light* const (*lights)[kLightSlots];
};
using StateChange = std::variant<RenderStateChange, StageStateChange, TextureChange,
                                 TextureMatrixChange, LightingChange>;

// The value each state the toolkit changes has between draws.
DWORD DefaultRenderState(D3DRENDERSTATETYPE type);
DWORD DefaultStageState(D3DTEXTURESTAGESTATETYPE type);

class DrawStates {
 public:
  static constexpr int kMaxChanges = 16;
  static constexpr int kMaxGroups = 8;

  // Starts a group: the changes added next are undone together.
  DrawStates& Group();
  DrawStates& Add(const StateChange& change);

  void Apply(IDirect3DDevice8* device) const;
  void Restore(IDirect3DDevice8* device) const;

 private:
  std::array<StateChange, kMaxChanges> changes_{};
  std::array<int, kMaxGroups + 1> groupStarts_{};  // the first change of each group
  int changeCount_ = 0;
  int groupCount_ = 0;
};

// What the D3DX stand-in may ask of this Direct3D stand-in's own objects beyond Direct3D's
// interfaces: asked for through QueryInterface, as COM extensions are, so that an object of
// somebody else's (tests wrap devices of their own around ours) answers E_NOINTERFACE and the
// caller goes Direct3D's own way. A query that succeeds adds a reference to the object, which
// the caller gives back by releasing the object.
#pragma once

#include <vector>

#include "compat/d3d8/d3d8.h"

namespace compat::d3d8 {

// A texture that takes its whole level at once, as a lock, a copy and an unlock would write it,
// without the copy: width x height texels, rows top first, the unused byte of X8R8G8B8 at 0xFF.
struct ITexelStore {
  virtual HRESULT Fill(std::vector<DWORD>&& texels) = 0;

 protected:
  ~ITexelStore() = default;
};
inline constexpr IID IID_ITexelStore = {
    0x4d6f7276, 0x616e, 0x0001, {0x8a, 0x3c, 0x51, 0x75, 0x69, 0x6c, 0x6c, 0x01}};

// A device that draws at more real pixels than its size: how many real pixels per device pixel
// textures are worth making for (the larger of x and y).
struct ITextureDetail {
  virtual float TextureDetailScale() = 0;

 protected:
  ~ITextureDetail() = default;
};
inline constexpr IID IID_ITextureDetail = {
    0x4d6f7276, 0x616e, 0x0002, {0x8a, 0x3c, 0x51, 0x75, 0x69, 0x6c, 0x6c, 0x02}};

// The answer of an object of ours that has the one interface `own` of identity `ownId`.
template <class Own>
HRESULT AnswerQuery(IUnknown& object, Own& own, REFIID ownId, REFIID asked, void** answer) {
  if (!(asked == ownId)) return object.IUnknown::QueryInterface(asked, answer);
  object.AddRef();
  *answer = &own;
  return D3D_OK;
}

}  // namespace compat::d3d8

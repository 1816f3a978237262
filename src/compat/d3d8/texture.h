// Textures: 32-bit texels in memory while locked, in OpenGL from the unlock on. A texture is
// mostly written once and drawn for the rest of the run, so a copy in memory would double what
// it costs; a later lock reads the texels back. (The OpenGL context outlives a reset, so the
// managed pool keeps its content as Direct3D's does.) A new texture reads opaque black; its
// texels are set out only when first wanted, since most are filled whole straight away and
// setting out megabytes of black first costs time.
#pragma once

#include <vector>

#include "compat/d3d8/own_interfaces.h"
#include "compat/d3d8/ref_counted.h"

namespace compat::d3d8 {

class Device;

class Texture final : public RefCounted<IDirect3DTexture8>, public ITexelStore {
 public:
  Texture(Device* device, UINT width, UINT height, D3DFORMAT format, DWORD usage, D3DPOOL pool);

  HRESULT QueryInterface(REFIID id, void** object) override {
    return AnswerQuery<ITexelStore>(*this, *this, IID_ITexelStore, id, object);
  }
  DWORD GetLevelCount() override { return 1; }
  HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* description) override;
  HRESULT LockRect(UINT level, D3DLOCKED_RECT* lockedRect, const RECT* rect,
                   DWORD flags) override;
  HRESULT UnlockRect(UINT level) override;

  UINT Width() const { return width_; }
  UINT Height() const { return height_; }
  D3DFORMAT Format() const { return format_; }
  // Empty once they live in OpenGL only.
  const std::vector<DWORD>& Texels() const;
  // After an upload to OpenGL: memory is given back until the next lock.
  void DropTexels();
  HRESULT Fill(std::vector<DWORD>&& texels) override;

  // The OpenGL texture, made and refreshed by the rasteriser.
  unsigned glName = 0;
  bool changed = true;

  static bool SupportedFormat(D3DFORMAT format);

 private:
  ~Texture() override;

  Device* device_;
  UINT width_;
  UINT height_;
  D3DFORMAT format_;
  DWORD usage_;
  D3DPOOL pool_;
  void SetOutBlank() const;

  mutable std::vector<DWORD> texels_;
  mutable bool blank_ = true;  // never written: reads opaque black, texels not yet set out
  bool locked_ = false;
};

}  // namespace compat::d3d8

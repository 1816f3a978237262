#include "render/texture.h"

StatusCode Texture::Load(const char* path, unsigned width, unsigned height) {
  if (!device || !device->IsReady()) return status::kDeviceNotReady;
  Release();
  const HRESULT result =
      compat::d3dx::BeginTextureFromFile(device->GetD3DDevice(), path, width, height,
                                         D3DFMT_UNKNOWN, D3DPOOL_MANAGED, &texture, pending);
  if (FAILED(result)) {
    texture = nullptr;  // whatever the library left there is not ours
    return status::kTextureNotLoaded;
  }
  return 0;
}

IDirect3DTexture8* Texture::GetD3DTexture() {
  if (pending) {
    // A device that refuses even the original's texture leaves none: the draws go untextured.
    compat::d3dx::FinishTexture(*pending, &texture);
    pending.reset();
  }
  return texture;
}

void Texture::Release() {
  pending.reset();
  if (!texture) return;
  texture->Release();
  texture = nullptr;
}

bool MakeOneLoadedTexture() { return compat::d3dx::MakeOneReadyTexture(); }

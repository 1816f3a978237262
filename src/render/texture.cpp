#include "render/texture.h"

#include "compat/d3dx/d3dx8.h"

StatusCode Texture::Load(const char* path, unsigned width, unsigned height) {
  if (!device || !device->IsReady()) return status::kDeviceNotReady;
  Release();
  const HRESULT result = D3DXCreateTextureFromFileExA(
      device->GetD3DDevice(), path, width, height, 1, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
      D3DX_DEFAULT, D3DX_FILTER_NONE, 0, nullptr, nullptr, &texture);
  if (FAILED(result)) {
    texture = nullptr;  // whatever the library left there is not ours
    return status::kTextureNotLoaded;
  }
  return 0;
}

void Texture::Release() {
  if (!texture) return;
  texture->Release();
  texture = nullptr;
}

#include "compat/d3d8/texture.h"

#include <utility>

#include "compat/d3d8/device.h"

namespace compat::d3d8 {
namespace {

constexpr DWORD kOpaqueBlack = 0xFF000000u;

}  // namespace

bool Texture::SupportedFormat(D3DFORMAT format) {
  return format == D3DFMT_X8R8G8B8 || format == D3DFMT_A8R8G8B8;
}

Texture::Texture(Device* device, UINT width, UINT height, D3DFORMAT format, DWORD usage,
                 D3DPOOL pool)
    : device_(device),
      width_(width),
      height_(height),
      format_(format),
      usage_(usage),
      pool_(pool) {
  device_->AddRef();
  if (pool_ == D3DPOOL_DEFAULT) device_->AddDefaultPoolResource();
}

Texture::~Texture() {
  device_->Forget(this);
  if (pool_ == D3DPOOL_DEFAULT) device_->RemoveDefaultPoolResource();
  device_->Release();
}

HRESULT Texture::GetLevelDesc(UINT level, D3DSURFACE_DESC* description) {
  if (level != 0 || !description) return D3DERR_INVALIDCALL;
  *description = {format_, D3DRTYPE_SURFACE, usage_, pool_,
                  static_cast<UINT>(std::size_t{width_} * height_ * sizeof(DWORD)),
                  D3DMULTISAMPLE_NONE, width_, height_};
  return D3D_OK;
}

HRESULT Texture::LockRect(UINT level, D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD) {
  if (level != 0 || !lockedRect || locked_) return D3DERR_INVALIDCALL;
  std::size_t offset = 0;
  if (rect) {
    if (rect->left < 0 || rect->top < 0 || rect->left >= rect->right ||
        rect->top >= rect->bottom || static_cast<UINT>(rect->right) > width_ ||
        static_cast<UINT>(rect->bottom) > height_) {
      return D3DERR_INVALIDCALL;
    }
    offset = static_cast<std::size_t>(rect->top) * width_ + static_cast<std::size_t>(rect->left);
  }
  if (blank_) {
    SetOutBlank();
  } else if (texels_.empty()) {
    device_->ReadTexels(*this, texels_);
  }
  lockedRect->Pitch = static_cast<int>(width_ * sizeof(DWORD));
  lockedRect->pBits = texels_.data() + offset;
  locked_ = true;
  return D3D_OK;
}

void Texture::SetOutBlank() const {
  texels_.assign(static_cast<std::size_t>(width_) * height_, kOpaqueBlack);
  blank_ = false;
}

const std::vector<DWORD>& Texture::Texels() const {
  if (blank_) SetOutBlank();
  return texels_;
}

HRESULT Texture::Fill(std::vector<DWORD>&& texels) {
  if (locked_ || texels.size() != static_cast<std::size_t>(width_) * height_) {
    return D3DERR_INVALIDCALL;
  }
  texels_ = std::move(texels);
  blank_ = false;
  changed = true;
  device_->UploadTexels(*this);
  return D3D_OK;
}

void Texture::DropTexels() {
  if (locked_) return;
  std::vector<DWORD>().swap(texels_);
}

HRESULT Texture::UnlockRect(UINT level) {
  if (level != 0 || !locked_) return D3DERR_INVALIDCALL;
  locked_ = false;
  changed = true;
  device_->UploadTexels(*this);
  return D3D_OK;
}

}  // namespace compat::d3d8

#include "compat/d3d8/device.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "compat/clock.h"
#include "compat/d3d8/buffers.h"
#include "compat/d3d8/present_hook_internal.h"
#include "compat/d3d8/texture.h"
#include "compat/run_config.h"
#include "compat/win32/window_internal.h"

namespace compat::d3d8 {
namespace {

// Tells the back buffer where a draw may write depth: the screen rectangle of its vertices, in
// real pixels with rows from the top, two pixels wider on every side for the pixel-centre shift
// and rounding. A vertex at or behind the eye gives no useful rectangle, so the whole buffer
// counts.
void MarkDepthFootprint(const std::vector<ProcessedVertex>& vertices, GlBackBuffer& backBuffer) {
  float left = 1.0f;
  float top = 1.0f;
  float right = -1.0f;
  float bottom = -1.0f;
  for (const ProcessedVertex& vertex : vertices) {
    const float w = vertex.clip[3];
    if (!(w > 1e-6f)) {
      backBuffer.MarkAllDepthWritten();
      return;
    }
    const float x = vertex.clip[0] / w;
    const float down = -vertex.clip[1] / w;  // clip y points up, rows count down
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, down);
    bottom = std::max(bottom, down);
  }
  if (right < left) return;
  const auto toPixels = [](float ndc, int size) {
    return (std::clamp(ndc, -2.0f, 2.0f) * 0.5f + 0.5f) * static_cast<float>(size);
  };
  const int width = backBuffer.Width();
  const int height = backBuffer.Height();
  backBuffer.MarkDepthWritten(static_cast<int>(std::floor(toPixels(left, width))) - 2,
                              static_cast<int>(std::floor(toPixels(top, height))) - 2,
                              static_cast<int>(std::ceil(toPixels(right, width))) + 2,
                              static_cast<int>(std::ceil(toPixels(bottom, height))) + 2);
}

PixelSize SizeOf(const D3DPRESENT_PARAMETERS& parameters) {
  return {static_cast<int>(parameters.BackBufferWidth),
          static_cast<int>(parameters.BackBufferHeight)};
}

}  // namespace

float Device::TextureDetailScale() {
  const PixelScale scale = backBuffer_->DetailScale();
  return std::max(scale.x, scale.y);
}

HRESULT Device::Create(IDirect3D8* owner, HWND window, const D3DPRESENT_PARAMETERS& parameters,
                       const RunConfig& settings, IDirect3DDevice8** device) {
  auto backBuffer = GlBackBuffer::Create(window, SizeOf(parameters), settings.render);
  if (!backBuffer) return D3DERR_NOTAVAILABLE;
  auto rasteriser = GlRasteriser::Create(settings.render.webGl2Only);
  if (!rasteriser) return D3DERR_NOTAVAILABLE;
  *device = new Device(owner, window, parameters, settings, std::move(backBuffer),
                       std::move(rasteriser));
  return D3D_OK;
}

Device::Device(IDirect3D8* owner, HWND window, const D3DPRESENT_PARAMETERS& parameters,
               const RunConfig& settings, std::unique_ptr<GlBackBuffer> backBuffer,
               std::unique_ptr<GlRasteriser> rasteriser)
    : owner_(owner),
      window_(window),
      parameters_(parameters),
      settings_(settings),
      backBuffer_(std::move(backBuffer)),
      rasteriser_(std::move(rasteriser)),
      state_(MakeDefaultDeviceState(parameters.BackBufferWidth, parameters.BackBufferHeight)) {
  owner_->AddRef();
  ApplyPresentParameters();
}

Device::~Device() {
  backBuffer_->MakeCurrent();
  rasteriser_.reset();
  backBuffer_.reset();
  owner_->Release();
}

void Device::ApplyPresentParameters() {
  backBuffer_->SetFullScreen(!parameters_.Windowed && !settings_.windowed);
  const bool immediate = parameters_.FullScreen_PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE;
  backBuffer_->SetSwapInterval(settings_.vsync || !immediate);
}

HRESULT Device::TestCooperativeLevel() {
  const bool minimised = win32::IsMinimised(window_);
  if (loss_ == Loss::None && minimised) loss_ = Loss::Lost;
  // Nothing is shown while minimised; a short wait keeps the frame loop from spinning a core.
  if (minimised) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  if (loss_ == Loss::Lost && !minimised) loss_ = Loss::NotReset;
  switch (loss_) {
    case Loss::Lost:
      return D3DERR_DEVICELOST;
    case Loss::NotReset:
      return D3DERR_DEVICENOTRESET;
    case Loss::None:
      break;
  }
  return D3D_OK;
}

HRESULT Device::Reset(D3DPRESENT_PARAMETERS* parameters) {
  if (!parameters) return D3DERR_INVALIDCALL;
  if (TestCooperativeLevel() == D3DERR_DEVICELOST) return D3DERR_DEVICELOST;
  // As on a real driver, resources in the default pool must be gone first.
  if (defaultPoolResources_ > 0) return D3DERR_INVALIDCALL;
  if (parameters->BackBufferWidth != parameters_.BackBufferWidth ||
      parameters->BackBufferHeight != parameters_.BackBufferHeight) {
    // A new size needs a new back buffer, but not a new context: the rasteriser stays.
    if (!backBuffer_->Resize(SizeOf(*parameters))) {
      return D3DERR_NOTAVAILABLE;
    }
  }
  parameters_ = *parameters;
  state_ = MakeDefaultDeviceState(parameters_.BackBufferWidth, parameters_.BackBufferHeight);
  bindings_ = DrawBindings{};
  loss_ = Loss::None;
  ApplyPresentParameters();
  return D3D_OK;
}

HRESULT Device::Present(const RECT*, const RECT*, HWND, const void*) {
  if (IsLost()) return D3DERR_DEVICELOST;
  const bool rasterised = FrameIsDrawn();
  if (rasterised && settings_.presentToWindow) {
    backBuffer_->PresentToWindow();
    rasteriser_->InvalidateStateCache();
  }
  RunPresentHook(*backBuffer_, rasterised);
  AdvanceVirtualClock();
  return D3D_OK;
}

HRESULT Device::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                      DWORD) {
  // Clearing parts of the target is never asked for; only the whole viewport is cleared.
  if (count != 0 || rects) return D3DERR_INVALIDCALL;
  if (IsLost() || !FrameIsDrawn()) return D3D_OK;
  backBuffer_->Clear(flags & D3DCLEAR_TARGET, color, flags & D3DCLEAR_ZBUFFER, z);
  rasteriser_->InvalidateStateCache();
  return D3D_OK;
}

HRESULT Device::CreateVertexBuffer(UINT length, DWORD usage, DWORD, D3DPOOL pool,
                                   IDirect3DVertexBuffer8** buffer) {
  if (!buffer || length == 0) return D3DERR_INVALIDCALL;
  *buffer = nullptr;
  *buffer = new VertexBuffer(this, length, usage, pool);
  return D3D_OK;
}

HRESULT Device::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                  IDirect3DIndexBuffer8** buffer) {
  if (!buffer || length == 0) return D3DERR_INVALIDCALL;
  *buffer = nullptr;
  if (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32) return D3DERR_INVALIDCALL;
  *buffer = new IndexBuffer(this, length, usage, pool);
  return D3D_OK;
}

HRESULT Device::CreateTexture(UINT width, UINT height, UINT, DWORD usage, D3DFORMAT format,
                              D3DPOOL pool, IDirect3DTexture8** texture) {
  if (!texture) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  if (width == 0 || height == 0 || width > 4096 || height > 4096 ||
      !Texture::SupportedFormat(format)) {
    return D3DERR_INVALIDCALL;
  }
  // One level only: the show never asks for a mipmap chain.
  *texture = new Texture(this, width, height, format, usage, pool);
  return D3D_OK;
}

HRESULT Device::SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) {
  if (stage >= kTextureStageCount) return D3DERR_INVALIDCALL;
  // Every texture this device hands out is one of ours.
  bindings_.textures[stage] = static_cast<Texture*>(static_cast<IDirect3DTexture8*>(texture));
  return D3D_OK;
}

HRESULT Device::GetTexture(DWORD stage, IDirect3DBaseTexture8** texture) {
  if (stage >= kTextureStageCount || !texture) return D3DERR_INVALIDCALL;
  *texture = bindings_.textures[stage];
  if (*texture) (*texture)->AddRef();
  return D3D_OK;
}

HRESULT Device::SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) {
  if (stream != 0) return D3DERR_INVALIDCALL;
  bindings_.vertexBuffer = static_cast<const VertexBuffer*>(buffer);
  bindings_.stride = stride;
  return D3D_OK;
}

HRESULT Device::SetVertexShader(DWORD handle) {
  bindings_.vertexShader = handle;
  return D3D_OK;
}

HRESULT Device::SetIndices(IDirect3DIndexBuffer8* buffer, UINT baseVertexIndex) {
  bindings_.indexBuffer = static_cast<const IndexBuffer*>(buffer);
  bindings_.baseVertexIndex = baseVertexIndex;
  return D3D_OK;
}

HRESULT Device::BeginScene() {
  if (bindings_.inScene) return D3DERR_INVALIDCALL;
  bindings_.inScene = true;
  return D3D_OK;
}

HRESULT Device::EndScene() {
  if (!bindings_.inScene) return D3DERR_INVALIDCALL;
  bindings_.inScene = false;
  return D3D_OK;
}

HRESULT Device::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount,
                                     UINT startIndex, UINT primitiveCount) {
  const DrawBindings& bound = bindings_;
  if (!bound.inScene || type != D3DPT_TRIANGLELIST || !bound.vertexBuffer ||
      !bound.indexBuffer || bound.vertexShader != kVertexFormat ||
      bound.stride != sizeof(SourceVertex)) {
    return D3DERR_INVALIDCALL;
  }
  // Everything the draw reads must lie inside the buffers.
  const std::uint64_t lastVertex =
      std::uint64_t{bound.baseVertexIndex} + minIndex + vertexCount;
  const std::uint64_t lastIndex = std::uint64_t{startIndex} + 3ull * primitiveCount;
  if (lastVertex * sizeof(SourceVertex) > bound.vertexBuffer->Bytes().size() ||
      lastIndex * sizeof(std::uint16_t) > bound.indexBuffer->Bytes().size()) {
    return D3DERR_INVALIDCALL;
  }
  if (IsLost() || !FrameIsDrawn() || primitiveCount == 0) return D3D_OK;
  return Rasterise(minIndex, vertexCount, startIndex, primitiveCount);
}

HRESULT Device::Rasterise(UINT minIndex, UINT vertexCount, UINT startIndex,
                          UINT primitiveCount) {
  const DrawBindings& bound = bindings_;
  const auto* source = reinterpret_cast<const SourceVertex*>(bound.vertexBuffer->Bytes().data()) +
                       bound.baseVertexIndex + minIndex;
  processed_.resize(vertexCount);
  ProcessVertices(state_, source, vertexCount, processed_.data());

  // Indices count from the first processed vertex; triangles that reach outside the vertex
  // range given to the draw are left out rather than read from beyond it.
  const auto* indices =
      reinterpret_cast<const std::uint16_t*>(bound.indexBuffer->Bytes().data()) + startIndex;
  triangles_.clear();
  for (UINT triangle = 0; triangle < primitiveCount; ++triangle) {
    const std::uint16_t* corner = indices + 3 * triangle;
    if (corner[0] < minIndex || corner[1] < minIndex || corner[2] < minIndex ||
        corner[0] - minIndex >= vertexCount || corner[1] - minIndex >= vertexCount ||
        corner[2] - minIndex >= vertexCount) {
      continue;
    }
    for (int k = 0; k < 3; ++k) {
      triangles_.push_back(static_cast<std::uint16_t>(corner[k] - minIndex));
    }
  }
  if (state_.renderStates[D3DRS_ZENABLE] && state_.renderStates[D3DRS_ZWRITEENABLE]) {
    MarkDepthFootprint(processed_, *backBuffer_);
  }
  backBuffer_->BindForDrawing();
  rasteriser_->Draw(state_, bound.textures[0],
                    {processed_.data(), processed_.size(), triangles_.data(), triangles_.size()},
                    backBuffer_->Scale(), backBuffer_->CurrentDepthSlice());
  return D3D_OK;
}

void Device::Forget(Texture* texture) {
  for (Texture*& bound : bindings_.textures) {
    if (bound == texture) bound = nullptr;
  }
  if (texture->glName) {
    backBuffer_->MakeCurrent();
    rasteriser_->DeleteTexture(*texture);
  }
}

void Device::UploadTexels(Texture& texture) {
  backBuffer_->MakeCurrent();
  rasteriser_->UploadTexture(texture);
}

void Device::ReadTexels(const Texture& texture, std::vector<DWORD>& texels) {
  texels.assign(std::size_t{texture.Width()} * texture.Height(), 0);
  backBuffer_->MakeCurrent();
  rasteriser_->ReadTexture(texture, texels.data());
}

void Device::Forget(const VertexBuffer* buffer) {
  if (bindings_.vertexBuffer == buffer) bindings_.vertexBuffer = nullptr;
}

void Device::Forget(const IndexBuffer* buffer) {
  if (bindings_.indexBuffer == buffer) bindings_.indexBuffer = nullptr;
}

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
  if (state >= kRenderStateCount) return D3DERR_INVALIDCALL;
  state_.renderStates[state] = value;
  return D3D_OK;
}

HRESULT Device::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
  if (state >= kRenderStateCount || !value) return D3DERR_INVALIDCALL;
  *value = state_.renderStates[state];
  return D3D_OK;
}

HRESULT Device::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
  if (stage >= kTextureStageCount || type >= kStageStateCount) return D3DERR_INVALIDCALL;
  state_.stageStates[stage][type] = value;
  return D3D_OK;
}

HRESULT Device::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) {
  if (stage >= kTextureStageCount || type >= kStageStateCount || !value) {
    return D3DERR_INVALIDCALL;
  }
  *value = state_.stageStates[stage][type];
  return D3D_OK;
}

HRESULT Device::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
  D3DMATRIX* stored = FindTransform(state_, state);
  if (!stored || !matrix) return D3DERR_INVALIDCALL;
  *stored = *matrix;
  return D3D_OK;
}

HRESULT Device::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) {
  D3DMATRIX* stored = FindTransform(state_, state);
  if (!stored || !matrix) return D3DERR_INVALIDCALL;
  *matrix = *stored;
  return D3D_OK;
}

HRESULT Device::SetMaterial(const D3DMATERIAL8* material) {
  if (!material) return D3DERR_INVALIDCALL;
  state_.material = *material;
  return D3D_OK;
}

HRESULT Device::GetMaterial(D3DMATERIAL8* material) {
  if (!material) return D3DERR_INVALIDCALL;
  *material = state_.material;
  return D3D_OK;
}

HRESULT Device::SetLight(DWORD index, const D3DLIGHT8* light) {
  if (index >= kMaxLights || !light) return D3DERR_INVALIDCALL;
  state_.lights[index].light = *light;
  state_.lights[index].defined = true;
  return D3D_OK;
}

HRESULT Device::GetLight(DWORD index, D3DLIGHT8* light) {
  if (index >= kMaxLights || !light || !state_.lights[index].defined) return D3DERR_INVALIDCALL;
  *light = state_.lights[index].light;
  return D3D_OK;
}

HRESULT Device::LightEnable(DWORD index, BOOL enable) {
  if (index >= kMaxLights) return D3DERR_INVALIDCALL;
  LightSlot& slot = state_.lights[index];
  if (!slot.defined) {
    slot.light = DefaultLight();
    slot.defined = true;
  }
  slot.enabled = enable != FALSE;
  return D3D_OK;
}

HRESULT Device::GetLightEnable(DWORD index, BOOL* enable) {
  if (index >= kMaxLights || !enable || !state_.lights[index].defined) return D3DERR_INVALIDCALL;
  *enable = state_.lights[index].enabled ? TRUE : FALSE;
  return D3D_OK;
}

HRESULT Device::SetViewport(const D3DVIEWPORT8* viewport) {
  if (!viewport || viewport->Width == 0 || viewport->Height == 0 ||
      viewport->X + viewport->Width > parameters_.BackBufferWidth ||
      viewport->Y + viewport->Height > parameters_.BackBufferHeight) {
    return D3DERR_INVALIDCALL;
  }
  state_.viewport = *viewport;
  return D3D_OK;
}

HRESULT Device::GetViewport(D3DVIEWPORT8* viewport) {
  if (!viewport) return D3DERR_INVALIDCALL;
  *viewport = state_.viewport;
  return D3D_OK;
}

}  // namespace compat::d3d8

#include "compat/d3dx/texture_load.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "compat/d3dx/background_task.h"
#include "compat/d3dx/high_resolution.h"
#include "compat/d3dx/image_file.h"
#include "compat/d3dx/resample.h"
#include "compat/d3dx/texture_making.h"
#include "compat/win32/win32.h"

namespace compat::d3dx {
namespace {

// The high-resolution picture, made in the background. The drawing thread reads `made` and
// `picture` only once the task is done.
struct LargerPicture {
  LargerPicture(std::string file, std::uint32_t detailFactor, UINT askedWidth, UINT askedHeight)
      : resolved(std::move(file)), factor(detailFactor), width(askedWidth), height(askedHeight) {}

  const std::string resolved;
  const std::uint32_t factor;
  const UINT width;  // asked for
  const UINT height;
  // False once the load is let go: the file is still read, so that a damaged one is named as
  // it would have been, but not resampled.
  std::atomic<bool> wanted{true};
  bool made = false;
  Image picture;  // at its texture's size
};

void MakeLargerPicture(LargerPicture& larger) {
  Image image;
  ImageFileFormat format = ImageFileFormat::Unknown;
  if (!ReadHighResolution(larger.resolved, image, format)) return;
  if (!larger.wanted.load(std::memory_order_relaxed)) return;
  const UINT width = DetailedSize(larger.width, larger.factor, image.width);
  const UINT height = DetailedSize(larger.height, larger.factor, image.height);
  larger.picture = ResampleTriangle(std::move(image), width, height);
  larger.made = true;
}

// The original alone, at the size asked for or its own.
HRESULT MakeFromOriginal(IDirect3DDevice8* device, const char* path, const TextureRequest& request,
                         IDirect3DTexture8** texture) {
  Image image;
  ImageFileFormat format = ImageFileFormat::Unknown;
  const ImageLoadStatus status = LoadImageFile(path, image, format);
  if (status != ImageLoadStatus::Ok) return LoadFailure(status);
  const UINT width = ChooseSize(request.width, image.width);
  const UINT height = ChooseSize(request.height, image.height);
  return MakeTexture(device, std::move(image), width, height, request, texture);
}

}  // namespace

class TextureLoad {
 public:
  TextureLoad(IDirect3DDevice8* device, std::string path, const TextureRequest& request,
              Image original, std::shared_ptr<LargerPicture> larger,
              std::shared_ptr<BackgroundTask> task)
      : device_(device),
        path_(std::move(path)),
        request_(request),
        original_(std::move(original)),
        larger_(std::move(larger)),
        task_(std::move(task)) {
    device_->AddRef();
  }
  TextureLoad(const TextureLoad&) = delete;
  TextureLoad& operator=(const TextureLoad&) = delete;

  ~TextureLoad() {
    larger_->wanted = false;
    if (texture_) texture_->Release();
    device_->Release();
  }

  bool Made() const { return made_; }
  bool PictureReady() const { return task_->Done(); }

  void Make() {
    task_->Finish();
    made_ = true;
    if (larger_->made) {
      Image picture = std::move(larger_->picture);
      const UINT width = picture.width;
      const UINT height = picture.height;
      result_ = MakeTexture(device_, std::move(picture), width, height, request_, &texture_);
      if (SUCCEEDED(result_)) return;
    }
    result_ = MakeTexture(device_, std::move(original_), request_.width, request_.height, request_,
                          &texture_);
    if (FAILED(result_)) {
      OutputDebugStringA(("Morvane: the device refused the texture of " + path_ + "\n").c_str());
    }
  }

  HRESULT Take(IDirect3DTexture8** texture) {
    *texture = texture_;
    texture_ = nullptr;
    return result_;
  }

 private:
  IDirect3DDevice8* device_;  // one reference
  const std::string path_;
  const TextureRequest request_;
  Image original_;  // the picture to fall back on
  std::shared_ptr<LargerPicture> larger_;
  std::shared_ptr<BackgroundTask> task_;
  bool made_ = false;
  HRESULT result_ = D3D_OK;
  IDirect3DTexture8* texture_ = nullptr;  // one reference, until taken
};

namespace {

// The loads begun and not yet made, oldest first; only the drawing thread touches them.
std::vector<std::weak_ptr<TextureLoad>>& Unfinished() {
  static std::vector<std::weak_ptr<TextureLoad>> loads;
  return loads;
}

}  // namespace

HRESULT BeginTextureFromFile(IDirect3DDevice8* device, const char* path, UINT width, UINT height,
                             D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8** texture,
                             std::shared_ptr<TextureLoad>& load) {
  load.reset();
  if (texture) *texture = nullptr;
  if (!device || !path || !texture || !FormatSupported(format)) return D3DERR_INVALIDCALL;
  const TextureRequest request{width, height, 0, format, pool};
  // Only a size the caller chose can be multiplied: a file's own size is the caller's to know.
  const float detail =
      SizeGiven(width) && SizeGiven(height) ? TextureDetailScale(device) : 1.0f;
  const std::string resolved = FindHighResolution(path, detail);
  if (resolved.empty()) return MakeFromOriginal(device, path, request, texture);

  const std::uint32_t factor = DetailFactor(detail);
  Image original;
  ImageFileFormat fileFormat = ImageFileFormat::Unknown;
  const ImageLoadStatus status = LoadImageFile(path, original, fileFormat);
  if (status != ImageLoadStatus::Ok) {
    // Without the original only the larger picture can make the texture: it is made at once.
    Image image;
    if (!ReadHighResolution(resolved, image, fileFormat)) return LoadFailure(status);
    const UINT madeWidth = DetailedSize(width, factor, image.width);
    const UINT madeHeight = DetailedSize(height, factor, image.height);
    return MakeTexture(device, std::move(image), madeWidth, madeHeight, request, texture);
  }

  auto larger = std::make_shared<LargerPicture>(resolved, factor, width, height);
  auto task = std::make_shared<BackgroundTask>([larger] { MakeLargerPicture(*larger); });
  load = std::make_shared<TextureLoad>(device, path, request, std::move(original), larger, task);
  Unfinished().push_back(load);
  QueueInBackground(std::move(task));
  return D3D_OK;
}

HRESULT FinishTexture(TextureLoad& load, IDirect3DTexture8** texture) {
  if (!load.Made()) load.Make();
  return load.Take(texture);
}

bool MakeOneReadyTexture() {
  // A frame has been drawn: the pictures of the later ones may be made from now on.
  BeginBackgroundWork();
  std::vector<std::weak_ptr<TextureLoad>>& loads = Unfinished();
  std::erase_if(loads, [](const std::weak_ptr<TextureLoad>& weak) {
    const std::shared_ptr<TextureLoad> load = weak.lock();
    return !load || load->Made();
  });
  for (const std::weak_ptr<TextureLoad>& weak : loads) {
    const std::shared_ptr<TextureLoad> load = weak.lock();
    if (!load->PictureReady()) continue;
    load->Make();
    return true;
  }
  return false;
}

}  // namespace compat::d3dx

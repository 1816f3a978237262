// JPEG files decoded by the browser: an image bitmap of the bytes, drawn onto a canvas of its
// size to read its pixels, without colour management, turned into opaque RGB.
#include <emscripten/emscripten.h>

#include "compat/d3dx/jpeg_decoder.h"

namespace compat::d3dx {
namespace {

// Width and height of the decoded picture (its RGBA pixels kept on the page until taken), or 0
// when the browser refuses the bytes.
EM_ASYNC_JS(int, DecodeImageOnPage, (const std::uint8_t* bytes, int size, int* height), {
  try {
    const blob = new Blob([HEAPU8.slice(bytes, bytes + size)], {type: 'image/jpeg'});
    const bitmap = await createImageBitmap(
        blob, {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    Module.morvaneDecodedPixels = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
    HEAP32[height >> 2] = bitmap.height;
    return bitmap.width;
  } catch (e) {
    return 0;
  }
});

// RGBA bytes to 0xFFRRGGBB texels.
EM_JS(void, TakePixels, (std::uint32_t* texels, int count), {
  const rgba = Module.morvaneDecodedPixels;
  for (let i = 0; i < count; ++i) {
    HEAPU32[(texels >> 2) + i] =
        (0xFF000000 | (rgba[4 * i] << 16) | (rgba[4 * i + 1] << 8) | rgba[4 * i + 2]) >>> 0;
  }
  Module.morvaneDecodedPixels = null;
});

}  // namespace

bool DecodeJpeg(const std::uint8_t* bytes, std::size_t size, Image& image) {
  if (!bytes || size == 0) return false;
  int height = 0;
  const int width = DecodeImageOnPage(bytes, static_cast<int>(size), &height);
  if (width <= 0 || !ImageSizeAllowed(static_cast<std::uint64_t>(width),
                                      static_cast<std::uint64_t>(height))) {
    return false;
  }
  image.width = static_cast<std::uint32_t>(width);
  image.height = static_cast<std::uint32_t>(height);
  image.hasAlpha = false;
  image.texels.resize(std::size_t{image.width} * image.height);
  TakePixels(image.texels.data(), static_cast<int>(image.texels.size()));
  return true;
}

}  // namespace compat::d3dx

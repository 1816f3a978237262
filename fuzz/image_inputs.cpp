// The two picture decoders behind texture loading, each handed its own format.
#include "compat/d3dx/bmp_decoder.h"
#include "compat/d3dx/image.h"
#include "compat/d3dx/jpeg_decoder.h"
#include "fuzz_targets.h"
#include "promise.h"

namespace {

using compat::d3dx::Image;

// What the texture upload relies on: a size within the caps, one texel per pixel, and opaque
// texels when the picture claims no alpha.
void CheckDecoded(const Image& image, const char* target) {
  Promise(compat::d3dx::ImageSizeAllowed(image.width, image.height), target,
          "the size is within the caps");
  Promise(image.texels.size() == std::size_t{image.width} * image.height, target,
          "one texel per pixel");
  if (image.hasAlpha) return;
  for (const std::uint32_t texel : image.texels) {
    Promise((texel >> 24) == 0xFF, target, "a picture without alpha is opaque");
  }
}

}  // namespace

bool BmpAccepts(const std::uint8_t* data, std::size_t size) {
  Image image;
  if (!compat::d3dx::DecodeBmp(data, size, image)) return false;
  CheckDecoded(image, "bmp");
  return true;
}

bool JpegAccepts(const std::uint8_t* data, std::size_t size) {
  Image image;
  if (!compat::d3dx::DecodeJpeg(data, size, image)) return false;
  CheckDecoded(image, "jpeg");
  Promise(!image.hasAlpha, "jpeg", "a JPEG has no alpha");
  return true;
}

#include "image/png_writer.h"

#include <png.h>

#include <cstring>

namespace datagen {

namespace {

bool Write(int width, int height, png_uint_32 format, int channels, const std::uint8_t* pixels,
           const std::string& path, std::string& error) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(width);
  png.height = static_cast<png_uint_32>(height);
  png.format = format;
  if (png_image_write_to_file(&png, path.c_str(), 0, pixels, width * channels, nullptr) == 0) {
    error = "cannot write " + path + ": " + png.message;
    png_image_free(&png);
    return false;
  }
  return true;
}

}  // namespace

bool WritePng(const Image8& image, const std::string& path, std::string& error) {
  return Write(image.width, image.height, PNG_FORMAT_RGB, 3, image.rgb.data(), path, error);
}

bool WritePngRgba(int width, int height, const std::vector<std::uint8_t>& rgba,
                  const std::string& path, std::string& error) {
  return Write(width, height, PNG_FORMAT_RGBA, 4, rgba.data(), path, error);
}

}  // namespace datagen

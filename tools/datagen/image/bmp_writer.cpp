#include "image/bmp_writer.h"

#include "formats/bmp_format.h"

namespace datagen {

std::vector<std::uint8_t> EncodeBmp24(const Image8& image) {
  return formats::bmp::EncodeRgb24(image.width, image.height, [&image](int x, int y) {
    const std::uint8_t* rgb = image.rgb.data() + (std::size_t(y) * image.width + x) * 3;
    return std::uint32_t{rgb[0]} << 16 | std::uint32_t{rgb[1]} << 8 | rgb[2];
  });
}

}  // namespace datagen

#include "compat/d3dx/bmp_decoder.h"

#include "compat/d3dx/bmp_layout.h"

namespace compat::d3dx {

bool DecodeBmp(const std::uint8_t* bytes, std::size_t size, Image& image) {
  bmp::Layout layout;
  if (!bytes || !bmp::ParseLayout(bytes, size, layout)) return false;
  const bool compressed =
      layout.encoding == bmp::Encoding::Rle8 || layout.encoding == bmp::Encoding::Rle4;
  if (!compressed && !bmp::HoldsUncompressedRows(size, layout)) return false;
  image.width = layout.width;
  image.height = layout.height;
  image.hasAlpha = layout.encoding == bmp::Encoding::Masked && layout.masks[3] != 0;
  image.texels.assign(static_cast<std::size_t>(layout.width) * layout.height, 0xFF000000u);
  return compressed ? bmp::DecodeRle(bytes, size, layout, image)
                    : bmp::DecodeUncompressed(bytes, size, layout, image);
}

}  // namespace compat::d3dx

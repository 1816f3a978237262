// Windows bitmaps as the show reads them: 24-bit, uncompressed, bottom-up, laid out by
// formats/bmp_format.h.
#pragma once

#include <cstdint>
#include <vector>

#include "image/canvas.h"

namespace datagen {

std::vector<std::uint8_t> EncodeBmp24(const Image8& image);

}  // namespace datagen

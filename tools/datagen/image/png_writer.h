// PNG files through libpng's simplified interface (no long jumps needed).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "image/canvas.h"

namespace datagen {

bool WritePng(const Image8& image, const std::string& path, std::string& error);

// 8-bit RGBA with straight (not premultiplied) alpha, rows from the top.
bool WritePngRgba(int width, int height, const std::vector<std::uint8_t>& rgba,
                  const std::string& path, std::string& error);

}  // namespace datagen

#include "capture/frame_scaler.h"

#include <algorithm>
#include <cstring>

void ScalePixels(const std::vector<std::uint8_t>& rgb, int width, int height, int factor,
                 std::vector<std::uint8_t>& out) {
  const std::size_t inRow = static_cast<std::size_t>(width) * 3;
  const std::size_t outRow = inRow * static_cast<std::size_t>(factor);
  out.resize(outRow * static_cast<std::size_t>(height) * static_cast<std::size_t>(factor));
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* source = rgb.data() + inRow * static_cast<std::size_t>(y);
    std::uint8_t* first = out.data() + outRow * static_cast<std::size_t>(y) * factor;
    std::uint8_t* target = first;
    for (int x = 0; x < width; ++x, source += 3) {
      for (int copy = 0; copy < factor; ++copy, target += 3) std::memcpy(target, source, 3);
    }
    for (int copy = 1; copy < factor; ++copy) std::memcpy(first + outRow * copy, first, outRow);
  }
}

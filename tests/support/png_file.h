// Reads PNG files that the program or ffmpeg wrote, for comparing pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // top row first, three bytes a pixel
};

bool ReadPicture(const std::string& path, Picture& picture);

}  // namespace test_support

#include "driver/resolution.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace {

// Far beyond any OpenGL's limit, and small enough that sizes never overflow.
constexpr long kLargestSize = 1 << 16;

bool ParseSize(const char* text, int& value) {
  if (*text < '0' || *text > '9') return false;  // no sign, no space
  char* end = nullptr;
  errno = 0;
  const long parsed = std::strtol(text, &end, 10);
  if (errno != 0 && errno != ERANGE) return false;
  value = static_cast<int>(std::min(parsed, kLargestSize + 1));
  return *end == '\0';
}

// The 4:3 sizes people know, from the show's own up; a size that is not 4:3 is answered with
// those around its height.
constexpr Resolution kUsualSizes[] = {
    {false, 640, 480},   {false, 800, 600},   {false, 1024, 768},  {false, 1152, 864},
    {false, 1280, 960},  {false, 1400, 1050}, {false, 1440, 1080}, {false, 1600, 1200},
    {false, 1920, 1440}, {false, 2048, 1536}, {false, 2560, 1920}, {false, 2880, 2160},
    {false, 3200, 2400}, {false, 3840, 2880}, {false, 4096, 3072},
};

std::string SizeText(const Resolution& size) {
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}

// The tallest usual size no taller than the height, and the next one up, where there are such.
std::string UsualSizesNear(int height) {
  const Resolution* below = nullptr;
  const Resolution* above = nullptr;
  for (const Resolution& size : kUsualSizes) {
    if (size.height <= height) below = &size;
    if (size.height > height && !above) above = &size;
  }
  if (below && above) return SizeText(*below) + " or " + SizeText(*above);
  return SizeText(below ? *below : *above);
}

}  // namespace

bool ParseResolution(const std::string& text, Resolution& resolution, std::string& error) {
  const std::string named = "--resolution " + text;
  if (text == "auto") {
    resolution = {true, 0, 0};
    return true;
  }
  const std::size_t x = text.find_first_of("xX");
  int width = 0;
  int height = 0;
  if (x == std::string::npos || !ParseSize(text.substr(0, x).c_str(), width) ||
      !ParseSize(text.c_str() + x + 1, height)) {
    error = named + ": give WIDTHxHEIGHT in whole pixels (for example 1920x1440), or auto";
  } else if (width > kLargestSize || height > kLargestSize) {
    error = named + " is too large to draw";
  } else if (width * 3 != height * 4) {
    error = named + " is not 4:3, the shape of the picture (for example " +
            UsualSizesNear(height) + ")";
  } else if (width < kShowWidth) {
    error = named + " is smaller than the show's own 640x480";
  }
  resolution = {false, width, height};
  return error.empty();
}


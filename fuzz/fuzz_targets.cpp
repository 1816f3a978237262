/*
 * Registers the five fuzz targets in one table under the names their programs and corpus folders
 * use. Each accepts function also gets a libFuzzer wrapper that runs it and always returns 0.
 */
#include "fuzz_targets.h"

namespace {

// FuzzTargets yields the targets in this order.
constexpr FuzzTarget kTargets[] = {
    {"mesh", MeshAccepts, FuzzMesh},
    {"heightmap", HeightmapAccepts, FuzzHeightmap},
    {"bmp", BmpAccepts, FuzzBmp},
    {"jpeg", JpegAccepts, FuzzJpeg},
    {"mp3", Mp3StreamAccepts, FuzzMp3Stream},
};

}  // namespace

std::span<const FuzzTarget> FuzzTargets() { return kTargets; }

int FuzzMesh(const std::uint8_t* data, std::size_t size) {
  MeshAccepts(data, size);
  return 0;
}

int FuzzHeightmap(const std::uint8_t* data, std::size_t size) {
  HeightmapAccepts(data, size);
  return 0;
}

int FuzzBmp(const std::uint8_t* data, std::size_t size) {
  BmpAccepts(data, size);
  return 0;
}

int FuzzJpeg(const std::uint8_t* data, std::size_t size) {
  JpegAccepts(data, size);
  return 0;
}

int FuzzMp3Stream(const std::uint8_t* data, std::size_t size) {
  Mp3StreamAccepts(data, size);
  return 0;
}

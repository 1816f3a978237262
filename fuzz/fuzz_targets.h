// The bodies of the fuzz targets: each hands one input to a loader the way the show would and
// checks what the loader promises about its result. The libFuzzer programs and the seed replay
// test call the same functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// Whether the loader accepted the input. A broken promise (a refused input that leaves state
// behind, an accepted one that is inconsistent) is reported and aborts, which libFuzzer keeps
// as a crash with its input.
bool MeshAccepts(const std::uint8_t* data, std::size_t size);       // a .msh file
bool HeightmapAccepts(const std::uint8_t* data, std::size_t size);  // width, depth, samples
bool BmpAccepts(const std::uint8_t* data, std::size_t size);
bool JpegAccepts(const std::uint8_t* data, std::size_t size);
bool Mp3StreamAccepts(const std::uint8_t* data, std::size_t size);

// libFuzzer's bodies: the above, with the answer dropped.
int FuzzMesh(const std::uint8_t* data, std::size_t size);
int FuzzHeightmap(const std::uint8_t* data, std::size_t size);
int FuzzBmp(const std::uint8_t* data, std::size_t size);
int FuzzJpeg(const std::uint8_t* data, std::size_t size);
int FuzzMp3Stream(const std::uint8_t* data, std::size_t size);

struct FuzzTarget {
  const char* name;  // its program is fuzz_<name>, its corpus folder <name>
  bool (*accepts)(const std::uint8_t* data, std::size_t size);
  int (*fuzz)(const std::uint8_t* data, std::size_t size);
};

std::span<const FuzzTarget> FuzzTargets();

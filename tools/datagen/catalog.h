// How every visual file of Data/ (outputs.h) is made and checked, and the groups the program
// reports and runs in parallel.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "image/canvas.h"
#include "outputs.h"

namespace datagen {

const TextureEntry* FindTexture(std::string_view name);

constexpr int kJpegQuality = 90;

// The picture of a texture at its file's size times `scale`, before encoding.
bool DrawTexture(const TextureEntry& entry, Image8& image, std::string& error, int scale = 1);

// One group of files made together, for example "meshes" or "sprites".
struct FileGroup {
  std::string title;
  std::vector<std::string> names;
};
std::vector<FileGroup> VisualGroups();
// The textures' groups only, as the high-resolution set is made.
std::vector<FileGroup> TextureGroups();

// The bytes of one visual file of Data/, by its name; textures `scale` times as large.
bool BuildVisualFile(std::string_view name, std::vector<std::uint8_t>& bytes, std::string& error,
                     int scale = 1);

}  // namespace datagen

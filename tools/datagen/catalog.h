// Every visual file of Data/: what it is called, how it is made and checked, and the groups
// the program reports and runs in parallel.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "image/canvas.h"
#include "textures/textures.h"

namespace datagen {

enum class ImageFormat { Bmp, Jpeg };
enum class Border { Any, Black, White };  // what a sprite's outermost pixels must be

struct TextureEntry {
  const char* name;
  int width;
  int height;
  ImageFormat format;
  Border border;
  const char* group;
  DrawFunction draw;
};

// In the order the contact sheet shows them.
const std::vector<TextureEntry>& Textures();
const TextureEntry* FindTexture(std::string_view name);

constexpr int kJpegQuality = 90;

// The high-resolution set: every texture drawn again at this many times its width and height,
// in a folder of its own under Data/ with the same file names.
constexpr int kHighResolutionScale = 4;
constexpr const char* kHighResolutionFolder = "hd";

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

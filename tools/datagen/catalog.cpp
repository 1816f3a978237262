#include "catalog.h"

#include "image/bmp_writer.h"
#include "image/jpeg_writer.h"
#include "terrain/scape.h"

namespace datagen {
namespace {

std::uint32_t NameSeed(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

}  // namespace

const TextureEntry* FindTexture(std::string_view name) {
  for (const TextureEntry& entry : kTextures)
    if (name == entry.name) return &entry;
  return nullptr;
}

bool DrawTexture(const TextureEntry& entry, Image8& image, std::string& error, int scale) {
  Canvas canvas = Canvas::Scaled(entry.width, entry.height, scale);
  if (!entry.draw(canvas, error)) {
    error = std::string(entry.name) + ": " + error;
    return false;
  }
  image = Quantize(canvas, NameSeed(entry.name));
  return true;
}

std::vector<FileGroup> TextureGroups() {
  std::vector<FileGroup> groups;
  for (const TextureEntry& entry : kTextures) {
    FileGroup* group = nullptr;
    for (FileGroup& g : groups)
      if (g.title == entry.group) group = &g;
    if (group == nullptr) {
      groups.push_back({entry.group, {}});
      group = &groups.back();
    }
    group->names.push_back(entry.name);
  }
  return groups;
}

std::vector<FileGroup> VisualGroups() {
  FileGroup meshes{"meshes", {}};
  for (const MeshEntry& m : kMeshes) meshes.names.push_back(m.name);
  std::vector<FileGroup> groups = {meshes, {"terrain", {kScapeFile}}};
  for (const FileGroup& textures : TextureGroups()) {
    FileGroup* same = nullptr;  // the terrain's pictures join its heightmap
    for (FileGroup& g : groups)
      if (g.title == textures.title) same = &g;
    if (same == nullptr) {
      groups.push_back(textures);
    } else {
      same->names.insert(same->names.end(), textures.names.begin(), textures.names.end());
    }
  }
  return groups;
}

bool BuildVisualFile(std::string_view name, std::vector<std::uint8_t>& bytes, std::string& error,
                     int scale) {
  for (const MeshEntry& m : kMeshes) {
    if (name == m.name) {
      bytes = EncodeMsh(m.build());
      return true;
    }
  }
  if (name == kScapeFile) {
    bytes = BuildScape();
    return true;
  }
  const TextureEntry* entry = FindTexture(name);
  if (entry == nullptr) {
    error = "no generator makes " + std::string(name);
    return false;
  }
  Image8 image;
  if (!DrawTexture(*entry, image, error, scale)) return false;
  if (entry->format == ImageFormat::Bmp) {
    bytes = EncodeBmp24(image);
    return true;
  }
  if (!EncodeJpeg(image, kJpegQuality, bytes, error)) {
    error = std::string(entry->name) + ": " + error;
    return false;
  }
  return true;
}

}  // namespace datagen

#include "catalog.h"

#include "image/bmp_writer.h"
#include "image/jpeg_writer.h"
#include "mesh/mesh_data.h"
#include "terrain/scape.h"

namespace datagen {
namespace {

constexpr ImageFormat kBmp = ImageFormat::Bmp;
constexpr ImageFormat kJpg = ImageFormat::Jpeg;

struct MeshEntry {
  const char* name;
  MeshData (*build)();
};
constexpr MeshEntry kMeshes[] = {
    {"Bol.msh", BuildBol}, {"Cube.msh", BuildCube}, {"Hedra.msh", BuildHedra},
    {"Palen.msh", BuildPalen}};
constexpr const char* kScapeName = "Scape1_.raw";

std::uint32_t NameSeed(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

}  // namespace

const std::vector<TextureEntry>& Textures() {
  static const std::vector<TextureEntry> entries = {
      {"Logo.bmp", 640, 200, kBmp, Border::Any, "type", DrawLogo},
      {"Screes.bmp", 640, 200, kBmp, Border::Any, "type", DrawScrees},
      {"Plek.bmp", 640, 200, kBmp, Border::Any, "type", DrawPlek},
      {"Sterf.bmp", 640, 200, kBmp, Border::Any, "type", DrawSterf},
      {"Greets1.jpg", 640, 300, kJpg, Border::Any, "type", DrawGreets1},
      {"Greets2.jpg", 640, 300, kJpg, Border::Any, "type", DrawGreets2},
      {"Greets3.jpg", 640, 300, kJpg, Border::Any, "type", DrawGreets3},
      {"Zuwe1.jpg", 640, 480, kJpg, Border::Any, "pictures", DrawZuwe},
      {"WobrelBack.jpg", 640, 480, kJpg, Border::Any, "pictures", DrawWobrelBack},
      {"Bot1.bmp", 256, 256, kBmp, Border::Any, "surfaces", DrawBot},
      {"Paddo.bmp", 256, 256, kBmp, Border::Any, "surfaces", DrawPaddo},
      {"Chess.jpg", 256, 256, kJpg, Border::Any, "surfaces", DrawChess},
      {"Velmo2.jpg", 256, 256, kJpg, Border::Any, "surfaces", DrawVelmo2},
      {"Velmo.jpg", 256, 256, kJpg, Border::Any, "surfaces", DrawVelmo},
      {"Wolk.jpg", 128, 128, kJpg, Border::Any, "surfaces", DrawWolk},
      {"Checker.jpg", 256, 256, kJpg, Border::Any, "terrain", DrawChecker},
      {"LafBlauwtje.jpg", 256, 256, kJpg, Border::Any, "terrain", DrawLafBlauwtje},
      {"Marble1.jpg", 64, 64, kJpg, Border::Any, "marbles", DrawMarble1},
      {"Marble2.jpg", 64, 64, kJpg, Border::Any, "marbles", DrawMarble2},
      {"Marble3.jpg", 64, 64, kJpg, Border::Any, "marbles", DrawMarble3},
      {"Marble4.jpg", 64, 64, kJpg, Border::Any, "marbles", DrawMarble4},
      {"Particle.bmp", 64, 64, kBmp, Border::Black, "sprites", DrawParticle},
      {"WhiteParticle.bmp", 64, 64, kBmp, Border::Black, "sprites", DrawWhiteParticle},
      {"BlackParticle.bmp", 64, 64, kBmp, Border::White, "sprites", DrawBlackParticle},
      {"Stekel.jpg", 64, 64, kJpg, Border::Black, "sprites", DrawStekel},
  };
  return entries;
}

const TextureEntry* FindTexture(std::string_view name) {
  for (const TextureEntry& entry : Textures())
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
  for (const TextureEntry& entry : Textures()) {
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
  std::vector<FileGroup> groups = {meshes, {"terrain", {kScapeName}}};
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
  if (name == kScapeName) {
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

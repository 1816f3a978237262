// Every file datagen writes under Data/ and what makes it: the music, the meshes, the terrain,
// and the textures, each again in the high-resolution set. Only tables and declarations: the
// build lists the files (list_outputs.cpp) while it configures, before any generator is
// compiled. catalog.h draws and encodes them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <string_view>

#include "formats/high_resolution_set.h"
#include "mesh/mesh_data.h"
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

struct MeshEntry {
  const char* name;
  MeshData (*build)();
};

inline constexpr const char* kMusicFile = "Demo.mp3";
inline constexpr const char* kScapeFile = "Scape1_.raw";

inline constexpr MeshEntry kMeshes[] = {
    {"Bol.msh", BuildBol}, {"Cube.msh", BuildCube}, {"Hedra.msh", BuildHedra},
    {"Palen.msh", BuildPalen}};

// In the order the contact sheet shows them.
inline constexpr TextureEntry kTextures[] = {
    {"Logo.bmp", 640, 200, ImageFormat::Bmp, Border::Any, "type", DrawLogo},
    {"Screes.bmp", 640, 200, ImageFormat::Bmp, Border::Any, "type", DrawScrees},
    {"Plek.bmp", 640, 200, ImageFormat::Bmp, Border::Any, "type", DrawPlek},
    {"Sterf.bmp", 640, 200, ImageFormat::Bmp, Border::Any, "type", DrawSterf},
    {"Greets1.jpg", 640, 300, ImageFormat::Jpeg, Border::Any, "type", DrawGreets1},
    {"Greets2.jpg", 640, 300, ImageFormat::Jpeg, Border::Any, "type", DrawGreets2},
    {"Greets3.jpg", 640, 300, ImageFormat::Jpeg, Border::Any, "type", DrawGreets3},
    {"Zuwe1.jpg", 640, 480, ImageFormat::Jpeg, Border::Any, "pictures", DrawZuwe},
    {"WobrelBack.jpg", 640, 480, ImageFormat::Jpeg, Border::Any, "pictures", DrawWobrelBack},
    {"Bot1.bmp", 256, 256, ImageFormat::Bmp, Border::Any, "surfaces", DrawBot},
    {"Paddo.bmp", 256, 256, ImageFormat::Bmp, Border::Any, "surfaces", DrawPaddo},
    {"Chess.jpg", 256, 256, ImageFormat::Jpeg, Border::Any, "surfaces", DrawChess},
    {"Velmo2.jpg", 256, 256, ImageFormat::Jpeg, Border::Any, "surfaces", DrawVelmo2},
    {"Velmo.jpg", 256, 256, ImageFormat::Jpeg, Border::Any, "surfaces", DrawVelmo},
    {"Wolk.jpg", 128, 128, ImageFormat::Jpeg, Border::Any, "surfaces", DrawWolk},
    {"Checker.jpg", 256, 256, ImageFormat::Jpeg, Border::Any, "terrain", DrawChecker},
    {"LafBlauwtje.jpg", 256, 256, ImageFormat::Jpeg, Border::Any, "terrain", DrawLafBlauwtje},
    {"Marble1.jpg", 64, 64, ImageFormat::Jpeg, Border::Any, "marbles", DrawMarble1},
    {"Marble2.jpg", 64, 64, ImageFormat::Jpeg, Border::Any, "marbles", DrawMarble2},
    {"Marble3.jpg", 64, 64, ImageFormat::Jpeg, Border::Any, "marbles", DrawMarble3},
    {"Marble4.jpg", 64, 64, ImageFormat::Jpeg, Border::Any, "marbles", DrawMarble4},
    {"Particle.bmp", 64, 64, ImageFormat::Bmp, Border::Black, "sprites", DrawParticle},
    {"WhiteParticle.bmp", 64, 64, ImageFormat::Bmp, Border::Black, "sprites", DrawWhiteParticle},
    {"BlackParticle.bmp", 64, 64, ImageFormat::Bmp, Border::White, "sprites", DrawBlackParticle},
    {"Stekel.jpg", 64, 64, ImageFormat::Jpeg, Border::Black, "sprites", DrawStekel},
};

// A file's place under Data/: in `folder` below it, or in Data/ itself when that is empty.
struct OutputFile {
  std::string_view folder;
  std::string_view name;
};

inline constexpr std::size_t kOutputCount = 1 + std::size(kMeshes) + 1 + 2 * std::size(kTextures);

// Worked out by the compiler, so that a program that only lists the files refers to none of the
// generators the tables point to.
inline constexpr std::array<OutputFile, kOutputCount> kOutputs = [] {
  std::array<OutputFile, kOutputCount> outputs{};
  std::size_t next = 0;
  outputs[next++] = {"", kMusicFile};
  for (const MeshEntry& mesh : kMeshes) outputs[next++] = {"", mesh.name};
  outputs[next++] = {"", kScapeFile};
  for (const TextureEntry& texture : kTextures) outputs[next++] = {"", texture.name};
  for (const TextureEntry& texture : kTextures)
    outputs[next++] = {formats::kHighResolutionFolder, texture.name};
  return outputs;
}();

// One line per file: its path under Data/, folders joined by '/'.
inline void PrintOutputs(std::FILE* out) {
  for (const OutputFile& file : kOutputs) {
    if (!file.folder.empty())
      std::fprintf(out, "%.*s/", static_cast<int>(file.folder.size()), file.folder.data());
    std::fprintf(out, "%.*s\n", static_cast<int>(file.name.size()), file.name.data());
  }
}

}  // namespace datagen

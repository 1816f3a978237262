#include "compat/d3dx/high_resolution.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <vector>

#include "compat/run_config.h"
#include "compat/win32/win32.h"
#include "formats/high_resolution_set.h"

namespace compat::d3dx {
namespace {

// The most the set holds, counted as the factors are.
constexpr auto kLargestFactor = static_cast<std::uint32_t>(formats::kHighResolutionScale);

// Folders already reported missing, so that a run without the set says so once.
std::set<std::string>& MissingFolders() {
  static std::set<std::string> folders;
  return folders;
}

void SayMissing(const std::string& path, const std::string& resolved) {
  const std::string folder = std::filesystem::path(resolved).parent_path().string();
  std::error_code ignored;
  std::string text;
  if (!std::filesystem::is_directory(folder, ignored)) {
    if (!MissingFolders().insert(folder).second) return;
    text = "Morvane: no high-resolution textures in " + folder + "; the originals are used\n";
  } else {
    text = "Morvane: no high-resolution " + path + "; the original is used\n";
  }
  OutputDebugStringA(text.c_str());
}

}  // namespace

std::string HighResolutionPath(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/");
  const std::string folder = formats::kHighResolutionFolder;
  if (slash == std::string::npos) return folder + "\\" + path;
  return path.substr(0, slash + 1) + folder + path[slash] + path.substr(slash + 1);
}

std::uint32_t DetailFactor(float detailScale) {
  if (!(detailScale > 1.0f)) return 1;
  const float factor = std::ceil(detailScale);
  return factor >= static_cast<float>(kLargestFactor) ? kLargestFactor
                                                      : static_cast<std::uint32_t>(factor);
}

std::string FindHighResolution(const char* path, float detailScale) {
  if (!path || DetailFactor(detailScale) == 1) return {};
  const std::string large = HighResolutionPath(path);
  const std::string resolved = ResolvePath(large.c_str());
  std::error_code ignored;
  if (!std::filesystem::exists(resolved, ignored)) {
    SayMissing(large, resolved);
    return {};
  }
  return resolved;
}

bool ReadHighResolution(const std::string& resolved, Image& image, ImageFileFormat& format) {
  std::vector<std::uint8_t> bytes;
  Image loaded;
  if (!ReadWholeFile(resolved, bytes) || !DecodeImage(bytes.data(), bytes.size(), loaded, format)) {
    std::fprintf(stderr, "morvane: warning: %s cannot be read as a picture; the original is used\n",
                 resolved.c_str());
    return false;
  }
  image = std::move(loaded);
  return true;
}

bool LoadHighResolution(const char* path, float detailScale, Image& image,
                        ImageFileFormat& format) {
  const std::string resolved = FindHighResolution(path, detailScale);
  return !resolved.empty() && ReadHighResolution(resolved, image, format);
}

}  // namespace compat::d3dx

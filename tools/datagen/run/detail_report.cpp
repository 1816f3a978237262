#include "run/detail_report.h"

#include "catalog.h"
#include "formats/high_resolution_set.h"
#include "image/detail.h"

namespace datagen {

bool PrintDetailReport(std::FILE* out, const std::vector<std::string>& names, std::string& error) {
  std::vector<const TextureEntry*> entries;
  for (const std::string& name : names) {
    entries.push_back(FindTexture(name));
    if (entries.back() == nullptr) {
      error = "no texture is called " + name;
      return false;
    }
  }
  if (names.empty())
    for (const TextureEntry& entry : kTextures) entries.push_back(&entry);
  std::fprintf(out, "%-20s %12s %14s\n", "texture", "detail ratio", "shrunk back");
  for (const TextureEntry* texture : entries) {
    const TextureEntry& entry = *texture;
    Image8 original, large;
    if (!DrawTexture(entry, original, error) ||
        !DrawTexture(entry, large, error, formats::kHighResolutionScale))
      return false;
    std::fprintf(out, "%-20s %12.2f %14.2f\n", entry.name, DetailRatio(original, large),
                 ShrunkBackDifference(original, large));
    std::fflush(out);
  }
  return true;
}

}  // namespace datagen

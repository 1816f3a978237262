#include "run/options.h"

#include <string_view>

namespace datagen {

bool ParseOptions(int argc, char** argv, Options& options, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) {
        error = std::string(arg) + " needs a value";
        return false;
      }
      into = argv[++i];
      return true;
    };
    if (arg == "--out") {
      if (!value(options.outputDirectory)) return false;
    } else if (arg == "--contact-sheet") {
      if (!value(options.contactSheet)) return false;
    } else if (arg == "--icons") {
      if (!value(options.iconDirectory)) return false;
    } else if (arg == "--list-outputs") {
      options.listOutputs = true;
    } else if (arg == "--detail-report") {
      options.detailReport = true;
      while (i + 1 < argc && std::string_view(argv[i + 1]).substr(0, 2) != "--")
        options.detailNames.push_back(argv[++i]);
    } else if (arg == "--no-music") {
      options.music = false;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else {
      error = "unknown argument: " + std::string(arg);
      return false;
    }
  }
  if (!options.help && !options.listOutputs && !options.detailReport &&
      options.outputDirectory.empty() &&
      options.contactSheet.empty() && options.iconDirectory.empty()) {
    error = "nothing to do: give --out DIR, --contact-sheet FILE.png, --icons DIR or several";
    return false;
  }
  return true;
}

}  // namespace datagen

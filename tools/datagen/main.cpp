// datagen: writes Data/ for Morvane, and on request a contact sheet of it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "outputs.h"
#include "run/contact_sheet.h"
#include "run/detail_report.h"
#include "run/generate.h"
#include "run/icons.h"
#include "run/options.h"

int main(int argc, char** argv) {
  datagen::Options options;
  std::string error;
  if (!datagen::ParseOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "datagen: %s\n\n%s", error.c_str(), datagen::kUsage);
    return 1;
  }
  if (options.help) {
    std::fputs(datagen::kUsage, stdout);
    return 0;
  }
  if (options.listOutputs) {
    datagen::PrintOutputs(stdout);
    return 0;
  }
  if (options.detailReport) {
    if (datagen::PrintDetailReport(stdout, options.detailNames, error)) return 0;
    std::fprintf(stderr, "datagen: %s\n", error.c_str());
    return 1;
  }

  datagen::GenerateOptions generate;
  generate.outputDirectory = options.outputDirectory;
  generate.music = options.music;
  generate.keepMusic = options.music && !options.contactSheet.empty();
  // At least two: the music alone keeps one core busy for most of the run.
  generate.threads = static_cast<int>(std::max(2u, std::min(8u, std::thread::hardware_concurrency())));
  datagen::GenerateResult result;
  const bool anything = !generate.outputDirectory.empty() || generate.keepMusic;
  if (anything && !datagen::Generate(generate, result, error)) {
    std::fprintf(stderr, "datagen: failed\n%s\n", error.c_str());
    return 1;
  }
  if (!options.contactSheet.empty()) {
    const auto start = std::chrono::steady_clock::now();
    if (!datagen::WriteContactSheet(options.contactSheet, result.music.get(), error)) {
      std::fprintf(stderr, "datagen: %s\n", error.c_str());
      return 1;
    }
    std::printf("datagen: contact sheet %s (%.2f s)\n", options.contactSheet.c_str(),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  if (!options.iconDirectory.empty() && !datagen::WriteIcons(options.iconDirectory, error)) {
    std::fprintf(stderr, "datagen: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

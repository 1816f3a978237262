// The command line of datagen.
#pragma once

#include <string>
#include <vector>

namespace datagen {

struct Options {
  std::string outputDirectory;  // --out DIR
  std::string contactSheet;     // --contact-sheet FILE.png
  std::string iconDirectory;    // --icons DIR
  bool music = true;            // --no-music: pictures and meshes only, for quick iterations
  bool listOutputs = false;     // --list-outputs
  bool detailReport = false;    // --detail-report [NAME...]
  std::vector<std::string> detailNames;  // the textures to report on; empty: all
  bool help = false;
};

// False with a message for anything it does not understand.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error);

constexpr const char* kUsage =
    "usage: datagen --out DIR [--contact-sheet FILE.png] [--no-music] [--icons DIR]\n"
    "       datagen --contact-sheet FILE.png\n"
    "       datagen --icons DIR\n"
    "       datagen --list-outputs\n"
    "       datagen --detail-report [NAME...]\n"
    "\n"
    "Generates every data file of Morvane (meshes, heightmap, textures, music) into DIR,\n"
    "the same bytes on every run.\n"
    "  --out DIR                 write the data files into DIR (made if missing)\n"
    "  --contact-sheet FILE.png  one picture of every texture and of the music\n"
    "  --no-music                skip the music (Demo.mp3 and the sheet's music panel)\n"
    "  --icons DIR               the application icon, as DIR/hicolor/NxN/apps/*.png\n"
    "  --list-outputs            every file --out writes, one path under DIR a line\n"
    "  --detail-report [NAME...] per texture (or those named), the detail its high-resolution\n"
    "                            picture adds over a bicubic enlargement of the original,\n"
    "                            and its difference from the original box-filtered back\n"
    "  --help                    this text\n";

}  // namespace datagen

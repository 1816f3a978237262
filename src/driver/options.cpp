#include "driver/options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace {

bool ParseSeconds(const char* text, double& value) {
  char* end = nullptr;
  errno = 0;
  const double parsed = std::strtod(text, &end);
  if (errno != 0 || end == text || *end != '\0' || !std::isfinite(parsed) || parsed < 0.0) {
    return false;
  }
  value = parsed;
  return true;
}

bool ParseWholeNumber(const char* text, long low, long high, int& value) {
  char* end = nullptr;
  errno = 0;
  const long parsed = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || parsed < low || parsed > high) return false;
  value = static_cast<int>(parsed);
  return true;
}

// Options that take a value; the value is the next argument.
bool ParseValueOption(std::string_view name, const char* value, Options& options,
                      std::string& error) {
  if (name == "--frames") {
    options.framesDirectory = value;
    if (options.framesDirectory.empty()) error = "--frames needs a directory";
  } else if (name == "--from") {
    if (!ParseSeconds(value, options.from)) error = "--from needs a number of seconds, 0 or more";
  } else if (name == "--to") {
    if (!ParseSeconds(value, options.to)) error = "--to needs a number of seconds, 0 or more";
  } else if (name == "--capture") {
    options.captureFile = value;
    if (options.captureFile.empty()) error = "--capture needs a file name";
  } else if (name == "--fps") {
    if (!ParseWholeNumber(value, 1, 240, options.fps)) error = "--fps needs a whole number, 1 to 240";
  } else if (name == "--scale") {
    if (!ParseWholeNumber(value, 1, 8, options.scale)) error = "--scale needs a whole number, 1 to 8";
  }
  return error.empty();
}

bool IsValueOption(std::string_view name) {
  return name == "--frames" || name == "--capture" || name == "--from" || name == "--to" ||
         name == "--fps" || name == "--scale";
}

bool ParseFlag(std::string_view name, Options& options) {
  if (name == "--windowed") options.windowed = true;
  else if (name == "--silent") options.silent = true;
  else if (name == "--vsync") options.vsync = true;
  else if (name == "--debug") options.debug = true;
  else if (name == "--stats") options.stats = true;
  else if (name == "--help" || name == "-h") options.help = true;
  else if (name == "--version") options.version = true;
  else return false;
  return true;
}

bool CheckCombination(const Options& options, bool timingGiven, std::string& error) {
  if (!options.framesDirectory.empty() && !options.captureFile.empty()) {
    error = "choose one of --frames and --capture";
  } else if (timingGiven && !Captures(options)) {
    error = "--from, --to and --fps go with --frames or --capture";
  } else if (options.scale != 1 && options.captureFile.empty()) {
    error = "--scale goes with --capture";
  } else if (options.to >= 0.0 && options.to < options.from) {
    error = "--to must not come before --from";
  }
  return error.empty();
}

}  // namespace

bool ParseOptions(int argc, const char* const* argv, Options& options, std::string& error) {
  bool timingGiven = false;
  for (int index = 1; index < argc; ++index) {
    const std::string_view name = argv[index];
    if (ParseFlag(name, options)) continue;
    if (!IsValueOption(name)) {
      error = "unknown option '" + std::string(name) + "'";
      return false;
    }
    if (index + 1 >= argc) {
      error = std::string(name) + " needs a value";
      return false;
    }
    if (!ParseValueOption(name, argv[++index], options, error)) return false;
    timingGiven = timingGiven || name == "--from" || name == "--to" || name == "--fps";
  }
  return CheckCombination(options, timingGiven, error);
}

const char* UsageText() {
  return "Usage: morvane [options]\n"
         "Plays the show: full screen at 640 x 480 with its music. Escape quits.\n"
         "\n"
         "  --windowed     a 640 x 480 window (resizable) instead of full screen\n"
         "  --silent       no sound device; the music clock follows the system clock\n"
         "  --frames DIR   render off-screen on a frame-exact clock and write one PNG per\n"
         "                 frame to DIR (frame_000000.png, ...)\n"
         "  --capture FILE.mp4\n"
         "                 render off-screen on a frame-exact clock and encode the show with\n"
         "                 its music as an H.264 video (needs the ffmpeg program)\n"
         "    --scale K    enlarge every pixel to K x K (2: 1280 x 960, 3: 1920 x 1440)\n"
         "  with --frames or --capture:\n"
         "    --from S     first second to keep; earlier frames are stepped, not drawn\n"
         "    --to S       last second to keep (default: the end of the show)\n"
         "    --fps N      frames per second of the clock, 1 to 240 (default 60)\n"
         "  --stats        at the end, frame times and frames per second of each scene\n"
         "  --vsync        wait for the display's retrace when presenting\n"
         "  --debug        debugger output to standard error\n"
         "  --help         this text\n"
         "  --version      the version\n"
         "\n"
         "Exit status: 0 when the show ends or you quit, 1 after an error.\n";
}

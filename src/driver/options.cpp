#include "driver/options.h"

#include <cerrno>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace {

// Far beyond any OpenGL's limit, and small enough that sizes never overflow.
constexpr long kLargestSize = 1 << 16;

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

bool ParseSize(const char* text, int& value) {
  if (*text < '0' || *text > '9') return false;  // no sign, no space
  char* end = nullptr;
  errno = 0;
  const long parsed = std::strtol(text, &end, 10);
  if (errno != 0 && errno != ERANGE) return false;
  value = static_cast<int>(std::min(parsed, kLargestSize + 1));
  return *end == '\0';
}

bool ParseResolution(const std::string& text, Resolution& resolution, std::string& error) {
  const std::string named = "--resolution " + text;
  if (text == "auto") {
    resolution = {true, 0, 0};
    return true;
  }
  const std::size_t x = text.find_first_of("xX");
  int width = 0;
  int height = 0;
  if (x == std::string::npos || !ParseSize(text.substr(0, x).c_str(), width) ||
      !ParseSize(text.c_str() + x + 1, height)) {
    error = named + ": give WIDTHxHEIGHT in whole pixels (for example 1920x1440), or auto";
  } else if (width > kLargestSize || height > kLargestSize) {
    error = named + " is too large to draw";
  } else if (width * 3 != height * 4) {
    error = named + " is not 4:3, the shape of the picture (for example " +
            std::to_string(height / 3 * 4) + "x" + std::to_string(height / 3 * 3) + ")";
  } else if (width < kShowWidth) {
    error = named + " is smaller than the show's own 640x480";
  }
  resolution = {false, width, height};
  return error.empty();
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
  } else if (name == "--resolution") {
    Resolution resolution;
    if (ParseResolution(value, resolution, error)) options.resolution = resolution;
  } else if (name == "--msaa") {
    int samples = 0;
    if (ParseWholeNumber(value, 0, 8, samples) && (samples & (samples - 1)) == 0 && samples != 1) {
      options.msaa = samples;
    } else {
      error = "--msaa takes 0 (none), 2, 4 or 8 samples, not '" + std::string(value) + "'";
    }
  }
  return error.empty();
}

bool IsValueOption(std::string_view name) {
  return name == "--frames" || name == "--capture" || name == "--from" || name == "--to" ||
         name == "--fps" || name == "--scale" || name == "--resolution" || name == "--msaa";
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
  } else if (options.resolution && options.resolution->automatic && Captures(options)) {
    error = "--resolution auto follows a window; with --frames or --capture give WIDTHxHEIGHT";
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
         "Plays the show full screen, drawn at the screen's own resolution, with its music.\n"
         "Escape quits.\n"
         "\n"
         "  --windowed     a 640 x 480 window (resizable) instead of full screen\n"
         "  --silent       no sound device; the music clock follows the system clock\n"
         "  --frames DIR   render off-screen on a frame-exact clock and write one PNG per\n"
         "                 frame to DIR (frame_000000.png, ...)\n"
         "  --capture FILE.mp4\n"
         "                 render off-screen on a frame-exact clock and encode the show with\n"
         "                 its music as an H.264 video (needs the ffmpeg program)\n"
         "    --scale K    enlarge every pixel of the picture to K x K (nearest neighbour)\n"
         "  with --frames or --capture:\n"
         "    --from S     first second to keep; earlier frames are stepped, not drawn\n"
         "    --to S       last second to keep (default: the end of the show)\n"
         "    --fps N      frames per second of the clock, 1 to 240 (default 60)\n"
         "  --resolution WxH|auto\n"
         "                 draw the picture at W x H pixels (4:3, from 640x480 up), as sharp as\n"
         "                 the screen allows; auto (live default): the largest 4:3 area of the\n"
         "                 window, or 640x480 on a software rasteriser. --frames and --capture\n"
         "                 draw 640x480 unless given a size\n"
         "  --msaa N       anti-aliasing with N samples a pixel: 0, 2, 4 or 8 (live default 4,\n"
         "                 none on a software rasteriser; 0 for --frames and --capture)\n"
         "  --stats        at the end, frame times and frames per second of each scene\n"
         "  --vsync        wait for the display's retrace when presenting\n"
         "  --debug        debugger output to standard error\n"
         "  --help         this text\n"
         "  --version      the version\n"
         "\n"
         "Exit status: 0 when the show ends or you quit, 1 after an error.\n";
}

#include "driver/desktop/options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

namespace {

// A check of our own in CLI11's form: an empty answer passes, any other refuses.
CLI::Validator Check(std::function<std::string(std::string&)> check) {
  return CLI::Validator(std::move(check), "");
}

const std::string kRefused = "refused";  // CLI11 needs a reason; ours is in the error

CLI::Validator NotEmpty() {
  return Check([](std::string& text) { return text.empty() ? kRefused : std::string(); });
}

// NonNegativeNumber lets "nan" through, as no comparison refuses it.
CLI::Validator NotNan() {
  return Check([](std::string& text) {
    return std::isnan(std::strtod(text.c_str(), nullptr)) ? kRefused : std::string();
  });
}

// Whole numbers are decimal, as people write them (CLI11 alone reads 010 as 8 and 0x10 as 16):
// the text is rewritten in plain decimal, or refused.
CLI::Validator Decimal() {
  return Check([](std::string& text) {
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end == text.c_str() || *end != '\0') return kRefused;
    text = std::to_string(value);
    return std::string();
  });
}

// What the user reads when an option's value will not do; it may quote the value.
using Complaint = std::function<std::string(const std::string& value)>;

Complaint Says(std::string message) {
  return [message = std::move(message)](const std::string&) { return message; };
}

// The checks in turn; the first that fails leaves the complaint in `error` (our words, never
// CLI11's) and ends the parse. Without a complaint, the check's own answer is the message.
CLI::Validator Explained(std::vector<CLI::Validator> checks, Complaint complaint,
                         std::string& error) {
  return Check(
      [checks = std::move(checks), complaint = std::move(complaint), &error](std::string& value) {
        const std::string given = value;
        for (const CLI::Validator& check : checks) {
          const std::string problem = check(value);
          if (problem.empty()) continue;
          error = complaint ? complaint(given) : problem;
          return problem;
        }
        return std::string();
      });
}

// Reading the size is checking it: the check keeps what it read, and its message is ours.
CLI::Validator ReadResolution(Options& options) {
  return Check([&options](std::string& text) {
    Resolution resolution;
    std::string problem;
    if (ParseResolution(text, resolution, problem)) options.resolution = resolution;
    return problem;
  });
}

void AddFlags(CLI::App& app, Options& options) {
  const struct {
    const char* names;
    bool Options::*field;
  } flags[] = {
      {"--windowed", &Options::windowed}, {"--silent", &Options::silent},
      {"--vsync", &Options::vsync},       {"--debug", &Options::debug},
      {"--stats", &Options::stats},       {"-h,--help", &Options::help},
      {"--version", &Options::version},
  };
  for (const auto& [names, field] : flags) {
    app.add_flag(names, options.*field)->disable_flag_override();  // "--silent=x" is unknown
  }
}

void AddValueOptions(CLI::App& app, Options& options, std::string& error) {
  const auto seconds = [&](const char* name) {
    return Explained({CLI::NonNegativeNumber, NotNan()},
                     Says(std::string(name) + " needs a number of seconds, 0 or more"), error);
  };
  const auto whole = [&](const char* name, int low, int high) {
    return Explained({Decimal(), CLI::Range(low, high)},
                     Says(std::string(name) + " needs a whole number, " + std::to_string(low) +
                          " to " + std::to_string(high)),
                     error);
  };
  app.add_option("--frames", options.framesDirectory)
      ->transform(Explained({NotEmpty()}, Says("--frames needs a directory"), error));
  app.add_option("--capture", options.captureFile)
      ->transform(Explained({NotEmpty()}, Says("--capture needs a file name"), error));
  app.add_option("--from", options.from)->transform(seconds("--from"));
  app.add_option("--to", options.to)->transform(seconds("--to"));
  app.add_option("--fps", options.fps)->transform(whole("--fps", 1, 240));
  app.add_option("--scale", options.scale)->transform(whole("--scale", 1, 8));
  app.add_option_function<int>("--msaa", [&options](const int& samples) { options.msaa = samples; })
      ->transform(Explained(
          {Decimal(), CLI::IsMember({0, 2, 4, 8})},
          [](const std::string& value) {
            return "--msaa takes 0 (none), 2, 4 or 8 samples, not '" + value + "'";
          },
          error));
  app.add_option("--resolution")->transform(Explained({ReadResolution(options)}, nullptr, error));
  // Each value is checked as it is read, so that the first fault on the line is the one told.
  for (CLI::Option* option : app.get_options()) option->trigger_on_parse();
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

// The message for a parse that CLI11 stopped without a complaint of ours: the last argument
// it read was an option without its value, or a flag given one.
std::string Unexplained(const CLI::App& app, const std::vector<std::string>& arguments,
                        std::size_t unread) {
  // CLI11 stops only after reading an argument, so there is a last one.
  const std::string& last = arguments[arguments.size() - std::min(unread + 1, arguments.size())];
  const CLI::Option* option = app.get_option_no_throw(last);
  if (option && option->get_items_expected_min() > 0) return last + " needs a value";
  return "unknown option '" + last + "'";
}

}  // namespace

bool ParseOptions(int argc, const char* const* argv, Options& options, std::string& error) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  // CLI11 reads from the back and leaves what it has not read.
  std::vector<std::string> unread(arguments.rbegin(), arguments.rend());
  std::string complaint;
  bool stopped = false;
  CLI::App app;
  try {
    app.set_help_flag();  // the help is ours: a flag like any other
    AddFlags(app, options);
    AddValueOptions(app, options, complaint);
    app.parse(unread);
  } catch (const CLI::Error&) {
    stopped = true;  // CLI11's exceptions and words end here
  }
  // The line is told in order: an unknown argument read before a fault comes first. "--", which
  // CLI11 takes for the end of the options, is one too: nothing may follow the options.
  const std::vector<std::string> unknown = app.remaining();
  if (!unknown.empty()) {
    error = "unknown option '" + unknown.front() + "'";
  } else if (stopped) {
    error = complaint.empty() ? Unexplained(app, arguments, unread.size()) : complaint;
  } else {
    const bool timingGiven = app.count("--from") + app.count("--to") + app.count("--fps") > 0;
    CheckCombination(options, timingGiven, error);
  }
  return error.empty();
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

// The program's entry: reads the command line, sets up the run mode, plays the show.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "capture/capture_session.h"
#include "capture/frame_files.h"
#include "capture/video_capture.h"
#include "compat/clock.h"
#include "compat/d3d8/gl_limits.h"
#include "compat/library_versions.h"
#include "compat/run_config.h"
#include "driver/demo.h"
#include "driver/desktop/options.h"
#include "driver/desktop/run_mode.h"
#include "driver/timeline.h"
#include "stats/frame_stats.h"

namespace {

const char* const kMusicFile = "Data\\Demo.mp3";

// A size or multisampling that this OpenGL cannot draw is refused before anything opens.
bool CheckRenderLimits(const compat::RenderSettings& render, std::string& error) {
  const bool larger = render.width > kShowWidth || render.height > kShowHeight;
  if (!larger && render.samples <= 0) return true;
  const compat::d3d8::GlLimits limits = compat::d3d8::QueryGlLimits();
  if (!limits.known) return true;  // the device will say what is missing
  const std::string size = std::to_string(render.width) + "x" + std::to_string(render.height);
  if (std::max(render.width, render.height) > limits.largestSize) {
    error = "--resolution " + size + " is larger than " + limits.renderer + " can draw (at most " +
            std::to_string(limits.largestSize) + " pixels wide or high)";
  } else if (render.samples > limits.mostSamples) {
    error = "--msaa " + std::to_string(render.samples) + " is more than " + limits.renderer +
            " offers (at most " + std::to_string(limits.mostSamples) + " samples)";
  }
  return error.empty();
}

// The knobs for measuring come from this process's environment.
const char* ProcessEnvironment(const char* name) { return std::getenv(name); }

int Fail(const std::string& message) {
  std::fprintf(stderr, "morvane: %s\n", message.c_str());
  return 1;
}

FrameWindow WindowOf(const Options& options) {
  return {options.from, options.to, options.fps};
}

// The end of the show's last scene.
double ShowEnd() { return kTimeline[std::size(kTimeline) - 1].to; }

// A window of time that holds nothing of the show is refused before anything loads.
bool CheckFrameWindow(const Options& options, std::string& error) {
  if (!Captures(options) || options.from < ShowEnd()) return true;
  char text[160];
  std::snprintf(text, sizeof(text), "--from %g is at or past the end of the show (%g s)",
                options.from, ShowEnd());
  error = text;
  return false;
}

std::string FramesText(long frames) {
  return std::to_string(frames) + (frames == 1 ? " frame" : " frames");
}

bool StartCapture(const Options& options, std::string& error) {
  if (!options.framesDirectory.empty()) {
    return StartFrameFiles(options.framesDirectory, WindowOf(options), error);
  }
  if (!options.captureFile.empty()) {
    return StartVideoCapture({options.captureFile, compat::ResolvePath(kMusicFile),
                              WindowOf(options), options.scale, ShowEnd()},
                             error);
  }
  return true;
}

// The capture's last word: the file is finished, or the reason it is not.
int FinishCapture(const Options& options, int status) {
  std::string error;
  if (!options.captureFile.empty()) {
    if (!FinishVideoCapture(status == 0, error)) return error.empty() ? status : Fail(error);
    std::fprintf(stderr, "morvane: the show is in %s (%s)\n", options.captureFile.c_str(),
                 FramesText(CapturedFrames()).c_str());
    return status;
  }
  StopCaptureSession();
  if (!CaptureError().empty()) return Fail(CaptureError());
  if (status == 0) {
    std::fprintf(stderr, "morvane: wrote %s to %s\n", FramesText(CapturedFrames()).c_str(),
                 options.framesDirectory.c_str());
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  MarkProgramStart();
  Options options;
  std::string error;
  if (!ParseOptions(argc, argv, options, error)) {
    return Fail(error + "\nTry 'morvane --help' for the options.");
  }
  if (options.help) {
    std::fputs(UsageText(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("Morvane %s\n%s", MORVANE_VERSION, compat::LibraryVersions().c_str());
    return 0;
  }

  if (!CheckFrameWindow(options, error)) return Fail(error);
  if (!compat::LocateData(error)) return Fail(error);
  const compat::RunConfig config = RunConfigOf(options, ProcessEnvironment);
  compat::UseRunConfig(config);
  // Frames for files: a clock that steps frame by frame, which also keeps the sound device shut.
  if (Captures(options)) compat::UseVirtualClock(options.fps);
  // A held show draws one moment over and over: the clock stands where a frame file's first
  // frame reads it, so that the window and the file show the same picture.
  else if (config.heldMusicSeconds != compat::kMusicNotHeld) compat::UseManualClock(0.0);
  if (!CheckRenderLimits(config.render, error)) return Fail(error);
  if (!StartCapture(options, error)) return Fail(error);

  int status = options.stats ? RunDemo(TimedScenes(ShowScenes())) : WinMain(nullptr, nullptr, nullptr, 0);
  if (Captures(options)) status = FinishCapture(options, status);
  if (options.stats) PrintFrameStats(stdout, ScenesInShowOrder());
  return status;
}

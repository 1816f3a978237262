// The show in a web page. The page decides what runs: the live show, or for tests one frame of
// the frame-stepped clock (--frame SECONDS, with --fps N), drawn at the show's own size or at
// --resolution WxH and announced to the page once it is on the canvas.
#include <emscripten/emscripten.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "capture/capture_session.h"
#include "compat/clock.h"
#include "compat/run_config.h"
#include "driver/demo.h"
#include "driver/resolution.h"

namespace {

// Frames per second of the frame-stepped clock when the page names none.
constexpr int kDefaultFramesPerSecond = 10;
// The data package puts the show's files at the root of the page's file system.
constexpr const char* kDataRoot = "/";

struct PageRequest {
  bool oneFrame = false;
  double seconds = 0.0;
  int fps = kDefaultFramesPerSecond;
  int width = 0;  // 0: the show's own size
  int height = 0;
};

bool ReadSeconds(const char* text, double& seconds) {
  char* end = nullptr;
  seconds = std::strtod(text, &end);
  return end != text && *end == '\0' && std::isfinite(seconds) && seconds >= 0.0;
}

// "WxH", of the picture's shape: a frame for tests is drawn at one size, never "auto".
bool ReadSize(const char* text, PageRequest& request) {
  Resolution resolution;
  std::string error;
  if (!ParseResolution(text, resolution, error) || resolution.automatic) return false;
  request.width = resolution.width;
  request.height = resolution.height;
  return true;
}

bool ReadRequest(int argc, char** argv, PageRequest& request) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    if (name == "--frame") {
      request.oneFrame = true;
      if (!ReadSeconds(argv[i + 1], request.seconds)) return false;
    } else if (name == "--fps") {
      request.fps = std::atoi(argv[i + 1]);
      if (request.fps <= 0) return false;
    } else if (name == "--resolution") {
      if (!ReadSize(argv[i + 1], request)) return false;
    } else {
      return false;
    }
  }
  return true;
}

void TellPageFrameDrawn(double seconds) {
  EM_ASM({
    if (Module.morvane && Module.morvane.frameDrawn) Module.morvane.frameDrawn($0);
  }, seconds);
}

// The page's show fills the canvas, drawn with only what WebGL2 offers; one frame for tests is
// silent and drawn at the size asked (the show's own by default), without multisampling.
compat::RunConfig RunConfigOf(const PageRequest& request) {
  compat::RunConfig config;
  config.windowed = true;
  config.silent = request.oneFrame;
  config.render.followWindow = !request.oneFrame;
  config.render.width = request.width;
  config.render.height = request.height;
  config.render.samples = request.oneFrame ? 0 : compat::kAutomaticSamples;
  config.render.webGl2Only = true;
  return config;
}

void SetUpOneFrame(const PageRequest& request) {
  compat::UseVirtualClock(request.fps);
  // Only the wanted frame is drawn. It is already on the canvas, so nothing is read back: the
  // page hears of it once it is presented, and the show ends.
  const FrameWindow wanted{request.seconds, request.seconds, request.fps};
  StartCaptureSession(
      wanted,
      [wanted](const CapturedFrame& frame, std::string&) {
        TellPageFrameDrawn(wanted.TimeOf(frame.index));
        return true;
      },
      FramePixels::Skip);
}

void TellPageTheEnd(int status) {
  EM_ASM({
    if (Module.morvane && Module.morvane.ended) Module.morvane.ended($0);
  }, status);
}

}  // namespace

int main(int argc, char** argv) {
  PageRequest request;
  if (!ReadRequest(argc, argv, request)) {
    MessageBoxA(nullptr, "The page asked for something the show does not know.", "Morvane",
                MB_ICONERROR);
    TellPageTheEnd(1);
    return 1;
  }
  compat::SetBaseDirectory(kDataRoot);
  compat::UseRunConfig(RunConfigOf(request));
  if (request.oneFrame) SetUpOneFrame(request);
  const int status = WinMain(nullptr, nullptr, nullptr, 0);
  TellPageTheEnd(status);
  return status;
}

#include "driver/desktop/run_mode.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

namespace {

compat::RenderSettings RenderSettingsOf(const Options& options, const Environment& environment) {
  compat::RenderSettings render;
  const bool fixed = options.resolution && !options.resolution->automatic;
  render.followWindow = !fixed && !Captures(options);
  if (fixed) {
    render.width = options.resolution->width;
    render.height = options.resolution->height;
  }
  const int defaultSamples = Captures(options) ? 0 : compat::kAutomaticSamples;
  render.samples = options.msaa.value_or(defaultSamples);
  // For comparing the web build's way of drawing with the desktop's, without a browser.
  const char* webGl2Only = environment("MORVANE_WEBGL2_ONLY");
  render.webGl2Only = webGl2Only && std::string_view(webGl2Only) == "1";
  return render;
}

// For tests of the live window: "S" seconds, or not held when absent or not a time of the show.
double HeldMusicSecondsOf(const Environment& environment) {
  const char* text = environment("MORVANE_HOLD_MUSIC_AT");
  if (!text || !*text) return compat::kMusicNotHeld;
  char* end = nullptr;
  const double seconds = std::strtod(text, &end);
  if (*end != '\0' || !std::isfinite(seconds) || seconds < 0.0) return compat::kMusicNotHeld;
  return seconds;
}

}  // namespace

compat::RunConfig RunConfigOf(const Options& options, const Environment& environment) {
  compat::RunConfig config;
  config.windowed = options.windowed;
  config.silent = options.silent;
  config.vsync = options.vsync;
  config.debugOutput = options.debug;
  config.render = RenderSettingsOf(options, environment);
  if (const char* positionLog = environment("MORVANE_POSITION_LOG")) {
    config.positionLog = positionLog;
  }
  config.heldMusicSeconds = HeldMusicSecondsOf(environment);
  if (Captures(options)) {
    // No desktop window, and nothing on screen that would wait for a user.
    config.offscreen = true;
    config.windowed = true;
    config.presentToWindow = false;
    config.onScreenMessages = false;
  }
  return config;
}

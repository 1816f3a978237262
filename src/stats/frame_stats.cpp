/*
 * Times each scene's drawn frames by wrapping its factory: TimedScenes saves the given factories
 * and returns per-slot factories that build a TimedScene around the scene each one makes. On a
 * drawn frame, TimedScene::Render opens a frame for its slot, which closes the previous open frame
 * into that frame's slot, and records its own time as wall time less the rasteriser's time. All
 * figures live in one process-wide StatsState, which PrintFrameStats summarises per scene and for
 * the whole show. The last open frame never becomes a sample, since no later frame closes it.
 */
#include "stats/frame_stats.h"

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <utility>
#include <vector>

#include "compat/d3d8/rasteriser_time.h"
#include "compat/d3d8/present_hook.h"
#include "stats/stats_table.h"

namespace {

using Clock = std::chrono::steady_clock;

struct OpenFrame {
  int slot;
  Clock::time_point start;
  double ownSeconds;
};

// frames counts opened frames while samples holds closed ones, so a slot's sample count can be one
// below its frame count.
struct StatsState {
  Clock::time_point programStart = Clock::now();
  std::optional<Clock::time_point> firstFrameDrawn;  // the end of the first scene render
  std::array<long, kSceneCount> frames{};
  std::array<std::vector<FrameSample>, kSceneCount> samples;
  std::optional<OpenFrame> open;
  SceneFactories originals{};
};

StatsState& Stats() {
  static StatsState state;
  return state;
}

double SecondsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// A frame ends where the next one starts.
void BeginFrame(int slot, Clock::time_point now) {
  StatsState& stats = Stats();
  // The previous frame's length runs up to this frame's start, so it includes any time spent
  // between renders.
  if (stats.open) {
    const OpenFrame& last = *stats.open;
    stats.samples[last.slot].push_back({SecondsBetween(last.start, now), last.ownSeconds});
  }
  stats.open = OpenFrame{slot, now, 0.0};
  ++stats.frames[slot];
}

class TimedScene : public Scene {
 public:
  TimedScene(Scene* scene, int slot) : scene_(scene), slot_(slot) {}
  ~TimedScene() override { delete scene_; }

  SceneResult Init(RenderDevice* device) override { return scene_->Init(device); }

  // Frames that capture steps without drawing are not timed.
  SceneResult Render(Timer* timer, float seconds) override {
    // Undrawn frames do not close the open frame, so their time is added to the length of the last
    // drawn frame.
    if (!compat::FrameIsDrawn()) return scene_->Render(timer, seconds);
    const Clock::time_point start = Clock::now();
    BeginFrame(slot_, start);
    const double rasteriserBefore = compat::RasteriserSeconds();
    const SceneResult result = scene_->Render(timer, seconds);
    const Clock::time_point end = Clock::now();
    StatsState& stats = Stats();
    // Rasteriser time is taken out: a render of 12 ms with 9 ms of rasterising leaves 3 ms. open
    // is set, because BeginFrame has just run.
    stats.open->ownSeconds =
        SecondsBetween(start, end) - (compat::RasteriserSeconds() - rasteriserBefore);
    // Only the first drawn frame's end is kept, for the start-up figure.
    if (!stats.firstFrameDrawn) stats.firstFrameDrawn = end;
    return result;
  }

  void Release() override { scene_->Release(); }

 private:
  Scene* scene_;
  int slot_;
};

template <int Slot>
Scene* MakeTimedScene() {
  // One instantiation per slot lets each factory know its slot without captured state; it builds
  // the scene from the factory saved for that slot.
  return new TimedScene(Stats().originals[Slot](), Slot);
}

template <int... Slots>
SceneFactories TimedFactories(const SceneFactories& scenes, std::integer_sequence<int, Slots...>) {
  // A slot without a factory stays null, and the others point at their own instantiation.
  return {(scenes[Slots] ? &MakeTimedScene<Slots> : nullptr)...};
}

long PeakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // ru_maxrss is in kilobytes on Linux, so dividing by 1024 gives megabytes, rounded down.
  return usage.ru_maxrss / 1024;
}

}  // namespace

void MarkProgramStart() { Stats().programStart = Clock::now(); }

SceneFactories TimedScenes(const SceneFactories& scenes) {
  compat::EnableRasteriserTiming(true);
  Stats().originals = scenes;
  return TimedFactories(scenes, std::make_integer_sequence<int, kSceneCount>());
}

void PrintFrameStats(std::FILE* out, const std::vector<SceneSlot>& order) {
  const StatsState& stats = Stats();
  std::vector<SceneFigures> rows;
  std::vector<FrameSample> all;
  long allFrames = 0;
  for (const SceneSlot scene : order) {
    const int slot = static_cast<int>(scene);
    // Scenes with no frames get no row, but the whole-show row is always added.
    if (stats.frames[slot] == 0) continue;
    rows.push_back(Summarise(SceneName(scene), stats.frames[slot], stats.samples[slot]));
    all.insert(all.end(), stats.samples[slot].begin(), stats.samples[slot].end());
    allFrames += stats.frames[slot];
  }
  rows.push_back(Summarise("whole show", allFrames, all));
  PrintStatsTable(out, rows);
  if (stats.firstFrameDrawn) {
    std::fprintf(out, "start-up to the first frame: %.0f ms\n",
                 SecondsBetween(stats.programStart, *stats.firstFrameDrawn) * 1000.0);
  }
  std::fprintf(out, "peak resident memory: %ld MB\n", PeakResidentMegabytes());
}

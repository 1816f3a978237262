#include "support/held_moment.h"

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "support/picture_match.h"

namespace test_support {
namespace {

namespace fs = std::filesystem;

constexpr int kEdgeTolerance = 2;
// Far beyond the few seconds one frame takes to write, on a busy machine too.
constexpr auto kFrameDeadline = std::chrono::seconds(120);
constexpr auto kShotInterval = std::chrono::milliseconds(250);

}  // namespace

const char* const kHeldMoment = "65.0";

Box BoxAt(int left, int top, int width, int height) {
  return {left, top, left + width - 1, top + height - 1};
}

bool NearBox(const Box& found, const Box& expected) {
  return !found.Empty() && std::abs(found.left - expected.left) <= kEdgeTolerance &&
         std::abs(found.top - expected.top) <= kEdgeTolerance &&
         std::abs(found.right - expected.right) <= kEdgeTolerance &&
         std::abs(found.bottom - expected.bottom) <= kEdgeTolerance;
}

std::vector<std::string> Held(std::vector<std::string> environment) {
  environment.push_back(std::string("MORVANE_HOLD_MUSIC_AT=") + kHeldMoment);
  return environment;
}

bool HeldFrameFile(const ProgramCopy& program, const std::vector<std::string>& options,
                   const std::string& directory, Picture& frame, std::string& error) {
  std::vector<std::string> arguments = {"--frames", directory, "--to", "0"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  const ProgramEnd end = RunProgram(program.executable, arguments,
                                    Held({"SDL_VIDEODRIVER=offscreen"}), kFrameDeadline,
                                    directory + ".txt");
  if (Describe(end) != "exit status 0") {
    error = "the frame file: " + Describe(end) + "\n" + end.errors;
    return false;
  }
  std::error_code failure;
  for (const auto& entry : fs::directory_iterator(directory, failure)) {
    if (ReadPicture(entry.path(), frame)) return true;
  }
  error = "no frame file in " + directory;
  return false;
}

bool WaitForPicture(const Picture& frame, const Box& expected, std::chrono::seconds deadline,
                    const Screenshooter& take, PictureSeen& seen, std::string& error) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    if (!take(seen.shot, error)) return false;
    seen.found = NonBlackBox(seen.shot);
    seen.difference = MeanDifferenceInBox(frame, seen.shot, expected);
    if (seen.Matches(expected) || std::chrono::steady_clock::now() > end) return true;
    std::this_thread::sleep_for(kShotInterval);
  }
}

}  // namespace test_support

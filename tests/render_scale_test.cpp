// The show drawn at 1920 x 1440 is the 640 x 480 show with more pixels: filtered back down to
// 640 x 480, a frame of every scene must match the frame drawn at 640 x 480, and must match it
// best where the pixels line up. A half-pixel shift, a sprite of the wrong size, a viewport or
// a clear that does not cover the real target all break one or the other. Both are drawn from
// the original pictures: the high-resolution set changes what textures show, not where.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "support/png_file.h"
#include "support/program_run.h"
#include "support/temp_files.h"

namespace {

namespace fs = std::filesystem;
using test_support::Picture;

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kScale = 3;  // 1920 x 1440

struct Moment {
  const char* scene;
  const char* seconds;
  // Mean difference per channel (of 255) between the filtered large frame and the small one.
  // Measured 0.34 to 1.68 (with and without multisampling); a picture one real pixel off
  // measures 0.84 to 2.57, half a pixel of the show off 1.22 to 3.54.
  double allowedError;
};

void PrintTo(const Moment& moment, std::ostream* out) {
  *out << moment.scene << " at " << moment.seconds << " s";
}

const Moment kMoments[] = {
    {"Schtar", "52.5", 0.7},  {"Stekelz", "20.2", 1.35},    {"Polez", "65.0", 1.0},
    {"ZwartEnWit", "80.0", 0.6}, {"Test", "115.2", 1.3}, {"Velmo", "130.0", 2.1},
    {"Marble", "160.0", 1.2},
};

Picture Render(const std::string& executable, const Moment& moment,
               const std::vector<std::string>& size, const std::string& name) {
  const std::string folder = test_support::TempPath(std::string("scale_") + moment.scene + name);
  fs::remove_all(folder);
  std::vector<std::string> arguments = {"--frames", folder, "--from", moment.seconds, "--to",
                                        moment.seconds, "--fps", "10"};
  arguments.insert(arguments.end(), size.begin(), size.end());
  const test_support::ProgramEnd end = test_support::RunProgram(
      executable, arguments, {}, std::chrono::seconds(120), folder + ".log");
  Picture picture;
  EXPECT_EQ(test_support::Describe(end), "exit status 0") << end.errors;
  for (const auto& entry : fs::directory_iterator(folder)) {
    EXPECT_TRUE(test_support::ReadPicture(entry.path().string(), picture));
  }
  fs::remove_all(folder);
  return picture;
}

// Weights of the real pixels that make up one pixel of the show along one axis: a box as wide
// as the scale, centred where the show's pixel centre lands (its coordinate times the scale,
// pixel centres on whole numbers on both sides), moved by `offset` real pixels.
struct Tap {
  int real;
  double weight;
};

std::vector<std::vector<Tap>> BoxTaps(int size, double offset) {
  std::vector<std::vector<Tap>> taps(size);
  for (int pixel = 0; pixel < size; ++pixel) {
    const double centre = pixel * kScale + offset;
    const double low = centre - kScale / 2.0;
    const double high = centre + kScale / 2.0;
    double total = 0.0;
    for (int real = static_cast<int>(std::floor(low)); real <= std::ceil(high); ++real) {
      const double overlap = std::min(high, real + 0.5) - std::max(low, real - 0.5);
      if (overlap <= 0.0 || real < 0 || real >= size * kScale) continue;
      taps[pixel].push_back({real, overlap});
      total += overlap;
    }
    for (Tap& tap : taps[pixel]) tap.weight /= total;
  }
  return taps;
}

// Mean absolute difference per channel between the large picture filtered down and the small.
double FilteredError(const Picture& large, const Picture& small, double offsetX, double offsetY) {
  const auto columns = BoxTaps(kWidth, offsetX);
  const auto rows = BoxTaps(kHeight, offsetY);
  double sum = 0.0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      for (int channel = 0; channel < 3; ++channel) {
        double value = 0.0;
        for (const Tap& row : rows[y]) {
          for (const Tap& column : columns[x]) {
            const std::size_t at =
                (static_cast<std::size_t>(row.real) * large.width + column.real) * 3 + channel;
            value += row.weight * column.weight * large.rgb[at];
          }
        }
        sum += std::abs(value - small.rgb[(static_cast<std::size_t>(y) * kWidth + x) * 3 + channel]);
      }
    }
  }
  return sum / (kWidth * kHeight * 3.0);
}

class RenderScaleTest : public ::testing::TestWithParam<Moment> {};

TEST_P(RenderScaleTest, FilteredDownMatchesTheOriginalPicture) {
  const Moment& moment = GetParam();
  const std::string programFolder = test_support::TempPath(std::string("scale_program_") + moment.scene);
  const std::string program = test_support::CopyProgramWithOriginalData(programFolder).executable;
  const Picture small = Render(program, moment, {}, "_640");
  ASSERT_EQ(small.width, kWidth);
  const struct {
    const char* name;
    std::vector<std::string> arguments;
  } sizes[] = {
      {"plain", {"--resolution", "1920x1440"}},
      {"multisampled", {"--resolution", "1920x1440", "--msaa", "4"}},
  };
  for (const auto& size : sizes) {
    SCOPED_TRACE(size.name);
    const Picture large = Render(program, moment, size.arguments, std::string("_") + size.name);
    ASSERT_EQ(large.width, kWidth * kScale);
    ASSERT_EQ(large.height, kHeight * kScale);
    const double aligned = FilteredError(large, small, 0.0, 0.0);
    EXPECT_LE(aligned, moment.allowedError);
    // The pixels line up best where they should: one real pixel either way is worse.
    for (const auto& [dx, dy] : {std::pair{1.0, 0.0}, {-1.0, 0.0}, {0.0, 1.0}, {0.0, -1.0}}) {
      EXPECT_GT(FilteredError(large, small, dx, dy), aligned) << "moved " << dx << ", " << dy;
    }
  }
  fs::remove_all(programFolder);
}

INSTANTIATE_TEST_SUITE_P(Show, RenderScaleTest, ::testing::ValuesIn(kMoments),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace

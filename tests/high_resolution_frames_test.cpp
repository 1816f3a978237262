// Drawn at 1920 x 1440, text takes its detail from the high-resolution set: where the logo and
// the greetings stand, a frame holds clearly more fine detail than the same frame drawn from the
// original pictures alone, which at that size are enlarged three times and blurred.
#include <gtest/gtest.h>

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

constexpr int kScale = 3;  // 1920 x 1440 for the show's 640 x 480

struct Moment {
  const char* scene;
  const char* seconds;
  int left, top, right, bottom;  // the text's region, in the show's pixels
  double atLeast;                // how many times the originals' detail
};

void PrintTo(const Moment& moment, std::ostream* out) {
  *out << moment.scene << " at " << moment.seconds << " s";
}

// Measured: 2.35 times for the byline, 2.56 for the footer (a frame with the set moved away, or
// the loader not using it, measures 1.0).
const Moment kMoments[] = {
    {"Schtar", "52.5", 200, 322, 440, 352, 1.8},  // the byline under "MORVANE"
    {"Test", "107.7", 210, 385, 390, 410, 1.8},   // "from quillark" under the first panel
};

Picture Render(const std::string& executable, const Moment& moment, const std::string& folder) {
  const std::vector<std::string> arguments = {"--frames", folder, "--from", moment.seconds,
                                              "--to", moment.seconds, "--resolution", "1920x1440"};
  const test_support::ProgramEnd end = test_support::RunProgram(
      executable, arguments, {}, std::chrono::seconds(120), folder + ".log");
  EXPECT_EQ(test_support::Describe(end), "exit status 0") << end.errors;
  Picture picture;
  for (const auto& entry : fs::directory_iterator(folder)) {
    EXPECT_TRUE(test_support::ReadPicture(entry.path().string(), picture));
  }
  return picture;
}

// Fine detail: the mean squared luma step between neighbouring pixels, right and down.
double GradientEnergy(const Picture& picture, const Moment& m) {
  const auto luma = [&](int x, int y) {
    const std::uint8_t* p = &picture.rgb[(static_cast<std::size_t>(y) * picture.width + x) * 3];
    return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
  };
  double sum = 0.0;
  int count = 0;
  for (int y = m.top * kScale; y < m.bottom * kScale - 1; ++y) {
    for (int x = m.left * kScale; x < m.right * kScale - 1; ++x) {
      const double dx = luma(x + 1, y) - luma(x, y);
      const double dy = luma(x, y + 1) - luma(x, y);
      sum += dx * dx + dy * dy;
      ++count;
    }
  }
  return count > 0 ? sum / count : 0.0;
}

class HighResolutionFramesTest : public ::testing::TestWithParam<Moment> {};

TEST_P(HighResolutionFramesTest, TextIsSharperWithTheLargerPictures) {
  const Moment& moment = GetParam();
  const std::string root = test_support::TempPath(std::string("detail_") + moment.scene);
  const test_support::ProgramCopy plain = test_support::CopyProgramWithOriginalData(root + "/plain");
  fs::create_directories(root + "/sharp");
  fs::create_directories(root + "/soft");
  const Picture sharp = Render(MORVANE_EXECUTABLE, moment, root + "/sharp");
  const Picture soft = Render(plain.executable, moment, root + "/soft");
  fs::remove_all(root);
  ASSERT_EQ(sharp.width, 640 * kScale);
  ASSERT_EQ(soft.width, 640 * kScale);
  const double ratio = GradientEnergy(sharp, moment) / GradientEnergy(soft, moment);
  EXPECT_GE(ratio, moment.atLeast);
  RecordProperty("detail_ratio", std::to_string(ratio));
}

INSTANTIATE_TEST_SUITE_P(Show, HighResolutionFramesTest, ::testing::ValuesIn(kMoments),
                         [](const ::testing::TestParamInfo<Moment>& info) {
                           return std::string(info.param.scene);
                         });

}  // namespace

/*
 * Runs the show under a virtual clock with a scripted scene and checks frame capture.
 * StartFrameFiles writes each frame of a time span as a numbered PNG. A failed write stops the
 * show and is reported through CaptureError. A session with FramePixels::Skip gives its sink only
 * the index of each kept frame. The scripted render clears to a grey that encodes the frame
 * number, so FirstPixel can tell which frame a file holds.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <string>
#include <vector>

#include "capture/capture_session.h"
#include "capture/frame_files.h"
#include "compat/d3d8/present_hook.h"
#include "support/show_fixture.h"
#include "support/temp_files.h"

namespace {

namespace fs = std::filesystem;
using test_support::Script;

// The colour of the top-left pixel of a PNG file, as 0xRRGGBB.
std::uint32_t FirstPixel(const std::string& path) {
  // On a file that cannot be opened or decoded, this returns 0xFFFFFFFF, which no 0xRRGGBB colour
  // can equal, so a failed read never passes as a grey.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return 0xFFFFFFFF;
  image.format = PNG_FORMAT_RGB;
  // Asking for PNG_FORMAT_RGB makes libpng give three bytes per pixel, so the first three bytes
  // are the top-left pixel's red, green and blue.
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return 0xFFFFFFFF;
  return (pixels[0] << 16) | (pixels[1] << 8) | pixels[2];
}

class FrameFilesTest : public ShowFixture {
 protected:
  void TearDown() override {
    if (!directory.empty()) fs::remove_all(directory);
    ShowFixture::TearDown();
  }
  std::string directory = test_support::TempPath("frames");
};

TEST_F(FrameFilesTest, WritesTheFramesFromStartToEndTime) {
  compat::UseVirtualClock(10);
  std::vector<bool> rasterised;
  Script().onRender = [&](RenderDevice* device, int render) {
    rasterised.push_back(compat::FrameIsDrawn());
    // Renders count from 1, so frame 0 clears to black and frame 7 clears to 70 in each channel.
    const unsigned grey = static_cast<unsigned>(render - 1) * 10;  // frame number x 10
    device->ClearTarget(0xFF000000u | grey << 16 | grey << 8 | grey);
    return MakeSceneResult(nullptr, nullptr);
  };
  std::string error;
  // The span runs from 0.5 s to 1.0 s on the 10-per-second clock, which gives frames 5 to 10
  // inclusive: six files.
  ASSERT_TRUE(StartFrameFiles(directory, {0.5, 1.0, 10}, error)) << error;
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(CaptureError(), "");
  EXPECT_EQ(CapturedFrames(), 6);

  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"frame_000005.png", "frame_000006.png",
                                             "frame_000007.png", "frame_000008.png",
                                             "frame_000009.png", "frame_000010.png"}));
  for (int frame = 5; frame <= 10; ++frame) {
    const std::uint32_t grey = frame * 10;
    char name[32];
    std::snprintf(name, sizeof(name), "/frame_%06d.png", frame);
    EXPECT_EQ(FirstPixel(directory + name), grey << 16 | grey << 8 | grey) << name;
  }
  // Frames outside the span are stepped without drawing.
  ASSERT_GE(rasterised.size(), 11u);
  for (std::size_t frame = 0; frame < rasterised.size(); ++frame) {
    EXPECT_EQ(rasterised[frame], frame >= 5 && frame <= 10) << frame;
  }
}

TEST_F(FrameFilesTest, AWriteErrorEndsTheShowAndIsReported) {
  compat::UseVirtualClock(10);
  std::string error;
  ASSERT_TRUE(StartFrameFiles(directory, {0.0, -1.0, 10}, error)) << error;
  fs::remove_all(directory);  // the folder disappears under the capture
  EXPECT_EQ(Run(), 0);
  EXPECT_NE(CaptureError().find("cannot write"), std::string::npos);
  // The first failed write ends the show, so no more than two renders run.
  EXPECT_LE(Script().renders.size(), 2u);
}

// The web page's way: no pixels are read back, the sink only hears which kept frame is on
// screen, and the show ends after the last.
TEST_F(FrameFilesTest, ASessionWithoutReadBackTellsTheSinkOfEachKeptFrame) {
  compat::UseVirtualClock(10);
  std::vector<std::int64_t> told;
  // The span from 0.5 s to 0.6 s keeps frames 5 and 6. The sink returns true so that the show goes
  // on to the next frame.
  StartCaptureSession(
      {0.5, 0.6, 10},
      [&told](const CapturedFrame& frame, std::string&) {
        EXPECT_TRUE(frame.rgb.empty());
        EXPECT_EQ(frame.width, 0);
        EXPECT_EQ(frame.height, 0);
        told.push_back(frame.index);
        return true;
      },
      FramePixels::Skip);
  EXPECT_EQ(Run(), 0);
  StopCaptureSession();
  EXPECT_EQ(told, (std::vector<std::int64_t>{5, 6}));
  EXPECT_EQ(CapturedFrames(), 2);
  EXPECT_EQ(CaptureError(), "");
  EXPECT_LE(Script().renders.size(), 8u);
}

}  // namespace

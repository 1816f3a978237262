// Helpers for scene tests: a data folder of small stand-in files, a live device on the off-screen
// context, the debugger output a scene writes, the manual clock and the presented picture.
//
// A test derives from SceneTest, writes the scene's files with UseData, and renders frames at
// music times it chooses with RenderAt, which sets the clock as the driver's would read it. Make
// scenes inside the test body, so that they are gone before TearDown shuts the device down.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/d3d_render_device.h"
#include "platform/timer.h"
#include "scenes/scene.h"
#include "support/device_fixture.h"

namespace scene_test {

using Bytes = std::vector<std::uint8_t>;

// --- Stand-in file contents ---------------------------------------------------------------------

// A closed sphere of the .msh format around the origin, in file units (before a loader's scale):
// rings + 1 rows of segments vertices from pole to pole, clockwise faces seen from outside.
Bytes SphereMsh(float radius, int rings = 6, int segments = 10);

// A 24-bit Windows bitmap and a baseline JPEG filled with one colour 0xRRGGBB.
Bytes SolidBmp(int width, int height, std::uint32_t rgb);
Bytes SolidJpeg(int width, int height, std::uint32_t rgb);

// The stand-in for a data file, chosen by the extension of its path: .msh a sphere of radius 100
// (the size of the show's meshes), .bmp and .jpg a 16 x 16 picture of mid grey 0x808080, .raw a
// flat 64 x 64 heightmap (zero bytes); anything else is empty.
inline constexpr std::uint32_t kStandInGrey = 0x808080;
Bytes StandInBytes(const std::string& path);

// --- The data folder ----------------------------------------------------------------------------

// A fresh folder, with a Data folder inside, that relative data paths resolve against while it
// lives. Paths are written as the program writes them ("Data\\Bol.msh").
class DataFolder {
 public:
  // One stand-in file for each path.
  explicit DataFolder(const std::vector<std::string>& paths);
  ~DataFolder();
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  // Replaces a file's contents (or adds a file).
  void Write(const std::string& path, const Bytes& bytes);
  // Takes a file away, so that loading it fails.
  void Remove(const std::string& path);
  // Where a program path lies on disk.
  std::string FullPath(const std::string& path) const;
  const std::string& Root() const { return root_; }

 private:
  std::string root_;
  std::string previousBase_;
};

// --- Pictures -----------------------------------------------------------------------------------

// One presented frame, top row first.
struct Frame {
  std::vector<std::uint8_t> rgb;
  int width = 0;
  int height = 0;

  // 0xRRGGBB of a pixel.
  std::uint32_t At(int x, int y) const;
};

std::string Hex(std::uint32_t rgb);

// Every channel of got within tolerance of expected's.
::testing::AssertionResult NearColour(std::uint32_t got, std::uint32_t expected, int tolerance = 3);

// The sum of two colours, channel by channel, saturated at 255 (what an additive draw gives).
std::uint32_t AddColours(std::uint32_t a, std::uint32_t b);

// --- The fixture --------------------------------------------------------------------------------

// For every test: the clean slate of DeviceFixture, a device made on the off-screen context,
// debugger output collected in debugOutput, and the manual clock standing at 0 with musicTimer
// started then (as the driver starts its timer with the music).
class SceneTest : public DeviceFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes a stand-in file for each path into a fresh data folder (dropping an earlier one).
  DataFolder& UseData(const std::vector<std::string>& paths);
  DataFolder& Data() { return *data_; }

  // The manual clock, in seconds since musicTimer started.
  void SetClock(double seconds);
  // The driver's way to render a frame at music time t: the clock at t, then Render(timer, t).
  SceneResult RenderAt(Scene& scene, double seconds);
  SceneResult RenderAt(Scene& scene, double clockSeconds, float musicSeconds);

  // Runs draw, presents the frame through the device's Update and returns what was presented.
  // The device clears the back buffer to black after presenting.
  Frame Picture(const std::function<void()>& draw);
  // A frame rendered at music time t, as RenderAt, presented; the result must be success.
  Frame PictureAt(Scene& scene, double seconds);

  // Makes the device lost, as a minimised full-screen window does; its draws then fail with -28.
  void LoseDevice();

  // Everything written to the debugger output, one entry per call.
  std::vector<std::string> debugOutput;
  D3DRenderDevice device{0};
  std::unique_ptr<Timer> musicTimer;

 private:
  std::unique_ptr<DataFolder> data_;
};

// The result of a scene operation compared as texts (null stays null).
struct ResultTexts {
  std::string text;
  std::string caption;
  bool operator==(const ResultTexts&) const = default;
};
ResultTexts Texts(const SceneResult& result);
std::ostream& operator<<(std::ostream& out, const ResultTexts& texts);

// True when every pointer is null: what a scene holds after Release or a failed Init.
bool AllNull(const std::vector<const void*>& pointers);

// The skeleton's texts for a scene named name ("Schtar").
ResultTexts AlreadyInitialized(const std::string& name);
ResultTexts NotInitialized(const std::string& name);
inline const ResultTexts kSuccess{"(null)", "(null)"};

}  // namespace scene_test

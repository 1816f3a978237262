// Helpers for scene tests: a data folder of small stand-in files, a device that notes every draw
// of a real device on the off-screen context, the debugger output a scene writes, the manual
// clock and the presented picture.
//
// A test derives from SceneTest, writes the scene's files with UseData or Data().Write, and
// renders frames at music times it chooses with RenderAt, which sets the clock as the driver's
// would read it. Make scenes inside the test body, so that they are gone before the device.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "compat/d3d8/d3d8.h"
#include "platform/timer.h"
#include "scenes/scene.h"
#include "support/device_fixture.h"
#include "support/spying_render_device.h"

namespace scene_test {

using Bytes = std::vector<std::uint8_t>;

// --- Stand-in file contents ---------------------------------------------------------------------

// A closed sphere of the .msh format around the origin, in file units (before a loader's scale):
// rings + 1 rows of segments vertices from pole to pole, clockwise faces seen from outside.
Bytes SphereMsh(float radius, int rings = 6, int segments = 10);
// A closed octahedron (six vertices, eight faces).
Bytes OctahedronMsh(float radius = 100.0f);
// n points on a ring of radius 100 at z = 10, without faces.
Bytes RingMsh(int points);

// A 24-bit Windows bitmap and a baseline JPEG filled with one colour 0xRRGGBB. The bitmap loads
// the same under a .jpg name.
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

// --- Pictures and matrices ----------------------------------------------------------------------

// One presented frame, top row first.
struct Frame {
  std::vector<std::uint8_t> rgb;
  int width = 0;
  int height = 0;

  // 0xRRGGBB of a pixel.
  std::uint32_t At(int x, int y) const;
};

// Presents what was drawn (through device.Update) and returns the presented 640 x 480 frame.
// The device clears the back buffer to black after presenting.
Frame PresentFrame(RenderDevice& device);

std::string Hex(std::uint32_t rgb);

// Every channel of got within tolerance of expected's; 0 asks for the very colour.
::testing::AssertionResult NearColour(std::uint32_t got, std::uint32_t expected, int tolerance = 3);

// The sum of two colours, channel by channel, saturated at 255 (what an additive draw gives).
std::uint32_t AddColours(std::uint32_t a, std::uint32_t b);

// LookAtLH from eye to at with up +y, for comparing with a draw's view matrix.
D3DMATRIX LookAt(float ex, float ey, float ez, float ax, float ay, float az);
::testing::AssertionResult SameMatrix(const D3DMATRIX& got, const D3DMATRIX& expected,
                                      float tolerance);

// --- Results ------------------------------------------------------------------------------------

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

// --- The fixture --------------------------------------------------------------------------------

// For every test: the clean slate of DeviceFixture, the program-wide values the scenes move on
// at their start (the shared generator seeded with 1, the marble puzzle's play state and
// Velmo's pulse), the spying device made, an empty data folder, debugger
// output collected in debugOutput, and the manual clock standing at a base with musicTimer
// started then (as the driver starts its timer with the music).
class SceneTest : public DeviceFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A fresh data folder with a stand-in file for each path (dropping the earlier one).
  DataFolder& UseData(const std::vector<std::string>& paths);
  DataFolder& Data() { return *data_; }

  // The manual clock, in seconds or whole milliseconds since musicTimer started.
  void SetClock(double seconds);
  void SetClockMilliseconds(std::int64_t milliseconds);
  // The driver's way to render a frame at music time t: the clock at t, then Render(timer, t).
  SceneResult RenderAt(Scene& scene, double seconds);
  SceneResult RenderAt(Scene& scene, double clockSeconds, float musicSeconds);

  // Runs draw and returns the frame it presents.
  Frame Picture(const std::function<void()>& draw);
  // A frame rendered at music time t, as RenderAt, presented; the result must be success.
  Frame PictureAt(Scene& scene, double seconds);


  SpyRenderDevice device;
  std::unique_ptr<Timer> musicTimer;
  // Everything written to the debugger output, one entry per call.
  std::vector<std::string> debugOutput;

 private:
  std::unique_ptr<DataFolder> data_;
};

}  // namespace scene_test

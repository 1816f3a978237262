#include "support/scene_fixture.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "compat/clock.h"
#include "compat/d3d8/present_hook.h"
#include "compat/d3dx/d3dx8.h"
#include "compat/run_config.h"
#include "formats/msh_format.h"
#include "scenes/marble_puzzle_state.h"
#include "scenes/shared_random.h"
#include "scenes/velmo.h"
#include "support/temp_files.h"
#include "support/test_images.h"
#include "support/toolkit_fixture.h"

namespace scene_test {

namespace fs = std::filesystem;

namespace {

// Where the manual clock stands when a test starts: far enough from 0 that a test may set it
// back to before the music started.
constexpr double kBaseSeconds = 1000.0;
// The size the device is created at, and the only frame size PresentFrame accepts.
constexpr int kWidth = 640;
constexpr int kHeight = 480;

}  // namespace

// --- Stand-in file contents ---------------------------------------------------------------------

Bytes SphereMsh(float radius, int rings, int segments) {
  using Vertex = std::array<float, 3>;
  using Face = std::array<std::int32_t, 3>;
  std::vector<Vertex> vertices;
  for (int ring = 0; ring <= rings; ++ring) {
    // theta runs from 0 at the top pole to pi at the bottom, so ring 0 and the last ring each put
    // all their segments at a single point.
    const double theta = M_PI * ring / rings;
    for (int segment = 0; segment < segments; ++segment) {
      const double phi = 2.0 * M_PI * segment / segments;
      vertices.push_back({static_cast<float>(radius * std::sin(theta) * std::cos(phi)),
                          static_cast<float>(radius * std::cos(theta)),
                          static_cast<float>(radius * std::sin(theta) * std::sin(phi))});
    }
  }
  std::vector<Face> faces;
  // Front faces are clockwise on screen: (b - a) x (c - a) points at the viewer, here outward.
  const auto addFace = [&](std::int32_t a, std::int32_t b, std::int32_t c) {
    const Vertex& va = vertices[a];
    const Vertex& vb = vertices[b];
    const Vertex& vc = vertices[c];
    const double e1[3] = {vb[0] - va[0], vb[1] - va[1], vb[2] - va[2]};
    const double e2[3] = {vc[0] - va[0], vc[1] - va[1], vc[2] - va[2]};
    const double n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                         e1[0] * e2[1] - e1[1] * e2[0]};
    // The normal's dot product with the sum of the corners, three times the centroid, is positive
    // when the normal points away from the sphere's centre at the origin; otherwise b and c are
    // swapped to turn the winding round.
    const double outward = n[0] * (va[0] + vb[0] + vc[0]) + n[1] * (va[1] + vb[1] + vc[1]) +
                           n[2] * (va[2] + vb[2] + vc[2]);
    if (outward >= 0.0) {
      faces.push_back({a, b, c});
    } else {
      faces.push_back({a, c, b});
    }
  };
  // Each cell splits into a and b on the upper ring with c and d below: for 2 rings and 4 segments
  // there are 12 vertices, ring 0 keeps only its four (b, d, c) faces and ring 1 only its four (a,
  // b, c) faces, eight in all.
  for (int ring = 0; ring < rings; ++ring) {
    for (int segment = 0; segment < segments; ++segment) {
      const int next = (segment + 1) % segments;
      const std::int32_t a = ring * segments + segment;
      const std::int32_t b = ring * segments + next;
      const std::int32_t c = (ring + 1) * segments + segment;
      const std::int32_t d = (ring + 1) * segments + next;
      if (ring > 0) addFace(a, b, c);          // no slivers at the top pole
      if (ring < rings - 1) addFace(b, d, c);  // nor at the bottom one
    }
  }
  return formats::msh::Encode(vertices, faces);
}

// Six vertices on the axes and eight faces, each starting at the +y or the -y vertex.
Bytes OctahedronMsh(float radius) {
  const float r = radius;
  return formats::msh::Encode(
      {{r, 0, 0}, {-r, 0, 0}, {0, r, 0}, {0, -r, 0}, {0, 0, r}, {0, 0, -r}},
      {{2, 0, 4}, {2, 4, 1}, {2, 1, 5}, {2, 5, 0}, {3, 4, 0}, {3, 1, 4}, {3, 5, 1}, {3, 0, 5}});
}

// Points on a circle of radius 100 in the plane z = 10, with no faces at all.
Bytes RingMsh(int points) {
  std::vector<std::array<float, 3>> vertices;
  for (int i = 0; i < points; ++i) {
    const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(points);
    vertices.push_back({100.0f * std::cos(angle), 100.0f * std::sin(angle), 10.0f});
  }
  return formats::msh::Encode(vertices, {});
}

Bytes SolidBmp(int width, int height, std::uint32_t rgb) {
  return test_support::Bmp24(std::vector<std::vector<std::uint32_t>>(
      static_cast<std::size_t>(height), std::vector<std::uint32_t>(width, rgb)));
}

Bytes SolidJpeg(int width, int height, std::uint32_t rgb) {
  return test_support::EncodeJpeg(test_support::RgbCells({{rgb}}, width, height), width, height, 3,
                                  false);
}

// The suffix is matched without regard to case, so "Data\\Ball.MSH" gets the sphere; any other
// suffix gives no bytes, an empty file.
Bytes StandInBytes(const std::string& path) {
  const auto endsWith = [&path](const char* suffix) {
    const std::string s(suffix);
    if (path.size() < s.size()) return false;
    return std::equal(s.rbegin(), s.rend(), path.rbegin(), [](char a, char b) {
      return std::tolower(static_cast<unsigned char>(a)) ==
             std::tolower(static_cast<unsigned char>(b));
    });
  };
  if (endsWith(".msh")) return SphereMsh(100.0f);
  if (endsWith(".bmp")) return SolidBmp(16, 16, kStandInGrey);
  if (endsWith(".jpg") || endsWith(".jpeg")) return SolidJpeg(16, 16, kStandInGrey);
  if (endsWith(".raw")) return Bytes(64 * 64, 0);
  return {};
}

// --- The data folder ----------------------------------------------------------------------------

DataFolder::DataFolder(const std::vector<std::string>& paths)
    : root_(test_support::TempPath("scene_data")), previousBase_(compat::BaseDirectory()) {
  // Data exists even when no paths are given.
  fs::create_directories(root_ + "/Data");
  compat::SetBaseDirectory(root_);
  for (const std::string& path : paths) Write(path, StandInBytes(path));
}

DataFolder::~DataFolder() {
  // The earlier base directory comes back first; remove_all takes an error code so a failed
  // removal does not throw from the destructor.
  compat::SetBaseDirectory(previousBase_);
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

std::string DataFolder::FullPath(const std::string& path) const {
  std::string relative = path;
  // Backslashed paths become POSIX ones: "Data\\a.bmp" becomes root_ + "/Data/a.bmp".
  std::replace(relative.begin(), relative.end(), '\\', '/');
  return root_ + "/" + relative;
}

void DataFolder::Write(const std::string& path, const Bytes& bytes) {
  const std::string full = FullPath(path);
  // Parent folders are made first, so a nested path can be written into an empty Data.
  fs::create_directories(fs::path(full).parent_path());
  EXPECT_TRUE(test_support::WriteBytes(full, bytes)) << full;
}

void DataFolder::Remove(const std::string& path) {
  const std::string full = FullPath(path);
  // fs::remove returns false when nothing was there, which fails the expectation.
  EXPECT_TRUE(fs::remove(full)) << full;
}

// --- Pictures and matrices ----------------------------------------------------------------------

std::uint32_t Frame::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFFu;  // never a colour
  // Three bytes per pixel, row after row: at width 640, pixel (2, 1) starts at 3 * (640 + 2) =
  // 1926.
  const std::size_t i = 3 * (static_cast<std::size_t>(y) * width + x);
  return (static_cast<std::uint32_t>(rgb[i]) << 16) |
         (static_cast<std::uint32_t>(rgb[i + 1]) << 8) | rgb[i + 2];
}

Frame PresentFrame(RenderDevice& device) {
  Frame frame;
  // The hook fills frame, captured by reference, while Update presents.
  compat::SetPresentHook([&frame](const compat::PresentedFrame&) {
    compat::ReadPresentedFrame(frame.rgb, frame.width, frame.height);
    return true;
  });
  EXPECT_EQ(device.Update(), 0);
  // The hook is removed before frame goes out of scope, so a later present cannot write into it.
  compat::SetPresentHook(nullptr);
  EXPECT_EQ(frame.width, kWidth);
  EXPECT_EQ(frame.height, kHeight);
  if (frame.rgb.size() != 3u * kWidth * kHeight) {
    ADD_FAILURE() << "no 640 x 480 frame was presented";
    frame.width = kWidth;
    frame.height = kHeight;
    frame.rgb.assign(3 * kWidth * kHeight, 0x55);  // keeps At() in bounds
  }
  return frame;
}

std::string Hex(std::uint32_t rgb) {
  char text[16];
  std::snprintf(text, sizeof(text), "0x%06X", rgb);
  return text;
}

::testing::AssertionResult NearColour(std::uint32_t got, std::uint32_t expected, int tolerance) {
  // Each of the three channels must lie within tolerance: 0x102030 against 0x112233 at tolerance 3
  // differs by 1, 2 and 3, and passes.
  for (int shift = 0; shift < 24; shift += 8) {
    const int a = static_cast<int>((got >> shift) & 0xFF);
    const int b = static_cast<int>((expected >> shift) & 0xFF);
    // A value above 24 bits, such as At's 0xFFFFFFFF off the picture, fails on the first channel
    // whatever the expected colour.
    if (got > 0xFFFFFF || std::abs(a - b) > tolerance) {
      return ::testing::AssertionFailure() << Hex(got) << " is not near " << Hex(expected);
    }
  }
  return ::testing::AssertionSuccess() << Hex(got) << " is near " << Hex(expected);
}

std::uint32_t AddColours(std::uint32_t a, std::uint32_t b) {
  std::uint32_t sum = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const std::uint32_t channel =
        std::min<std::uint32_t>(((a >> shift) & 0xFF) + ((b >> shift) & 0xFF), 255);
    sum |= channel << shift;
  }
  return sum;
}

D3DMATRIX LookAt(float ex, float ey, float ez, float ax, float ay, float az) {
  D3DXMATRIX view;
  D3DXVECTOR3 eye(ex, ey, ez), at(ax, ay, az), up(0.0f, 1.0f, 0.0f);
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  return view;
}

::testing::AssertionResult SameMatrix(const D3DMATRIX& got, const D3DMATRIX& expected,
                                      float tolerance) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      if (std::fabs(got.m[r][c] - expected.m[r][c]) > tolerance) {
        return ::testing::AssertionFailure() << "element [" << r << "][" << c << "] is "
                                             << got.m[r][c] << ", expected " << expected.m[r][c];
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// --- Results ------------------------------------------------------------------------------------

ResultTexts Texts(const SceneResult& result) {
  // Null pointers become "(null)" so results can be compared and printed.
  return {result.text ? result.text : "(null)", result.caption ? result.caption : "(null)"};
}

std::ostream& operator<<(std::ostream& out, const ResultTexts& texts) {
  return out << "{\"" << texts.text << "\", \"" << texts.caption << "\"}";
}

bool AllNull(const std::vector<const void*>& pointers) {
  return std::all_of(pointers.begin(), pointers.end(), [](const void* p) { return p == nullptr; });
}

ResultTexts AlreadyInitialized(const std::string& name) {
  return {"Scene already initialized.", name + " (Scene)"};
}

ResultTexts NotInitialized(const std::string& name) {
  return {"Scene not initialized.", name + " (Scene)"};
}

// --- The fixture --------------------------------------------------------------------------------

namespace {

// The start values of everything program-wide that a scene moves on.
void ResetSharedState() {
  MarblePuzzle::ResetMarblePuzzleStateForTesting();
  SeedSharedRandom(1);
  VelmoPulseValues() = VelmoPulse{};
}

}  // namespace

void SceneTest::SetUp() {
  // The device fixture's setup comes first; the device is created last, once the clock, the debug
  // sink and an empty data folder are in place.
  DeviceFixture::SetUp();
  ResetSharedState();
  compat::UseManualClock(kBaseSeconds);
  musicTimer = std::make_unique<Timer>();
  // Every debug text the program emits is kept in debugOutput for the test to inspect.
  compat::SetDebugSink([this](const char* text) { debugOutput.emplace_back(text); });
  data_ = std::make_unique<DataFolder>(std::vector<std::string>{});
  ASSERT_EQ(device.Create(kWidth, kHeight), 0);
}

void SceneTest::TearDown() {
  // The data folder goes first, restoring the base directory before the device fixture tears down.
  data_.reset();
  ResetSharedState();
  DeviceFixture::TearDown();
}

DataFolder& SceneTest::UseData(const std::vector<std::string>& paths) {
  data_.reset();  // the earlier folder first, so that the base directory comes back in order
  data_ = std::make_unique<DataFolder>(paths);
  return *data_;
}

// Times are offsets from kBaseSeconds: SetClock(-2.0) sets the manual clock to 998.
void SceneTest::SetClock(double seconds) { compat::SetManualClock(kBaseSeconds + seconds); }

void SceneTest::SetClockMilliseconds(std::int64_t milliseconds) {
  SetClock(static_cast<double>(milliseconds) / 1000.0);
}

SceneResult SceneTest::RenderAt(Scene& scene, double seconds) {
  // Clock and music time take the same value here; the other overload lets them differ.
  return RenderAt(scene, seconds, static_cast<float>(seconds));
}

SceneResult SceneTest::RenderAt(Scene& scene, double clockSeconds, float musicSeconds) {
  SetClock(clockSeconds);
  return scene.Render(musicTimer.get(), musicSeconds);
}

Frame SceneTest::Picture(const std::function<void()>& draw) {
  draw();
  return PresentFrame(device);
}

Frame SceneTest::PictureAt(Scene& scene, double seconds) {
  // The time is streamed into the failure message, so a failed render names its moment.
  return Picture([&] { EXPECT_EQ(Texts(RenderAt(scene, seconds)), kSuccess) << seconds; });
}

}  // namespace scene_test

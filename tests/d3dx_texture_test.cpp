/*
 * Exercises the texture-from-file loader, mostly through D3DXCreateTextureFromFileExA on a real
 * device. A fixture points the base directory at a temporary root, writes picture files under its
 * Data folder and reads level 0 back texel by texel. The first tests cover sizes, formats, alpha,
 * colour keys and refused or failing calls. The later tests cover the high-resolution set in an
 * "hd" folder beside each original, which is read only when the device draws larger than its own
 * size. The last tests cover the two-step load: BeginTextureFromFile either returns a texture at
 * once or a load that MakeOneReadyTexture makes between frames and FinishTexture hands over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "compat/d3d8/d3d8.h"
#include "compat/d3dx/d3dx8.h"
#include "compat/d3dx/high_resolution.h"
#include "compat/d3dx/texture_load.h"
#include "compat/run_config.h"
#include "formats/bmp_format.h"
#include "support/device_fixture.h"
#include "support/held_worker.h"
#include "support/temp_files.h"
#include "support/test_images.h"

namespace {

namespace fs = std::filesystem;
using test_support::Bytes;

// A device on a window of its own, and a data directory of files written by the test.
class D3dxTextureTest : public DeviceFixture {
 protected:
  // Order matters here: the base directory must point at the root before any load, and the window
  // must exist before CreateDevice, which names it as the device window.
  void SetUp() override {
    DeviceFixture::SetUp();
    fs::create_directories(root + "/Data");
    // Tests pass relative paths such as "Data\\Small.bmp", which find the files Write puts under
    // root/Data through this base directory.
    compat::SetBaseDirectory(root);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = "D3dxTextureTest";
    // Registering the same class twice fails, so TearDown unregisters it and the next test can
    // register it again.
    ASSERT_TRUE(RegisterClassA(&windowClass));
    window = CreateWindowExA(0, "D3dxTextureTest", "", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr,
                             nullptr, nullptr);
    direct3D = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(direct3D, nullptr);
    CreateDevice();
  }

  // A 640 x 480 device, drawn at the real size the run configuration asks for.
  void CreateDevice() {
    // Any earlier device is released first, so the high-resolution fixture can call this again
    // after changing the drawing size without keeping two devices.
    if (device) device->Release();
    device = nullptr;
    D3DPRESENT_PARAMETERS parameters{};
    parameters.BackBufferWidth = 640;
    parameters.BackBufferHeight = 480;
    parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    parameters.SwapEffect = D3DSWAPEFFECT_COPY;
    parameters.hDeviceWindow = window;
    parameters.Windowed = TRUE;
    parameters.EnableAutoDepthStencil = TRUE;
    parameters.AutoDepthStencilFormat = D3DFMT_D16;
    // A failed assertion here returns only from CreateDevice; SetUp carries on, and later tests
    // fail on the null device.
    ASSERT_EQ(direct3D->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                     &parameters, &device),
              D3D_OK);
  }

  // Release goes from the texture to the device to the Direct3D object, the reverse of how they
  // were made.
  void TearDown() override {
    if (texture) texture->Release();
    if (device) device->Release();
    if (direct3D) direct3D->Release();
    DestroyWindow(window);
    UnregisterClassA("D3dxTextureTest", nullptr);
    // The base directory is restored before the root is deleted, so no later test resolves paths
    // into a folder that is gone.
    compat::SetBaseDirectory(originalBase);
    fs::remove_all(root);
    DeviceFixture::TearDown();
  }

  void Write(const std::string& name, const Bytes& bytes) {
    // Parent folders are made on demand, so names such as "hd/Q.bmp" need no separate setup.
    fs::create_directories(fs::path(root + "/Data/" + name).parent_path());
    ASSERT_TRUE(test_support::WriteBytes(root + "/Data/" + name, bytes));
  }

  // The call as the show makes it, with the size asked for.
  HRESULT Load(const char* path, UINT width, UINT height, D3DXIMAGE_INFO* info = nullptr) {
    if (texture) texture->Release();
    // The output starts as a non-null value that is not a texture, so a test that expects nullptr
    // after a failure proves the call wrote the output itself.
    texture = reinterpret_cast<IDirect3DTexture8*>(this);  // must be overwritten
    // One level, no usage, the file's own format, the managed pool, the default filter, no mip
    // filter and no colour key.
    return D3DXCreateTextureFromFileExA(device, path, width, height, 1, 0, D3DFMT_UNKNOWN,
                                        D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_FILTER_NONE, 0, info,
                                        nullptr, &texture);
  }

  D3DSURFACE_DESC Description() {
    D3DSURFACE_DESC description{};
    // EXPECT rather than ASSERT records a failure but still returns the zeroed description, so the
    // caller's size checks also fail visibly.
    EXPECT_EQ(texture->GetLevelDesc(0, &description), D3D_OK);
    return description;
  }

  // Level 0, row by row, read through the pitch the lock reports.
  std::vector<DWORD> Texels() {
    // The lock's pitch may exceed Width times four bytes, so each row starts at y * Pitch bytes
    // and only Width texels are copied from it. The result is row-major: texel (x, y) is at y *
    // Width + x. A failed lock gives an empty vector.
    const D3DSURFACE_DESC description = Description();
    D3DLOCKED_RECT locked{};
    std::vector<DWORD> texels;
    if (texture->LockRect(0, &locked, nullptr, 0) != D3D_OK) return texels;
    for (UINT y = 0; y < description.Height; ++y) {
      const auto* row =
          reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch);
      texels.insert(texels.end(), row, row + description.Width);
    }
    texture->UnlockRect(0);
    return texels;
  }

  // Both members are set when the fixture is constructed, before SetUp changes the base directory,
  // so originalBase holds the value to restore.
  const std::string root = test_support::TempPath("d3dx");
  const std::string originalBase = compat::BaseDirectory();
  HWND window = nullptr;
  IDirect3D8* direct3D = nullptr;
  IDirect3DDevice8* device = nullptr;
  IDirect3DTexture8* texture = nullptr;
};

// Indexed [row][column]: red top-left, green top-right, blue bottom-left, yellow bottom-right.
const std::vector<std::vector<std::uint32_t>> kCorners = {{0xFF0000, 0x00FF00},
                                                          {0x0000FF, 0xFFFF00}};

// A picture of four solid quadrants in a 24-bit bitmap.
Bytes QuadrantBmp(int width, int height) {
  std::vector<std::vector<std::uint32_t>> rows(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Each comparison gives 0 or 1 and picks the quadrant. At 40 x 30, x from 20 and y from 15
      // fall in the right and bottom halves. With an odd size the extra row or column goes to the
      // bottom or right.
      rows[y].push_back(kCorners[y >= height / 2][x >= width / 2]);
    }
  }
  return test_support::Bmp24(rows);
}

// At its own size a 24-bit bitmap comes back unscaled: X8R8G8B8, rows in the order given to Bmp24,
// and every alpha byte 0xFF.
TEST_F(D3dxTextureTest, ABitmapAtItsOwnSizeKeepsEveryTexelAndReadsOpaque) {
  Write("Small.bmp",
        test_support::Bmp24({{0x102030, 0x405060, 0x708090}, {0xA0B0C0, 0xD0E0F0, 0x000000}}));
  D3DXIMAGE_INFO info{};
  ASSERT_EQ(Load("Data\\Small.bmp", 3, 2, &info), D3D_OK);
  ASSERT_NE(texture, nullptr);
  const D3DSURFACE_DESC description = Description();
  EXPECT_EQ(description.Width, 3u);
  EXPECT_EQ(description.Height, 2u);
  EXPECT_EQ(description.Format, D3DFMT_X8R8G8B8);
  EXPECT_EQ(description.Pool, D3DPOOL_MANAGED);
  EXPECT_EQ(texture->GetLevelCount(), 1u);
  const std::vector<DWORD> expected = {0xFF102030, 0xFF405060, 0xFF708090,
                                       0xFFA0B0C0, 0xFFD0E0F0, 0xFF000000};
  EXPECT_EQ(Texels(), expected);
  EXPECT_EQ(info.Width, 3u);
  EXPECT_EQ(info.Height, 2u);
  EXPECT_EQ(info.Format, D3DFMT_X8R8G8B8);
  EXPECT_EQ(info.ImageFileFormat, D3DXIFF_BMP);
  EXPECT_EQ(info.ResourceType, D3DRTYPE_TEXTURE);
}

// The cases shrink, enlarge, change the aspect ratio and keep a size unchanged. Only the four
// corner texels are checked, because each one lies deep inside its own quadrant whatever the
// scaling does near the borders.
TEST_F(D3dxTextureTest, AnyPictureBecomesTheSizeAskedForWithTheWholePictureStretched) {
  const struct {
    int fileWidth, fileHeight;
    UINT width, height;
  } cases[] = {{40, 30, 256, 256},   {640, 480, 256, 256}, {100, 20, 64, 64},
               {320, 100, 640, 200}, {64, 64, 640, 300},   {640, 480, 640, 480}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.fileWidth) + "x" + std::to_string(c.fileHeight) + " at " +
                 std::to_string(c.width) + "x" + std::to_string(c.height));
    Write("Picture.bmp", QuadrantBmp(c.fileWidth, c.fileHeight));
    D3DXIMAGE_INFO info{};
    ASSERT_EQ(Load("Data\\Picture.bmp", c.width, c.height, &info), D3D_OK);
    EXPECT_EQ(info.Width, static_cast<UINT>(c.fileWidth));
    EXPECT_EQ(info.Height, static_cast<UINT>(c.fileHeight));
    const D3DSURFACE_DESC description = Description();
    ASSERT_EQ(description.Width, c.width);  // sizes that are not powers of two are kept
    ASSERT_EQ(description.Height, c.height);
    const std::vector<DWORD> texels = Texels();
    // Row-major indices: at 640 x 200, right is 639 and bottom is 199 * 640 = 127360, so the
    // bottom-right texel is 127999.
    const std::size_t right = c.width - 1;
    const std::size_t bottom = std::size_t{c.height - 1} * c.width;
    EXPECT_EQ(texels[0], 0xFF000000u | kCorners[0][0]) << "top-left";
    EXPECT_EQ(texels[right], 0xFF000000u | kCorners[0][1]) << "top-right";
    EXPECT_EQ(texels[bottom], 0xFF000000u | kCorners[1][0]) << "bottom-left";
    EXPECT_EQ(texels[bottom + right], 0xFF000000u | kCorners[1][1]) << "bottom-right";
  }
}

// The JPEG is lossy, so each channel is allowed 12 levels of error. The probes sit 20 texels in
// from the edges of the 256 x 256 result, away from the quadrant borders where decoding and
// scaling blend colours.
TEST_F(D3dxTextureTest, AJpegIsDecodedAndScaled) {
  Write("Photo.jpg",
        test_support::EncodeJpeg(test_support::RgbCells(kCorners, 32, 32), 64, 64, 3, true));
  D3DXIMAGE_INFO info{};
  ASSERT_EQ(Load("Data\\Photo.jpg", 256, 256, &info), D3D_OK);
  EXPECT_EQ(info.ImageFileFormat, D3DXIFF_JPG);
  EXPECT_EQ(info.Width, 64u);
  EXPECT_EQ(Description().Format, D3DFMT_X8R8G8B8);
  const std::vector<DWORD> texels = Texels();
  ASSERT_EQ(texels.size(), 256u * 256u);
  const struct {
    std::size_t x, y;
    std::uint32_t rgb;
  } probes[] = {{20, 20, kCorners[0][0]},
                {235, 20, kCorners[0][1]},
                {20, 235, kCorners[1][0]},
                {235, 235, kCorners[1][1]}};
  for (const auto& p : probes) {
    const DWORD texel = texels[p.y * 256 + p.x];
    // A JPEG has no alpha, so every texel must read opaque.
    EXPECT_EQ(texel >> 24, 0xFFu);
    for (int shift : {16, 8, 0}) {
      EXPECT_NEAR(static_cast<int>((texel >> shift) & 0xFF),
                  static_cast<int>((p.rgb >> shift) & 0xFF), 12)
          << std::hex << texel << " at " << std::dec << p.x << "," << p.y;
    }
  }
}

// A bitmap saved under a .jpg name still loads as a bitmap, and info reports BMP.
TEST_F(D3dxTextureTest, TheFileContentDecidesTheFormatNotTheName) {
  Write("Misnamed.jpg", test_support::Bmp24({{0x123456}}));
  D3DXIMAGE_INFO info{};
  ASSERT_EQ(Load("Data\\Misnamed.jpg", 1, 1, &info), D3D_OK);
  EXPECT_EQ(info.ImageFileFormat, D3DXIFF_BMP);
  EXPECT_EQ(Texels(), std::vector<DWORD>{0xFF123456});
}

// A 32-bit V5 bitmap whose masks match A8R8G8B8 keeps its alpha. The first pixel's bytes 30 20 10
// 80, read little-endian, give 0x80102030: alpha 0x80, red 0x10. The second pixel, 60 50 40 00,
// gives 0x00405060 with alpha 0.
TEST_F(D3dxTextureTest, ABitmapWithAnAlphaMaskGivesAnAlphaTexture) {
  test_support::BmpParts parts;
  parts.headerSize = formats::bmp::kV5HeaderBytes;
  parts.bitsPerPixel = 32;
  parts.compression = formats::bmp::kBitFields;
  parts.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
  parts.width = 2;
  parts.height = 1;
  parts.pixels = {0x30, 0x20, 0x10, 0x80, 0x60, 0x50, 0x40, 0x00};
  Write("Sprite.bmp", test_support::BuildBmp(parts));
  D3DXIMAGE_INFO info{};
  ASSERT_EQ(Load("Data\\Sprite.bmp", 2, 1, &info), D3D_OK);
  EXPECT_EQ(Description().Format, D3DFMT_A8R8G8B8);
  EXPECT_EQ(info.Format, D3DFMT_A8R8G8B8);
  EXPECT_EQ(Texels(), (std::vector<DWORD>{0x80102030, 0x00405060}));
}

// Six kinds of failure: a missing file, a folder with a picture's name, text, an empty file, a
// bitmap cut short by five bytes, and a path through a folder that does not exist. Each one must
// fail and overwrite the fixture's non-null output with nullptr.
TEST_F(D3dxTextureTest, FilesThatCannotBeLoadedFailWithNoTexture) {
  fs::create_directories(root + "/Data/Folder.bmp");
  Write("Garbage.bmp", {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'});
  Write("Empty.jpg", {});
  Bytes truncated = QuadrantBmp(8, 8);
  truncated.resize(truncated.size() - 5);
  Write("Truncated.bmp", truncated);
  const char* paths[] = {"Data\\Missing.bmp", "Data\\Folder.bmp",    "Data\\Garbage.bmp",
                         "Data\\Empty.jpg",   "Data\\Truncated.bmp", "Nowhere\\Data\\X.jpg"};
  for (const char* path : paths) {
    const HRESULT result = Load(path, 64, 64);
    EXPECT_TRUE(FAILED(result)) << path;
    EXPECT_EQ(texture, nullptr) << path;
  }
  // A missing file gives D3DERR_NOTAVAILABLE, and content that is not a picture gives
  // D3DXERR_INVALIDDATA.
  EXPECT_EQ(Load("Data\\Missing.bmp", 64, 64), D3DERR_NOTAVAILABLE);
  EXPECT_EQ(Load("Data\\Garbage.bmp", 64, 64), D3DXERR_INVALIDDATA);
}

// Refused in turn: a null device, a null path, a format other than unknown, filter 0, an
// 8192-texel size and a null output pointer.
TEST_F(D3dxTextureTest, RefusesWhatItCannotMake) {
  Write("Picture.bmp", QuadrantBmp(4, 4));
  IDirect3DTexture8* made = nullptr;
  const auto create = [&](IDirect3DDevice8* on, LPCSTR path, D3DFORMAT format, DWORD filter,
                          UINT width) {
    // As in Load, the output starts non-null, so the nullptr check after the 8192 call proves that
    // failure wrote it.
    made = reinterpret_cast<IDirect3DTexture8*>(this);
    return D3DXCreateTextureFromFileExA(on, path, width, width, 1, 0, format, D3DPOOL_MANAGED,
                                        filter, D3DX_FILTER_NONE, 0, nullptr, nullptr, &made);
  };
  EXPECT_EQ(create(nullptr, "Data\\Picture.bmp", D3DFMT_UNKNOWN, D3DX_DEFAULT, 4),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(create(device, nullptr, D3DFMT_UNKNOWN, D3DX_DEFAULT, 4), D3DERR_INVALIDCALL);
  EXPECT_EQ(create(device, "Data\\Picture.bmp", D3DFMT_R5G6B5, D3DX_DEFAULT, 4),
            D3DERR_INVALIDCALL);
  // D3DX_DEFAULT is the accepted filter in these calls; 0 is refused.
  EXPECT_EQ(create(device, "Data\\Picture.bmp", D3DFMT_UNKNOWN, 0, 4), D3DERR_INVALIDCALL);
  // Only failure is required here, not a particular code.
  EXPECT_TRUE(FAILED(create(device, "Data\\Picture.bmp", D3DFMT_UNKNOWN, D3DX_DEFAULT, 8192)));
  EXPECT_EQ(made, nullptr);
  EXPECT_EQ(D3DXCreateTextureFromFileExA(device, "Data\\Picture.bmp", 4, 4, 1, 0, D3DFMT_UNKNOWN,
                                         D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_FILTER_NONE, 0,
                                         nullptr, nullptr, nullptr),
            D3DERR_INVALIDCALL);
}

// The key 0xFFFF00FF is the magenta texel with full alpha. The matching texel becomes 0x00000000,
// and the texture takes an alpha format although the file has none.
TEST_F(D3dxTextureTest, AColourKeyMakesItsTexelsTransparentBlack) {
  Write("Keyed.bmp", test_support::Bmp24({{0xFF00FF, 0x336699}}));
  ASSERT_EQ(D3DXCreateTextureFromFileExA(device, "Data\\Keyed.bmp", 2, 1, 1, 0, D3DFMT_UNKNOWN,
                                         D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_FILTER_NONE,
                                         0xFFFF00FF, nullptr, nullptr, &texture),
            D3D_OK);
  EXPECT_EQ(Description().Format, D3DFMT_A8R8G8B8);
  EXPECT_EQ(Texels(), (std::vector<DWORD>{0x00000000, 0xFF336699}));
}

// Both 0 and D3DX_DEFAULT keep the file's 6 x 10, which is not a power of two in either direction.
TEST_F(D3dxTextureTest, ZeroOrDefaultSizesTakeTheFilesOwn) {
  Write("Odd.bmp", QuadrantBmp(6, 10));
  for (UINT size : {0u, static_cast<UINT>(D3DX_DEFAULT)}) {
    ASSERT_EQ(Load("Data\\Odd.bmp", size, size), D3D_OK);
    EXPECT_EQ(Description().Width, 6u);
    EXPECT_EQ(Description().Height, 10u);
  }
}

// --- The high-resolution set ------------------------------------------------------------------

// One colour all over, to tell which file a texture came from.
Bytes SolidBmp(int width, int height, std::uint32_t colour) {
  // A picture of height rows, each holding width copies of the colour.
  return test_support::Bmp24(std::vector<std::vector<std::uint32_t>>(
      static_cast<std::size_t>(height), std::vector<std::uint32_t>(static_cast<std::size_t>(width), colour)));
}

constexpr std::uint32_t kLarge = 0x123456;  // the colour of every high-resolution test file

bool AllTexelsAre(const std::vector<DWORD>& texels, std::uint32_t colour) {
  // An empty vector, as Texels returns after a failed lock, does not count as a match.
  return !texels.empty() && std::all_of(texels.begin(), texels.end(),
                                        [&](DWORD t) { return t == (0xFF000000u | colour); });
}

TEST(HighResolutionTest, TheFileLiesInAFolderBesideTheOriginal) {
  // "hd" goes just before the file name, and the path keeps the separator style it already has.
  EXPECT_EQ(compat::d3dx::HighResolutionPath("Data\\Logo.bmp"), "Data\\hd\\Logo.bmp");
  EXPECT_EQ(compat::d3dx::HighResolutionPath("/abs/Data/Logo.bmp"), "/abs/Data/hd/Logo.bmp");
  // A bare file name gets the "hd" folder with a backslash.
  EXPECT_EQ(compat::d3dx::HighResolutionPath("Logo.bmp"), "hd\\Logo.bmp");
}

TEST(HighResolutionTest, TexelsForEveryRealPixelUpToWhatTheSetHolds) {
  const struct {
    float scale;
    std::uint32_t factor;
  } cases[] = {{1.0f, 1}, {0.5f, 1}, {1.01f, 2}, {2.0f, 2}, {2.25f, 3}, {3.0f, 3},
               {4.5f, 4},  {9.0f, 4}, {std::nanf(""), 1}};
  // The factor is the scale rounded up, at least 1 and at most 4: 1.01 gives 2, 2.25 gives 3, 9
  // gives 4, and NaN or a scale below 1 gives 1.
  for (const auto& c : cases) EXPECT_EQ(compat::d3dx::DetailFactor(c.scale), c.factor) << c.scale;
}

TEST_F(D3dxTextureTest, AtTheDevicesOwnSizeTheLargerSetIsNeverRead) {
  Write("Q.bmp", QuadrantBmp(4, 2));
  // The hd file is only four bytes, so reading it would print a warning. Silence on stderr and a
  // 4-texel-wide red texture show it was never opened.
  Write("hd/Q.bmp", Bytes{'B', 'M', 0, 1});
  ::testing::internal::CaptureStderr();
  ASSERT_EQ(Load("Data\\Q.bmp", 4, 2), D3D_OK);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(Description().Width, 4u);
  EXPECT_EQ(Texels()[0], 0xFFFF0000u);
}

// The same, with the device drawing at 1920 x 1440: three real pixels for each of its own.
class D3dxHighResolutionTest : public D3dxTextureTest {
 protected:
  void SetUp() override {
    D3dxTextureTest::SetUp();
    // 1920 x 1440 over 640 x 480 is a factor of 3. The device is made again so it draws at the new
    // size.
    DrawWith({.width = 1920, .height = 1440});
    CreateDevice();
    Write("Q.bmp", QuadrantBmp(4, 2));
  }
};

TEST_F(D3dxHighResolutionTest, MakesTheTextureAsManyTimesLargerAsTheDrawingButNoLargerThanTheFile) {
  const struct {
    int fileWidth, fileHeight;
    UINT width, height;
  } cases[] = {{16, 8, 12, 6}, {8, 4, 8, 4}};
  for (const auto& c : cases) {
    Write("hd/Q.bmp", SolidBmp(c.fileWidth, c.fileHeight, kLarge));
    ASSERT_EQ(Load("Data\\Q.bmp", 4, 2), D3D_OK);
    EXPECT_EQ(Description().Width, c.width) << c.fileWidth;
    EXPECT_EQ(Description().Height, c.height) << c.fileWidth;
    EXPECT_TRUE(AllTexelsAre(Texels(), kLarge)) << c.fileWidth;
  }
}

TEST_F(D3dxHighResolutionTest, TheFilesOwnSizeIsKeptWhenTheCallerAsksForIt) {
  Write("hd/Q.bmp", SolidBmp(16, 8, kLarge));
  // D3DX_DEFAULT asks for the original file's own size, so the original is used (4 wide, red
  // top-left) and the hd file is ignored.
  ASSERT_EQ(Load("Data\\Q.bmp", D3DX_DEFAULT, D3DX_DEFAULT), D3D_OK);
  EXPECT_EQ(Description().Width, 4u);
  EXPECT_EQ(Texels()[0], 0xFFFF0000u);
}

// With no hd folder at all, both loads use their originals, and the debug sink gets a single
// message for the whole set, not one per file.
TEST_F(D3dxHighResolutionTest, AMissingSetLeavesTheOriginalsAndTheDebuggerHearsItOnce) {
  std::vector<std::string> said;
  compat::SetDebugSink([&](const char* text) { said.emplace_back(text); });
  Write("R.bmp", QuadrantBmp(4, 2));
  for (const char* path : {"Data\\Q.bmp", "Data\\R.bmp"}) {
    ASSERT_EQ(Load(path, 4, 2), D3D_OK);
    EXPECT_EQ(Description().Width, 4u);
    EXPECT_EQ(Texels()[0], 0xFFFF0000u);
  }
  ASSERT_EQ(said.size(), 1u);
  EXPECT_NE(said[0].find("no high-resolution textures in"), std::string::npos) << said[0];
  // With the folder there, each missing file is named.
  Write("hd/Other.bmp", SolidBmp(16, 8, kLarge));
  ASSERT_EQ(Load("Data\\Q.bmp", 4, 2), D3D_OK);
  ASSERT_EQ(said.size(), 2u);
  // The exact text, naming the hd path built from the requested one.
  EXPECT_EQ(said[1], "Morvane: no high-resolution Data\\hd\\Q.bmp; the original is used\n");
}

TEST_F(D3dxHighResolutionTest, ADamagedFileIsNamedOnceAndTheOriginalTakesItsPlace) {
  const std::string path = root + "/Data/hd/Q.bmp";
  // Three damaged forms: empty, a four-byte bitmap header, and a whole bitmap cut by one byte.
  // Each load prints one warning with the full path and falls back to the original.
  for (const Bytes& damaged : {Bytes{}, Bytes{'B', 'M', 0, 1}, SolidBmp(16, 8, kLarge)}) {
    Write("hd/Q.bmp", damaged);
    // Only the solid bitmap is over 100 bytes (384 bytes of pixels alone), so only it is
    // shortened.
    if (damaged.size() > 100) fs::resize_file(path, damaged.size() - 1);
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(Load("Data\\Q.bmp", 4, 2), D3D_OK);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "morvane: warning: " + path + " cannot be read as a picture; the original is used\n");
    EXPECT_EQ(Description().Width, 4u);
    EXPECT_EQ(Texels()[0], 0xFFFF0000u);
  }
}

// --- Loads finished later ----------------------------------------------------------------------

// The two-step load ends where the one-step call does. With the larger picture to make, the
// first step returns a load to finish instead of a texture; without it, the texture at once.
TEST_F(D3dxHighResolutionTest, ALoadFinishedLaterGivesTheTextureOfTheOneStepCall) {
  const Bytes garbage = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'};
  const std::string damaged = "morvane: warning: " + root +
                              "/Data/hd/Q.bmp cannot be read as a picture; the original is used\n";
  // begun is Begin's result, finishedLater whether a load comes back, and colour is the expected
  // top-left texel.
  const struct {
    const char* name;
    Bytes original;  // empty: no file
    Bytes larger;
    HRESULT begun;
    bool finishedLater;
    UINT width;  // 0: no texture
    std::uint32_t colour;
    std::string warning;
  } cases[] = {
      {"both sound", QuadrantBmp(4, 2), SolidBmp(16, 8, kLarge), D3D_OK, true, 12, kLarge, ""},
      {"the larger damaged", QuadrantBmp(4, 2), garbage, D3D_OK, true, 4, 0xFF0000, damaged},
      {"no larger file", QuadrantBmp(4, 2), {}, D3D_OK, false, 4, 0xFF0000, ""},
      {"no original", {}, SolidBmp(16, 8, kLarge), D3D_OK, false, 12, kLarge, ""},
      {"the original damaged", garbage, SolidBmp(16, 8, kLarge), D3D_OK, false, 12, kLarge, ""},
      {"both damaged", garbage, garbage, D3DXERR_INVALIDDATA, false, 0, 0, damaged},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Data is wiped for each case, so no file from an earlier case takes part.
    fs::remove_all(root + "/Data");
    if (!c.original.empty()) Write("Q.bmp", c.original);
    // With no larger file, another file still keeps the hd folder present, so only Q's own hd file
    // is missing.
    Write(c.larger.empty() ? "hd/Other.bmp" : "hd/Q.bmp", c.larger.empty() ? garbage : c.larger);
    std::shared_ptr<compat::d3dx::TextureLoad> load;
    if (texture) texture->Release();
    // Cleared so that the check below sees only what Begin wrote.
    texture = nullptr;
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(compat::d3dx::BeginTextureFromFile(device, "Data\\Q.bmp", 4, 2, D3DFMT_UNKNOWN,
                                                 D3DPOOL_MANAGED, &texture, load),
              c.begun);
    EXPECT_EQ(load != nullptr, c.finishedLater);
    // A texture comes back at once exactly when no load is returned and the case expects a texture
    // at all.
    EXPECT_EQ(texture != nullptr, !c.finishedLater && c.width != 0);
    if (load) {
      EXPECT_EQ(compat::d3dx::FinishTexture(*load, &texture), D3D_OK);
      // The load is let go once finished, so the next case starts with none pending.
      load.reset();
    }
    // Captured over both steps: in "the larger damaged" the warning comes out while the load is
    // finished.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.warning);
    if (c.width == 0) continue;
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(Description().Width, c.width);
    EXPECT_EQ(Texels()[0], 0xFF000000u | c.colour);
  }
}

// Between frames a load whose picture is ready is made, one a call, so that its first draw only
// takes the texture; a load let go is never made.
TEST_F(D3dxHighResolutionTest, ReadyLoadsAreMadeOneACallAndDroppedOnesNever) {
  // Q's hd file gives 12 wide at the factor of 3, and R's 8 x 4 hd file stops at 8.
  Write("hd/Q.bmp", SolidBmp(16, 8, kLarge));
  Write("R.bmp", QuadrantBmp(4, 2));
  Write("hd/R.bmp", SolidBmp(8, 4, kLarge));
  // An ASSERT inside the lambda returns only from the lambda, so the caller's own checks still
  // run.
  const auto begin = [&](const char* path, std::shared_ptr<compat::d3dx::TextureLoad>& load) {
    IDirect3DTexture8* none = nullptr;
    ASSERT_EQ(compat::d3dx::BeginTextureFromFile(device, path, 4, 2, D3DFMT_UNKNOWN,
                                                 D3DPOOL_MANAGED, &none, load),
              D3D_OK);
    ASSERT_NE(load, nullptr);
  };
  // The worker finishes every picture it is given, in order; until then there is nothing to make.
  const auto makeNext = [] {
    while (!compat::d3dx::MakeOneReadyTexture()) std::this_thread::yield();
  };
  std::shared_ptr<compat::d3dx::TextureLoad> first;
  std::shared_ptr<compat::d3dx::TextureLoad> second;
  // Two loads begun in order need exactly two makes, and a third call then finds nothing ready.
  begin("Data\\Q.bmp", first);
  begin("Data\\R.bmp", second);
  makeNext();
  makeNext();
  EXPECT_FALSE(compat::d3dx::MakeOneReadyTexture());
  for (const auto& [load, width] : {std::pair{first, 12u}, std::pair{second, 8u}}) {
    if (texture) texture->Release();
    // Finishing a load that has already been made hands over the hd texture at its larger size.
    ASSERT_EQ(compat::d3dx::FinishTexture(*load, &texture), D3D_OK);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(Description().Width, width);
    EXPECT_TRUE(AllTexelsAre(Texels(), kLarge));
  }

  std::shared_ptr<compat::d3dx::TextureLoad> dropped;
  std::shared_ptr<compat::d3dx::TextureLoad> kept;
  begin("Data\\Q.bmp", dropped);
  begin("Data\\R.bmp", kept);
  // Let go before it is made, so it is skipped; after the kept one is made, nothing is left.
  dropped.reset();
  makeNext();  // the kept one: the dropped one's picture came first
  EXPECT_FALSE(compat::d3dx::MakeOneReadyTexture());
}

// Between frames only what the worker has finished is made: a picture it has not reached yet is
// left to it, not made on the drawing thread (a stall in the frame that happens to call).
TEST_F(D3dxHighResolutionTest, BetweenFramesAPictureTheWorkerHasNotFinishedIsLeftToIt) {
  Write("hd/Q.bmp", SolidBmp(16, 8, kLarge));
  // The worker is held while this object lives, until Release, so the picture stays unfinished.
  test_support::HeldWorker worker;
  std::shared_ptr<compat::d3dx::TextureLoad> load;
  IDirect3DTexture8* none = nullptr;
  ASSERT_EQ(compat::d3dx::BeginTextureFromFile(device, "Data\\Q.bmp", 4, 2, D3DFMT_UNKNOWN,
                                               D3DPOOL_MANAGED, &none, load),
            D3D_OK);
  ASSERT_NE(load, nullptr);
  // While the worker is held, nothing is ready, and the call must not decode the picture itself.
  ASSERT_FALSE(compat::d3dx::MakeOneReadyTexture()) << "made before the worker reached it";
  worker.Release();
  while (!compat::d3dx::MakeOneReadyTexture()) std::this_thread::yield();
  ASSERT_EQ(compat::d3dx::FinishTexture(*load, &texture), D3D_OK);
  // The made texture is the hd one at the factor of 3: 4 times 3 is 12.
  EXPECT_EQ(Description().Width, 12u);
}

}  // namespace

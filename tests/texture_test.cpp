/*
 * Tests Texture's Load and Release on a render device. A device that does not exist or is lost
 * gives -28, and a missing or unreadable file gives -29. A reference handed to a Texture is
 * released exactly once, whether by Release, by destruction or by a later Load. The first fixture
 * counts COM references to check ownership and reads texels back to check stretching. The second
 * renders at three times the device size to check that the high-resolution texture is made later,
 * when first requested.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "render/texture.h"
#include "support/temp_files.h"
#include "support/toolkit_fixture.h"

namespace {

using toolkit_test::BmpBytes;
using toolkit_test::WriteTempFile;

// Within a step or two per channel: the filter dithers.
bool NearColour(std::uint32_t got, std::uint32_t expected) {
  // Shifts 0, 8 and 16 compare blue, green and red and ignore the top byte. For example, 0xFD0001
  // against 0xFF0000 differs by 2 in red and 1 in blue, so it is near.
  for (int shift = 0; shift < 24; shift += 8) {
    const int a = static_cast<int>((got >> shift) & 0xFF);
    const int b = static_cast<int>((expected >> shift) & 0xFF);
    if (a - b > 2 || b - a > 2) return false;
  }
  return true;
}

class TextureTest : public toolkit_test::ToolkitDeviceTest {
 protected:
  // A texture made on the device directly, with one reference kept by the test.
  IDirect3DTexture8* MakeD3DTexture() {
    IDirect3DTexture8* made = nullptr;
    // CreateTexture returns one reference, and the AddRef gives the test a second, so the first
    // can be handed to a Texture.
    EXPECT_EQ(D3D()->CreateTexture(8, 8, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &made), D3D_OK);
    made->AddRef();
    return made;
  }
  // References left besides the test's own.
  static ULONG OtherReferences(IDirect3DTexture8* texture) {
    // Release returns the count left after it. With a Texture and the test each holding one,
    // AddRef makes 3, Release returns 2, and subtracting the test's own gives 1.
    texture->AddRef();
    return texture->Release() - 1;
  }
  std::string FourColourBmp() {
    // Quadrants: red top-left, green top-right, blue bottom-left, white bottom-right.
    return WriteTempFile("four.bmp", BmpBytes(4, 4, [](int x, int y) -> std::uint32_t {
                           // Splitting at 2 on each axis gives four 2 x 2 quadrants.
                           if (y < 2) return x < 2 ? 0xFF0000 : 0x00FF00;
                           return x < 2 ? 0x0000FF : 0xFFFFFF;
                         }));
  }
};

TEST(TextureNoDeviceTest, ADeviceNotCreatedIsNotReady) {
  // This device is never Created, so Load must fail with -28 before looking at the file. A null
  // device below must fail the same way.
  D3DRenderDevice device(0);
  Texture texture(&device);
  EXPECT_EQ(texture.texture, nullptr);
  EXPECT_EQ(texture.device, &device);
  EXPECT_EQ(texture.Load("Data\\Marble1.jpg", 256, 256), -28);
  EXPECT_EQ(texture.texture, nullptr);
  Texture orphan(nullptr);
  EXPECT_EQ(orphan.Load("Data\\Marble1.jpg", 256, 256), -28);
}

TEST_F(TextureTest, ALostDeviceIsNotReady) {
  Texture texture(&device);
  LoseDevice(device);
  EXPECT_EQ(texture.Load(FourColourBmp().c_str(), 64, 64), -28);
  EXPECT_EQ(texture.GetD3DTexture(), nullptr);
}

TEST_F(TextureTest, AMissingFileIsMinus29AndReleaseThenDoesNothing) {
  Texture texture(&device);
  EXPECT_EQ(texture.Load(test_support::TempPath("missing.bmp").c_str(), 64, 64), -29);
  EXPECT_EQ(texture.texture, nullptr);
  // Release with nothing held must leave the pointer null and not fail.
  texture.Release();
  EXPECT_EQ(texture.texture, nullptr);
}

TEST_F(TextureTest, AFileThatIsNoImageIsMinus29) {
  Texture texture(&device);
  // Eight bytes of text with no image header.
  const std::string path = WriteTempFile("garbage.bmp", {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i'});
  EXPECT_EQ(texture.Load(path.c_str(), 64, 64), -29);
  EXPECT_EQ(texture.texture, nullptr);
}

TEST_F(TextureTest, ReleaseTwiceReleasesTheTextureOnce) {
  IDirect3DTexture8* made = MakeD3DTexture();
  {
    Texture texture(&device);
    texture.texture = made;  // the Texture now owns the reference CreateTexture gave
    ASSERT_EQ(OtherReferences(made), 1u);
    texture.Release();
    EXPECT_EQ(texture.texture, nullptr);
    // The Texture's own reference is gone. The second Release must not take the test's reference
    // as well.
    EXPECT_EQ(OtherReferences(made), 0u);
    texture.Release();
    EXPECT_EQ(OtherReferences(made), 0u);
  }
  // A result of 0 proves that neither the second Release nor the destructor released again.
  EXPECT_EQ(made->Release(), 0u);
}

TEST_F(TextureTest, DestroyingATextureReleasesWhatItHolds) {
  IDirect3DTexture8* made = MakeD3DTexture();
  {
    Texture texture(&device);
    texture.texture = made;
  }
  // A result of 0 means the destructor released exactly one reference, leaving the test's as the
  // last.
  EXPECT_EQ(made->Release(), 0u);
}

TEST_F(TextureTest, LoadingAgainReleasesTheTextureHeldBefore) {
  IDirect3DTexture8* made = MakeD3DTexture();
  Texture texture(&device);
  texture.texture = made;
  // Even a failing Load drops the texture held before it.
  EXPECT_EQ(texture.Load(test_support::TempPath("missing.bmp").c_str(), 64, 64), -29);
  EXPECT_EQ(texture.texture, nullptr);
  EXPECT_EQ(OtherReferences(made), 0u);
  made->Release();
}

TEST_F(TextureTest, AnImageIsStretchedToTheSizeAskedFor) {
  Texture texture(&device);
  ASSERT_EQ(texture.Load(FourColourBmp().c_str(), 256, 256), 0);
  ASSERT_NE(texture.GetD3DTexture(), nullptr);
  D3DSURFACE_DESC description{};
  ASSERT_EQ(texture.GetD3DTexture()->GetLevelDesc(0, &description), D3D_OK);
  EXPECT_EQ(description.Width, 256u);
  EXPECT_EQ(description.Height, 256u);
  // The stretch produces a single level, with no mip chain.
  EXPECT_EQ(texture.GetD3DTexture()->GetLevelCount(), 1u);
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(texture.GetD3DTexture()->LockRect(0, &locked, nullptr, 0), D3D_OK);
  const auto texel = [&](int x, int y) {
    // Rows are Pitch bytes apart, which can be more than width * 4, so each row is found through
    // Pitch. The mask drops the unused top byte of X8R8G8B8.
    const auto* row = reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(locked.pBits) +
                                                     y * locked.Pitch);
    return row[x] & 0xFFFFFF;
  };
  // The samples lie far from the quadrant boundary at 128, so the filter's blending across edges
  // cannot reach them.
  EXPECT_TRUE(NearColour(texel(10, 10), 0xFF0000u)) << "red at the top left";
  EXPECT_TRUE(NearColour(texel(245, 10), 0x00FF00u)) << "green at the top right";
  EXPECT_TRUE(NearColour(texel(10, 245), 0x0000FFu)) << "blue at the bottom left";
  EXPECT_TRUE(NearColour(texel(245, 245), 0xFFFFFFu)) << "white at the bottom right";
  texture.GetD3DTexture()->UnlockRect(0);

  // A second image replaces the first.
  IDirect3DTexture8* first = texture.GetD3DTexture();
  // The test keeps the first texture alive so that it can count whether the second Load dropped
  // the Texture's reference to it.
  first->AddRef();
  ASSERT_EQ(texture.Load(FourColourBmp().c_str(), 64, 64), 0);
  EXPECT_EQ(OtherReferences(first), 0u);
  first->Release();
}

// Drawn at three times the device's size, the texture's larger picture is made in the
// background: Load has checked the file, and the texture is made when first asked for.
class HighResolutionTextureTest : public DeviceFixture {
 protected:
  void SetUp() override {
    DeviceFixture::SetUp();
    // 1920 x 1440 against the 640 x 480 device is a factor of 3 on each side.
    DrawWith({.width = 1920, .height = 1440});
    ASSERT_EQ(device.Create(640, 480), 0);
  }

  void TearDown() override {
    std::filesystem::remove_all(folder);
    DeviceFixture::TearDown();
  }

  // A 4 x 4 picture whose high-resolution file, 16 x 16 and all grey, lies beside it.
  std::string PictureWithLargerOne() {
    std::filesystem::create_directories(folder + "/hd");
    const std::string path = folder + "/detailed.bmp";
    // The low-resolution picture is blue and the larger one grey, so a texel's colour shows which
    // file was used.
    EXPECT_TRUE(test_support::WriteBytes(path, BmpBytes(4, 4, [](int, int) { return 0x0000FFu; })));
    EXPECT_TRUE(test_support::WriteBytes(folder + "/hd/detailed.bmp",
                                         BmpBytes(16, 16, [](int, int) { return 0x808080u; })));
    return path;
  }

  const std::string folder = test_support::TempPath("detailed");
  D3DRenderDevice device{0};
};

TEST_F(HighResolutionTextureTest, TheLargerTextureIsMadeWhenFirstAskedFor) {
  const std::string path = PictureWithLargerOne();
  Texture texture(&device);
  ASSERT_EQ(texture.Load(path.c_str(), 4, 4), 0);
  // Load has not made the texture yet. GetD3DTexture below makes it from the larger file, 12 = 4 *
  // 3 texels wide, with the grey pixel and an opaque top byte.
  EXPECT_EQ(texture.texture, nullptr);
  ASSERT_NE(texture.GetD3DTexture(), nullptr);
  D3DSURFACE_DESC description{};
  ASSERT_EQ(texture.GetD3DTexture()->GetLevelDesc(0, &description), D3D_OK);
  EXPECT_EQ(description.Width, 12u);
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(texture.GetD3DTexture()->LockRect(0, &locked, nullptr, 0), D3D_OK);
  EXPECT_EQ(*static_cast<const DWORD*>(locked.pBits), 0xFF808080u);
  texture.GetD3DTexture()->UnlockRect(0);

  // Released before it was made, nothing is left to make.
  ASSERT_EQ(texture.Load(path.c_str(), 4, 4), 0);
  // Releasing before GetD3DTexture has run must clear the pending work as well as the texture.
  texture.Release();
  EXPECT_EQ(texture.GetD3DTexture(), nullptr);
  EXPECT_EQ(texture.pending, nullptr);
}

}  // namespace

// What the toolkit's draws look like: frames read back at present time on the off-screen
// context. Colours are compared within a small tolerance for filtering and 8-bit rounding.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "compat/d3d8/present_hook.h"
#include "render/mesh_object.h"
#include "render/particle_system.h"
#include "support/toolkit_fixture.h"

namespace {

using toolkit_test::BmpBytes;
using toolkit_test::WriteTempFile;

struct Frame {
  std::vector<std::uint8_t> rgb;
  int width = 0;
  int height = 0;

  std::uint32_t At(int x, int y) const {
    const std::size_t i = 3 * (static_cast<std::size_t>(y) * width + x);
    return (static_cast<std::uint32_t>(rgb[i]) << 16) | (rgb[i + 1] << 8) | rgb[i + 2];
  }
};

std::string Hex(std::uint32_t rgb) {
  char text[16];
  std::snprintf(text, sizeof(text), "0x%06X", rgb);
  return text;
}

::testing::AssertionResult Near(std::uint32_t got, std::uint32_t expected, int tolerance = 3) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int a = static_cast<int>((got >> shift) & 0xFF);
    const int b = static_cast<int>((expected >> shift) & 0xFF);
    if (std::abs(a - b) > tolerance) {
      return ::testing::AssertionFailure() << Hex(got) << " is not near " << Hex(expected);
    }
  }
  return ::testing::AssertionSuccess();
}

// With the default camera a 4 x 3 quad at z = 0 spans about x 30 ... 610, y 23 ... 457; these
// points lie in the middle of its four quadrants.
constexpr int kLeft = 175, kRight = 465, kTop = 131, kBottom = 349;

class ToolkitPicturesTest : public toolkit_test::ToolkitDeviceTest {
 protected:
  // Runs draw, then presents the frame and returns what was presented.
  Frame Picture(const std::function<void()>& draw) {
    Frame frame;
    compat::SetPresentHook([&frame](const compat::PresentedFrame&) {
      compat::ReadPresentedFrame(frame.rgb, frame.width, frame.height);
      return true;
    });
    draw();
    EXPECT_EQ(device.Update(), 0);
    compat::SetPresentHook(nullptr);
    EXPECT_EQ(frame.width, 640);
    EXPECT_EQ(frame.height, 480);
    if (frame.rgb.empty()) frame.rgb.assign(640 * 480 * 3, 0x55);  // keeps At() in bounds
    return frame;
  }

  std::string FourColourBmp() {
    // Quadrants: red top-left, green top-right, blue bottom-left, white bottom-right.
    return WriteTempFile("quadrants.bmp", BmpBytes(4, 4, [](int x, int y) -> std::uint32_t {
                           if (y < 2) return x < 2 ? 0xFF0000 : 0x00FF00;
                           return x < 2 ? 0x0000FF : 0xFFFFFF;
                         }));
  }

  Camera camera;
};

TEST_F(ToolkitPicturesTest, AQuadShowsTheWholeTextureUprightAndUnmirrored) {
  Texture texture(&device);
  ASSERT_EQ(texture.Load(FourColourBmp().c_str(), 64, 64), 0);
  Mesh quad;
  quad.BuildQuad(4.0f, 3.0f);
  MeshObject object(&device);
  object.SetMesh(&quad);
  object.SetCamera(&camera);
  object.SetTexture(&texture);
  const Frame frame = Picture([&] { ASSERT_EQ(object.Render(), 0); });
  EXPECT_TRUE(Near(frame.At(kLeft, kTop), 0xFF0000)) << "top left";
  EXPECT_TRUE(Near(frame.At(kRight, kTop), 0x00FF00)) << "top right";
  EXPECT_TRUE(Near(frame.At(kLeft, kBottom), 0x0000FF)) << "bottom left";
  EXPECT_TRUE(Near(frame.At(kRight, kBottom), 0xFFFFFF)) << "bottom right";
  EXPECT_TRUE(Near(frame.At(10, 10), 0x000000)) << "outside the quad";
  EXPECT_TRUE(Near(frame.At(629, 470), 0x000000)) << "outside the quad";
  // The whole texture: the edges of the quad still show the corner colours.
  EXPECT_TRUE(Near(frame.At(36, 30), 0xFF0000)) << "near the top-left corner";
  EXPECT_TRUE(Near(frame.At(604, 450), 0xFFFFFF)) << "near the bottom-right corner";
}

TEST_F(ToolkitPicturesTest, TheVertexColourModulatesTheTexture) {
  Texture texture(&device);
  ASSERT_EQ(texture.Load(FourColourBmp().c_str(), 64, 64), 0);
  Mesh quad;
  quad.BuildQuad(4.0f, 3.0f);
  MeshObject object(&device);
  object.SetMesh(&quad);
  object.SetCamera(&camera);
  object.SetTexture(&texture);
  object.SetColor(0x00808080);
  const Frame frame = Picture([&] { ASSERT_EQ(object.Render(), 0); });
  EXPECT_TRUE(Near(frame.At(kRight, kBottom), 0x808080));
  EXPECT_TRUE(Near(frame.At(kLeft, kTop), 0x800000));
}

TEST_F(ToolkitPicturesTest, CullingOffShowsTheBackAndTheNextDrawCullsAgain) {
  Camera behind;
  behind.SetPosition(0, 0, 4);  // looking at the back of the quad
  Mesh quad;
  quad.BuildQuad(4.0f, 3.0f);
  MeshObject object(&device);
  object.SetMesh(&quad);
  object.SetCamera(&behind);
  object.SetColor(0x00FF0000);

  EXPECT_TRUE(Near(Picture([&] { ASSERT_EQ(object.Render(), 0); }).At(320, 240), 0x000000))
      << "the back is culled";
  object.DisableCulling();
  EXPECT_TRUE(Near(Picture([&] { ASSERT_EQ(object.Render(), 0); }).At(320, 240), 0xFF0000))
      << "both sides drawn";
  object.EnableCulling();
  EXPECT_TRUE(Near(Picture([&] { ASSERT_EQ(object.Render(), 0); }).At(320, 240), 0x000000))
      << "culled again";
}

TEST_F(ToolkitPicturesTest, AnAdditiveDrawDoesNotHideALaterOne) {
  Mesh front;
  front.BuildQuad(2.0f, 2.0f);  // at z = 0
  Mesh back;
  back.BuildQuad(4.0f, 3.0f);
  for (int i = 0; i < 4; ++i) back.vertices[3 * i + 2] = 1.0f;  // behind the front quad
  MeshObject object(&device);
  object.SetCamera(&camera);

  const auto draw = [&](bool additive) {
    return Picture([&] {
      object.SetMesh(&front);
      object.SetColor(0x00404040);
      if (additive) object.EnableAdditive();
      ASSERT_EQ(object.Render(), 0);
      object.DisableAdditive();
      object.DisableDepthClear();
      object.SetMesh(&back);
      object.SetColor(0x000000FF);
      ASSERT_EQ(object.Render(), 0);
      object.EnableDepthClear();
    });
  };
  EXPECT_TRUE(Near(draw(false).At(320, 240), 0x404040)) << "an opaque front quad hides";
  EXPECT_TRUE(Near(draw(true).At(320, 240), 0x0000FF)) << "an additive one does not";
}

TEST_F(ToolkitPicturesTest, AnAdditiveDrawAddsToThePicture) {
  Mesh quad;
  quad.BuildQuad(4.0f, 3.0f);
  MeshObject object(&device);
  object.SetMesh(&quad);
  object.SetCamera(&camera);
  const Frame frame = Picture([&] {
    device.ClearTarget(0xFF203040);
    object.SetColor(0x00102030);
    object.EnableAdditive();
    ASSERT_EQ(object.Render(), 0);
  });
  EXPECT_TRUE(Near(frame.At(320, 240), 0x305070));
  EXPECT_TRUE(Near(frame.At(5, 5), 0x203040));
}

TEST_F(ToolkitPicturesTest, SpritesMultiplyOrAdd) {
  Mesh quad;
  quad.BuildQuad(4.0f, 3.0f);
  Mesh cloud;
  cloud.vertexCount = 1;
  cloud.vertices = new float[3]{0.0f, 0.0f, 0.0f};
  MeshObject object(&device);
  object.SetMesh(&quad);
  object.SetCamera(&camera);
  object.SetColor(0x00C0C0C0);
  ParticleSystem particles(&device);
  particles.SetMesh(&cloud);
  particles.SetCamera(&camera);
  particles.SetSize(0.5f);

  const struct {
    const char* name;
    D3DCOLOR sprite;
    bool multiply;
    std::uint32_t expected;
  } cases[] = {
      {"black multiplied darkens", 0xFF000000, true, 0x000000},
      {"grey multiplied halves", 0xFF808080, true, 0x606060},
      {"black added adds nothing", 0xFF000000, false, 0xC0C0C0},
      {"grey added at full alpha", 0xFF202020, false, 0xE0E0E0},
      {"grey added at half alpha", 0x80404040, false, 0xE0E0E0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    particles.SetColor(c.sprite);
    if (c.multiply) {
      particles.EnableMultiplyBlend();
    } else {
      particles.DisableMultiplyBlend();
    }
    const Frame frame = Picture([&] {
      ASSERT_EQ(object.Render(), 0);
      ASSERT_EQ(particles.Render(), 0);
    });
    EXPECT_TRUE(Near(frame.At(320, 240), c.expected));
    EXPECT_TRUE(Near(frame.At(320, 100), 0xC0C0C0)) << "beside the sprite";
  }
}

TEST_F(ToolkitPicturesTest, SpritesAreSquaresOfTwiceTheirSize) {
  Mesh cloud;
  cloud.vertexCount = 2;
  cloud.vertices = new float[6]{-1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
  ParticleSystem particles(&device);
  particles.SetMesh(&cloud);
  particles.SetCamera(&camera);
  particles.SetSize(0.25f);
  const Frame frame = Picture([&] { ASSERT_EQ(particles.Render(), 0); });
  // x = +-1 lies 144.9 pixels from the centre; half a side of 0.25 is 36.2 pixels.
  EXPECT_TRUE(Near(frame.At(175, 240), 0xFFFFFF));
  EXPECT_TRUE(Near(frame.At(465, 240), 0xFFFFFF));
  EXPECT_TRUE(Near(frame.At(465, 240 - 30), 0xFFFFFF));
  EXPECT_TRUE(Near(frame.At(465 + 30, 240), 0xFFFFFF));
  EXPECT_TRUE(Near(frame.At(465, 240 - 42), 0x000000));
  EXPECT_TRUE(Near(frame.At(465 + 42, 240), 0x000000));
  EXPECT_TRUE(Near(frame.At(320, 240), 0x000000));
}

TEST_F(ToolkitPicturesTest, LightingUsesTheVertexColourAndTheLights) {
  Mesh quad;
  quad.BuildQuad(4.0f, 3.0f);
  Material material;
  Light light;  // along +z: straight onto the quad's front
  MeshObject object(&device);
  object.SetMesh(&quad);
  object.SetCamera(&camera);
  object.SetMaterial(&material);
  object.SetColor(0x00FF8040);
  object.EnableLighting();
  object.SetAmbient(0);

  EXPECT_TRUE(Near(Picture([&] { ASSERT_EQ(object.Render(), 0); }).At(320, 240), 0x000000))
      << "no light, no ambient";
  object.SetLight(1, &light);
  EXPECT_TRUE(Near(Picture([&] { ASSERT_EQ(object.Render(), 0); }).At(320, 240), 0xFF8040))
      << "lit head-on";
  object.SetLight(1, nullptr);
  object.SetAmbient(0xFF404040);
  EXPECT_TRUE(Near(Picture([&] { ASSERT_EQ(object.Render(), 0); }).At(320, 240), 0x404040))
      << "ambient times the material's ambient";
}

TEST_F(ToolkitPicturesTest, RangeFogAtStartMiddleAndEnd) {
  Mesh quad;
  quad.BuildQuad(0.4f, 0.4f);  // small, so every corner lies about 4 units from the eye
  MeshObject object(&device);
  object.SetMesh(&quad);
  object.SetCamera(&camera);
  object.SetColor(0x00FFFFFF);
  const struct {
    const char* name;
    float start;
    float end;
    std::uint32_t expected;
  } cases[] = {
      {"before the start", 4.5f, 8.0f, 0xFFFFFF},
      {"half way", 2.0f, 6.0f, 0x808080},
      {"at the end", 1.0f, 4.0f, 0x000000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Frame frame = Picture([&] {
      ASSERT_EQ(EnableFog(&device, 0xFF000000, c.start, c.end), 0);
      ASSERT_EQ(object.Render(), 0);
      ASSERT_EQ(DisableFog(&device), 0);
    });
    EXPECT_TRUE(Near(frame.At(320, 240), c.expected, 4));
  }
}

}  // namespace

// Pictures drawn through the Direct3D stand-in with identity transforms, so that positions are
// clip coordinates: x and y from -1 to 1 across the 640 x 480 back buffer, z the depth.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "compat/d3d8/texture.h"
#include "compat/d3d8/vertex_pipeline.h"
#include "platform/d3d_render_device.h"
#include "support/device_fixture.h"

namespace {

using compat::d3d8::SourceVertex;

constexpr D3DCOLOR kRed = 0xFFFF0000u;
constexpr D3DCOLOR kGreen = 0xFF00FF00u;
constexpr D3DCOLOR kBlue = 0xFF0000FFu;
constexpr D3DCOLOR kWhite = 0xFFFFFFFFu;

// Screen pixel coordinates (Direct3D's: x right, y down, centres on whole numbers) to clip.
SourceVertex At(float screenX, float screenY, float z, D3DCOLOR colour, float u = 0.0f,
                float v = 0.0f) {
  return {screenX / 320.0f - 1.0f, 1.0f - screenY / 240.0f, z, 0.0f, 0.0f, -1.0f, colour, u, v};
}

class DrawTest : public DeviceFixture {
 protected:
  void SetUp() override {
    DeviceFixture::SetUp();
    DrawWith(render);
    ASSERT_EQ(device.Create(640, 480), 0);
    d3d = device.GetD3DDevice();
    d3d->SetRenderState(D3DRS_LIGHTING, FALSE);
    compat::SetPresentHook([this](const compat::PresentedFrame&) {
      compat::ReadPresentedFrame(frame, frameWidth, frameHeight);
      return true;
    });
  }

  // Two clockwise triangles over the rectangle, one colour per corner if given.
  void Rectangle(float left, float top, float right, float bottom, float z, D3DCOLOR colour,
                 float uMax = 1.0f, float vMax = 1.0f) {
    Draw({At(left, top, z, colour, 0, 0), At(right, top, z, colour, uMax, 0),
          At(left, bottom, z, colour, 0, vMax), At(right, bottom, z, colour, uMax, vMax)},
         {0, 1, 2, 2, 1, 3});
  }

  void Draw(const std::vector<SourceVertex>& vertices, const std::vector<std::uint16_t>& indices) {
    BYTE* data = nullptr;
    ASSERT_EQ(device.GetVertexBuffer()->Lock(0, 0, &data, 0), D3D_OK);
    std::memcpy(data, vertices.data(), vertices.size() * sizeof(SourceVertex));
    device.GetVertexBuffer()->Unlock();
    ASSERT_EQ(device.GetIndexBuffer()->Lock(0, 0, &data, 0), D3D_OK);
    std::memcpy(data, indices.data(), indices.size() * sizeof(std::uint16_t));
    device.GetIndexBuffer()->Unlock();
    d3d->SetStreamSource(0, device.GetVertexBuffer(), sizeof(SourceVertex));
    d3d->SetVertexShader(RenderDevice::kVertexFormat);
    d3d->SetIndices(device.GetIndexBuffer(), 0);
    ASSERT_EQ(d3d->BeginScene(), D3D_OK);
    ASSERT_EQ(d3d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0,
                                        static_cast<UINT>(vertices.size()), 0,
                                        static_cast<UINT>(indices.size() / 3)),
              D3D_OK);
    ASSERT_EQ(d3d->EndScene(), D3D_OK);
  }

  // Presents and returns the pixel as 0xRRGGBB, in real pixels of the back buffer.
  std::uint32_t Pixel(int x, int y) {
    if (frame.empty()) device.Update();
    const std::size_t at = (static_cast<std::size_t>(y) * frameWidth + x) * 3;
    return (frame[at] << 16) | (frame[at + 1] << 8) | frame[at + 2];
  }

  // Each channel of a 0xRRGGBB pixel within tolerance of the expected one.
  static void ExpectNearColour(std::uint32_t pixel, std::uint32_t expected, int tolerance) {
    for (int shift : {16, 8, 0}) {
      EXPECT_NEAR(static_cast<int>((pixel >> shift) & 0xFF),
                  static_cast<int>((expected >> shift) & 0xFF), tolerance)
          << std::hex << pixel;
    }
  }

  // Linear fog from 0 to 1 in camera space, which with identity transforms is z: drawn at
  // z = 0.5, a colour is mixed half and half with the fog colour.
  void HalfFog(D3DCOLOR colour) {
    d3d->SetRenderState(D3DRS_FOGENABLE, TRUE);
    d3d->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
    d3d->SetRenderState(D3DRS_FOGCOLOR, colour);
    d3d->SetRenderState(D3DRS_FOGSTART, std::bit_cast<DWORD>(0.0f));
    d3d->SetRenderState(D3DRS_FOGEND, std::bit_cast<DWORD>(1.0f));
  }

  // Every pixel of the back buffer is white inside the rectangle of real pixels (inclusive)
  // and black outside it.
  void ExpectOnlyInside(int firstColumn, int lastColumn, int firstRow, int lastRow) {
    for (int y = 0; y < frameHeight; ++y) {
      for (int x = 0; x < frameWidth; ++x) {
        const bool inside = x >= firstColumn && x <= lastColumn && y >= firstRow && y <= lastRow;
        ASSERT_EQ(Pixel(x, y), inside ? 0xFFFFFFu : 0u) << "pixel " << x << ", " << y;
      }
    }
  }

  // A white rectangle in the device's coordinates and the real pixels it must fill.
  struct RectangleCase {
    float left, top, right, bottom;
    int firstColumn, lastColumn, firstRow, lastRow;
  };
  void ExpectRectanglesFill(std::initializer_list<RectangleCase> cases) {
    for (const RectangleCase& c : cases) {
      SCOPED_TRACE(testing::Message() << c.left << "," << c.top << " - " << c.right << ","
                                      << c.bottom);
      frame.clear();
      device.ClearTarget(0);
      Rectangle(c.left, c.top, c.right, c.bottom, 0.5f, kWhite);
      ExpectOnlyInside(c.firstColumn, c.lastColumn, c.firstRow, c.lastRow);
    }
  }

  compat::RenderSettings render;  // the plain 640 x 480 back buffer
  D3DRenderDevice device{0};
  IDirect3DDevice8* d3d = nullptr;
  std::vector<std::uint8_t> frame;
  int frameWidth = 0;
  int frameHeight = 0;
};

// The same device behind a back buffer of 1920 x 1440 real pixels.
class ScaledDrawTest : public DrawTest {
 protected:
  ScaledDrawTest() { render = {false, 1920, 1440, 0}; }
};

// The desktop's way, and with only what WebGL2 offers (see RenderSettings): the same pixels.
class DrawBothWaysTest : public DrawTest, public ::testing::WithParamInterface<bool> {
 protected:
  DrawBothWaysTest() { render.webGl2Only = GetParam(); }
};

std::string WayName(const ::testing::TestParamInfo<bool>& info) {
  return info.param ? "WebGl2" : "Desktop";
}

TEST_F(DrawTest, PixelCentresLieOnWholeCoordinates) {
  // Edges at 0.3 and 10.3: the centres 1 to 10 are inside, 0 and 11 are not.
  Rectangle(0.3f, 0.3f, 10.3f, 10.3f, 0.5f, kWhite);
  EXPECT_EQ(Pixel(0, 5), 0x000000u);
  EXPECT_EQ(Pixel(1, 5), 0xFFFFFFu);
  EXPECT_EQ(Pixel(10, 5), 0xFFFFFFu);
  EXPECT_EQ(Pixel(11, 5), 0x000000u);
  EXPECT_EQ(Pixel(5, 0), 0x000000u);
  EXPECT_EQ(Pixel(5, 1), 0xFFFFFFu);
  EXPECT_EQ(Pixel(5, 10), 0xFFFFFFu);
  EXPECT_EQ(Pixel(5, 11), 0x000000u);
}

// Edges through pixel centres: a pixel on a top or left edge is inside, on a bottom or right
// edge outside, so rectangles that share an edge never both draw it and never leave a gap.
TEST_F(DrawTest, EdgesThroughPixelCentresFollowTheTopLeftRule) {
  ExpectRectanglesFill({
      {0, 0, 5, 5, 0, 4, 0, 4},
      {10, 20, 13, 21, 10, 12, 20, 20},
      {600, 470, 640, 480, 600, 639, 470, 479},
      {0, 0, 640, 480, 0, 639, 0, 479},
  });
}

// Positions map onto the real pixels by the scale, and the centres and the fill rule are those
// of the real target: a rectangle of 5 x 5 fills 15 x 15, edges at 0.3 start in real pixel 1.
TEST_F(ScaledDrawTest, PositionsMapOntoTheRealPixels) {
  ExpectRectanglesFill({
      {0, 0, 5, 5, 0, 14, 0, 14},
      {0.3f, 0.3f, 10.3f, 10.3f, 1, 30, 1, 30},
      {600, 470, 640, 480, 1800, 1919, 1410, 1439},
      {0, 0, 640, 480, 0, 1919, 0, 1439},
  });
}

TEST_F(ScaledDrawTest, TheDeviceStillSeesItsOwnSize) {
  D3DVIEWPORT8 viewport{};
  ASSERT_EQ(d3d->GetViewport(&viewport), D3D_OK);
  EXPECT_EQ(viewport.Width, 640u);
  EXPECT_EQ(viewport.Height, 480u);
  device.ClearTarget(0xFF262626u);
  EXPECT_EQ(Pixel(1919, 1439), 0x262626u);
  EXPECT_EQ(frameWidth, 1920);
  EXPECT_EQ(frameHeight, 1440);
}

// Live on a hardware rasteriser the back buffer takes the largest 4:3 area of the window,
// multisampled, and follows the window when it is resized.
TEST_F(ScaledDrawTest, FollowsTheWindowOnAHardwareRasteriser) {
  device.Shutdown();
  compat::RunConfig live = QuietConfig();
  live.windowed = true;
  live.render = {true, 0, 0, compat::kAutomaticSamples, true};
  compat::UseRunConfig(live);
  ASSERT_EQ(device.Create(640, 480), 0);
  const struct {
    int windowWidth, windowHeight;
    int width, height;
  } cases[] = {
      {1000, 500, 664, 498},
      {1920, 1080, 1440, 1080},
      {400, 300, 640, 480},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.windowWidth << " x " << c.windowHeight);
    ASSERT_TRUE(MoveWindow(device.GetWindow(), 0, 0, c.windowWidth, c.windowHeight, TRUE));
    device.Update();  // the back buffer takes the window's size when the frame is presented
    frame.clear();
    device.ClearTarget(0xFF262626u);
    EXPECT_EQ(Pixel(0, 0), 0x262626u);
    EXPECT_EQ(frameWidth, c.width);
    EXPECT_EQ(frameHeight, c.height);
  }
}

// Multisampled edges are blended with what lies behind them; the inside stays exact.
TEST_F(ScaledDrawTest, MultisampledEdgesAreResolvedBeforeTheyAreRead) {
  device.Shutdown();
  render.samples = 4;
  DrawWith(render);
  ASSERT_EQ(device.Create(640, 480), 0);
  d3d = device.GetD3DDevice();
  d3d->SetRenderState(D3DRS_LIGHTING, FALSE);
  // A diagonal edge through the real pixels: some are partly covered.
  Draw({At(100, 100, 0.5f, kWhite), At(200, 110, 0.5f, kWhite), At(100, 200, 0.5f, kWhite)},
       {0, 1, 2});
  EXPECT_EQ(Pixel(330, 330), 0xFFFFFFu);
  EXPECT_EQ(Pixel(10, 10), 0u);
  int partial = 0;
  for (int x = 300; x < 600; ++x) {
    const std::uint32_t pixel = Pixel(x, 400);
    if (pixel != 0 && pixel != 0xFFFFFFu) ++partial;
  }
  EXPECT_GT(partial, 0);
}

TEST_F(DrawTest, CullingFollowsTheWindingOnScreen) {
  const struct {
    DWORD cullMode;
    bool clockwiseShown;
    bool counterClockwiseShown;
  } cases[] = {
      {D3DCULL_CCW, true, false},
      {D3DCULL_CW, false, true},
      {D3DCULL_NONE, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cullMode);
    frame.clear();
    device.ClearTarget(0);
    d3d->SetRenderState(D3DRS_CULLMODE, c.cullMode);
    // Left: clockwise on screen (top-left, top-right, bottom-left). Right: the reverse.
    Draw({At(10, 10, 0.5f, kWhite), At(60, 10, 0.5f, kWhite), At(10, 60, 0.5f, kWhite)},
         {0, 1, 2});
    Draw({At(110, 10, 0.5f, kWhite), At(110, 60, 0.5f, kWhite), At(160, 10, 0.5f, kWhite)},
         {0, 1, 2});
    EXPECT_EQ(Pixel(20, 20) != 0, c.clockwiseShown);
    EXPECT_EQ(Pixel(120, 20) != 0, c.counterClockwiseShown);
  }
}

TEST_F(DrawTest, BlendingCombinesSourceAndDestination) {
  const struct {
    const char* name;
    bool blend;
    DWORD source;
    DWORD destination;
    D3DCOLOR colour;
    std::uint32_t expected;  // over a 0x808080 background
  } cases[] = {
      {"off", false, D3DBLEND_ONE, D3DBLEND_ZERO, 0xFF204060u, 0x204060},
      {"add", true, D3DBLEND_ONE, D3DBLEND_ONE, 0xFF204060u, 0xA0C0E0},
      {"add clamps", true, D3DBLEND_ONE, D3DBLEND_ONE, 0xFFA0A0A0u, 0xFFFFFF},
      {"add by alpha", true, D3DBLEND_SRCALPHA, D3DBLEND_ONE, 0x80404040u, 0xA0A0A0},
      {"add black", true, D3DBLEND_SRCALPHA, D3DBLEND_ONE, 0xFF000000u, 0x808080},
      {"multiply", true, D3DBLEND_SRCALPHASAT, D3DBLEND_SRCCOLOR, 0xFF808080u, 0x404040},
      {"multiply black", true, D3DBLEND_SRCALPHASAT, D3DBLEND_SRCCOLOR, 0xFF000000u, 0x000000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    frame.clear();
    device.ClearTarget(0xFF808080u);
    d3d->SetRenderState(D3DRS_ALPHABLENDENABLE, c.blend);
    d3d->SetRenderState(D3DRS_SRCBLEND, c.source);
    d3d->SetRenderState(D3DRS_DESTBLEND, c.destination);
    Rectangle(100, 100, 200, 200, 0.5f, c.colour);
    ExpectNearColour(Pixel(150, 150), c.expected, 2);
  }
}

TEST_F(DrawTest, DepthTestKeepsTheNearestAndWritesOnlyWhenAsked) {
  Rectangle(0, 0, 100, 100, 0.2f, kRed);
  Rectangle(0, 0, 100, 100, 0.8f, kGreen);    // behind: hidden
  Rectangle(200, 0, 300, 100, 0.5f, kRed);
  Rectangle(200, 0, 300, 100, 0.5f, kGreen);  // equal depth passes
  d3d->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  Rectangle(400, 0, 500, 100, 0.2f, kRed);    // near, but leaves no depth behind
  d3d->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  Rectangle(400, 0, 500, 100, 0.8f, kGreen);
  EXPECT_EQ(Pixel(50, 50), 0xFF0000u);
  EXPECT_EQ(Pixel(250, 50), 0x00FF00u);
  EXPECT_EQ(Pixel(450, 50), 0x00FF00u);
}

// Draws that write no depth, each in a column of its own, against a buffer cleared to the far
// plane: whether they pass depends on the comparison alone, and on what was drawn in front.
TEST_F(DrawTest, DrawsThatWriteNoDepthStillCompareWithIt) {
  d3d->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
  d3d->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  const struct {
    const char* name;
    D3DCMPFUNC function;
    bool shown;
  } cases[] = {
      {"less or equal", D3DCMP_LESSEQUAL, true},
      {"always", D3DCMP_ALWAYS, true},
      {"less", D3DCMP_LESS, true},
      {"greater", D3DCMP_GREATER, false},
      {"equal", D3DCMP_EQUAL, false},
      {"never", D3DCMP_NEVER, false},
  };
  constexpr int kColumn = 60;
  int left = 0;
  for (const auto& c : cases) {
    d3d->SetRenderState(D3DRS_ZFUNC, c.function);
    Rectangle(static_cast<float>(left), 0, static_cast<float>(left + 50), 50, 0.5f, kGreen);
    left += kColumn;
  }
  // Behind what a draw before it wrote, in the same stretch between clears: hidden.
  d3d->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
  d3d->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  Rectangle(0, 100, 50, 150, 0.2f, kRed);
  d3d->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  Rectangle(0, 100, 100, 150, 0.8f, kGreen);

  left = 0;
  for (const auto& c : cases) {
    EXPECT_EQ(Pixel(left + 25, 25), c.shown ? 0x00FF00u : 0x000000u) << c.name;
    left += kColumn;
  }
  EXPECT_EQ(Pixel(25, 125), 0xFF0000u);
  EXPECT_EQ(Pixel(75, 125), 0x00FF00u);
}

TEST_F(DrawTest, DepthClearsReachEverythingDrawnSinceTheLastOne) {
  // Cleared to the same value: what the near quad wrote is cleared again.
  Rectangle(0, 0, 100, 100, 0.2f, kRed);
  device.ClearDepth(1.0f);
  Rectangle(0, 0, 100, 100, 0.8f, kGreen);
  // Cleared to another value: the whole buffer takes it, drawn on or not.
  d3d->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 0.5f, 0);
  Rectangle(200, 0, 300, 100, 0.6f, kBlue);   // behind 0.5: hidden
  Rectangle(400, 0, 500, 100, 0.4f, kWhite);  // in front: shown
  EXPECT_EQ(Pixel(50, 50), 0x00FF00u);
  EXPECT_EQ(Pixel(250, 50), 0x000000u);
  EXPECT_EQ(Pixel(450, 50), 0xFFFFFFu);
}

TEST_F(DrawTest, EveryDepthClearHidesWhatCameBefore) {
  // Hundreds of clears, as scenes that clear before every small draw make, each in a cell of
  // its own: after the clear the far quad shows over the near one drawn before it, and still
  // hides a farther one.
  constexpr int kRounds = 600;
  const auto cell = [](int round, int& x, int& y) {
    x = (round % 64) * 10;
    y = (round / 64) * 10;
  };
  for (int round = 0; round < kRounds; ++round) {
    int x = 0;
    int y = 0;
    cell(round, x, y);
    const auto left = static_cast<float>(x);
    const auto top = static_cast<float>(y);
    Rectangle(left, top, left + 10, top + 10, 0.1f, kRed);
    device.ClearDepth(1.0f);
    Rectangle(left, top, left + 10, top + 10, 0.9f, kGreen);
    Rectangle(left, top, left + 10, top + 10, 0.95f, kBlue);
  }
  for (int round = 0; round < kRounds; ++round) {
    int x = 0;
    int y = 0;
    cell(round, x, y);
    ASSERT_EQ(Pixel(x + 5, y + 5), 0x00FF00u) << "round " << round;
  }
}

TEST_P(DrawBothWaysTest, NearAndFarPlanesClipAfterAnyNumberOfDepthClears) {
  for (int clear = 0; clear < 5; ++clear) {
    Rectangle(600, 400, 610, 410, 0.5f, kWhite);  // something drawn, so the next clear counts
    device.ClearDepth(1.0f);
  }
  Rectangle(0, 0, 100, 100, -0.01f, kRed);    // in front of the near plane
  Rectangle(200, 0, 300, 100, 1.01f, kRed);   // behind the far plane
  Rectangle(400, 0, 500, 100, 0.001f, kGreen);
  EXPECT_EQ(Pixel(50, 50), 0x000000u);
  EXPECT_EQ(Pixel(250, 50), 0x000000u);
  EXPECT_EQ(Pixel(450, 50), 0x00FF00u);
}

TEST_P(DrawBothWaysTest, TensOfThousandsOfDrawsKeepTheirOwnVertices) {
  // More vertex data than the rasteriser's stream buffer holds in all its regions together, so
  // that every region is written again: each draw is one pixel of its own colour.
  constexpr int kDraws = 40000;
  const auto colour = [](int draw) { return static_cast<D3DCOLOR>(0xFF000000u | (draw * 2654435761u >> 8)); };
  for (int draw = 0; draw < kDraws; ++draw) {
    const auto x = static_cast<float>(draw % 640);
    const auto y = static_cast<float>(draw / 640);
    Rectangle(x - 0.25f, y - 0.25f, x + 0.25f, y + 0.25f, 0.5f, colour(draw));
  }
  for (int draw = 0; draw < kDraws; draw += 7) {
    ASSERT_EQ(Pixel(draw % 640, draw / 640), colour(draw) & 0xFFFFFFu) << "draw " << draw;
  }
}

TEST_P(DrawBothWaysTest, FlatShadingTakesTheFirstVertexColour) {
  d3d->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT);
  Draw({At(10, 10, 0.5f, kGreen), At(200, 10, 0.5f, kRed), At(10, 200, 0.5f, kBlue)}, {0, 1, 2});
  EXPECT_EQ(Pixel(20, 20), 0x00FF00u);
  EXPECT_EQ(Pixel(150, 30), 0x00FF00u);
  EXPECT_EQ(Pixel(30, 150), 0x00FF00u);
}

TEST_F(DrawTest, FogMixesTowardTheFogColourBeforeBlending) {
  // Without the range switch the fog distance is the depth in camera space: z = 0.5 here.
  HalfFog(0xFF0000FFu);
  Rectangle(0, 0, 100, 100, 0.5f, kRed);
  // Additive in fog adds the fog colour too.
  d3d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  d3d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  Rectangle(200, 0, 300, 100, 0.5f, 0xFF000000u);
  const std::uint32_t fogged = Pixel(50, 50);
  EXPECT_NEAR(static_cast<int>(fogged >> 16), 0x80, 2);
  EXPECT_NEAR(static_cast<int>(fogged & 0xFF), 0x80, 2);
  EXPECT_NEAR(static_cast<int>(Pixel(250, 50) & 0xFF), 0x80, 2);
}

// The specular highlight is added to the colour and the sum capped at 1 before fog mixes it
// with the fog colour. Lit, the vertex colour gives 0.75 and the highlight 0.5 in each channel;
// half fogged toward black, the capped sum shows as 0.5 (uncapped it would be 0.625).
TEST_F(DrawTest, SpecularSumIsCappedBeforeFog) {
  D3DLIGHT8 light{};
  light.Type = D3DLIGHT_DIRECTIONAL;
  light.Diffuse = {1, 1, 1, 1};
  light.Specular = {1, 1, 1, 1};
  light.Direction = {0, 0, 1};  // straight at the rectangles, which face the viewer
  ASSERT_EQ(d3d->SetLight(0, &light), D3D_OK);
  ASSERT_EQ(d3d->LightEnable(0, TRUE), D3D_OK);
  D3DMATERIAL8 material{};
  material.Specular = {0.5f, 0.5f, 0.5f, 1};
  material.Power = 0;  // the full highlight at every angle
  ASSERT_EQ(d3d->SetMaterial(&material), D3D_OK);
  d3d->SetRenderState(D3DRS_LIGHTING, TRUE);
  const struct {
    const char* name;
    bool specular;
    bool fog;
    std::uint32_t expected;
  } cases[] = {
      {"lit, fogged", false, true, 0x606060},
      {"lit and highlighted", true, false, 0xFFFFFF},
      {"lit and highlighted, fogged", true, true, 0x808080},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    frame.clear();
    device.ClearTarget(0);
    d3d->SetRenderState(D3DRS_SPECULARENABLE, c.specular);
    HalfFog(0xFF000000u);
    d3d->SetRenderState(D3DRS_FOGENABLE, c.fog);
    Rectangle(0, 0, 100, 100, 0.5f, 0xFFC0C0C0u);
    ExpectNearColour(Pixel(50, 50), c.expected, 2);
  }
}

class TexturedDrawTest : public DrawTest, public ::testing::WithParamInterface<bool> {
 protected:
  TexturedDrawTest() { render.webGl2Only = GetParam(); }
  void SetUp() override {
    DrawTest::SetUp();
    ASSERT_EQ(d3d->CreateTexture(2, 2, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    auto* texels = static_cast<DWORD*>(locked.pBits);
    // Top row red, green; bottom row blue, white. Alpha 0: this format has none.
    texels[0] = 0x00FF0000u;
    texels[1] = 0x0000FF00u;
    texels[2] = 0x000000FFu;
    texels[3] = 0x00FFFFFFu;
    texture->UnlockRect(0);
    d3d->SetTexture(0, texture);
  }
  void TearDown() override {
    d3d->SetTexture(0, nullptr);
    texture->Release();
    DrawTest::TearDown();
  }
  IDirect3DTexture8* texture = nullptr;
};

TEST_P(TexturedDrawTest, TextureShowsUprightAndModulatesTheDiffuseColour) {
  Rectangle(0, 0, 100, 100, 0.5f, kWhite);
  d3d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);  // alpha 1 from a texture without alpha
  d3d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  d3d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  Rectangle(200, 0, 300, 100, 0.5f, 0xFF808080u);
  EXPECT_EQ(Pixel(25, 25), 0xFF0000u);
  EXPECT_EQ(Pixel(75, 25), 0x00FF00u);
  EXPECT_EQ(Pixel(25, 75), 0x0000FFu);
  EXPECT_EQ(Pixel(75, 75), 0xFFFFFFu);
  EXPECT_NEAR(static_cast<int>(Pixel(225, 25) >> 16), 0x80, 2);
  EXPECT_NEAR(static_cast<int>(Pixel(275, 75) & 0xFF), 0x80, 2);
}

TEST_P(TexturedDrawTest, CoordinatesBeyondOneRepeatTheTexture) {
  Rectangle(0, 0, 200, 200, 0.5f, kWhite, 2.0f, 2.0f);
  EXPECT_EQ(Pixel(25, 25), 0xFF0000u);
  EXPECT_EQ(Pixel(125, 25), 0xFF0000u);
  EXPECT_EQ(Pixel(175, 175), 0xFFFFFFu);
}

// Enlarged 100 times, the texture is filtered as asked. Linear blends the four texels: 10
// pixels before the centre the top-left texel weighs 0.6 x 0.6, 10 pixels after 0.4 x 0.4.
// Point keeps each texel whole.
TEST_P(TexturedDrawTest, MagnificationFollowsTheFilter) {
  const struct {
    const char* name;
    DWORD filter;
    std::uint32_t beforeCentre;
    std::uint32_t afterCentre;
  } cases[] = {
      {"linear", D3DTEXF_LINEAR, 0x856666, 0x859999},
      {"point", D3DTEXF_POINT, 0xFF0000, 0xFFFFFF},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    frame.clear();
    d3d->SetTextureStageState(0, D3DTSS_MAGFILTER, c.filter);
    Rectangle(0, 0, 200, 200, 0.5f, kWhite);
    ExpectNearColour(Pixel(90, 90), c.beforeCentre, 3);
    ExpectNearColour(Pixel(110, 110), c.afterCentre, 3);
  }
}

TEST_P(TexturedDrawTest, ChangedTexelsReachTheNextDraw) {
  Rectangle(0, 0, 100, 100, 0.5f, kWhite);
  // Drawn once, the texels live in OpenGL only (the WebGL2 way, in memory as well): a lock
  // reads them back as they were written, the unused byte included.
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
  auto* texels = static_cast<DWORD*>(locked.pBits);
  EXPECT_EQ(std::vector<DWORD>(texels, texels + 4),
            (std::vector<DWORD>{0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0x00FFFFFFu}));
  texels[0] = 0x00FFFF00u;
  texture->UnlockRect(0);
  Rectangle(200, 0, 300, 100, 0.5f, kWhite);
  EXPECT_EQ(Pixel(25, 25), 0xFF0000u);
  EXPECT_EQ(Pixel(225, 25), 0xFFFF00u);
  EXPECT_EQ(Pixel(275, 75), 0xFFFFFFu);
}

// A new texture is opaque black until written, whether it is drawn or locked first; Fill puts a
// whole level in place as a lock, a copy and an unlock would.
TEST_P(TexturedDrawTest, NewTexturesAreOpaqueBlackAndFillWritesTheWholeLevel) {
  IDirect3DTexture8* fresh = nullptr;
  ASSERT_EQ(d3d->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &fresh), D3D_OK);
  // Blended over white: black with alpha 1 hides it, anything with alpha 0 would let it through.
  d3d->SetTexture(0, nullptr);
  Rectangle(0, 0, 100, 100, 0.5f, kWhite);
  d3d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  d3d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  d3d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  d3d->SetTexture(0, fresh);
  Rectangle(0, 0, 100, 100, 0.25f, kWhite);
  EXPECT_EQ(Pixel(50, 50), 0x000000u);
  d3d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  IDirect3DTexture8* locked = nullptr;
  ASSERT_EQ(d3d->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &locked), D3D_OK);
  D3DLOCKED_RECT rect{};
  ASSERT_EQ(locked->LockRect(0, &rect, nullptr, 0), D3D_OK);
  const auto* texels = static_cast<const DWORD*>(rect.pBits);
  EXPECT_EQ(std::vector<DWORD>(texels, texels + 4), std::vector<DWORD>(4, 0xFF000000u));
  auto* lockedOurs = dynamic_cast<compat::d3d8::Texture*>(locked);
  ASSERT_NE(lockedOurs, nullptr);
  EXPECT_EQ(lockedOurs->Fill(std::vector<DWORD>(4, 0xFF00FF00u)), D3DERR_INVALIDCALL);
  locked->UnlockRect(0);
  locked->Release();

  auto* ours = dynamic_cast<compat::d3d8::Texture*>(fresh);
  ASSERT_NE(ours, nullptr);
  EXPECT_EQ(ours->Fill(std::vector<DWORD>(3, 0xFF00FF00u)), D3DERR_INVALIDCALL);
  ASSERT_EQ(ours->Fill({0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0x00FFFFFFu}), D3D_OK);
  frame.clear();
  Rectangle(200, 0, 300, 100, 0.5f, kWhite);
  EXPECT_EQ(Pixel(225, 25), 0xFF0000u);
  EXPECT_EQ(Pixel(275, 25), 0x00FF00u);
  EXPECT_EQ(Pixel(225, 75), 0x0000FFu);
  ASSERT_EQ(fresh->LockRect(0, &rect, nullptr, 0), D3D_OK);
  texels = static_cast<const DWORD*>(rect.pBits);
  EXPECT_EQ(texels[3], 0x00FFFFFFu);
  fresh->UnlockRect(0);
  d3d->SetTexture(0, texture);
  fresh->Release();
}

TEST_F(DrawTest, DrawsNeedAScenePairAndBoundBuffers) {
  EXPECT_EQ(d3d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 3, 0, 1), D3DERR_INVALIDCALL);
  d3d->SetStreamSource(0, device.GetVertexBuffer(), sizeof(SourceVertex));
  d3d->SetVertexShader(RenderDevice::kVertexFormat);
  d3d->SetIndices(device.GetIndexBuffer(), 0);
  ASSERT_EQ(d3d->BeginScene(), D3D_OK);
  EXPECT_EQ(d3d->BeginScene(), D3DERR_INVALIDCALL);
  // Reaching past the end of the buffers is refused, not read.
  EXPECT_EQ(d3d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 65537, 0, 1), D3DERR_INVALIDCALL);
  EXPECT_EQ(d3d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 3, 196608, 1), D3DERR_INVALIDCALL);
  EXPECT_EQ(d3d->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 0, 3, 0, 1), D3DERR_INVALIDCALL);
  EXPECT_EQ(d3d->EndScene(), D3D_OK);
  EXPECT_EQ(d3d->EndScene(), D3DERR_INVALIDCALL);
}

INSTANTIATE_TEST_SUITE_P(Ways, DrawBothWaysTest, ::testing::Bool(), WayName);
INSTANTIATE_TEST_SUITE_P(Ways, TexturedDrawTest, ::testing::Bool(), WayName);

}  // namespace

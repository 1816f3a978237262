// Pictures put into a window by the CPU, as a software rasteriser's full-screen show is sent to
// the X server. SDL's off-screen driver keeps the window's surface in memory, where the test
// reads what the server would be sent: every row of the box, the bars around it, and (with the
// driver told to save each update) every picture as it was when it was sent.
#include "compat/host/desktop/window_pixels.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "compat/host/picture_scaler.h"
#include "support/temp_files.h"

namespace {

namespace fs = std::filesystem;
using compat::host::Box;
using compat::host::PictureScaler;
using compat::host::WindowPixels;

constexpr int kPictureWidth = 640;
constexpr int kPictureHeight = 480;
constexpr std::uint32_t kColour = 0x00FFFFFFu;
// What the window holds before the first picture: anything a row or a bar left unpainted shows.
constexpr std::uint32_t kLeftover = 0x00FF00FFu;
constexpr std::uint32_t kBlack = 0;

struct Picture {
  std::vector<std::uint32_t> pixels;
  int width = 0;
  int height = 0;
  std::uint32_t at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * width + x] & kColour;
  }
};

Picture RandomPicture(int width, int height, unsigned seed) {
  std::mt19937 random(seed);
  Picture picture{std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height), width,
                  height};
  for (std::uint32_t& pixel : picture.pixels) pixel = random() & kColour;
  return picture;
}

// The picture scaled into the box in one pass on one thread.
Picture ScaledInOnePass(const Picture& picture, const Box& box) {
  Picture out{std::vector<std::uint32_t>(static_cast<std::size_t>(box.width) * box.height),
              box.width, box.height};
  PictureScaler scaler;
  scaler.Prepare(picture.width, picture.height, box.width, box.height);
  scaler.ScaleRows({picture.pixels.data(), picture.width, picture.height, picture.width},
                   {out.pixels.data(), box.width, box.height, box.width}, 0, box.height);
  return out;
}

bool Inside(const Box& box, int x, int y) {
  return x >= box.left && x < box.left + box.width && y >= box.top && y < box.top + box.height;
}

// The first row of the box that differs from the expected picture, or -1; and the first pixel
// outside the box that is not black, by its place, or "".
int FirstWrongRow(const Picture& shown, const Box& box, const Picture& expected) {
  for (int y = 0; y < box.height; ++y) {
    for (int x = 0; x < box.width; ++x) {
      if (shown.at(box.left + x, box.top + y) != expected.at(x, y)) return y;
    }
  }
  return -1;
}

std::string FirstLitBar(const Picture& shown, const Box& box) {
  for (int y = 0; y < shown.height; ++y) {
    for (int x = 0; x < shown.width; ++x) {
      if (!Inside(box, x, y) && shown.at(x, y) != kBlack) {
        return std::to_string(x) + ", " + std::to_string(y);
      }
    }
  }
  return "";
}

Picture Copy(const SDL_Surface* surface) {
  Picture copy{{}, surface->w, surface->h};
  for (int y = 0; y < surface->h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(
                                                                 surface->pixels) +
                                                             y * surface->pitch);
    copy.pixels.insert(copy.pixels.end(), row, row + surface->w);
  }
  return copy;
}

class WindowPixelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The window's own memory, as on X (where SDL never puts it through a renderer): off-screen,
    // SDL would otherwise try to make the surface a texture of an OpenGL renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  void TearDown() override {
    pixels.reset();  // waits for the last put, before the window goes
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // A window whose surface holds leftovers until something is put there.
  void Open(int width, int height) {
    window = SDL_CreateWindow("pixels", 0, 0, width, height, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    SDL_FillRect(surface, nullptr, kLeftover);
    pixels = std::make_unique<WindowPixels>();
  }

  bool Show(const Picture& picture, const Box& box) {
    return pixels->Show(window, picture.pixels.data(), picture.width, picture.height, box);
  }

  // The window as it is once the last put is done.
  Picture Shown() {
    pixels->Finish();
    return Copy(SDL_GetWindowSurface(window));
  }

  SDL_Window* window = nullptr;
  std::unique_ptr<WindowPixels> pixels;
};

// Every row of the box is the picture scaled (a large box is scaled in two bands at once, and a
// row left between them shows only here, not in a mean), the bars are black, and a box that
// fills the window exactly is shown too (no fall back to OpenGL's slower present).
TEST_F(WindowPixelsTest, TheBoxHoldsTheScaledPictureRowForRowWithBlackBarsAround) {
  const struct {
    const char* name;
    int width, height;
    Box box;
  } cases[] = {
      {"1080p: bars at the sides, two bands", 1920, 1080, {240, 0, 1440, 1080}},
      {"5:4: bars above and below, two bands", 1280, 1024, {0, 32, 1280, 960}},
      {"a box that fills the window", 800, 600, {0, 0, 800, 600}},
      {"the picture's own size, in a wider window", 800, 480, {80, 0, 640, 480}},
      {"one band, odd sizes", 700, 500, {17, 9, 661, 481}},
  };
  const Picture picture = RandomPicture(kPictureWidth, kPictureHeight, 5);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pixels.reset();
    if (window) SDL_DestroyWindow(window);
    Open(c.width, c.height);
    ASSERT_TRUE(Show(picture, c.box)) << "the box was not taken";
    const Picture shown = Shown();
    EXPECT_EQ(FirstWrongRow(shown, c.box, ScaledInOnePass(picture, c.box)), -1)
        << "that row of the box is not the picture's";
    EXPECT_EQ(FirstLitBar(shown, c.box), "") << "a bar is not black there";
  }
}

TEST_F(WindowPixelsTest, BoxesThatDoNotFitTheWindowAreRefused) {
  Open(800, 600);
  const Picture picture = RandomPicture(kPictureWidth, kPictureHeight, 6);
  for (const Box& box : {Box{0, 0, 801, 600}, Box{1, 0, 800, 600}, Box{-1, 0, 640, 480},
                         Box{0, 130, 640, 480}, Box{0, 0, 0, 480}}) {
    EXPECT_FALSE(Show(picture, box)) << box.left << ", " << box.top << ", " << box.width << " x "
                                     << box.height;
  }
}

// After the first frame only the box is sent; when another window has covered this one and gone
// (the window is exposed), what lay in the bars may be lost, and the next frame paints them again.
TEST_F(WindowPixelsTest, BarsAreBlackAgainAfterTheWindowIsExposed) {
  Open(800, 800);
  const Box box{0, 100, 800, 600};
  const Picture picture = RandomPicture(kPictureWidth, kPictureHeight, 7);
  ASSERT_TRUE(Show(picture, box));
  ASSERT_EQ(FirstLitBar(Shown(), box), "");
  // What a window passing over left in the bars.
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  const SDL_Rect passedOver[] = {{0, 0, 300, 100}, {500, 700, 300, 100}};
  SDL_FillRects(surface, passedOver, 2, kLeftover);
  SDL_Event exposed{};
  exposed.type = SDL_WINDOWEVENT;
  exposed.window.windowID = SDL_GetWindowID(window);
  exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
  ASSERT_EQ(SDL_PushEvent(&exposed), 1) << SDL_GetError();
  ASSERT_TRUE(Show(picture, box));
  EXPECT_EQ(FirstLitBar(Shown(), box), "") << "a bar kept what the other window left there";
}

// Each picture is sent whole and in its turn: the next is not scaled into the window while the
// last one is still being sent, which would tear moving scenes or send one picture twice. The
// driver saves the window at every update, as an X server copies it.
TEST_F(WindowPixelsTest, EachPictureIsSentWholeAndInItsTurn) {
  const std::string folder = test_support::TempPath("window-pixels");
  fs::create_directories(folder);
  const fs::path before = fs::current_path();
  fs::current_path(folder);  // where the driver saves
  setenv("SDL_VIDEO_OFFSCREEN_SAVE_FRAMES", "1", 1);
  Open(1920, 1080);
  const Box box{240, 0, 1440, 1080};
  constexpr int kPictures = 8;
  const auto colourOf = [](int picture) { return picture % 2 == 0 ? kColour : kBlack; };
  for (int i = 0; i < kPictures; ++i) {
    const Picture solid{std::vector<std::uint32_t>(kPictureWidth * kPictureHeight, colourOf(i)),
                        kPictureWidth, kPictureHeight};
    ASSERT_TRUE(Show(solid, box));
  }
  pixels->Finish();
  unsetenv("SDL_VIDEO_OFFSCREEN_SAVE_FRAMES");
  fs::current_path(before);

  std::vector<fs::path> saved;  // named by the update's number
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    saved.push_back(entry.path());
  }
  std::sort(saved.begin(), saved.end());
  ASSERT_EQ(saved.size(), std::size_t{kPictures});
  for (int i = 0; i < kPictures; ++i) {
    SCOPED_TRACE("update " + std::to_string(i + 1));
    SDL_Surface* loaded = SDL_LoadBMP(saved[static_cast<std::size_t>(i)].c_str());
    ASSERT_NE(loaded, nullptr) << SDL_GetError();
    SDL_Surface* frame = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(frame, nullptr) << SDL_GetError();
    const Picture sent = Copy(frame);
    SDL_FreeSurface(frame);
    int wrong = 0;
    for (int y = 0; y < box.height; ++y) {
      if (sent.at(box.left + box.width / 2, box.top + y) != colourOf(i)) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << "rows of another picture sent in this one's place";
  }
  fs::remove_all(folder);
}

}  // namespace

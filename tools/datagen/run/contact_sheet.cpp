#include "run/contact_sheet.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "catalog.h"
#include "formats/high_resolution_set.h"
#include "image/draw.h"
#include "image/png_writer.h"
#include "image/text.h"

namespace datagen {
namespace {

constexpr int kWidth = 1440;  // four half-size pictures to a row
constexpr int kMargin = 36;
constexpr int kGap = 28;
constexpr int kCaption = 40;
constexpr int kMusicHeight = 300;

struct Tile {
  const TextureEntry* entry;
  Image8 image;
  int scaleNum, scaleDen;  // shown at width * num / den
  int x = 0, y = 0;
  int Width() const { return image.width * scaleNum / scaleDen; }
  int Height() const { return image.height * scaleNum / scaleDen; }
};

// Big pictures at half size, small sprites enlarged, so everything reads at a glance.
void Scale(const Image8& image, int& num, int& den) {
  num = 1;
  den = 1;
  if (image.width >= 600) den = 2;
  if (image.width <= 64) num = 2;
}

void Blit(Canvas& sheet, const Image8& image, int x0, int y0, int num, int den) {
  const int w = image.width * num / den, h = image.height * num / den;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Box-average the source pixels that fall in this one (nearest when enlarging).
      float r = 0, g = 0, b = 0;
      int n = 0;
      for (int sy = y * den / num; sy < std::max(y * den / num + 1, (y + 1) * den / num); ++sy)
        for (int sx = x * den / num; sx < std::max(x * den / num + 1, (x + 1) * den / num); ++sx) {
          const std::uint8_t* p = &image.rgb[(std::size_t(sy) * image.width + sx) * 3];
          r += p[0];
          g += p[1];
          b += p[2];
          ++n;
        }
      if (x0 + x < sheet.width && y0 + y < sheet.height)
        sheet.At(x0 + x, y0 + y) = Rgb{r, g, b} * (1.0f / (255.0f * static_cast<float>(n)));
    }
}

void Frame(Mask& mask, float x0, float y0, float x1, float y1) {
  AddRect(mask, x0, y0, x1, y0 + 1);
  AddRect(mask, x0, y1 - 1, x1, y1);
  AddRect(mask, x0, y0, x0 + 1, y1);
  AddRect(mask, x1 - 1, y0, x1, y1);
}

// The high-resolution set beside the original: one crop of a picture, from the show's file
// enlarged four times, and from the large file pixel for pixel.
struct DetailCrop {
  const char* name;
  int x, y;  // top left, in the original's pixels
};
constexpr DetailCrop kDetailCrops[] = {{"Logo.bmp", 236, 78}, {"Greets1.jpg", 156, 60}};
constexpr int kCropWidth = 160, kCropHeight = 50;
constexpr int kDetailRow = kCropHeight * formats::kHighResolutionScale + kCaption + kGap;

Image8 Crop(const Image8& image, int x0, int y0, int width, int height) {
  Image8 crop{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 3)};
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = &image.rgb[(std::size_t(y0 + y) * image.width + x0) * 3];
    std::copy(row, row + std::size_t(width) * 3, &crop.rgb[std::size_t(y) * width * 3]);
  }
  return crop;
}

struct SheetLayers {
  Canvas& sheet;
  Mask& captions;
  Mask& details;
  Mask& frames;
};

int DetailPanelHeight() { return static_cast<int>(std::size(kDetailCrops)) * kDetailRow; }

bool DrawDetailPanel(const Typesetter& type, SheetLayers layers, int top, std::string& error) {
  const int k = formats::kHighResolutionScale;
  const int right = kMargin + kCropWidth * k + kGap;
  int y = top;
  for (const DetailCrop& crop : kDetailCrops) {
    const TextureEntry* entry = FindTexture(crop.name);
    Image8 original, large;
    if (entry == nullptr || !DrawTexture(*entry, original, error) ||
        !DrawTexture(*entry, large, error, k)) {
      if (entry == nullptr) error = std::string("no texture ") + crop.name;
      return false;
    }
    Blit(layers.sheet, Crop(original, crop.x, crop.y, kCropWidth, kCropHeight), kMargin, y, k, 1);
    Blit(layers.sheet, Crop(large, crop.x * k, crop.y * k, kCropWidth * k, kCropHeight * k), right,
         y, 1, 1);
    const float bottom = static_cast<float>(y + kCropHeight * k);
    for (const int x : {kMargin, right}) {
      Frame(layers.frames, static_cast<float>(x - 1), static_cast<float>(y - 1),
            static_cast<float>(x + kCropWidth * k + 1), bottom + 1);
    }
    const TextStyle caption{Face::SansBold, 13.0f, 0.3f, 1.0f, 0.0f};
    const TextStyle detail{Face::Mono, 11.0f, 0.0f, 1.0f, 0.0f};
    type.Draw(layers.captions, kMargin, bottom + 18, caption, crop.name);
    type.Draw(layers.details, kMargin, bottom + 34, detail, "the show's file, enlarged 4 x");
    type.Draw(layers.captions, static_cast<float>(right), bottom + 18, caption,
              std::string(formats::kHighResolutionFolder) + "/" + crop.name);
    type.Draw(layers.details, static_cast<float>(right), bottom + 34, detail,
              "the high-resolution file, drawn again at 4 x the size");
    y += kDetailRow;
  }
  return true;
}

}  // namespace

bool WriteContactSheet(const std::string& path, const music::Pcm* music, std::string& error) {
  Typesetter type;
  if (!type.Open(error)) return false;

  // Shelf layout: tiles left to right, a new row when the next one does not fit.
  std::vector<Tile> tiles;
  for (const TextureEntry& entry : kTextures) {
    Tile tile{&entry, {}, 1, 1};
    if (!DrawTexture(entry, tile.image, error)) return false;
    Scale(tile.image, tile.scaleNum, tile.scaleDen);
    tiles.push_back(std::move(tile));
  }
  int x = kMargin, y = 110, rowHeight = 0;
  for (Tile& t : tiles) {
    if (x + t.Width() > kWidth - kMargin) {
      x = kMargin;
      y += rowHeight + kCaption + kGap;
      rowHeight = 0;
    }
    t.x = x;
    t.y = y;
    x += t.Width() + kGap;
    rowHeight = std::max(rowHeight, t.Height());
  }
  const int detailTop = y + rowHeight + kCaption + kGap + 20;
  const int musicTop = detailTop + DetailPanelHeight();
  const int height = music != nullptr ? musicTop + kMusicHeight + kCaption + kMargin
                                      : musicTop - kGap + kMargin;

  Canvas sheet(kWidth, height, Hex(0x1B1B1E));
  Mask title(kWidth, height), captions(kWidth, height), details(kWidth, height), frames(kWidth, height);
  type.Draw(title, kMargin, 58.0f, {Face::SansBold, 30.0f, 6.0f, 1.0f, 0.0f}, "MORVANE");
  type.Draw(details, kMargin, 86.0f, {Face::Mono, 13.0f, 0.5f, 1.0f, 0.0f},
            "generated data: textures at their file sizes (640-wide pictures at half size, "
            "64 x 64 sprites doubled); below, the high-resolution set and the music");
  for (const Tile& t : tiles) {
    Blit(sheet, t.image, t.x, t.y, t.scaleNum, t.scaleDen);
    Frame(frames, static_cast<float>(t.x - 1), static_cast<float>(t.y - 1),
          static_cast<float>(t.x + t.Width() + 1), static_cast<float>(t.y + t.Height() + 1));
    const float base = static_cast<float>(t.y + t.Height() + 18);
    type.Draw(captions, static_cast<float>(t.x), base, {Face::SansBold, 13.0f, 0.3f, 1.0f, 0.0f},
              t.entry->name);
    char size[64];
    std::snprintf(size, sizeof size, "%d x %d  %s", t.entry->width, t.entry->height,
                  t.entry->format == ImageFormat::Bmp ? "BMP" : "JPEG");
    type.Draw(details, static_cast<float>(t.x), base + 16.0f, {Face::Mono, 11.0f, 0.0f, 1.0f, 0.0f},
              size);
  }
  if (!DrawDetailPanel(type, {sheet, captions, details, frames}, detailTop, error)) return false;
  // The terrain pictures: the only corner the ground ever shows.
  Mask corners(kWidth, height);
  for (const Tile& t : tiles) {
    const std::string_view name = t.entry->name;
    if (name != "Checker.jpg" && name != "LafBlauwtje.jpg") continue;
    const float side = 0.18f * static_cast<float>(t.Width());
    Frame(corners, static_cast<float>(t.x), static_cast<float>(t.y), t.x + side, t.y + side);
  }

  if (music != nullptr) {
    const music::RgbImage panel = music::DrawMusicPanel(*music, kWidth - 2 * kMargin, kMusicHeight);
    if (panel.width > 0 && panel.height > 0 &&
        panel.rgb.size() == std::size_t(panel.width) * panel.height * 3) {
      Blit(sheet, Image8{panel.width, panel.height, panel.rgb}, kMargin, musicTop, 1, 1);
    }
    type.Draw(captions, kMargin, static_cast<float>(musicTop + kMusicHeight + 18),
              {Face::SansBold, 13.0f, 0.3f, 1.0f, 0.0f}, kMusicFile);
    type.Draw(details, kMargin, static_cast<float>(musicTop + kMusicHeight + 34),
              {Face::Mono, 11.0f, 0.0f, 1.0f, 0.0f},
              "spectrogram and loudness, scene changes marked");
  }

  Apply(sheet, frames, Hex(0x3A3A40), Blend::Over);
  Apply(sheet, corners, Hex(0xFF4F8B), Blend::Over);
  Apply(sheet, title, Hex(0xF2F2F2), Blend::Over);
  Apply(sheet, captions, Hex(0xE6E6E6), Blend::Over);
  Apply(sheet, details, Hex(0x9A9AA2), Blend::Over);
  return WritePng(Quantize(sheet, 1u), path, error);
}

}  // namespace datagen

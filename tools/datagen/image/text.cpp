#include "image/text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace datagen {
namespace {

constexpr const char* kFaceFiles[] = {
    "DejaVuSans.ttf",     "DejaVuSans-Bold.ttf", "DejaVuSansMono.ttf",
    "DejaVuSansMono-Bold.ttf", "DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf",
};

std::vector<std::uint32_t> DecodeUtf8(std::string_view s) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    std::uint32_t cp = extra == 0 ? c : c & (0x3Fu >> extra);
    ++i;
    for (; extra > 0 && i < s.size(); --extra, ++i)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3Fu);
    out.push_back(cp);
  }
  return out;
}

// Kerning between two glyphs in pixels, from the font's own units so hinting plays no part.
float Kerning(FT_Face face, FT_UInt left, FT_UInt right, const TextStyle& style) {
  if (!FT_HAS_KERNING(face) || left == 0) return 0;
  FT_Vector k{};
  if (FT_Get_Kerning(face, left, right, FT_KERNING_UNSCALED, &k) != 0) return 0;
  return static_cast<float>(k.x) * style.size / static_cast<float>(face->units_per_EM) *
         style.scaleX;
}

void Blit(Mask& mask, const FT_Bitmap& bm, int left, int top) {
  for (unsigned row = 0; row < bm.rows; ++row) {
    const int y = top + static_cast<int>(row);
    if (y < 0 || y >= mask.height) continue;
    for (unsigned col = 0; col < bm.width; ++col) {
      const int x = left + static_cast<int>(col);
      if (x < 0 || x >= mask.width) continue;
      const float v = static_cast<float>(bm.buffer[row * bm.pitch + col]) / 255.0f;
      float& m = mask.At(x, y);
      m = std::max(m, v);
    }
  }
}

}  // namespace

Typesetter::~Typesetter() {
  for (FT_Face& f : faces_) {
    if (f != nullptr) FT_Done_Face(f);
    f = nullptr;
  }
  if (library_ != nullptr) FT_Done_FreeType(library_);
}

bool Typesetter::Open(std::string& error) {
  if (library_ != nullptr) return true;
  if (FT_Init_FreeType(&library_) != 0) {
    library_ = nullptr;
    error = "FreeType could not be initialised";
    return false;
  }
  for (int i = 0; i < static_cast<int>(Face::kCount); ++i) {
    const std::string path = std::string(kFontDirectory) + "/" + kFaceFiles[i];
    if (FT_New_Face(library_, path.c_str(), 0, &faces_[i]) != 0) {
      faces_[i] = nullptr;
      error = "cannot load the font " + path + " (install the package fonts-dejavu-core)";
      return false;
    }
  }
  return true;
}

FT_Face Typesetter::Prepare(const TextStyle& style) const {
  FT_Face face = faces_[static_cast<int>(style.face)];
  FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(style.size * 64.0f)), 72, 72);
  return face;
}

float Typesetter::Measure(const TextStyle& style, std::string_view utf8) const {
  FT_Face face = Prepare(style);
  FT_Set_Transform(face, nullptr, nullptr);
  float width = 0;
  FT_UInt previous = 0;
  const std::vector<std::uint32_t> text = DecodeUtf8(utf8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const FT_UInt glyph = FT_Get_Char_Index(face, text[i]);
    width += Kerning(face, previous, glyph, style);
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0)
      width += static_cast<float>(face->glyph->linearHoriAdvance) / 65536.0f * style.scaleX;
    if (i + 1 < text.size()) width += style.tracking;
    previous = glyph;
  }
  return width;
}

float Typesetter::CapHeight(const TextStyle& style) const {
  FT_Face face = Prepare(style);
  FT_Set_Transform(face, nullptr, nullptr);
  if (FT_Load_Char(face, 'H', FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return style.size * 0.73f;
  return static_cast<float>(face->glyph->metrics.horiBearingY) / 64.0f;
}

void Typesetter::Draw(Mask& mask, float designX, float designBaseline,
                      const TextStyle& designStyle, std::string_view utf8) const {
  // Set in real pixels: the outlines themselves are scaled, never the finished coverage.
  const float s = mask.scale;
  TextStyle style = designStyle;
  style.size *= s;
  style.tracking *= s;
  style.weight *= s;
  style.outline *= s;
  const float x = designX * s, baseline = designBaseline * s;
  FT_Face face = Prepare(style);
  const FT_Fixed sx = static_cast<FT_Fixed>(std::lround(style.scaleX * 65536.0f));
  FT_Stroker stroker = nullptr;
  if (style.outline > 0 && FT_Stroker_New(library_, &stroker) == 0) {
    FT_Stroker_Set(stroker, static_cast<FT_Fixed>(std::lround(style.outline * 32.0f)),
                   FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
  }
  FT_UInt previous = 0;
  float pen = x;
  for (std::uint32_t cp : DecodeUtf8(utf8)) {
    const FT_UInt glyph = FT_Get_Char_Index(face, cp);
    pen += Kerning(face, previous, glyph, style);
    previous = glyph;
    const float ix = std::floor(pen), iy = std::floor(baseline);
    FT_Matrix matrix{sx, 0, 0, 0x10000};
    FT_Vector delta{static_cast<FT_Pos>(std::lround((pen - ix) * 64.0f)),
                    static_cast<FT_Pos>(-std::lround((baseline - iy) * 64.0f))};
    FT_Set_Transform(face, &matrix, &delta);
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) continue;
    FT_GlyphSlot slot = face->glyph;
    if (style.weight != 0 && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
      const auto strength = static_cast<FT_Pos>(std::lround(style.weight * 64.0f));
      FT_Outline_EmboldenXY(&slot->outline, strength, strength);
    }
    FT_Glyph image = nullptr;
    if (FT_Get_Glyph(slot, &image) == 0) {
      if (style.outline > 0 && stroker != nullptr) FT_Glyph_Stroke(&image, stroker, 1);
      if (FT_Glyph_To_Bitmap(&image, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
        const auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(image);
        Blit(mask, bitmapGlyph->bitmap, static_cast<int>(ix) + bitmapGlyph->left,
             static_cast<int>(iy) - bitmapGlyph->top);
      }
      FT_Done_Glyph(image);
    }
    // The linear advance is free of any rounding, so spacing scales exactly with the size.
    pen += static_cast<float>(slot->linearHoriAdvance) / 65536.0f * style.scaleX + style.tracking;
  }
  if (stroker != nullptr) FT_Stroker_Done(stroker);
  FT_Set_Transform(face, nullptr, nullptr);
}

void Typesetter::DrawCentred(Mask& mask, float cx, float baseline, const TextStyle& style,
                             std::string_view utf8) const {
  Draw(mask, cx - Measure(style, utf8) * 0.5f, baseline, style, utf8);
}

}  // namespace datagen

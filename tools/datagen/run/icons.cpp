#include "run/icons.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "formats/high_resolution_set.h"
#include "image/png_writer.h"
#include "textures/textures.h"

namespace datagen {
namespace {

// Each icon pixel averages this many samples across and down, for a smooth rim.
constexpr int kSupersampling = 4;
// The sphere's radius, as a share of half the icon: a little air around it.
constexpr float kRadius = 0.92f;

struct Rgba {
  Rgb colour;
  float alpha = 0;
};

float Dot(const float a[3], const float b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Bilinear, wrapping across the seam as the texture tiles.
Rgb Texel(const Canvas& texture, float u, float v) {
  const float x = u * texture.width - 0.5f;
  const float y = v * texture.height - 0.5f;
  const int x0 = static_cast<int>(std::floor(x));
  const int y0 = static_cast<int>(std::floor(y));
  const float fx = x - x0;
  const float fy = y - y0;
  auto at = [&](int tx, int ty) {
    tx = ((tx % texture.width) + texture.width) % texture.width;
    ty = ((ty % texture.height) + texture.height) % texture.height;
    return texture.At(tx, ty);
  };
  return Mix(Mix(at(x0, y0), at(x0 + 1, y0), fx), Mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), fx), fy);
}

// The sphere seen at the point (x, y) of the unit disc: the texture wrapped around it, lit from
// the upper left, with a white highlight.
Rgba SphereAt(const Canvas& texture, float x, float y) {
  const float r2 = x * x + y * y;
  if (r2 >= 1.0f) return {};
  const float normal[3] = {x, y, std::sqrt(1.0f - r2)};
  const float light[3] = {-0.48f, -0.56f, 0.67f};
  const float half[3] = {-0.26f, -0.30f, 0.92f};
  const float diffuse = std::max(0.0f, Dot(normal, light));
  const float specular = std::pow(std::max(0.0f, Dot(normal, half)), 40.0f);
  const float u = 0.5f + std::atan2(x, normal[2]) / (2.0f * std::numbers::pi_v<float>);
  const float v = std::acos(std::clamp(y, -1.0f, 1.0f)) / std::numbers::pi_v<float>;
  const Rgb base = Texel(texture, u, v);
  const Rgb lit = base * (0.25f + 0.9f * diffuse) + Rgb{1, 1, 1} * (0.8f * specular);
  return {{std::min(lit.r, 1.0f), std::min(lit.g, 1.0f), std::min(lit.b, 1.0f)}, 1.0f};
}

// Premultiplied average of the samples, then back to straight alpha for the file.
bool WriteIcon(const Canvas& texture, int size, const std::string& path, std::string& error) {
  std::vector<std::uint8_t> rgba(std::size_t(size) * size * 4);
  const float samples = static_cast<float>(kSupersampling * kSupersampling);
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      Rgb sum;
      float coverage = 0;
      for (int sy = 0; sy < kSupersampling; ++sy) {
        for (int sx = 0; sx < kSupersampling; ++sx) {
          const float fx = (px + (sx + 0.5f) / kSupersampling) / size * 2.0f - 1.0f;
          const float fy = (py + (sy + 0.5f) / kSupersampling) / size * 2.0f - 1.0f;
          const Rgba sample = SphereAt(texture, fx / kRadius, fy / kRadius);
          sum = sum + sample.colour * sample.alpha;
          coverage += sample.alpha;
        }
      }
      const float alpha = coverage / samples;
      const Rgb colour = coverage > 0 ? sum * (1.0f / coverage) : Rgb{};
      auto byte = [](float value) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
      };
      std::uint8_t* out = &rgba[(std::size_t(py) * size + px) * 4];
      out[0] = byte(colour.r);
      out[1] = byte(colour.g);
      out[2] = byte(colour.b);
      out[3] = byte(alpha);
    }
  }
  return WritePngRgba(size, size, rgba, path, error);
}

}  // namespace

bool WriteIcons(const std::string& directory, std::string& error) {
  Canvas texture = Canvas::Scaled(64, 64, formats::kHighResolutionScale);
  if (!DrawMarble1(texture, error)) return false;
  for (const int size : kIconSizes) {
    const std::string size_text = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path folder =
        std::filesystem::path(directory) / "hicolor" / size_text / "apps";
    std::error_code failed;
    std::filesystem::create_directories(folder, failed);
    if (failed) {
      error = "cannot make " + folder.string() + ": " + failed.message();
      return false;
    }
    const std::string path = (folder / (std::string(kIconName) + ".png")).string();
    if (!WriteIcon(texture, size, path, error)) return false;
  }
  return true;
}

}  // namespace datagen

#include "compat/host/picture_scaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace compat::host {
namespace {

constexpr unsigned kWeightOne = 256;
constexpr int kWeightBits = 8;
// Half a level, so that mixes round rather than truncate.
constexpr unsigned kHalf = kWeightOne / 2;
constexpr int kBytesPerPixel = 4;

// For each output position, the two input pixels its centre falls between, and
// how far.
std::vector<PictureScaler::Tap> Taps(int from, int to) {
  std::vector<PictureScaler::Tap> taps(static_cast<std::size_t>(to));
  const double step = static_cast<double>(from) / to;
  for (int i = 0; i < to; ++i) {
    const double at = std::clamp((i + 0.5) * step - 0.5, 0.0, from - 1.0);
    const int first = std::min(static_cast<int>(at), std::max(from - 2, 0));
    const double weight = std::min(at - first, 1.0);
    taps[static_cast<std::size_t>(i)] = {first,
                                         static_cast<unsigned>(std::lround(weight * kWeightOne))};
  }
  return taps;
}

// Where the processor has AVX2, the mixing loops below take it: twice the
// bytes a step of SSE2, the widest every x86-64 has. Chosen once, at load.
#if defined(__x86_64__) && defined(__ELF__)
#define WIDEST_SIMD __attribute__((target_clones("avx2", "default")))
#else
#define WIDEST_SIMD
#endif

// Byte by byte, which the compiler vectorises: the whole row in a few SIMD
// steps per pixel.
WIDEST_SIMD void MixRows(const std::uint32_t* upper, const std::uint32_t* lower,
                         unsigned weight, std::uint32_t* out, int width) {
  const auto* a = reinterpret_cast<const std::uint8_t*>(upper);
  const auto* b = reinterpret_cast<const std::uint8_t*>(lower);
  auto* o = reinterpret_cast<std::uint8_t*>(out);
  const auto keep = static_cast<std::uint16_t>(kWeightOne - weight);
  const auto take = static_cast<std::uint16_t>(weight);
  const int bytes = width * kBytesPerPixel;
  for (int i = 0; i < bytes; ++i) {
    const auto mixed = static_cast<std::uint16_t>(a[i] * keep + b[i] * take + kHalf);
    o[i] = static_cast<std::uint8_t>(mixed >> kWeightBits);
  }
}

// Each byte with a weight of its own (its column's).
WIDEST_SIMD void MixColumns(const std::uint8_t* a, const std::uint8_t* b, const std::uint16_t* take,
                            std::uint8_t* out, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    const auto mixed =
        static_cast<std::uint16_t>(a[i] * (kWeightOne - take[i]) + b[i] * take[i] + kHalf);
    out[i] = static_cast<std::uint8_t>(mixed >> kWeightBits);
  }
}

}  // namespace

void PictureScaler::Prepare(int fromWidth, int fromHeight, int toWidth, int toHeight) {
  if (fromWidth == fromWidth_ && fromHeight == fromHeight_ && toWidth == toWidth_ &&
      toHeight == toHeight_) {
    return;
  }
  fromWidth_ = fromWidth;
  fromHeight_ = fromHeight;
  toWidth_ = toWidth;
  toHeight_ = toHeight;
  columns_ = Taps(fromWidth, toWidth);
  columnWeights_.clear();
  for (const Tap& tap : columns_) {
    columnWeights_.insert(columnWeights_.end(), kBytesPerPixel,
                          static_cast<std::uint16_t>(tap.weight));
  }
  rows_ = Taps(fromHeight, toHeight);
}

// The two pixels of each output column side by side, then mixed byte by byte
// with each column's own weight: the gathering is plain loads, the mixing
// vectorises.
void PictureScaler::WidenRow(const std::uint32_t* row, std::uint32_t* out,
                             std::uint32_t* scratch) const {
  std::uint32_t* firsts = scratch;
  std::uint32_t* seconds = scratch + toWidth_;
  const int last = fromWidth_ - 1;
  for (int x = 0; x < toWidth_; ++x) {
    const Tap& tap = columns_[static_cast<std::size_t>(x)];
    firsts[x] = row[tap.first];
    seconds[x] = row[std::min(tap.first + 1, last)];
  }
  MixColumns(reinterpret_cast<const std::uint8_t*>(firsts),
             reinterpret_cast<const std::uint8_t*>(seconds), columnWeights_.data(),
             reinterpret_cast<std::uint8_t*>(out), toWidth_ * kBytesPerPixel);
}

void PictureScaler::ScaleRows(const PixelRows& from, const PixelTarget& to, int firstRow,
                              int endRow) const {
  if (from.width == to.width && from.height == to.height) {
    for (int y = firstRow; y < endRow; ++y) {
      std::memcpy(to.pixels + static_cast<std::ptrdiff_t>(y) * to.stride,
                  from.pixels + static_cast<std::ptrdiff_t>(y) * from.stride,
                  static_cast<std::size_t>(to.width) * sizeof(std::uint32_t));
    }
    return;
  }
  // The two widened input rows that the current output row lies between.
  std::vector<std::uint32_t> widened(static_cast<std::size_t>(toWidth_) * 4);
  std::uint32_t* scratch = widened.data() + 2 * toWidth_;
  std::uint32_t* slot[2] = {widened.data(), widened.data() + toWidth_};
  int held[2] = {-1, -1};
  const auto widenedRow = [&](int row) -> const std::uint32_t* {
    row = std::min(row, fromHeight_ - 1);
    for (int i = 0; i < 2; ++i) {
      if (held[i] == row) return slot[i];
    }
    // Rows are asked for in rising order: the older of the two is the one to
    // replace.
    const int i = held[0] < held[1] ? 0 : 1;
    WidenRow(from.pixels + static_cast<std::ptrdiff_t>(row) * from.stride, slot[i], scratch);
    held[i] = row;
    return slot[i];
  };
  for (int y = firstRow; y < endRow; ++y) {
    const Tap& tap = rows_[static_cast<std::size_t>(y)];
    const std::uint32_t* upper = widenedRow(tap.first);
    const std::uint32_t* lower = widenedRow(tap.first + 1);
    MixRows(upper, lower, tap.weight, to.pixels + static_cast<std::ptrdiff_t>(y) * to.stride,
            toWidth_);
  }
}

}  // namespace compat::host

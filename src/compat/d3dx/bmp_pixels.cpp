// Uncompressed bitmap rows: palette indices of 1, 4 or 8 bits, or 16, 24 and 32-bit pixels
// whose channels are picked out by masks. Rows are padded to four bytes.
#include <bit>

#include "compat/d3dx/bmp_layout.h"

namespace compat::d3dx::bmp {
namespace {

struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  std::uint64_t max = 0;  // the largest value the masked bits hold; 0: no channel
};

Channel MakeChannel(std::uint32_t mask) {
  if (mask == 0) return {};
  const int shift = std::countr_zero(mask);
  return {mask, shift, mask >> shift};
}

// Scales a channel of any width to 0..255, rounding to nearest (5 bits: 31 -> 255, 16 -> 132).
std::uint32_t Expand(const Channel& channel, std::uint32_t pixel) {
  if (channel.max == 0) return 0;
  const std::uint64_t value = (pixel & channel.mask) >> channel.shift;
  if (channel.max == 0xFF) return static_cast<std::uint32_t>(value);  // 8 bits already
  return static_cast<std::uint32_t>((value * 255 + channel.max / 2) / channel.max);
}

void DecodeMaskedRow(const std::uint8_t* row, const Layout& layout, const Channel (&channels)[4],
                     std::uint32_t* out) {
  const std::size_t bytesPerPixel = layout.bitsPerPixel / 8;
  for (std::uint32_t x = 0; x < layout.width; ++x) {
    const std::uint32_t pixel =
        formats::ReadUint(row + std::size_t{x} * bytesPerPixel, bytesPerPixel);
    const std::uint32_t alpha = channels[3].max != 0 ? Expand(channels[3], pixel) : 0xFF;
    out[x] = PackArgb(alpha, Expand(channels[0], pixel), Expand(channels[1], pixel),
                      Expand(channels[2], pixel));
  }
}

bool DecodeIndexedRow(const std::uint8_t* row, const Layout& layout, std::uint32_t* out) {
  const std::uint32_t bits = layout.bitsPerPixel;
  const std::uint32_t perByte = 8 / bits;
  const std::uint32_t valueMask = (1u << bits) - 1;
  for (std::uint32_t x = 0; x < layout.width; ++x) {
    const std::uint32_t shift = 8 - bits * (x % perByte + 1);  // leftmost pixel in high bits
    const std::uint32_t index = (row[x / perByte] >> shift) & valueMask;
    if (index >= layout.palette.size()) return false;
    out[x] = layout.palette[index];
  }
  return true;
}

std::uint64_t Stride(const Layout& layout) {
  return formats::bmp::RowStride(layout.width, layout.bitsPerPixel);
}

}  // namespace

bool HoldsUncompressedRows(std::size_t size, const Layout& layout) {
  return Stride(layout) * layout.height <= size - layout.dataOffset;
}

bool DecodeUncompressed(const std::uint8_t* bytes, std::size_t size, const Layout& layout,
                        Image& image) {
  const std::uint64_t stride = Stride(layout);
  if (!HoldsUncompressedRows(size, layout)) return false;
  const Channel channels[4] = {MakeChannel(layout.masks[0]), MakeChannel(layout.masks[1]),
                               MakeChannel(layout.masks[2]), MakeChannel(layout.masks[3])};
  for (std::uint32_t r = 0; r < layout.height; ++r) {
    const std::uint8_t* row = bytes + layout.dataOffset + r * stride;
    const std::uint32_t y = formats::bmp::PictureRow(r, layout.height, layout.topDown);
    std::uint32_t* out = image.texels.data() + std::size_t{y} * layout.width;
    if (layout.encoding == Encoding::Masked) {
      DecodeMaskedRow(row, layout, channels, out);
    } else if (!DecodeIndexedRow(row, layout, out)) {
      return false;
    }
  }
  return true;
}

}  // namespace compat::d3dx::bmp

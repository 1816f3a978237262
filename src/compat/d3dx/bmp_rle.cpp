// Run-length encoded bitmaps (RLE8, RLE4): runs, literal stretches padded to 16 bits, and the
// escapes end of line, end of bitmap and delta. Rows are stored bottom first.
#include <algorithm>

#include "compat/d3dx/bmp_layout.h"

namespace compat::d3dx::bmp {
namespace {

using formats::bmp::kRleDelta;
using formats::bmp::kRleEndOfBitmap;
using formats::bmp::kRleEndOfLine;
using formats::bmp::kRleLiteralAlignment;

// Where the next pixel goes; y counts rows from the bottom of the picture, as the file does.
struct Cursor {
  const Layout& layout;
  Image& image;
  std::uint32_t x = 0;
  std::uint32_t y = 0;

  bool Put(std::uint32_t index) {
    if (x >= layout.width || y >= layout.height || index >= layout.palette.size()) return false;
    const std::size_t row = formats::bmp::PictureRow(y, layout.height, false);
    image.texels[row * layout.width + x] = layout.palette[index];
    ++x;
    return true;
  }
};

std::uint32_t Nibble(std::uint8_t byte, std::uint32_t i) {
  return i % 2 == 0 ? byte >> 4 : byte & 0x0F;  // high nibble first
}

bool Run(Cursor& cursor, std::uint32_t count, std::uint8_t value, bool four) {
  for (std::uint32_t i = 0; i < count; ++i) {
    if (!cursor.Put(four ? Nibble(value, i) : value)) return false;
  }
  return true;
}

bool Literal(Cursor& cursor, const std::uint8_t* bytes, std::size_t size, std::size_t& pos,
             std::uint32_t count, bool four) {
  const std::size_t length = four ? (count + 1) / 2 : count;
  if (length > size - pos) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t index = four ? Nibble(bytes[pos + i / 2], i) : bytes[pos + i];
    if (!cursor.Put(index)) return false;
  }
  // The stretch is padded to a 16-bit boundary; a missing pad at the very end is harmless.
  const std::size_t padded =
      (length + kRleLiteralAlignment - 1) / kRleLiteralAlignment * kRleLiteralAlignment;
  pos = std::min(pos + padded, size);
  return true;
}

bool Delta(Cursor& cursor, const std::uint8_t* bytes, std::size_t size, std::size_t& pos) {
  if (size - pos < 2) return false;
  const std::uint32_t right = bytes[pos];
  const std::uint32_t up = bytes[pos + 1];
  pos += 2;
  if (cursor.x + right > cursor.layout.width || cursor.y + up > cursor.layout.height) {
    return false;
  }
  cursor.x += right;
  cursor.y += up;
  return true;
}

}  // namespace

bool DecodeRle(const std::uint8_t* bytes, std::size_t size, const Layout& layout, Image& image) {
  const bool four = layout.encoding == Encoding::Rle4;
  // Pixels that the data skips (deltas, early ends of line or bitmap) read as entry 0.
  std::fill(image.texels.begin(), image.texels.end(), layout.palette[0]);
  Cursor cursor{layout, image};
  std::size_t pos = layout.dataOffset;
  while (size - pos >= 2) {
    const std::uint8_t count = bytes[pos];
    const std::uint8_t value = bytes[pos + 1];
    pos += 2;
    bool ok = true;
    if (count > 0) {
      ok = Run(cursor, count, value, four);
    } else if (value == kRleEndOfLine) {
      ok = cursor.y < layout.height;
      cursor.x = 0;
      ++cursor.y;
    } else if (value == kRleEndOfBitmap) {
      return true;
    } else if (value == kRleDelta) {
      ok = Delta(cursor, bytes, size, pos);
    } else {
      ok = Literal(cursor, bytes, size, pos, value, four);
    }
    if (!ok) return false;
  }
  // Data that stops without its end-of-bitmap mark is whole only if every row was ended.
  return cursor.y >= layout.height;
}

}  // namespace compat::d3dx::bmp

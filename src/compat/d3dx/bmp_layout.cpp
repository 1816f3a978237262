// Reading and checking a bitmap's file header, DIB header, masks and palette.
#include "compat/d3dx/bmp_layout.h"

#include <algorithm>
#include <bit>

namespace compat::d3dx::bmp {
namespace {

using formats::ReadInt32;
using formats::ReadUint16;
using formats::ReadUint32;
using namespace formats::bmp;

// The DIB header's fields before they are checked. Core headers leave compression at kRgb.
struct Header {
  std::uint32_t size = 0;
  std::int64_t width = 0;
  std::int64_t height = 0;
  std::uint32_t bitsPerPixel = 0;
  std::uint32_t compression = kRgb;
  std::uint32_t coloursUsed = 0;
  std::uint32_t masks[kMaxMasks] = {};
  std::size_t trailingMasks = 0;  // how many masks follow a 40-byte header
};

bool ReadMasks(const std::uint8_t* bytes, std::size_t size, Header& header) {
  if (header.compression != kBitFields && header.compression != kAlphaBitFields) return true;
  const std::size_t wanted = header.compression == kAlphaBitFields ? kMaxMasks : kMaxMasks - 1;
  std::size_t stored = std::min((header.size - kMasksField) / kMaskBytes, kMaxMasks);
  if (header.size == kInfoHeaderBytes) {
    // A plain info header keeps its masks right after it, where the palette would be.
    stored = wanted;
    header.trailingMasks = wanted;
    if (size - kFileHeaderBytes - header.size < wanted * kMaskBytes) return false;
  }
  const std::uint8_t* masks = bytes + InFile(kMasksField);
  for (std::size_t i = 0; i < stored; ++i) header.masks[i] = ReadUint32(masks + i * kMaskBytes);
  return true;
}

bool ReadHeader(const std::uint8_t* bytes, std::size_t size, Header& header) {
  if (size < InFile(kHeaderSizeField + sizeof header.size) || !StartsWithMagic(bytes, size)) {
    return false;
  }
  const std::uint8_t* h = bytes + kFileHeaderBytes;
  header.size = ReadUint32(h + kHeaderSizeField);
  if (!KnownHeaderSize(header.size) || size - kFileHeaderBytes < header.size) return false;
  if (header.size == kCoreHeaderBytes) {
    header.width = ReadUint16(h + core::kWidthField);
    header.height = ReadUint16(h + core::kHeightField);
    header.bitsPerPixel = ReadUint16(h + core::kBitsField);
    return true;
  }
  header.width = ReadInt32(h + kWidthField);
  header.height = ReadInt32(h + kHeightField);
  header.bitsPerPixel = ReadUint16(h + kBitsField);
  header.compression = ReadUint32(h + kCompressionField);
  header.coloursUsed = ReadUint32(h + kColoursUsedField);
  return ReadMasks(bytes, size, header);
}

bool TakeSize(const Header& header, Layout& layout) {
  // A negative height means rows stored top first; int64 keeps -INT32_MIN representable.
  const bool topFirst = RowsTopFirst(header.height);
  const std::int64_t height = topFirst ? -header.height : header.height;
  if (header.width <= 0 || height <= 0 || !ImageSizeAllowed(header.width, height)) return false;
  layout.width = static_cast<std::uint32_t>(header.width);
  layout.height = static_cast<std::uint32_t>(height);
  layout.topDown = topFirst;
  layout.bitsPerPixel = header.bitsPerPixel;
  return true;
}

bool MasksValid(const std::uint32_t (&masks)[kMaxMasks], std::uint32_t bitsPerPixel) {
  std::uint32_t seen = 0;
  for (std::uint32_t mask : masks) {
    if (mask == 0) continue;  // that channel reads 0 (alpha: none)
    const std::uint32_t run = mask >> std::countr_zero(mask);
    if ((run & (run + 1)) != 0) return false;  // not one contiguous run of bits
    if (bitsPerPixel < 32 && (mask >> bitsPerPixel) != 0) return false;
    if ((seen & mask) != 0) return false;
    seen |= mask;
  }
  return true;
}

void SetMasks(Layout& layout, const ColourMasks& masks) {
  layout.encoding = Encoding::Masked;
  std::copy(masks.begin(), masks.end(), layout.masks);
  layout.masks[kMaxMasks - 1] = 0;  // no alpha
}

bool TakeUncompressed(std::uint32_t bitsPerPixel, Layout& layout) {
  switch (bitsPerPixel) {
    case 1:
    case 4:
    case 8:
      layout.encoding = Encoding::Indexed;
      return true;
    case 16:
      SetMasks(layout, kMasks16);
      return true;
    case 24:
    case 32:
      SetMasks(layout, kMasks24And32);
      return true;
    default:
      return false;
  }
}

bool TakeEncoding(const Header& header, Layout& layout) {
  const std::uint32_t bits = header.bitsPerPixel;
  if (header.size == kCoreHeaderBytes && bits != 1 && bits != 4 && bits != 8 && bits != 24) {
    return false;
  }
  switch (header.compression) {
    case kRgb:
      return TakeUncompressed(bits, layout);
    case kRle8:
      layout.encoding = Encoding::Rle8;
      return bits == 8 && !layout.topDown;
    case kRle4:
      layout.encoding = Encoding::Rle4;
      return bits == 4 && !layout.topDown;
    case kBitFields:
    case kAlphaBitFields:
      if (bits != 16 && bits != 32) return false;
      layout.encoding = Encoding::Masked;
      std::copy(std::begin(header.masks), std::end(header.masks), layout.masks);
      return MasksValid(layout.masks, bits);
    default:
      return false;  // embedded JPEG or PNG, or unknown
  }
}

// Takes the palette entries that the file holds between the headers and the pixel data, at
// most as many as the header declares; pixels that index past them are refused later.
bool TakePalette(const std::uint8_t* bytes, const Header& header, std::size_t paletteStart,
                 Layout& layout) {
  if (layout.encoding == Encoding::Masked) return true;
  const std::size_t entrySize = PaletteEntryBytes(header.size);
  const std::size_t full = std::size_t{1} << header.bitsPerPixel;
  const std::size_t declared =
      header.coloursUsed != 0 ? std::min<std::size_t>(header.coloursUsed, full) : full;
  const std::size_t count = std::min(declared, (layout.dataOffset - paletteStart) / entrySize);
  if (count == 0) return false;
  layout.palette.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* entry = bytes + paletteStart + i * entrySize;  // blue, green, red
    layout.palette[i] = PackArgb(0xFF, entry[2], entry[1], entry[0]);
  }
  return true;
}

}  // namespace

bool ParseLayout(const std::uint8_t* bytes, std::size_t size, Layout& layout) {
  Header header;
  if (!ReadHeader(bytes, size, header) || !TakeSize(header, layout) ||
      !TakeEncoding(header, layout)) {
    return false;
  }
  const std::size_t paletteStart = PixelOffset(header.size, header.trailingMasks, 0);
  layout.dataOffset = ReadUint32(bytes + kPixelOffsetField);
  if (layout.dataOffset < paletteStart || layout.dataOffset > size) return false;
  return TakePalette(bytes, header, paletteStart, layout);
}

}  // namespace compat::d3dx::bmp

#include "compat/d3dx/image_file.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "compat/d3dx/bmp_decoder.h"
#include "compat/d3dx/jpeg_decoder.h"
#include "compat/run_config.h"
#include "formats/bmp_format.h"

namespace compat::d3dx {
namespace {

// Room for the largest picture the decoders accept, stored uncompressed at 32 bits.
constexpr std::uintmax_t kMaxFileSize = kMaxImagePixels * 4 + (std::uintmax_t{1} << 20);

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

ImageFileFormat DetectImageFormat(const std::uint8_t* bytes, std::size_t size) {
  if (!bytes || size < 2) return ImageFileFormat::Unknown;
  if (formats::bmp::StartsWithMagic(bytes, size)) return ImageFileFormat::Bmp;
  if (bytes[0] == 0xFF && bytes[1] == 0xD8) return ImageFileFormat::Jpeg;
  return ImageFileFormat::Unknown;
}

bool DecodeImage(const std::uint8_t* bytes, std::size_t size, Image& image,
                 ImageFileFormat& format) {
  format = DetectImageFormat(bytes, size);
  switch (format) {
    case ImageFileFormat::Bmp:
      return DecodeBmp(bytes, size, image);
    case ImageFileFormat::Jpeg:
      return DecodeJpeg(bytes, size, image);
    case ImageFileFormat::Unknown:
      break;
  }
  return false;
}

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error) || error) return false;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size > kMaxFileSize) return false;
  const FileHandle file(std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  bytes.resize(static_cast<std::size_t>(size));
  const std::size_t read = std::fread(bytes.data(), 1, bytes.size(), file.get());
  if (std::ferror(file.get())) return false;
  bytes.resize(read);  // a file that shrank meanwhile reads as the shorter file
  return true;
}

ImageLoadStatus LoadImageFile(const char* path, Image& image, ImageFileFormat& format) {
  std::vector<std::uint8_t> bytes;
  format = ImageFileFormat::Unknown;
  if (!path || !ReadWholeFile(ResolvePath(path), bytes)) return ImageLoadStatus::Unreadable;
  if (!DecodeImage(bytes.data(), bytes.size(), image, format)) {
    return ImageLoadStatus::Undecodable;
  }
  return ImageLoadStatus::Ok;
}

}  // namespace compat::d3dx

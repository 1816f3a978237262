// libjpeg reports errors by calling back; the error manager long-jumps out of it to the
// setjmp in ReadHeader or ReadPixels. Both own nothing with a destructor: everything that
// needs cleaning up lives in the caller's Session and vectors.
#include "compat/d3dx/jpeg_decoder.h"

#include <csetjmp>
#include <vector>

// In this order: jpeglib.h uses FILE, and jerror.h's list of messages follows jpeglib.h's
// configuration.
// clang-format off
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

namespace compat::d3dx {
namespace {

// A forged progressive file can hold thousands of tiny scans that each cost a full pass.
constexpr int kMaxScans = 1000;

struct ErrorManager {
  jpeg_error_mgr base;  // first: libjpeg's pointer to it is a pointer to the whole
  std::jmp_buf jump;
};

[[noreturn]] void OnError(j_common_ptr info) {
  std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

bool LosesData(int code) {
  switch (code) {
    case JWRN_JPEG_EOF:  // truncated: libjpeg inserts an end marker and paints the rest grey
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_BOGUS_PROGRESSION:
      return true;
    default:
      return false;
  }
}

void OnMessage(j_common_ptr info, int level) {
  if (level < 0 && LosesData(info->err->msg_code)) OnError(info);
}

void OnOutput(j_common_ptr) {}  // no text on standard error; failures are return values

void OnProgress(j_common_ptr info) {
  if (info->is_decompressor &&
      reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxScans) {
    OnError(info);
  }
}

// The decompressor of one decode; destroys what libjpeg allocated, however the decode ended.
struct Session {
  jpeg_decompress_struct info{};
  ErrorManager errors{};
  jpeg_progress_mgr progress{};
  bool created = false;

  Session() = default;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  ~Session() {
    if (created) jpeg_destroy_decompress(&info);
  }
};

bool ReadHeader(Session& session, const std::uint8_t* bytes, std::size_t size) {
  session.info.err = jpeg_std_error(&session.errors.base);
  session.errors.base.error_exit = OnError;
  session.errors.base.emit_message = OnMessage;
  session.errors.base.output_message = OnOutput;
  if (setjmp(session.errors.jump)) return false;
  session.created = true;  // a zeroed struct is safe to destroy even if creation fails
  jpeg_create_decompress(&session.info);
  session.progress.progress_monitor = OnProgress;
  session.info.progress = &session.progress;
  jpeg_mem_src(&session.info, bytes, static_cast<unsigned long>(size));
  return jpeg_read_header(&session.info, TRUE) == JPEG_HEADER_OK;
}

std::uint32_t InkToLight(std::uint32_t ink, std::uint32_t black) {
  return ((255 - ink) * (255 - black) + 127) / 255;
}

void ConvertRow(const jpeg_decompress_struct& info, const std::uint8_t* row, std::uint32_t* out) {
  if (info.out_color_space == JCS_RGB) {
    for (JDIMENSION x = 0; x < info.output_width; ++x, row += 3) {
      out[x] = PackArgb(0xFF, row[0], row[1], row[2]);
    }
    return;
  }
  // Adobe's writers store CMYK inverted (0 is full ink); plain CMYK stores the ink itself.
  const std::uint32_t flip = info.saw_Adobe_marker ? 255 : 0;
  for (JDIMENSION x = 0; x < info.output_width; ++x, row += 4) {
    const std::uint32_t black = row[3] ^ flip;
    out[x] = PackArgb(0xFF, InkToLight(row[0] ^ flip, black), InkToLight(row[1] ^ flip, black),
                      InkToLight(row[2] ^ flip, black));
  }
}

bool ReadPixels(Session& session, JSAMPROW row, std::uint32_t* texels) {
  if (setjmp(session.errors.jump)) return false;
  jpeg_start_decompress(&session.info);
  while (session.info.output_scanline < session.info.output_height) {
    const std::size_t y = session.info.output_scanline;
    if (jpeg_read_scanlines(&session.info, &row, 1) != 1) return false;
    ConvertRow(session.info, row, texels + y * session.info.output_width);
  }
  jpeg_finish_decompress(&session.info);
  return true;
}

}  // namespace

bool DecodeJpeg(const std::uint8_t* bytes, std::size_t size, Image& image) {
  Session session;
  if (!bytes || size == 0 || !ReadHeader(session, bytes, size)) return false;
  jpeg_decompress_struct& info = session.info;
  if (!ImageSizeAllowed(info.image_width, info.image_height)) return false;
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;  // greyscale comes out as grey RGB
  info.scale_num = 1;
  info.scale_denom = 1;
  std::vector<JSAMPLE> row(std::size_t{info.image_width} * (cmyk ? 4 : 3));
  image.width = info.image_width;
  image.height = info.image_height;
  image.hasAlpha = false;
  image.texels.assign(std::size_t{image.width} * image.height, 0xFF000000u);
  return ReadPixels(session, row.data(), image.texels.data());
}

}  // namespace compat::d3dx

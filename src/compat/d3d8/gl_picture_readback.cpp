#include "compat/d3d8/gl_picture_readback.h"

#include <cstddef>

#include "compat/d3d8/gl_api.h"

namespace compat::d3d8 {
namespace {

std::size_t BytesOf(PixelSize size) {
  return static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height) *
         sizeof(std::uint32_t);
}

}  // namespace

bool GlPictureReadback::Exchange(unsigned framebuffer, PixelSize size, const Show& show) {
  // WebGL maps no buffers; a page's pictures only ever reach its canvas through WebGL.
  if (!kGlBufferMapping) return false;
  Slot& reading = slots_[next_];
  Slot& waiting = slots_[1 - next_];
  next_ = 1 - next_;

  if (!reading.buffer) glGenBuffers(1, &reading.buffer);
  glBindBuffer(GL_PIXEL_PACK_BUFFER, reading.buffer);
  if (!(reading.size == size)) {
    glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(BytesOf(size)), nullptr,
                 GL_STREAM_READ);
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // OpenGL's first row is the picture's top one (gl_backbuffer.h); B, G, R, A bytes are the
  // 0xAARRGGBB of a little-endian machine, the desktop's and WebAssembly's.
  glReadPixels(0, 0, size.width, size.height, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
  reading.size = size;

  bool shown = true;
  if (waiting.buffer && waiting.size.width > 0) {
    glBindBuffer(GL_PIXEL_PACK_BUFFER, waiting.buffer);
    const void* pixels = glMapBufferRange(
        GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(BytesOf(waiting.size)), GL_MAP_READ_BIT);
    shown = pixels && show(static_cast<const std::uint32_t*>(pixels), waiting.size);
    glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
  }
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  return shown;
}

void GlPictureReadback::Release() {
  for (Slot& slot : slots_) {
    if (slot.buffer) glDeleteBuffers(1, &slot.buffer);
    slot = Slot{};
  }
}

}  // namespace compat::d3d8

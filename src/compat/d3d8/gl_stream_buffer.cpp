#include "compat/d3d8/gl_stream_buffer.h"

#include "compat/d3d8/gl_api.h"

#include <algorithm>
#include <cstring>

namespace compat::d3d8 {

GlStreamBuffer::GlStreamBuffer(unsigned target, std::size_t capacity, bool mapping)
    : target_(target), mapping_(mapping), capacity_(capacity) {
  glGenBuffers(1, &name_);
}

GlStreamBuffer::~GlStreamBuffer() {
  if (name_) glDeleteBuffers(1, &name_);
}

std::size_t GlStreamBuffer::Append(const void* bytes, std::size_t size, std::size_t alignment) {
  std::size_t offset = (used_ + alignment - 1) / alignment * alignment;
  if (used_ == 0 || offset + size > capacity_) {
    // New storage; the draws that read the old one keep it until they are done.
    Renew(std::max(capacity_, size));
    offset = 0;
  }
  used_ = offset + size;
  if (!kGlBufferMapping || !mapping_) {
    glBufferSubData(target_, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(size), bytes);
    return offset;
  }
  void* target = glMapBufferRange(target_, static_cast<GLintptr>(offset),
                                  static_cast<GLsizeiptr>(size),
                                  GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT |
                                      GL_MAP_INVALIDATE_RANGE_BIT);
  if (target) {
    std::memcpy(target, bytes, size);
    glUnmapBuffer(target_);
  }
  return offset;
}

void GlStreamBuffer::Renew(std::size_t capacity) {
  capacity_ = capacity;
  glBufferData(target_, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
}

}  // namespace compat::d3d8

// A buffer that each draw appends its vertices or indices to. Writing without synchronisation
// into space no earlier draw uses, and taking new storage only when the buffer is full, spares
// the driver a fresh allocation (and its page faults) for each of hundreds of small draws.
#pragma once

#include <cstddef>

namespace compat::d3d8 {

class GlStreamBuffer {
 public:
  // target: GL_ARRAY_BUFFER or GL_ELEMENT_ARRAY_BUFFER; the buffer must be bound there (the
  // element buffer through the vertex array) whenever Append is called. Without mapping
  // (WebGL2 has none) the bytes go over with glBufferSubData.
  GlStreamBuffer(unsigned target, std::size_t capacity, bool mapping);
  ~GlStreamBuffer();
  GlStreamBuffer(const GlStreamBuffer&) = delete;
  GlStreamBuffer& operator=(const GlStreamBuffer&) = delete;

  unsigned Name() const { return name_; }

  // Copies the bytes in at a multiple of alignment and returns their offset.
  std::size_t Append(const void* bytes, std::size_t size, std::size_t alignment);

 private:
  void Renew(std::size_t capacity);

  unsigned target_;
  bool mapping_;
  unsigned name_ = 0;
  std::size_t capacity_;
  std::size_t used_ = 0;
};

}  // namespace compat::d3d8

// A buffer that each draw appends its vertices or indices to. It is cut into regions used in
// turn; a fence at the end of each tells when the draws that read it are done, so the region can
// be written again without the driver copying or allocating anything (fresh storage for each of
// hundreds of small draws costs an allocation, a clear and page faults every time).
#pragma once

#include <array>
#include <cstddef>

namespace compat::d3d8 {

class GlStreamBuffer {
 public:
  // target: GL_ARRAY_BUFFER or GL_ELEMENT_ARRAY_BUFFER; the buffer must be bound there (the
  // element buffer through the vertex array) whenever Append is called.
  GlStreamBuffer(unsigned target, std::size_t regionBytes);
  ~GlStreamBuffer();
  GlStreamBuffer(const GlStreamBuffer&) = delete;
  GlStreamBuffer& operator=(const GlStreamBuffer&) = delete;

  unsigned Name() const { return name_; }

  // Copies the bytes in at a multiple of alignment and returns their offset.
  std::size_t Append(const void* bytes, std::size_t size, std::size_t alignment);

 private:
  static constexpr int kRegions = 4;

  std::size_t RegionStart(int region) const { return static_cast<std::size_t>(region) * regionBytes_; }
  void Allocate(std::size_t regionBytes);
  void NextRegion();

  unsigned target_;
  unsigned name_ = 0;
  std::size_t regionBytes_ = 0;
  int region_ = 0;
  std::size_t used_ = 0;  // within the current region
  std::array<void*, kRegions> fences_{};  // GLsync of the draws that last read each region
};

}  // namespace compat::d3d8

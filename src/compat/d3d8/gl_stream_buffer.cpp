#include "compat/d3d8/gl_stream_buffer.h"

#include <epoxy/gl.h>

#include <cstring>

namespace compat::d3d8 {
namespace {

void Forget(void*& fence) {
  if (fence) glDeleteSync(static_cast<GLsync>(fence));
  fence = nullptr;
}

}  // namespace

GlStreamBuffer::GlStreamBuffer(unsigned target, std::size_t regionBytes) : target_(target) {
  glGenBuffers(1, &name_);
  glBindBuffer(target_, name_);
  Allocate(regionBytes);
}

GlStreamBuffer::~GlStreamBuffer() {
  for (void*& fence : fences_) Forget(fence);
  if (name_) glDeleteBuffers(1, &name_);
}

std::size_t GlStreamBuffer::Append(const void* bytes, std::size_t size, std::size_t alignment) {
  // Offsets are absolute, so that a vertex offset is a whole number of vertices in any region.
  const auto alignUp = [alignment](std::size_t value) {
    return (value + alignment - 1) / alignment * alignment;
  };
  if (size + alignment > regionBytes_) Allocate(size + alignment);  // larger than any before
  std::size_t at = alignUp(RegionStart(region_) + used_);
  if (at + size > RegionStart(region_) + regionBytes_) {
    NextRegion();
    at = alignUp(RegionStart(region_));
  }
  void* target = glMapBufferRange(target_, static_cast<GLintptr>(at),
                                  static_cast<GLsizeiptr>(size),
                                  GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
  if (target) {
    std::memcpy(target, bytes, size);
    glUnmapBuffer(target_);
  }
  used_ = at + size - RegionStart(region_);
  return at;
}

void GlStreamBuffer::Allocate(std::size_t regionBytes) {
  for (void*& fence : fences_) Forget(fence);
  regionBytes_ = regionBytes;
  glBufferData(target_, static_cast<GLsizeiptr>(regionBytes_ * kRegions), nullptr, GL_STREAM_DRAW);
  region_ = 0;
  used_ = 0;
}

void GlStreamBuffer::NextRegion() {
  Forget(fences_[region_]);
  fences_[region_] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  region_ = (region_ + 1) % kRegions;
  used_ = 0;
  void*& fence = fences_[region_];
  if (fence) {
    // Regions come round again frames later, when their draws are long done.
    glClientWaitSync(static_cast<GLsync>(fence), GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
    Forget(fence);
  }
}

}  // namespace compat::d3d8

#include "render/file.h"

#include <cstring>
#include <new>

File::~File() { Close(); }

StatusCode File::Open(const char* path) {
  Close();
  handle = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_RANDOM_ACCESS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return status::kFileFailed;
  return 0;
}

void File::Close() {
  if (handle == INVALID_HANDLE_VALUE) return;
  CloseHandle(handle);
  handle = INVALID_HANDLE_VALUE;
}

StatusCode File::Read(void* buffer, DWORD size) {
  DWORD got = 0;
  if (!ReadFile(handle, buffer, size, &got, nullptr) || got != size) return status::kFileFailed;
  return 0;
}

StatusCode File::ReadToEnd(std::unique_ptr<BYTE[]>& bytes, DWORD& size) {
  bytes.reset();
  size = 0;
  DWORD capacity = 0;
  constexpr DWORD kLargest = 0x7FFFFFFFu;  // files beyond that are not ours to load
  for (;;) {
    if (size == capacity) {
      if (capacity == kLargest) return status::kFileFailed;
      const DWORD grown =
          capacity == 0 ? 4096 : (capacity > kLargest / 2 ? kLargest : capacity * 2);
      std::unique_ptr<BYTE[]> larger(new (std::nothrow) BYTE[grown]);
      if (!larger) {
        bytes.reset();
        size = 0;
        return status::kFileFailed;
      }
      if (size > 0) std::memcpy(larger.get(), bytes.get(), size);
      bytes = std::move(larger);
      capacity = grown;
    }
    DWORD got = 0;
    if (!ReadFile(handle, bytes.get() + size, capacity - size, &got, nullptr)) {
      bytes.reset();
      size = 0;
      return status::kFileFailed;
    }
    if (got == 0) return 0;  // the end of the file
    size += got;
  }
}

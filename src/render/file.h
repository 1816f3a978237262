// A file opened for reading through the Windows file calls; the loaders open and close one within
// a single call.
#pragma once

#include <memory>

#include "base/status.h"
#include "compat/win32/win32.h"

class File {
 public:
  File() = default;
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // 0, or -1 when the file cannot be opened (it is then not open). Read access only, so the show
  // also runs from read-only media.
  StatusCode Open(const char* path);
  void Close();
  // 0 when all size bytes arrived; -1 when the read fails or the file ends first.
  StatusCode Read(void* buffer, DWORD size);
  // Everything from the current position to the end of the file, so that a loader can weigh the
  // counts a file claims against the bytes it really holds. -1 when a read fails or the memory
  // cannot be had; bytes and size are then empty.
  StatusCode ReadToEnd(std::unique_ptr<BYTE[]>& bytes, DWORD& size);

  HANDLE handle = INVALID_HANDLE_VALUE;
};

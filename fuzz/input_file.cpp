// A file in memory only (memfd), reopened through /proc: tens of thousands of inputs a second
// reach no disk, and nothing is left behind when a run stops on a crash.
#include "input_file.h"

#include <sys/mman.h>
#include <unistd.h>

namespace {

int InputDescriptor() {
  static const int descriptor = memfd_create("morvane-fuzz-input", MFD_CLOEXEC);
  return descriptor;
}

bool WriteAll(int descriptor, const std::uint8_t* data, std::size_t size) {
  if (ftruncate(descriptor, 0) != 0) return false;
  std::size_t done = 0;
  while (done < size) {
    const ssize_t wrote = pwrite(descriptor, data + done, size - done, static_cast<off_t>(done));
    if (wrote <= 0) return false;
    done += static_cast<std::size_t>(wrote);
  }
  return true;
}

}  // namespace

std::string InputFile(const std::uint8_t* data, std::size_t size) {
  const int descriptor = InputDescriptor();
  if (descriptor < 0 || !WriteAll(descriptor, data, size)) return {};
  return "/proc/self/fd/" + std::to_string(descriptor);
}

#include "capture/frame_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "capture/capture_session.h"
#include "capture/png_writer.h"

namespace {

// Proves, before anything loads, that frames can be written there: a file is made and removed.
bool CanWriteInto(const std::string& directory, std::string& error) {
  const std::string probe = (std::filesystem::path(directory) / ".morvane-write-test").string();
  std::FILE* file = std::fopen(probe.c_str(), "wb");
  if (!file) {
    error = "cannot write into the directory " + directory + ": " + std::strerror(errno);
    return false;
  }
  std::fclose(file);
  std::remove(probe.c_str());
  return true;
}

}  // namespace

bool StartFrameFiles(const std::string& directory, const FrameWindow& window,
                     std::string& error) {
  std::error_code failure;
  std::filesystem::create_directories(directory, failure);
  if (failure || !std::filesystem::is_directory(directory)) {
    error = "cannot make the directory " + directory + (failure ? ": " + failure.message() : "");
    return false;
  }
  if (!CanWriteInto(directory, error)) return false;
  StartCaptureSession(window, [directory](const CapturedFrame& frame, std::string& writeError) {
    char name[32];
    std::snprintf(name, sizeof(name), "frame_%06lld.png", static_cast<long long>(frame.index));
    const std::string path = (std::filesystem::path(directory) / name).string();
    return WritePng(path, frame.rgb, frame.width, frame.height, writeError);
  });
  return true;
}

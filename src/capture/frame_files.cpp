#include "capture/frame_files.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "capture/capture_session.h"
#include "capture/png_writer.h"

bool StartFrameFiles(const std::string& directory, const FrameWindow& window,
                     std::string& error) {
  std::error_code failure;
  std::filesystem::create_directories(directory, failure);
  if (failure || !std::filesystem::is_directory(directory)) {
    error = "cannot make the directory " + directory + (failure ? ": " + failure.message() : "");
    return false;
  }
  StartCaptureSession(window, [directory](const CapturedFrame& frame, std::string& writeError) {
    char name[32];
    std::snprintf(name, sizeof(name), "frame_%06lld.png", static_cast<long long>(frame.index));
    const std::string path = (std::filesystem::path(directory) / name).string();
    return WritePng(path, frame.rgb, frame.width, frame.height, writeError);
  });
  return true;
}

#include "compat/run_config.h"

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <utility>

namespace compat {
namespace {

std::string ExecutableDirectory() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
  if (length <= 0) return ".";
  const std::string executable(path, static_cast<std::size_t>(length));
  const std::size_t slash = executable.rfind('/');
  return slash == std::string::npos ? "." : executable.substr(0, slash);
}

std::string& BaseDirectoryStorage() {
  static std::string directory = ExecutableDirectory();
  return directory;
}

RunConfig& InstalledConfig() {
  static RunConfig config;
  return config;
}

}  // namespace

void UseRunConfig(const RunConfig& config) { InstalledConfig() = config; }

const RunConfig& CurrentRunConfig() { return InstalledConfig(); }

void SetBaseDirectory(std::string directory) { BaseDirectoryStorage() = std::move(directory); }

const std::string& BaseDirectory() { return BaseDirectoryStorage(); }

bool LocateData(std::string& error) {
  namespace fs = std::filesystem;
  const fs::path executable = ExecutableDirectory();
  const fs::path places[] = {executable, (executable / "../share/morvane").lexically_normal()};
  for (const fs::path& place : places) {
    std::error_code ignored;
    if (fs::is_directory(place / "Data", ignored)) {
      SetBaseDirectory(place.string());
      return true;
    }
  }
  error = "cannot find the show's data: no Data folder in " + places[0].string() + " or " +
          places[1].string();
  return false;
}

std::string ResolvePath(const char* path) {
  std::string resolved = path ? path : "";
  for (char& c : resolved) {
    if (c == '\\') c = '/';
  }
  if (!resolved.empty() && resolved.front() == '/') return resolved;
  return BaseDirectory() + "/" + resolved;
}

}  // namespace compat

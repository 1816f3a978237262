// Files the tests make for themselves: fresh paths under the test's temporary directory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

// A fresh path in the test process's own temporary folder, removed with everything in it when
// the process ends.
std::string TempPath(const std::string& name);

// Writes bytes to path; false when that fails.
bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace test_support

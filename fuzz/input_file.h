// The loaders of the toolkit read files by path, so a fuzz input is handed to them as a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The path of a file that now holds exactly data[0, size); the same path on every call. Empty
// when the file cannot be written.
std::string InputFile(const std::uint8_t* data, std::size_t size);

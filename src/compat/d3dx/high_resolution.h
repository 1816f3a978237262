// The high-resolution set (formats/high_resolution_set.h), for devices that draw at more pixels
// than they ask for. It only ever adds detail: where a file is missing or damaged, the original
// is used and the show goes on.
#pragma once

#include <cstdint>
#include <string>

#include "compat/d3dx/image.h"
#include "compat/d3dx/image_file.h"

namespace compat::d3dx {

// "Data\Logo.bmp" -> "Data\hd\Logo.bmp", in the path's own separators.
std::string HighResolutionPath(const std::string& path);

// How many times the asked size a texture is made at for a device of this detail scale:
// enough texels for every real pixel, up to what the set holds.
std::uint32_t DetailFactor(float detailScale);

// The high-resolution file for the data path, resolved, when the detail scale is above 1 and
// the file is there. Otherwise empty, having said on the debugger output that it is missing
// (once for a missing folder).
std::string FindHighResolution(const char* path, float detailScale);

// The picture in a file that FindHighResolution found, when it is sound; otherwise false, having
// warned on standard error that the original is used. Safe on any thread.
bool ReadHighResolution(const std::string& resolved, Image& image, ImageFileFormat& format);

// Both: the high-resolution picture for the data path, or false having said why.
bool LoadHighResolution(const char* path, float detailScale, Image& image,
                        ImageFileFormat& format);

}  // namespace compat::d3dx

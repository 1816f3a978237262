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

// The high-resolution picture for the data path, when the detail scale is above 1 and the file
// is there and sound. Otherwise false, having said why: a missing file on the debugger output
// (once for a missing folder), a damaged one as a warning on standard error.
bool LoadHighResolution(const char* path, float detailScale, Image& image,
                        ImageFileFormat& format);

}  // namespace compat::d3dx

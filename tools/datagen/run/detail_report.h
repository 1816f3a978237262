// datagen --detail-report: for every texture, how much detail its high-resolution picture adds
// over a bicubic enlargement of the original, and how close it stays to the original once
// box-filtered back down. Measured on the pictures as drawn, before any file encoding.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace datagen {

// One line per texture named in `names` (every texture when it is empty); false with a
// message for a name no generator makes or a picture that cannot be drawn.
bool PrintDetailReport(std::FILE* out, const std::vector<std::string>& names, std::string& error);

}  // namespace datagen

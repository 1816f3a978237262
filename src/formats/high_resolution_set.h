// The high-resolution set: every texture of Data/ drawn again at kHighResolutionScale times its
// width and height, under the same name in the folder kHighResolutionFolder of Data/. The data
// generator makes it; the texture loader reads it when the device draws at more pixels than it
// asks for.
#pragma once

namespace formats {

inline constexpr int kHighResolutionScale = 4;
inline constexpr const char* kHighResolutionFolder = "hd";

}  // namespace formats

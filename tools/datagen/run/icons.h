// The application icon: one of the puzzle's marbles, a lit sphere wrapped in the ruby marble
// texture, on a transparent ground, in the hicolor theme's layout at every usual size.
#pragma once

#include <string>
#include <vector>

namespace datagen {

inline constexpr const char* kIconName = "org.morvane.morvane";
inline const std::vector<int> kIconSizes = {16, 24, 32, 48, 64, 128, 256};

// Writes <directory>/hicolor/<N>x<N>/apps/<kIconName>.png for every size.
bool WriteIcons(const std::string& directory, std::string& error);

}  // namespace datagen

// The terrain heightmap (formats/heightmap_format.h): the show puts the sample of a column and
// row at x = column - 32, z = row - 32, and spins the grid about the vertical axis while its
// camera flies within 12 units of the centre at heights of 0 to 3.
#pragma once

#include <cstdint>
#include <vector>

namespace datagen {

constexpr float kLakeLevel = -13.45f;  // the height of the water sheet

std::vector<std::uint8_t> BuildScape();

}  // namespace datagen

// Whole-number enlargement without filtering: every pixel becomes a K x K block, as video
// archives prefer for low-resolution material.
#pragma once

#include <cstdint>
#include <vector>

// rgb: width x height, three bytes a pixel, rows top first. out gets (width K) x (height K).
void ScalePixels(const std::vector<std::uint8_t>& rgb, int width, int height, int factor,
                 std::vector<std::uint8_t>& out);

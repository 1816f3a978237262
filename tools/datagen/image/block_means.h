// Holding a picture drawn at more pixels than designed to the picture drawn at the design's size.
#pragma once

#include "image/canvas.h"

namespace datagen {

// Corrects `large` (a whole number of times the size of `original`) so that the mean of each of
// its blocks is the original's pixel, keeping its own finer detail: the difference of each
// block's mean from the original, spread smoothly over the blocks (bilinear, wrapping at the
// edges as tiling pictures do), is added back a few times, each pass leaving less of it.
// Values are held to 0 ... 1, as the file will hold them.
void MatchBlockMeans(Canvas& large, const Canvas& original);

}  // namespace datagen

// How much detail of its own an enlarged picture has: the mean squared step between
// neighbouring pixels, over the same for a bicubic enlargement of the original. A picture that
// is only the original blown up scores about 1; one with edges and grain at its own pixel size
// scores well above. Also how far it strays from the original once box-filtered back down.
#pragma once

#include "image/canvas.h"

namespace datagen {

// Mean over every horizontal and vertical pair of neighbours of the squared difference, summed
// over the three channels, in 8-bit steps.
double MeanSquaredStep(const Image8& image);

// Mean squared step of `large` over that of `original` enlarged to `large`'s size by bicubic
// (Catmull-Rom) interpolation. The sizes must differ by a whole factor; 0 when they do not.
double DetailRatio(const Image8& original, const Image8& large);

// Root-mean-square difference per channel, in 8-bit steps, between `original` and `large`
// averaged over each block of the whole factor between them; -1 when the sizes do not match.
double ShrunkBackDifference(const Image8& original, const Image8& large);

}  // namespace datagen

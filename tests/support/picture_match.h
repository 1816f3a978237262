// How closely a screenshot shows a picture: the picture is looked for in a box
// of the screenshot, scaled to fill it, as a window shows it.
#pragma once

#include "support/png_file.h"
#include "support/x_server.h"

namespace test_support {

// The mean absolute difference, in levels of 255 per channel, between the
// picture and the box of the screenshot, sampled at the centre of each of the
// picture's pixels (linear between the screenshot's pixels). 255 when the box
// lies outside the screenshot.
double MeanDifferenceInBox(const Picture& picture, const Picture& screenshot, const Box& box);

// The picture turned upside down, or mirrored left to right: what a window must
// never show.
Picture UpsideDown(const Picture& picture);
Picture Mirrored(const Picture& picture);

}  // namespace test_support

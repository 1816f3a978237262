// Helpers for pictures that repeat: every lattice of noise spans the picture a whole number of
// times, so the right edge continues into the left and the bottom into the top.
#pragma once

#include "image/block_means.h"
#include "image/canvas.h"

namespace datagen {

// Calls shade(u, v) with u, v in [0, 1) at every pixel centre and stores the colour.
template <typename Shade>
void ShadeUv(Canvas& canvas, Shade shade) {
  for (int y = 0; y < canvas.height; ++y)
    for (int x = 0; x < canvas.width; ++x)
      canvas.At(x, y) = shade((static_cast<float>(x) + 0.5f) / static_cast<float>(canvas.width),
                              (static_cast<float>(y) + 0.5f) / static_cast<float>(canvas.height));
}

// For surfaces whose edges and grain are drawn at the real pixels: makeShade(scale) gives the
// shade for a picture `scale` times as large as designed. At scale 1 this is
// ShadeUv(canvas, makeShade(1)).
template <typename MakeShade>
void ShadeUvFiner(Canvas& canvas, MakeShade makeShade) {
  ShadeUv(canvas, makeShade(canvas.scale));
}

// ShadeUvFiner for designs whose sharper edges would take light from or give it to their
// surroundings (a rim narrowed on a bevel that is not): drawn larger, the picture is held to the
// one drawn at the design's size (MatchBlockMeans), so that it adds detail of its own without
// moving a seam or changing a colour. Not for lines much finer than a design pixel (the middle
// of a tunnel layer): the original holds only an aliased pattern of them, which would be kept.
template <typename MakeShade>
void ShadeUvFinerHeld(Canvas& canvas, MakeShade makeShade) {
  ShadeUv(canvas, makeShade(canvas.scale));
  if (canvas.scale == 1.0f) return;
  Canvas original(static_cast<int>(canvas.DesignWidth()), static_cast<int>(canvas.DesignHeight()));
  ShadeUv(original, makeShade(1.0f));
  MatchBlockMeans(canvas, original);
}

}  // namespace datagen

// The one seam in front of the Direct3D stand-in: tests put an object of their own between the
// show and ours, to reach the failure paths that a real driver reaches only on bad days. The
// show never installs one.
#pragma once

#include <functional>

#include "compat/d3d8/d3d8.h"

namespace compat::d3d8 {

// Takes our Direct3D object and returns what Direct3DCreate8 hands out in its place.
using Direct3DWrapper = std::function<IDirect3D8*(IDirect3D8* ours)>;

// An empty wrapper removes the one installed.
void SetDirect3DWrapper(Direct3DWrapper wrapper);

}  // namespace compat::d3d8

// What the texture loader may ask a device beyond Direct3D's own questions.
#pragma once

#include "compat/d3d8/d3d8.h"

namespace compat::d3d8 {

// Real pixels per device pixel that textures are worth making for (the larger of x and y):
// above 1 when the picture is drawn at more pixels than the device's size. 1 for a device
// that is not one of this stand-in's own.
float TextureDetailScale(IDirect3DDevice8* device);

}  // namespace compat::d3d8

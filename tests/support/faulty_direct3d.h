// Faults that a real driver shows only on bad days, put in front of the Direct3D stand-in
// through its seam: a Direct3D object and devices that pass every call on to ours, unless a
// fault says otherwise. A lost device needs no fault: minimise the window, as on Windows.
#pragma once

#include <optional>
#include <vector>

#include "compat/d3d8/d3d8.h"

namespace d3d8_faults {

struct Faults {
  bool failDirect3DCreate = false;
  std::optional<std::vector<D3DDISPLAYMODE>> displayModes;  // replaces the adapter's mode list
  int failModeEnumerationAt = -1;                           // EnumAdapterModes fails at this index
  std::vector<D3DFORMAT> rejectedFormats;                   // the format checks refuse these
  bool failDeviceCaps = false;
  DWORD deviceCaps = 0;           // DevCaps reported by GetDeviceCaps
  HRESULT createDeviceError = 0;  // when negative, CreateDevice fails with it
  bool failReset = false;
  bool failVertexBufferCreation = false;
  bool failIndexBufferCreation = false;
};

// What the last CreateDevice was asked for.
struct CreateDeviceCall {
  DWORD behaviorFlags = 0;
  D3DPRESENT_PARAMETERS parameters{};
};

// Direct3D objects made after Install go through the faults until Remove; both clear them.
void Install();
void Remove();

Faults& Injected();
const CreateDeviceCall& LastCreateDevice();

}  // namespace d3d8_faults

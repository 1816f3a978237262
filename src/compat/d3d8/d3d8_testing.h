// Faults that tests can inject into the Direct3D stand-in, to reach the failure paths that a real
// driver reaches only on bad days. Nothing in the show sets them.
#pragma once

#include <optional>
#include <vector>

#include "compat/d3d8/d3d8.h"

namespace compat::d3d8_testing {

struct Faults {
  bool failDirect3DCreate = false;
  std::optional<std::vector<D3DDISPLAYMODE>> displayModes;  // replaces the adapter's mode list
  int failModeEnumerationAt = -1;                           // EnumAdapterModes fails at this index
  std::vector<D3DFORMAT> rejectedFormats;                   // the format checks refuse these
  bool failDeviceCaps = false;
  DWORD deviceCaps = 0;           // DevCaps reported by GetDeviceCaps
  HRESULT createDeviceError = 0;  // when negative, CreateDevice fails with it
  bool deviceLost = false;        // the device is lost while this holds
  bool failReset = false;
  bool failVertexBufferCreation = false;
  bool failIndexBufferCreation = false;
  bool softwareCountsAsHardware = false;  // sizes follow the window even on llvmpipe
};

Faults& InjectedFaults();
void ResetFaults();

// What the last CreateDevice was asked for.
struct CreateDeviceCall {
  DWORD behaviorFlags = 0;
  D3DPRESENT_PARAMETERS parameters{};
};
const CreateDeviceCall& LastCreateDevice();

}  // namespace compat::d3d8_testing

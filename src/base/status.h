// The result codes of device and toolkit operations: one table of value, name and the text a
// message box shows, which makes both the named constants and StatusText. 0 is success; every
// failure is negative. The texts do not tell the codes from -2 to -42 apart: the caption of the
// message box (the operation that failed) says where it happened.
#pragma once

#include <cstdint>

using StatusCode = std::int32_t;

// X(name, value, text)
#define MORVANE_STATUS_CODES(X)                                                                 \
  X(kOk, 0, kSuccessText)                                                                       \
  X(kFileFailed, -1, kFatalText) /* a file cannot be opened or read; loaders use their own */   \
  X(kDirect3DUnavailable, -2, kUndocumentedText)                                                \
  X(kWindowClassNotRegistered, -3, kUndocumentedText)                                           \
  X(kWindowNotCreated, -4, kUndocumentedText)                                                   \
  X(kDeviceCapsUnavailable, -8, kUndocumentedText)                                              \
  X(kDriverInternalError, -11, kUndocumentedText)                                               \
  X(kDeviceNotCreated, -12, kUndocumentedText)                                                  \
  X(kVertexBufferNotCreated, -13, kUndocumentedText)                                            \
  X(kIndexBufferNotCreated, -14, kUndocumentedText)                                             \
  X(kDeviceNotRunning, -15, kUndocumentedText)                                                  \
  X(kResetFailed, -20, kUndocumentedText)                                                       \
  X(kVertexBufferNotRemade, -21, kUndocumentedText)                                             \
  X(kIndexBufferNotRemade, -22, kUndocumentedText)                                              \
  X(kDisplayModesUnreadable, -23, kUndocumentedText)                                            \
  X(kNoDisplayMode, -24, kUndocumentedText)                                                     \
  X(kMeshNotOpened, -25, kUndocumentedText)                                                     \
  X(kMeshTruncated, -26, kUndocumentedText)                                                     \
  X(kMeshNotEmv, -27, kUndocumentedText)                                                        \
  X(kDeviceNotReady, -28, kUndocumentedText)                                                    \
  X(kTextureNotLoaded, -29, kUndocumentedText)                                                  \
  X(kNoMesh, -30, kUndocumentedText)                                                            \
  X(kNoVertices, -31, kUndocumentedText)                                                        \
  X(kTooManyParticles, -32, kUndocumentedText)                                                  \
  X(kNoCamera, -33, kUndocumentedText)                                                          \
  X(kNoMaterial, -34, kUndocumentedText)                                                        \
  X(kVertexBufferNotLocked, -35, kUndocumentedText)                                             \
  X(kIndexBufferNotLocked, -36, kUndocumentedText)                                              \
  X(kTooManyVertices, -37, kUndocumentedText)                                                   \
  X(kNoFaces, -38, kUndocumentedText)                                                           \
  X(kTooManyFaces, -39, kUndocumentedText)                                                      \
  X(kHeightmapNotOpened, -40, kUndocumentedText)                                                \
  X(kHeightmapTooLarge, -41, kUndocumentedText)                                                 \
  X(kHeightmapTruncated, -42, kUndocumentedText)

namespace status {

#define MORVANE_STATUS_CONSTANT(name, value, text) inline constexpr StatusCode name = value;
MORVANE_STATUS_CODES(MORVANE_STATUS_CONSTANT)
#undef MORVANE_STATUS_CONSTANT

// Codes from -2 to -42 that no operation returns still read as the others in that range.
inline constexpr StatusCode kLeastDocumented = -42;

}  // namespace status

// The text a message box shows for a code; never null.
const char* StatusText(int code);

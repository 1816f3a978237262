/*
 * Supports the toolkit tests with file and mesh helpers, a recording device that logs each
 * Direct3D call as one text line, and readers for a real device's state. RecordingRenderDevice
 * plugs its RecordingD3DDevice and two MemoryBuffers into the RenderDevice base, and all three
 * append to the same log. A test therefore sees locks, state changes and draws in one list, in the
 * order they happened. TakeSnapshot and Difference compare a real device before and after a draw;
 * ToolkitDeviceTest takes the fresh snapshot in SetUp, right after the device is created.
 */
#include "support/toolkit_fixture.h"

#include <cmath>
#include <cstring>
#include <sstream>

#include "formats/bmp_format.h"
#include "render/mesh.h"
#include "support/temp_files.h"

namespace toolkit_test {

Bytes BmpBytes(int width, int height, const std::function<std::uint32_t(int, int)>& colourAt) {
  return formats::bmp::EncodeRgb24(width, height, colourAt);
}

void MakeHandMesh(Mesh& mesh, std::int32_t vertexCount, std::int32_t faceCount) {
  // Freeing first lets a mesh that is already filled be filled again; negative counts give empty
  // arrays but are still stored as given.
  mesh.Free();
  mesh.vertexCount = vertexCount;
  mesh.faceCount = faceCount;
  mesh.vertices = new float[3 * static_cast<std::size_t>(vertexCount > 0 ? vertexCount : 0)];
  for (std::int32_t i = 0; i < vertexCount; ++i) {
    // The angle grows by 0.01 rad and the radius by 0.00001 per vertex, so vertex 100 sits at
    // radius 0.201, angle 1; z cycles from 0 to 0.0099 every 100 vertices.
    const float angle = 0.01f * static_cast<float>(i);
    const float radius = 0.2f + 0.00001f * static_cast<float>(i);
    mesh.vertices[3 * i] = radius * std::cos(angle);
    mesh.vertices[3 * i + 1] = radius * std::sin(angle);
    mesh.vertices[3 * i + 2] = 0.0001f * static_cast<float>(i % 100);
  }
  mesh.faces = new std::int32_t[3 * static_cast<std::size_t>(faceCount > 0 ? faceCount : 0)];
  for (std::int32_t f = 0; f < faceCount; ++f) {
    // Face f uses vertices f, f+1 and f+2, wrapped by vertexCount: with 4 vertices face 3 is 3, 0,
    // 1; with no vertices every index is 0.
    for (int k = 0; k < 3; ++k) mesh.faces[3 * f + k] = vertexCount > 0 ? (f + k) % vertexCount : 0;
  }
}

std::string WriteTempFile(const std::string& name, const Bytes& bytes) {
  const std::string path = test_support::TempPath(name);
  // A failed write only marks the test failed; the path is returned all the same.
  EXPECT_TRUE(test_support::WriteBytes(path, bytes)) << path;
  return path;
}

// --- Recording device -------------------------------------------------------------------------

namespace {

// Only the states the tests look for in the log get names; any other state is written as its
// decimal value.
std::string RenderStateName(D3DRENDERSTATETYPE state) {
  switch (state) {
    case D3DRS_SHADEMODE: return "SHADEMODE";
    case D3DRS_ZWRITEENABLE: return "ZWRITEENABLE";
    case D3DRS_SRCBLEND: return "SRCBLEND";
    case D3DRS_DESTBLEND: return "DESTBLEND";
    case D3DRS_CULLMODE: return "CULLMODE";
    case D3DRS_ALPHABLENDENABLE: return "ALPHABLENDENABLE";
    case D3DRS_SPECULARENABLE: return "SPECULARENABLE";
    case D3DRS_LIGHTING: return "LIGHTING";
    case D3DRS_AMBIENT: return "AMBIENT";
    default: return std::to_string(state);
  }
}

std::string StageStateName(D3DTEXTURESTAGESTATETYPE type) {
  switch (type) {
    case D3DTSS_COLORARG2: return "COLORARG2";
    case D3DTSS_MAGFILTER: return "MAGFILTER";
    case D3DTSS_MINFILTER: return "MINFILTER";
    case D3DTSS_TEXTURETRANSFORMFLAGS: return "TEXTURETRANSFORMFLAGS";
    case D3DTSS_TEXCOORDINDEX: return "TEXCOORDINDEX";
    default: return std::to_string(type);
  }
}

std::string TransformName(D3DTRANSFORMSTATETYPE type) {
  switch (type) {
    case D3DTS_WORLD: return "WORLD";
    case D3DTS_VIEW: return "VIEW";
    case D3DTS_PROJECTION: return "PROJECTION";
    case D3DTS_TEXTURE0: return "TEXTURE0";
    default: return std::to_string(type);
  }
}

}  // namespace

template <class Interface>
HRESULT MemoryBuffer<Interface>::Lock(UINT offset, UINT size, BYTE** data, DWORD flags) {
  // The arguments are recorded before failLock is checked, so a failed lock still shows in the log
  // and in the last values. The pointer handed out is the start of the whole byte vector, whatever
  // the offset; on failure data is left untouched.
  log_.push_back(std::string(name_) + " Lock");
  lastOffset = offset;
  lastSize = size;
  lastFlags = flags;
  if (failLock) return D3DERR_INVALIDCALL;
  *data = bytes_.data();
  return D3D_OK;
}

template <class Interface>
HRESULT MemoryBuffer<Interface>::Unlock() {
  log_.push_back(std::string(name_) + " Unlock");
  return D3D_OK;
}

// The member definitions are only in this file, so the two buffer kinds the recording device uses
// are instantiated here.
template class MemoryBuffer<IDirect3DVertexBuffer8>;
template class MemoryBuffer<IDirect3DIndexBuffer8>;

HRESULT RecordingD3DDevice::Clear(DWORD count, const D3DRECT*, DWORD flags, D3DCOLOR color,
                                  float z, DWORD stencil) {
  std::ostringstream line;
  // The rectangles are not logged, and z is written in the stream's default format, so 1.0 appears
  // as 1.
  line << "Clear " << count << " " << flags << " " << color << " " << z << " " << stencil;
  log_.push_back(line.str());
  return D3D_OK;
}

HRESULT RecordingD3DDevice::SetTexture(DWORD stage, IDirect3DBaseTexture8* value) {
  texture = value;
  // The pointer is kept only so tests can compare identities; a null texture is logged as null.
  log_.push_back("SetTexture " + std::to_string(stage) + (value ? " texture" : " null"));
  return D3D_OK;
}

HRESULT RecordingD3DDevice::SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer,
                                            UINT stride) {
  streamSource = buffer;
  log_.push_back("SetStreamSource " + std::to_string(stream) + " " + std::to_string(stride));
  return D3D_OK;
}

HRESULT RecordingD3DDevice::SetVertexShader(DWORD handle) {
  log_.push_back("SetVertexShader " + std::to_string(handle));
  return D3D_OK;
}

HRESULT RecordingD3DDevice::SetIndices(IDirect3DIndexBuffer8* buffer, UINT baseVertexIndex) {
  indices = buffer;
  log_.push_back("SetIndices " + std::to_string(baseVertexIndex));
  return D3D_OK;
}

HRESULT RecordingD3DDevice::BeginScene() {
  log_.push_back("BeginScene");
  return D3D_OK;
}

HRESULT RecordingD3DDevice::EndScene() {
  log_.push_back("EndScene");
  return D3D_OK;
}

HRESULT RecordingD3DDevice::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT minIndex,
                                                 UINT vertexCount, UINT startIndex,
                                                 UINT primitiveCount) {
  std::ostringstream line;
  line << "DrawIndexedPrimitive " << type << " " << minIndex << " " << vertexCount << " "
       << startIndex << " " << primitiveCount;
  log_.push_back(line.str());
  return D3D_OK;
}

HRESULT RecordingD3DDevice::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
  log_.push_back("RS " + RenderStateName(state) + " " + std::to_string(value));
  return D3D_OK;
}

HRESULT RecordingD3DDevice::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type,
                                                 DWORD value) {
  log_.push_back("TSS " + std::to_string(stage) + " " + StageStateName(type) + " " +
                 std::to_string(value));
  return D3D_OK;
}

HRESULT RecordingD3DDevice::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
  // The matrix is copied, while the material and lights below keep only the caller's pointers,
  // which are valid only as long as the caller's objects live.
  transforms[state] = *matrix;
  log_.push_back("SetTransform " + TransformName(state));
  return D3D_OK;
}

HRESULT RecordingD3DDevice::SetMaterial(const D3DMATERIAL8* value) {
  material = value;
  log_.push_back("SetMaterial");
  return D3D_OK;
}

HRESULT RecordingD3DDevice::SetLight(DWORD index, const D3DLIGHT8* light) {
  lights[index] = light;
  log_.push_back("SetLight " + std::to_string(index));
  return D3D_OK;
}

HRESULT RecordingD3DDevice::LightEnable(DWORD index, BOOL enable) {
  log_.push_back("LightEnable " + std::to_string(index) + " " + std::to_string(enable));
  return D3D_OK;
}

RecordingRenderDevice::RecordingRenderDevice() : RenderDevice(0) {
  // The base class works on these members directly, and running and ready are set so it treats the
  // device as created.
  device = &recorder;
  vertexBuffer = &vertices;
  indexBuffer = &indices;
  running = true;
  ready = true;
}

RecordingRenderDevice::~RecordingRenderDevice() {
  // The members go before the base class shuts down: it must find nothing to release.
  device = nullptr;
  vertexBuffer = nullptr;
  indexBuffer = nullptr;
}

// --- Snapshots of a real device ----------------------------------------------------------------

DeviceSnapshot TakeSnapshot(IDirect3DDevice8* device) {
  DeviceSnapshot snapshot;
  // Every render state from 0 to 255 is read, whatever it means; the return codes are not checked.
  for (DWORD state = 0; state < 256; ++state) {
    device->GetRenderState(static_cast<D3DRENDERSTATETYPE>(state), &snapshot.renderStates[state]);
  }
  for (DWORD stage = 0; stage < 2; ++stage) {
    for (DWORD type = 0; type < 32; ++type) {
      device->GetTextureStageState(stage, static_cast<D3DTEXTURESTAGESTATETYPE>(type),
                                   &snapshot.stageStates[stage][type]);
    }
  }
  device->GetTexture(0, &snapshot.texture0);
  if (snapshot.texture0) snapshot.texture0->Release();  // only its identity is wanted
  const D3DTRANSFORMSTATETYPE transforms[] = {D3DTS_WORLD, D3DTS_VIEW, D3DTS_PROJECTION,
                                              D3DTS_TEXTURE0};
  for (int i = 0; i < 4; ++i) device->GetTransform(transforms[i], &snapshot.transforms[i]);
  device->GetMaterial(&snapshot.material);
  for (DWORD slot = 0; slot < 4; ++slot) {
    // A slot whose GetLight fails counts as undefined, and its light contents are then left out of
    // the comparison in Difference.
    snapshot.lightDefined[slot] = SUCCEEDED(device->GetLight(slot, &snapshot.lights[slot]));
    device->GetLightEnable(slot, &snapshot.lightEnabled[slot]);
  }
  return snapshot;
}

// Every difference is listed, one per line, not only the first; an empty string means the
// snapshots match.
std::string Difference(const DeviceSnapshot& a, const DeviceSnapshot& b) {
  std::ostringstream out;
  for (int state = 0; state < 256; ++state) {
    if (a.renderStates[state] != b.renderStates[state]) {
      out << "render state " << state << ": " << a.renderStates[state] << " vs "
          << b.renderStates[state] << "\n";
    }
  }
  for (int stage = 0; stage < 2; ++stage) {
    for (int type = 0; type < 32; ++type) {
      if (a.stageStates[stage][type] != b.stageStates[stage][type]) {
        out << "stage " << stage << " state " << type << ": " << a.stageStates[stage][type]
            << " vs " << b.stageStates[stage][type] << "\n";
      }
    }
  }
  if (a.texture0 != b.texture0) out << "texture of stage 0\n";
  for (int i = 0; i < 4; ++i) {
    // With a tolerance of zero the transforms must match exactly.
    if (!SameMatrix(a.transforms[i], b.transforms[i], 0.0f)) out << "transform " << i << "\n";
  }
  // The comparison is byte by byte, so 0.0 and -0.0 count as different.
  if (std::memcmp(&a.material, &b.material, sizeof(D3DMATERIAL8)) != 0) out << "material\n";
  for (int slot = 0; slot < 4; ++slot) {
    if (a.lightDefined[slot] != b.lightDefined[slot] ||
        a.lightEnabled[slot] != b.lightEnabled[slot] ||
        (a.lightDefined[slot] &&
         std::memcmp(&a.lights[slot], &b.lights[slot], sizeof(D3DLIGHT8)) != 0)) {
      out << "light " << slot << "\n";
    }
  }
  return out.str();
}

bool SameMatrix(const D3DMATRIX& a, const D3DMATRIX& b, float tolerance) {
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      // The test is written as not less-or-equal, so a NaN difference counts as unequal.
      if (!(std::fabs(a.m[row][column] - b.m[row][column]) <= tolerance)) return false;
    }
  }
  return true;
}

// --- Real device ------------------------------------------------------------------------------

void ToolkitDeviceTest::SetUp() {
  DeviceFixture::SetUp();
  // ASSERT_EQ stops this test when the device cannot be created, so no snapshot is taken of a
  // device that is not there.
  ASSERT_EQ(device.Create(640, 480), 0);
  // Holds the state the device has as created, before any test code has run.
  fresh = TakeSnapshot(D3D());
}

void ToolkitDeviceTest::TearDown() {
  // The device is shut down before the base fixture tears down.
  device.Shutdown();
  DeviceFixture::TearDown();
}

DWORD ToolkitDeviceTest::RenderState(D3DRENDERSTATETYPE state) const {
  // If the read fails, this preset value is returned unchanged instead of 0.
  DWORD value = 0xDEADBEEF;
  D3D()->GetRenderState(state, &value);
  return value;
}

DWORD ToolkitDeviceTest::StageState(D3DTEXTURESTAGESTATETYPE type) const {
  DWORD value = 0xDEADBEEF;
  D3D()->GetTextureStageState(0, type, &value);
  return value;
}

D3DMATRIX ToolkitDeviceTest::Transform(D3DTRANSFORMSTATETYPE type) const {
  D3DMATRIX matrix{};
  D3D()->GetTransform(type, &matrix);
  return matrix;
}

IDirect3DBaseTexture8* ToolkitDeviceTest::BoundTexture() const {
  IDirect3DBaseTexture8* texture = nullptr;
  D3D()->GetTexture(0, &texture);
  // GetTexture adds a reference, which is dropped again at once; the pointer is used only for
  // identity.
  if (texture) texture->Release();
  return texture;
}

std::vector<std::uint8_t> ToolkitDeviceTest::VertexBytes(std::size_t count) const {
  BYTE* data = nullptr;
  std::vector<std::uint8_t> bytes;
  if (FAILED(device.GetVertexBuffer()->Lock(0, 0, &data, 0))) return bytes;
  // Each vertex takes 36 bytes, so a count of 4 copies the first 144; a lock size of 0 locks the
  // whole buffer, and a failed lock gives an empty vector.
  bytes.assign(data, data + 36 * count);
  device.GetVertexBuffer()->Unlock();
  return bytes;
}

std::vector<WORD> ToolkitDeviceTest::Indices(std::size_t count) const {
  BYTE* data = nullptr;
  std::vector<WORD> indices(count);
  // A failed lock returns an empty vector, not count zeros.
  if (FAILED(device.GetIndexBuffer()->Lock(0, 0, &data, 0))) return {};
  std::memcpy(indices.data(), data, count * sizeof(WORD));
  device.GetIndexBuffer()->Unlock();
  return indices;
}

}  // namespace toolkit_test

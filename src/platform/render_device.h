// The window, the Direct3D 8 device and the two dynamic buffers that every draw shares.
#pragma once

#include "base/status.h"
#include "compat/d3d8/d3d8.h"
#include "compat/win32/win32.h"

class RenderDevice {
 public:
  explicit RenderDevice(int adapter);
  virtual ~RenderDevice();
  RenderDevice(const RenderDevice&) = delete;
  RenderDevice& operator=(const RenderDevice&) = delete;

  virtual StatusCode Create(int width, int height) = 0;
  virtual StatusCode Update() = 0;
  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;

  void Shutdown();
  bool SetTitle(const char* text);
  void SetMessageHook(WNDPROC hook) { messageHook = hook; }

  HWND GetWindow() const { return window; }
  IDirect3DDevice8* GetD3DDevice() const { return device; }
  IDirect3DVertexBuffer8* GetVertexBuffer() const { return vertexBuffer; }
  IDirect3DIndexBuffer8* GetIndexBuffer() const { return indexBuffer; }
  bool IsRunning() const { return running; }
  bool IsReady() const { return ready; }

  void ClearTarget(D3DCOLOR colour);
  void ClearDepth(float z);

  static LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  // The shared buffers: 65536 vertices of 36 bytes and 196608 16-bit indices.
  static constexpr DWORD kVertexFormat = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1;
  static constexpr UINT kVertexBufferBytes = 0x240000;
  static constexpr UINT kIndexBufferBytes = 0x60000;

 protected:
  int adapter;
  WNDPROC messageHook = nullptr;
  IDirect3D8* direct3D = nullptr;
  bool classRegistered = false;
  HWND window = nullptr;
  D3DCAPS8 caps{};
  D3DPRESENT_PARAMETERS presentParameters{};
  IDirect3DDevice8* device = nullptr;
  IDirect3DVertexBuffer8* vertexBuffer = nullptr;
  IDirect3DIndexBuffer8* indexBuffer = nullptr;
  bool running = false;
  bool ready = false;
};

// Linear range fog on the device, and off again.
StatusCode EnableFog(RenderDevice* device, D3DCOLOR colour, float start, float end);
StatusCode DisableFog(RenderDevice* device);

// The window class that the device registers.
inline constexpr const char* kWindowClassName = "Ostravo";

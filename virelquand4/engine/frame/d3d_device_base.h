#pragma once
// The Direct3D 9 half of the application frame: the Direct3D object, the list
// of adapters, devices and display modes that can run the game at the asked
// size, the choice among them, the device, and the start-up error boxes.
#include "platform/d3d9/d3d9.h"
#include "platform/win/winuser.h"
#include "common/core/device_list.h"

namespace vq4 {

using D3DDeviceInfo = vq::DeviceInfoOf<D3DCAPS9>;
using D3DAdapterInfo = vq::AdapterInfoOf<D3DADAPTER_IDENTIFIER9, D3DCAPS9>;

class CD3DDeviceBase {
 public:
  CD3DDeviceBase();
  virtual ~CD3DDeviceBase();
  CD3DDeviceBase(const CD3DDeviceBase&) = delete;
  CD3DDeviceBase& operator=(const CD3DDeviceBase&) = delete;

  // Creates the Direct3D object, lists the devices and creates one; 0 or a
  // start-up error code (after its box).
  virtual HRESULT InitD3D(HWND hwnd, int isWindowed, int backWidth, int backHeight);
  // Releases the device, then the Direct3D object.
  virtual HRESULT TermD3D();

  HRESULT BuildDeviceList();
  HRESULT ConfirmDevice(const D3DCAPS9* caps, DWORD behavior, D3DFORMAT format);
  BOOL FindDepthStencilFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT format, D3DFORMAT* depthStencil);
  HRESULT CreateD3DDevice();
  // Shows the code's message as an error box, closes the window, returns the code.
  HRESULT FatalError(HRESULT code, int kind);

  IDirect3DDevice9* GetDevice() const { return device; }
  const char* GetDeviceDescription() const { return deviceDescription; }
  const D3DSURFACE_DESC& GetBackBufferDesc() const { return backBufferDesc; }
  const D3DPRESENT_PARAMETERS& GetPresentParameters() const { return presentParameters; }
  int GetAdapterCount() const { return adapterCount; }
  const D3DAdapterInfo& GetAdapter(int index) const { return adapters[index]; }
  int GetCurrentAdapter() const { return currentAdapter; }

  // The name used in the log for a back-buffer format.
  static const char* FormatName(D3DFORMAT format) { return vq::DisplayFormatName(format); }

 protected:
  D3DDeviceInfo& CurrentDevice();
  D3DModeInfo& CurrentMode();
  // The window covers the display in full screen; no display mode changes.
  void ApplyDisplayMode();
  void LogDeviceCreated();

  HWND window = nullptr;
  int width = 640;
  int height = 480;
  int windowed = 1;
  D3DFORMAT adapterFormat = D3DFMT_A8R8G8B8;
  int useDepthBuffer = 1;
  int minStencilBits = 0;
  D3DAdapterInfo adapters[vq::kMaxAdapters];
  int adapterCount = 0;
  int currentAdapter = 0;
  char deviceDescription[128] = {};
  D3DSURFACE_DESC backBufferDesc{};
  IDirect3D9* d3d = nullptr;
  IDirect3DDevice9* device = nullptr;
  D3DPRESENT_PARAMETERS presentParameters{};
  int colourDepth = 16;
};

}  // namespace vq4

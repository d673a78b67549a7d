#pragma once
// The Direct3D 9 half of the application frame: the Direct3D object, the list
// of adapters, devices and display modes that can run the game at the asked
// size, the choice among them, the device, and the start-up error boxes.
#include "platform/d3d9/d3d9.h"
#include "platform/win/winuser.h"

// Start-up error codes, shown by FatalError.
constexpr HRESULT kD3DErrNoDirect3D = static_cast<HRESULT>(0x82000001u);
constexpr HRESULT kD3DErrNoWindow = static_cast<HRESULT>(0x82000002u);
constexpr HRESULT kD3DErrNoCompatibleDevice = static_cast<HRESULT>(0x82000003u);
constexpr HRESULT kD3DErrNoDeviceForDisplay = static_cast<HRESULT>(0x82000004u);
constexpr HRESULT kD3DErrNoHal = static_cast<HRESULT>(0x82000005u);
constexpr HRESULT kD3DErrNoCapableHal = static_cast<HRESULT>(0x82000006u);
constexpr HRESULT kD3DErrNoWindowedHal = static_cast<HRESULT>(0x82000007u);
constexpr HRESULT kD3DErrNoDesktopWindowedHal = static_cast<HRESULT>(0x82000008u);
constexpr HRESULT kD3DErrNoDesktopWindowedCapableHal = static_cast<HRESULT>(0x82000009u);
constexpr HRESULT kD3DErrCleanup = static_cast<HRESULT>(0x8200000Au);
constexpr HRESULT kD3DErrMediaNotFound = static_cast<HRESULT>(0x8200000Bu);
constexpr HRESULT kD3DErrResetFailed = static_cast<HRESULT>(0x8200000Cu);

struct D3DModeInfo {
  UINT width;
  UINT height;
  D3DFORMAT format;
  DWORD behavior;  // D3DCREATE_*_VERTEXPROCESSING for CreateDevice
  D3DFORMAT depthStencilFormat;
};

struct D3DDeviceInfo {
  D3DDEVTYPE deviceType;
  D3DCAPS9 caps;
  DWORD spare;
  BOOL canDoWindowed;
  DWORD modeCount;
  D3DModeInfo modes[150];
  DWORD currentMode;
  BOOL windowed;
  D3DMULTISAMPLE_TYPE multiSampleType;
  // No full-screen mode of the asked size: the one mode record is the
  // desktop format, for windowed display only.
  BOOL windowedOnly;
};

struct D3DAdapterInfo {
  D3DADAPTER_IDENTIFIER9 identifier;
  D3DDISPLAYMODE desktopMode;
  DWORD deviceCount;
  D3DDeviceInfo devices[5];
  DWORD currentDevice;
};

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
  static const char* FormatName(D3DFORMAT format);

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
  D3DAdapterInfo adapters[10];
  int adapterCount = 0;
  int currentAdapter = 0;
  char deviceDescription[128] = {};
  D3DSURFACE_DESC backBufferDesc{};
  IDirect3D9* d3d = nullptr;
  IDirect3DDevice9* device = nullptr;
  D3DPRESENT_PARAMETERS presentParameters{};
  int colourDepth = 16;
};

#pragma once
// Shared pieces of the Direct3D 9 layer's implementation.
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/d3d9_test_surface.h"
#include "platform/gl/gl_types.h"

namespace platform::d3d9 {

// The GL surface format for a Direct3D colour format; Unknown when it has none.
gl::SurfaceFormat SurfaceFormatOf(D3DFORMAT format);
gl::DepthFormat DepthFormatOf(D3DFORMAT format);
bool IsDisplayFormat(D3DFORMAT format);
bool IsDepthFormat(D3DFORMAT format);

// Creates the device object behind IDirect3D9::CreateDevice (d3d9_device.cpp).
HRESULT CreateDeviceObject(IDirect3D9* direct3D, const AdapterShape& adapter, UINT adapterIndex, D3DDEVTYPE type,
                           HWND focusWindow, DWORD behaviorFlags, D3DPRESENT_PARAMETERS* parameters,
                           IDirect3DDevice9** device);

}  // namespace platform::d3d9

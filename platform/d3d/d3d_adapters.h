#pragma once
// The adapters both Direct3D versions report and the answers of their format
// checks, on the version-neutral adapter record of the test surface.
#include <vector>

#include "platform/d3d/d3d_test_surface.h"
#include "platform/gl/gl_types.h"

namespace platform::d3d {

// The adapters SDL's displays give: the desktop and every display mode, with the
// three window sizes the games offer always among the modes, in both display formats.
// Empty when the video system cannot start.
std::vector<AdapterBase> AdaptersFromDisplays();

// The full-screen modes of one format (D3DFMT_UNKNOWN: of every format, as
// Direct3D 8 lists them).
UINT ModeCount(const AdapterBase& adapter, D3DFORMAT format);
HRESULT ModeAt(const AdapterBase& adapter, D3DFORMAT format, UINT index, D3DDISPLAYMODE* mode);

HRESULT CheckDeviceType(const AdapterBase& adapter, D3DFORMAT adapterFormat, D3DFORMAT backBufferFormat,
                        BOOL windowed);
HRESULT CheckDeviceFormat(const AdapterBase& adapter, D3DFORMAT adapterFormat, DWORD usage,
                          D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat);
HRESULT CheckDepthStencilMatch(const AdapterBase& adapter, D3DFORMAT adapterFormat, D3DFORMAT renderTargetFormat,
                               D3DFORMAT depthStencilFormat);

// The capabilities both versions' records have in common, as this layer reports
// them for a device type.
void FillCommonCaps(CapsFields& caps, D3DDEVTYPE type, UINT adapter);

}  // namespace platform::d3d

/*
 * Creates the version 8 Direct3D object. Its adapters come from shapes stored by ShapeAdapters, or
 * otherwise from the displays once video starts. Mode counting and listing take no format in
 * version 8, so both ask the shared helpers with D3DFMT_UNKNOWN and refuse out-of-range adapters.
 */
#include "platform/d3d8/d3d8_device.h"
#include "platform/gl/gl_window.h"

namespace platform::d3d8 {
namespace {

class Direct3D final : public d3d::Direct3DFacade<Version8> {
 public:
  using Direct3DFacade::Direct3DFacade;

  // Version 8 lists the modes of every format at once.
  UINT GetAdapterModeCount(UINT adapter) override {
    if (adapter >= adapters().size()) return 0;
    return d3d::ModeCount(adapters()[adapter], D3DFMT_UNKNOWN);
  }

  HRESULT EnumAdapterModes(UINT adapter, UINT index, D3DDISPLAYMODE* mode) override {
    if (adapter >= adapters().size()) return D3DERR_INVALIDCALL;
    return d3d::ModeAt(adapters()[adapter], D3DFMT_UNKNOWN, index, mode);
  }
};

}  // namespace
}  // namespace platform::d3d8

IDirect3D8* Direct3DCreate8(UINT sdkVersion) {
  using namespace platform::d3d8;
  // Any SDK version other than D3D_SDK_VERSION yields null.
  if (sdkVersion != D3D_SDK_VERSION) return nullptr;
  using Shaped = platform::d3d::ShapedAdapters<AdapterShape>;
  // Stored shapes take precedence, and video is not started for them.
  if (Shaped::Has()) return new Direct3D(Shaped::Get());
  if (!platform::EnsureVideo()) return nullptr;
  return new Direct3D(platform::d3d::ShapesFromDisplays<AdapterShape>(DefaultCaps));
}

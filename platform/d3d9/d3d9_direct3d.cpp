/*
 * Creates the version-9 entry object. Direct3DCreate9 first checks the SDK version. It then builds
 * the facade from test-shaped adapters if any are set, or otherwise from the displays once video
 * starts. The subclass adds only version 9's per-format mode listing.
 */
#include "platform/d3d9/d3d9_device.h"
#include "platform/gl/gl_window.h"

namespace platform::d3d9 {
namespace {

class Direct3D final : public d3d::Direct3DFacade<Version9> {
 public:
  using Direct3DFacade::Direct3DFacade;

  // Version 9 lists the modes of one format; an unknown format has none.
  UINT GetAdapterModeCount(UINT adapter, D3DFORMAT format) override {
    if (adapter >= adapters().size() || format == D3DFMT_UNKNOWN) return 0;
    return d3d::ModeCount(adapters()[adapter], format);
  }

  HRESULT EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT index, D3DDISPLAYMODE* mode) override {
    if (adapter >= adapters().size() || format == D3DFMT_UNKNOWN) return D3DERR_INVALIDCALL;
    return d3d::ModeAt(adapters()[adapter], format, index, mode);
  }
};

}  // namespace
}  // namespace platform::d3d9

IDirect3D9* Direct3DCreate9(UINT sdkVersion) {
  using namespace platform::d3d9;
  // A mismatched SDK version yields null, as does video failing to start.
  if (sdkVersion != D3D_SDK_VERSION) return nullptr;
  using Shaped = platform::d3d::ShapedAdapters<AdapterShape>;
  if (Shaped::Has()) return new Direct3D(Shaped::Get());
  if (!platform::EnsureVideo()) return nullptr;
  return new Direct3D(platform::d3d::ShapesFromDisplays<AdapterShape>(DefaultCaps));
}

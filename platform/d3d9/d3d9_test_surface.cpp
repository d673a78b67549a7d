/*
 * Test hooks for version 9: the default capabilities build on the shared ones, and adapter shapes
 * go into the shared store that Direct3DCreate9 checks first.
 */
#include "platform/d3d9/d3d9_test_surface.h"

#include "platform/d3d/d3d_adapters.h"

namespace platform::d3d9 {

D3DCAPS9 DefaultCaps(D3DDEVTYPE type, UINT adapter) {
  D3DCAPS9 caps{};
  d3d::FillCommonCaps(caps, type, adapter);
  caps.NumberOfAdaptersInGroup = 1;
  caps.MasterAdapterOrdinal = adapter;
  caps.NumSimultaneousRTs = 1;
  return caps;
}

void ShapeAdapters(std::vector<AdapterShape> adapters) { d3d::ShapedAdapters<AdapterShape>::Set(std::move(adapters)); }

void ResetTestSurface() {
  d3d::ShapedAdapters<AdapterShape>::Clear();
  d3d::ResetTestSurface();
}

}  // namespace platform::d3d9

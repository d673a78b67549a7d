/*
 * Stores the version 8 adapter shapes in the shared ShapedAdapters store, and clears them together
 * with the shared test state.
 */
#include "platform/d3d8/d3d8_test_surface.h"

#include "platform/d3d/d3d_adapters.h"

namespace platform::d3d8 {

D3DCAPS8 DefaultCaps(D3DDEVTYPE type, UINT adapter) {
  D3DCAPS8 caps{};
  d3d::FillCommonCaps(caps, type, adapter);
  caps.Caps2 = D3DCAPS2_CANRENDERWINDOWED;
  return caps;
}

void ShapeAdapters(std::vector<AdapterShape> adapters) { d3d::ShapedAdapters<AdapterShape>::Set(std::move(adapters)); }

void ResetTestSurface() {
  d3d::ShapedAdapters<AdapterShape>::Clear();
  d3d::ResetTestSurface();
}

}  // namespace platform::d3d8

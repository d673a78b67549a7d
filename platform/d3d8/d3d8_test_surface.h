#pragma once
// What tests can do to the Direct3D 8 layer: shape the adapters that the next
// Direct3DCreate8 reports, and read back the pixels a device drew. Failures, loss
// and the recorder are those both Direct3D layers share
// (platform/d3d/d3d_test_surface.h).
#include <vector>

#include "platform/d3d/d3d_test_surface.h"
#include "platform/d3d8/d3d8.h"

namespace gl {
class Device;
}

namespace platform::d3d8 {

using d3d::Call;
using d3d::ClearRecordedCalls;
using d3d::FailNext;
using d3d::LoseDevice;
using d3d::RecordedCall;
using d3d::RecordedCalls;
using d3d::RecordedCallsOf;
using d3d::StartRecording;
using d3d::StopRecording;

// The capabilities this layer reports for a device type (both render to a window).
D3DCAPS8 DefaultCaps(D3DDEVTYPE type, UINT adapter);
using AdapterShape = d3d::AdapterShapeOf<D3DCAPS8, DefaultCaps>;

// From now on Direct3DCreate8 reports these adapters in place of the displays SDL sees.
void ShapeAdapters(std::vector<AdapterShape> adapters);

// Undoes shapes, pending failures, loss and recording.
void ResetTestSurface();

// The GL core behind a device of this layer, for read-back and state counters.
gl::Device* CoreOf(IDirect3DDevice8* device);
// One back-buffer pixel as 0xAARRGGBB (x from the left, y from the top).
DWORD ReadPixel(IDirect3DDevice8* device, int x, int y);

}  // namespace platform::d3d8

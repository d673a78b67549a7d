#pragma once
// What tests can do to the Direct3D 9 layer: shape the adapters that the next
// Direct3DCreate9 reports, make calls fail, lose the device, record the calls that
// reach a device, and read back the pixels a device drew. Failures, loss and the
// recorder are those both Direct3D layers share (platform/d3d/d3d_test_surface.h).
#include <vector>

#include "platform/d3d/d3d_test_surface.h"
#include "platform/d3d9/d3d9.h"

namespace gl {
class Device;
}

namespace platform::d3d9 {

using d3d::Call;
using d3d::ClearRecordedCalls;
using d3d::FailNext;
using d3d::LoseDevice;
using d3d::RecordedCall;
using d3d::RecordedCalls;
using d3d::RecordedCallsOf;
using d3d::RecordedDraw;
using d3d::RecordedDraws;
using d3d::StartRecording;
using d3d::StopRecording;

// The capabilities this layer reports for a device type.
D3DCAPS9 DefaultCaps(D3DDEVTYPE type, UINT adapter);
using AdapterShape = d3d::AdapterShapeOf<D3DCAPS9, DefaultCaps>;

// From now on Direct3DCreate9 reports these adapters in place of the displays SDL sees.
void ShapeAdapters(std::vector<AdapterShape> adapters);

// Undoes shapes, pending failures, loss and recording.
void ResetTestSurface();

// The GL core behind a device of this layer, for read-back and state counters.
gl::Device* CoreOf(IDirect3DDevice9* device);
// One back-buffer pixel as 0xAARRGGBB (x from the left, y from the top).
DWORD ReadPixel(IDirect3DDevice9* device, int x, int y);

}  // namespace platform::d3d9

#pragma once
// What tests can do to the Direct3D 9 layer: shape the adapters that the next
// Direct3DCreate9 reports, make calls fail, lose the device, record the calls that
// reach a device, and read back the pixels a device drew.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3d9/d3d9.h"

namespace gl {
class Device;
}

namespace platform::d3d9 {

struct AdapterShape {
  std::string description = "Shaped display adapter";
  D3DDISPLAYMODE desktop = {1024, 768, 60, D3DFMT_X8R8G8B8};
  // Full-screen modes, each with its format; EnumAdapterModes lists those of the format asked for.
  std::vector<D3DDISPLAYMODE> modes;
  bool hal = true;  // a HAL device is listed
  bool ref = true;  // a reference device is listed
  // Adapter formats a windowed device can render with; empty: no device renders to a window.
  std::vector<D3DFORMAT> windowedFormats = {D3DFMT_X8R8G8B8};
  std::vector<D3DFORMAT> depthFormats = {D3DFMT_D16, D3DFMT_D24X8, D3DFMT_D24S8, D3DFMT_D32};
  D3DCAPS9 halCaps;
  D3DCAPS9 refCaps;
  AdapterShape();
};

// The capabilities this layer reports for a device type.
D3DCAPS9 DefaultCaps(D3DDEVTYPE type, UINT adapter);

// From now on Direct3DCreate9 reports these adapters in place of the displays SDL sees.
void ShapeAdapters(std::vector<AdapterShape> adapters);

enum class Call {
  CreateDevice, CreateTexture, CreateVertexBuffer, CreateIndexBuffer, CreateVertexDeclaration, CreateVertexShader,
  Reset, Present, Clear, BeginScene, EndScene, SetRenderState, SetTextureStageState, SetSamplerState, SetTexture,
  SetTransform, SetViewport, SetVertexDeclaration, SetFVF, SetVertexShader, SetVertexShaderConstantF,
  SetStreamSource, SetIndices, DrawPrimitive, DrawIndexedPrimitive, SetCursorPosition
};

// One call that reached a device: its arguments that say what was set (state and
// value, stage, type and value, register and count...).
struct RecordedCall {
  Call call;
  DWORD a = 0, b = 0, c = 0;
  bool operator==(const RecordedCall&) const = default;
};

// The next `times` calls of `call` (creation calls, Reset, Present) fail with `result`.
void FailNext(Call call, HRESULT result, int times = 1);

// Every device reports D3DERR_DEVICELOST from TestCooperativeLevel (and Present)
// `lostReports` times, then D3DERR_DEVICENOTRESET until a Reset succeeds.
void LoseDevice(int lostReports);

void StartRecording();
void StopRecording();
const std::vector<RecordedCall>& RecordedCalls();
void ClearRecordedCalls();

// Undoes shapes, pending failures, loss and recording.
void ResetTestSurface();

// The GL core behind a device of this layer, for read-back and state counters.
gl::Device* CoreOf(IDirect3DDevice9* device);
// One back-buffer pixel as 0xAARRGGBB (x from the left, y from the top).
DWORD ReadPixel(IDirect3DDevice9* device, int x, int y);

namespace detail {
// Used by the layer itself.
bool TakeFailure(Call call, HRESULT* result);
bool Recording();
void Record(Call call, DWORD a, DWORD b = 0, DWORD c = 0);
bool HasShape();
std::vector<AdapterShape> TakeShape();
// The loss the test surface imposes: 0 none, 1 lost, 2 not reset.
int LossState();
void ReportLoss();
void ClearLoss();
}  // namespace detail

}  // namespace platform::d3d9

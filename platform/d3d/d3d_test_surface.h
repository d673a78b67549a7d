#pragma once
// What tests can do to the Direct3D layers (both versions share it): shape the
// adapters that the next Direct3DCreate reports, make calls fail, lose the
// device, and record the calls that reach a device. Each version's own test
// surface header adds its adapter record with its capabilities, its reset and
// the pixel reads of its devices.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/d3d/d3d_types.h"

namespace platform::d3d {

// An adapter as the layer reports it, apart from the version's capability record.
struct AdapterBase {
  std::string description = "Shaped display adapter";
  D3DDISPLAYMODE desktop = {1024, 768, 60, D3DFMT_X8R8G8B8};
  // Full-screen modes, each with its format.
  std::vector<D3DDISPLAYMODE> modes;
  bool hal = true;  // a HAL device is listed
  bool ref = true;  // a reference device is listed
  // Adapter formats a windowed device can render with; empty: no device renders to a window.
  std::vector<D3DFORMAT> windowedFormats = {D3DFMT_X8R8G8B8};
  std::vector<D3DFORMAT> depthFormats = {D3DFMT_D16, D3DFMT_D24X8, D3DFMT_D24S8, D3DFMT_D32};
  // 640 x 480, 800 x 600 and 1024 x 768 in X8R8G8B8 and R5G6B5.
  AdapterBase();
};

// An adapter of one version: the shared record and the capabilities its HAL and
// reference devices report (Defaults gives them for a device type and adapter).
template <class Caps, Caps (*Defaults)(D3DDEVTYPE, UINT)>
struct AdapterShapeOf : AdapterBase {
  Caps halCaps = Defaults(D3DDEVTYPE_HAL, 0);
  Caps refCaps = Defaults(D3DDEVTYPE_REF, 0);
};

// The adapters a test shaped for one version's next Direct3DCreate, until that
// version's test surface is reset.
template <class Shape>
class ShapedAdapters {
 public:
  static void Set(std::vector<Shape> adapters) {
    state().shaped = true;
    state().adapters = std::move(adapters);
  }
  static void Clear() { state() = State{}; }
  static bool Has() { return state().shaped; }
  static const std::vector<Shape>& Get() { return state().adapters; }

 private:
  struct State {
    bool shaped = false;
    std::vector<Shape> adapters;
  };
  static State& state() {
    static State* held = new State;
    return *held;
  }
};

enum class Call {
  CreateDevice, CreateTexture, CreateVertexBuffer, CreateIndexBuffer, CreateVertexDeclaration, CreateVertexShader,
  Reset, Present, Clear, BeginScene, EndScene, SetRenderState, SetTextureStageState, SetSamplerState, SetTexture,
  SetTransform, SetViewport, SetVertexDeclaration, SetFVF, SetVertexShader, SetVertexShaderConstantF,
  SetStreamSource, SetIndices, DrawPrimitive, DrawIndexedPrimitive, SetCursorPosition,
  // Direct3D 9 only.
  SetScissorRect,
  // Direct3D 8 only.
  SetVertexShaderConstant, DeleteVertexShader,
  // Locks of textures and of vertex and index buffers (failure injection only).
  LockTexture, LockBuffer
};

// One call that reached a device: its arguments that say what was set (state and
// value, stage, type and value, register and count...).
struct RecordedCall {
  Call call;
  DWORD a = 0, b = 0, c = 0;
  bool operator==(const RecordedCall&) const = default;
};

// The next `times` calls of `call` (creation calls, locks, Reset, Present) fail with `result`.
void FailNext(Call call, HRESULT result, int times = 1);

// Every device reports D3DERR_DEVICELOST from TestCooperativeLevel (and Present)
// `lostReports` times, then D3DERR_DEVICENOTRESET until a Reset succeeds.
void LoseDevice(int lostReports);

void StartRecording();
void StopRecording();
const std::vector<RecordedCall>& RecordedCalls();
void ClearRecordedCalls();
// The recorded calls of one kind, in order.
std::vector<RecordedCall> RecordedCallsOf(Call call);

// What one recorded DrawPrimitive drew: the vertices of its range in stream 0
// (`stride` bytes each, read as floats: a pre-transformed quad's clip-space x
// and y come first) and vertex shader constants 0 to 4 (a plane's colour).
struct RecordedDraw {
  UINT stride = 0;
  std::vector<std::vector<float>> vertices;
  float constants[5][4] = {};
  // Vertex i's float k (0 x, 1 y, 2 z, then the layout's own).
  float At(std::size_t i, std::size_t k) const { return vertices.at(i).at(k); }
  // The mean clip-space x and y of the vertices, as 800 x 600 screen units.
  float ScreenX() const;
  float ScreenY() const;
};
// The draws recorded since recording started or was cleared, in order.
const std::vector<RecordedDraw>& RecordedDraws();

// Undoes pending failures, loss and recording (each version's own reset also
// forgets its shaped adapters).
void ResetTestSurface();

namespace detail {
// Used by the layers themselves.
bool TakeFailure(Call call, HRESULT* result);
bool Recording();
void Record(Call call, DWORD a, DWORD b = 0, DWORD c = 0);
void RecordDraw(RecordedDraw draw);
// The loss the test surface imposes: 0 none, 1 lost, 2 not reset.
int LossState();
void ReportLoss();
void ClearLoss();
}  // namespace detail

}  // namespace platform::d3d

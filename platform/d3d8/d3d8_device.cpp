/*
 * Builds the Direct3D 8 device on the shared facade. It maps version 8 present parameters and
 * sampler-like texture-stage states into the shared forms, and keeps version 8's vertex shaders in
 * a map keyed by odd handles. A handle given to SetVertexShader is either a key in that map, whose
 * layout, program and declared constants go to the GL core, or an FVF code, whose layout
 * SendFvfLayout builds with no program. UnbindVersion clears the current handle and base vertex
 * but leaves the map. SetIndices stores the base vertex that DrawIndexedPrimitive later passes to
 * DrawIndexed.
 */
#include "platform/d3d8/d3d8_device.h"

namespace platform::d3d8 {
namespace {

using d3d::detail::Record;

// CreateVertexShader makes handles as (n << 1) | 1, so a set low bit marks a value as a shader
// handle and even values are taken as FVF codes.
bool IsShaderHandle(DWORD handle) { return (handle & 1) != 0; }

}  // namespace

// The immediate flag is true only when the full-screen interval equals
// D3DPRESENT_INTERVAL_IMMEDIATE; multisample type, flags and refresh rate are not carried into the
// request.
d3d::PresentRequest Version8::RequestOf(const D3DPRESENT_PARAMETERS& p) {
  return d3d::PresentRequest{p.BackBufferWidth,
                             p.BackBufferHeight,
                             p.BackBufferFormat,
                             p.BackBufferCount,
                             p.SwapEffect,
                             p.hDeviceWindow,
                             p.Windowed,
                             p.EnableAutoDepthStencil,
                             p.AutoDepthStencilFormat,
                             p.FullScreen_PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE};
}

// The sampler item a texture-stage state of version 8 stands for; 0 for the others.
DWORD Version8::SamplerItemOf(DWORD type) {
  switch (type) {
    case D3DTSS_ADDRESSU: return d3d::kSamplerAddressU;
    case D3DTSS_ADDRESSV: return d3d::kSamplerAddressV;
    case D3DTSS_ADDRESSW: return d3d::kSamplerAddressW;
    case D3DTSS_BORDERCOLOR: return d3d::kSamplerBorderColor;
    case D3DTSS_MAGFILTER: return d3d::kSamplerMagFilter;
    case D3DTSS_MINFILTER: return d3d::kSamplerMinFilter;
    case D3DTSS_MIPFILTER: return d3d::kSamplerMipFilter;
    case D3DTSS_MIPMAPLODBIAS: return d3d::kSamplerMipLodBias;
    case D3DTSS_MAXMIPLEVEL: return d3d::kSamplerMaxMipLevel;
    case D3DTSS_MAXANISOTROPY: return d3d::kSamplerMaxAnisotropy;
    default: return 0;
  }
}

DeviceImpl::~DeviceImpl() {
  UnbindAll();
  // The shaders are freed in the destructor body, before the base facade goes, so their GL
  // programs are released while the GL context still lives.
  shaders_.clear();
}

void DeviceImpl::UnbindVersion() {
  // With handle_ at 0, which is even and never a map key, Programmable is false, and later indexed
  // draws use base vertex 0.
  baseVertex_ = 0;
  handle_ = 0;
}

// Vertex shaders survive a reset; the handle set does not. The stage states
// keep version 8's sampler states too.
void DeviceImpl::VersionDefaults() {
  // Every stage gets wrap addressing on U, V and W, point magnification and minification, no mip
  // filtering and anisotropy 1; border colour, LOD bias and maximum mip level are not set here.
  for (DWORD stage = 0; stage < d3d::DeviceCore::kStages; ++stage) {
    device_.SetStageState(stage, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP);
    device_.SetStageState(stage, D3DTSS_ADDRESSV, D3DTADDRESS_WRAP);
    device_.SetStageState(stage, D3DTSS_ADDRESSW, D3DTADDRESS_WRAP);
    device_.SetStageState(stage, D3DTSS_MAGFILTER, D3DTEXF_POINT);
    device_.SetStageState(stage, D3DTSS_MINFILTER, D3DTEXF_POINT);
    device_.SetStageState(stage, D3DTSS_MIPFILTER, D3DTEXF_NONE);
    device_.SetStageState(stage, D3DTSS_MAXANISOTROPY, 1);
  }
}

HRESULT DeviceImpl::GetDisplayMode(D3DDISPLAYMODE* mode) {
  if (!mode) return D3DERR_INVALIDCALL;
  *mode = DisplayMode();
  return D3D_OK;
}

BOOL DeviceImpl::ShowCursor(BOOL show) {
  // Only the flag changes, and the previous state is returned: two calls with TRUE return FALSE,
  // then TRUE.
  BOOL before = cursorShown_;
  cursorShown_ = show != FALSE;
  return before;
}

HRESULT DeviceImpl::CreateVertexShader(const DWORD* declaration, const DWORD* function, DWORD* handle, DWORD usage) {
  if (!handle) return D3DERR_INVALIDCALL;
  // The null check comes first, so a null handle is neither recorded nor takes a pending injected
  // failure; after that, the call is recorded even when an injected failure then ends it.
  Record(Call::CreateVertexShader, usage);
  HRESULT injected;
  if (d3d::detail::TakeFailure(Call::CreateVertexShader, &injected)) return injected;
  // Only programmable shaders are drawn: a declaration without a program is refused.
  VertexDeclaration parsed;
  if (!declaration || !function || !ParseDeclaration(declaration, &parsed)) return D3DERR_INVALIDCALL;
  // The register list from the declaration and the shader function become one token stream for the
  // GL program; an empty stream is treated as a refusal.
  std::vector<DWORD> tokens = DeclareInputs(function, parsed.registers);
  if (tokens.empty()) return D3DERR_INVALIDCALL;
  gl::VertexProgram* program = gl::VertexProgram::Create(gl(), tokens.data(), nullptr);
  if (!program) return D3DERR_INVALIDCALL;
  // Handles grow from nextHandle_ 1: the first shader gets (1 << 1) | 1 = 3, the next 5. The out
  // handle is written only after the map holds the shader.
  const DWORD made = (nextHandle_++ << 1) | 1;
  shaders_[made] = std::unique_ptr<Shader>(
      new Shader{gl::VertexLayout(std::move(parsed.elements)), std::unique_ptr<gl::VertexProgram>(program),
                 std::move(parsed.constants)});
  *handle = made;
  return D3D_OK;
}

void DeviceImpl::SendShader() {
  auto found = shaders_.find(handle_);
  if (found != shaders_.end()) {
    gl().SetVertexLayout(&found->second->layout);
    gl().SetVertexProgram(found->second->program.get());
    return;
  }
  // No shader under this handle, including handle 0 after a delete: the program is cleared and
  // handle_ is read as an FVF code for the layout.
  gl().SetVertexProgram(nullptr);
  SendFvfLayout(handle_);
}

HRESULT DeviceImpl::SetVertexShader(DWORD handle) {
  Record(Call::SetVertexShader, handle);
  auto found = shaders_.find(handle);
  // An odd handle that is not in the map is refused and leaves the current handle as it was; an
  // unknown even handle is accepted as an FVF code.
  if (IsShaderHandle(handle) && found == shaders_.end()) return D3DERR_INVALIDCALL;
  handle_ = handle;
  SendShader();
  // The declaration's constants are reloaded on every SetVertexShader, overwriting earlier
  // SetVertexShaderConstant values in those registers; registers at or above kMaxConstants are
  // skipped.
  if (found != shaders_.end())
    for (const auto& [reg, value] : found->second->constants)
      if (reg < static_cast<DWORD>(gl::kMaxConstants)) device_.SetConstants(reg, value.data(), 1);
  return D3D_OK;
}

HRESULT DeviceImpl::GetVertexShader(DWORD* handle) {
  if (!handle) return D3DERR_INVALIDCALL;
  *handle = handle_;
  return D3D_OK;
}

HRESULT DeviceImpl::DeleteVertexShader(DWORD handle) {
  Record(Call::DeleteVertexShader, handle);
  auto found = shaders_.find(handle);
  if (found == shaders_.end()) return D3DERR_INVALIDCALL;
  // Deleting the current shader first switches to handle 0, so the GL core no longer points at the
  // program that the erase frees.
  if (handle_ == handle) {
    handle_ = 0;
    SendShader();
  }
  shaders_.erase(found);
  return D3D_OK;
}

HRESULT DeviceImpl::SetVertexShaderConstant(DWORD reg, const void* data, DWORD count) {
  Record(Call::SetVertexShaderConstant, reg, count);
  // The subtraction keeps reg + count from wrapping: with kMaxConstants as N, reg N-2 passes with
  // count 2 and fails with count 3. A count of 0 passes.
  if (!data || reg >= static_cast<DWORD>(gl::kMaxConstants) || count > static_cast<DWORD>(gl::kMaxConstants) - reg)
    return D3DERR_INVALIDCALL;
  device_.SetConstants(reg, static_cast<const float*>(data), count);
  return D3D_OK;
}

HRESULT DeviceImpl::GetVertexShaderConstant(DWORD reg, void* data, DWORD count) {
  if (!data || reg >= static_cast<DWORD>(gl::kMaxConstants) || count > static_cast<DWORD>(gl::kMaxConstants) - reg)
    return D3DERR_INVALIDCALL;
  device_.GetConstants(reg, static_cast<float*>(data), count);
  return D3D_OK;
}

HRESULT DeviceImpl::SetIndices(IDirect3DIndexBuffer8* indices, UINT baseVertexIndex) {
  const HRESULT result = BindIndices(indices, baseVertexIndex);
  // baseVertex_ changes only when BindIndices succeeds, so a failed call leaves the earlier base
  // vertex for indexed draws.
  if (SUCCEEDED(result)) baseVertex_ = baseVertexIndex;
  return result;
}

gl::Device* CoreOf(IDirect3DDevice8* device) { return d3d::CoreOfDevice<DeviceImpl>(device); }

DWORD ReadPixel(IDirect3DDevice8* device, int x, int y) { return d3d::ReadPixelOf(CoreOf(device), x, y); }

}  // namespace platform::d3d8

/*
 * Implements the version 9 device calls on the shared facade: present mapping, adapter naming,
 * sampler states, and vertex input split into a declaration or FVF code plus a separate shader
 * object. The device holds one reference on its current declaration and one on its current shader.
 * Set* takes that reference, and it is dropped on replacement or in UnbindVersion. Get* hands out
 * the current object with an added reference. Setting a declaration clears the FVF code and the
 * other way round, and SendLayout sends whichever is current to the GL core. Declarations and
 * shaders made on another device core are refused.
 */
#include "platform/d3d9/d3d9_device.h"

#include <cstdio>

namespace platform::d3d9 {
namespace {

using d3d::detail::Record;

}  // namespace

d3d::PresentRequest Version9::RequestOf(const D3DPRESENT_PARAMETERS& p) {
  // The immediate flag is true only for D3DPRESENT_INTERVAL_IMMEDIATE; multisample settings, flags
  // and refresh rate are not carried over.
  return d3d::PresentRequest{p.BackBufferWidth, p.BackBufferHeight, p.BackBufferFormat, p.BackBufferCount,
                             p.SwapEffect,      p.hDeviceWindow,   p.Windowed,         p.EnableAutoDepthStencil,
                             p.AutoDepthStencilFormat, p.PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE};
}

void Version9::NameAdapter(UINT adapter, D3DADAPTER_IDENTIFIER9* identifier) {
  // The adapter index is one-based in the name: adapter 0 gets \\.\DISPLAY1. snprintf cuts the
  // name to fit the field.
  std::snprintf(identifier->DeviceName, sizeof identifier->DeviceName, "\\\\.\\DISPLAY%u", adapter + 1);
}

void DeviceImpl::UnbindVersion() {
  // The held references are given back before the pointers are cleared, and fvf_ 0 leaves no FVF
  // layout pending.
  if (declaration_) declaration_->Release();
  if (shader_) shader_->Release();
  declaration_ = nullptr;
  shader_ = nullptr;
  fvf_ = 0;
}

// The separate alpha blend of version 9 starts as the colour blend does.
void DeviceImpl::VersionDefaults() {
  device_.SetRenderState(D3DRS_SRCBLENDALPHA, D3DBLEND_ONE);
  device_.SetRenderState(D3DRS_DESTBLENDALPHA, D3DBLEND_ZERO);
  device_.SetRenderState(D3DRS_BLENDOPALPHA, D3DBLENDOP_ADD);
}

HRESULT DeviceImpl::GetDisplayMode(UINT swapChain, D3DDISPLAYMODE* mode) {
  // Only swap chain 0 exists.
  if (swapChain != 0 || !mode) return D3DERR_INVALIDCALL;
  *mode = DisplayMode();
  return D3D_OK;
}

HRESULT DeviceImpl::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) {
  // Recorded before the range check, so refused calls still appear in the recording.
  Record(Call::SetSamplerState, sampler, type, value);
  if (sampler >= d3d::DeviceCore::kSamplers || type >= d3d::DeviceCore::kSamplerTypes) return D3DERR_INVALIDCALL;
  device_.SetSamplerState(sampler, type, value);
  return D3D_OK;
}

HRESULT DeviceImpl::GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) {
  if (!value || sampler >= d3d::DeviceCore::kSamplers || type >= d3d::DeviceCore::kSamplerTypes)
    return D3DERR_INVALIDCALL;
  *value = device_.SamplerState(sampler, type);
  return D3D_OK;
}

HRESULT DeviceImpl::CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                            IDirect3DVertexDeclaration9** declaration) {
  if (!declaration) return D3DERR_INVALIDCALL;
  *declaration = nullptr;
  Record(Call::CreateVertexDeclaration, 0);
  HRESULT injected;
  if (d3d::detail::TakeFailure(Call::CreateVertexDeclaration, &injected)) return injected;
  if (!elements) return D3DERR_INVALIDCALL;
  std::vector<gl::VertexElement> list;
  // The loop stops at the element with Stream 0xFF. An end element first gives a declaration with
  // no elements. A 65th element before the end is refused.
  for (int i = 0; elements[i].Stream != 0xFF; ++i) {
    const D3DVERTEXELEMENT9& e = elements[i];
    // Streams must be below kMaxStreams, types up to kLastAttribType, usages up to
    // D3DDECLUSAGE_SAMPLE, and the method must be the default one.
    if (i >= 64 || e.Stream >= gl::kMaxStreams || e.Type > gl::kLastAttribType || e.Usage > D3DDECLUSAGE_SAMPLE ||
        e.Method != D3DDECLMETHOD_DEFAULT)
      return D3DERR_INVALIDCALL;
    list.push_back(gl::VertexElement{static_cast<std::uint8_t>(e.Stream), e.Offset, static_cast<gl::AttribType>(e.Type),
                                     static_cast<gl::AttribUsage>(e.Usage), e.UsageIndex});
  }
  *declaration = new DeclarationImpl(device_.shared(), std::move(list));
  return D3D_OK;
}

void DeviceImpl::SendLayout() {
  if (declaration_) {
    gl().SetVertexLayout(&declaration_->layout());
    return;
  }
  SendFvfLayout(fvf_);
}

HRESULT DeviceImpl::SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) {
  Record(Call::SetVertexDeclaration, declaration ? 1 : 0);
  DeclarationImpl* impl = static_cast<DeclarationImpl*>(declaration);
  // A declaration from another device core is refused before any reference changes.
  if (impl && impl->core() != device_.shared()) return D3DERR_INVALIDCALL;
  // AddRef comes before Release, so setting the current declaration again cannot drop its last
  // reference in between.
  if (impl) impl->AddRef();
  if (declaration_) declaration_->Release();
  declaration_ = impl;
  // The FVF code is cleared, so SendLayout uses the declaration, or an FVF of 0 when the
  // declaration is null.
  fvf_ = 0;
  SendLayout();
  return D3D_OK;
}

HRESULT DeviceImpl::GetVertexDeclaration(IDirect3DVertexDeclaration9** declaration) {
  if (!declaration) return D3DERR_INVALIDCALL;
  *declaration = declaration_;
  if (declaration_) declaration_->AddRef();
  return D3D_OK;
}

HRESULT DeviceImpl::SetFVF(DWORD fvf) {
  Record(Call::SetFVF, fvf);
  // An FVF code replaces the declaration, whose reference is given back. SetFVF itself never
  // fails.
  if (declaration_) declaration_->Release();
  declaration_ = nullptr;
  fvf_ = fvf;
  SendLayout();
  return D3D_OK;
}

HRESULT DeviceImpl::GetFVF(DWORD* fvf) {
  if (!fvf) return D3DERR_INVALIDCALL;
  *fvf = fvf_;
  return D3D_OK;
}

HRESULT DeviceImpl::CreateVertexShader(const DWORD* function, IDirect3DVertexShader9** shader) {
  if (!shader) return D3DERR_INVALIDCALL;
  *shader = nullptr;
  Record(Call::CreateVertexShader, 0);
  HRESULT injected;
  if (d3d::detail::TakeFailure(Call::CreateVertexShader, &injected)) return injected;
  if (!function) return D3DERR_INVALIDCALL;
  // The function tokens go to the GL program as given; version 8 first adds the input registers
  // from its declaration.
  gl::VertexProgram* program = gl::VertexProgram::Create(gl(), function, nullptr);
  if (!program) return D3DERR_INVALIDCALL;
  *shader = new ShaderImpl(device_.shared(), program);
  return D3D_OK;
}

HRESULT DeviceImpl::SetVertexShader(IDirect3DVertexShader9* shader) {
  Record(Call::SetVertexShader, shader ? 1 : 0);
  ShaderImpl* impl = static_cast<ShaderImpl*>(shader);
  if (impl && impl->core() != device_.shared()) return D3DERR_INVALIDCALL;
  // The same order as for declarations: the new reference is taken before the old one is released.
  if (impl) impl->AddRef();
  if (shader_) shader_->Release();
  shader_ = impl;
  // A null shader returns drawing to the fixed pipeline.
  gl().SetVertexProgram(impl ? impl->program() : nullptr);
  return D3D_OK;
}

HRESULT DeviceImpl::GetVertexShader(IDirect3DVertexShader9** shader) {
  if (!shader) return D3DERR_INVALIDCALL;
  *shader = shader_;
  if (shader_) shader_->AddRef();
  return D3D_OK;
}

HRESULT DeviceImpl::SetVertexShaderConstantF(UINT startRegister, const float* data, UINT count) {
  Record(Call::SetVertexShaderConstantF, startRegister, count);
  // Start plus count is checked by subtraction, so a huge count cannot wrap past the limit.
  if (!data || startRegister >= static_cast<UINT>(gl::kMaxConstants) ||
      count > static_cast<UINT>(gl::kMaxConstants) - startRegister)
    return D3DERR_INVALIDCALL;
  device_.SetConstants(startRegister, data, count);
  return D3D_OK;
}

HRESULT DeviceImpl::GetVertexShaderConstantF(UINT startRegister, float* data, UINT count) {
  if (!data || startRegister >= static_cast<UINT>(gl::kMaxConstants) ||
      count > static_cast<UINT>(gl::kMaxConstants) - startRegister)
    return D3DERR_INVALIDCALL;
  device_.GetConstants(startRegister, data, count);
  return D3D_OK;
}

HRESULT DeviceImpl::SetScissorRect(const RECT* rect) {
  if (!rect) return D3DERR_INVALIDCALL;
  // The width and height are recorded as DWORDs before SetScissor judges the rectangle: left 10
  // and right 5 record 4294967291.
  Record(Call::SetScissorRect, static_cast<DWORD>(rect->right - rect->left), static_cast<DWORD>(rect->bottom - rect->top));
  // Whether the rectangle is accepted is decided by the device core's SetScissor.
  return device_.SetScissor(*rect) ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT DeviceImpl::GetScissorRect(RECT* rect) {
  if (!rect) return D3DERR_INVALIDCALL;
  *rect = device_.Scissor();
  return D3D_OK;
}

gl::Device* CoreOf(IDirect3DDevice9* device) { return d3d::CoreOfDevice<DeviceImpl>(device); }

DWORD ReadPixel(IDirect3DDevice9* device, int x, int y) { return d3d::ReadPixelOf(CoreOf(device), x, y); }

}  // namespace platform::d3d9

#pragma once
// Direct3D values in the GL core's terms, the same for Direct3D 8 and 9: colour
// and depth formats, comparison, filter, address and stage operations, vertex
// layouts of FVF codes, and the drawing state a table of render states gives.
#include <vector>

#include "platform/d3d/d3d_types.h"
#include "platform/gl/gl_device.h"
#include "platform/gl/gl_types.h"

namespace platform::d3d {

// The GL surface format for a Direct3D colour format; Unknown when it has none.
gl::SurfaceFormat SurfaceFormatOf(D3DFORMAT format);
gl::DepthFormat DepthFormatOf(D3DFORMAT format);
bool IsDisplayFormat(D3DFORMAT format);
bool IsDepthFormat(D3DFORMAT format);

gl::CompareFunc CompareOf(DWORD value);
gl::Filter FilterOf(DWORD value);
gl::AddressMode AddressOf(DWORD value);
gl::StageOp StageOpOf(DWORD value);

// The vertex layout an FVF code describes, in the order Direct3D packs the fields.
std::vector<gl::VertexElement> ElementsOfFvf(DWORD fvf);

constexpr int kRenderStates = 256;
// D3DRS_SCISSORTESTENABLE of version 9; no render state of version 8 has this number.
constexpr DWORD kScissorTestState = 174;

// The render states a device has after creation and after every Reset.
void DefaultRenderStates(DWORD* renderStates, bool depthBuffer);
// Hands the GL core what render state `state` (with the states it goes with)
// now asks for; states nothing draws differently with are only kept.
void SendRenderState(gl::Device& core, const DWORD* renderStates, DWORD state);

// The texture stage of the operation and argument values (types 1 to 6).
gl::StageState StageStateOf(DWORD colorOp, DWORD colorArg1, DWORD colorArg2, DWORD alphaOp, DWORD alphaArg1,
                            DWORD alphaArg2);
gl::SamplerState SamplerStateOf(DWORD magFilter, DWORD minFilter, DWORD mipFilter, DWORD addressU, DWORD addressV);

}  // namespace platform::d3d

/*
 * Converts Direct3D formats, enumerations and render-state tables into the GL core's types for
 * both versions. Formats go through switches that return Unknown or None for anything unlisted.
 * Enumerated values go through InRange, which casts a value inside a Direct3D range straight
 * across, so the GL enum must share Direct3D's numbering over that range. Render states live in a
 * flat DWORD table that DefaultRenderStates fills and SendRenderState reads, sending each group of
 * related states as one GL call.
 */
#include "platform/d3d/d3d_translate.h"

#include <cstring>

namespace platform::d3d {
namespace {

// A value outside first..last becomes `otherwise` instead of being cast to an enumerator the GL
// type lacks, so zero or garbage DWORDs get a fixed fallback.
template <class Enum>
Enum InRange(DWORD value, DWORD first, DWORD last, Enum otherwise) {
  return value >= first && value <= last ? static_cast<Enum>(value) : otherwise;
}

}  // namespace

gl::SurfaceFormat SurfaceFormatOf(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_A8R8G8B8: return gl::SurfaceFormat::Bgra8;
    case D3DFMT_X8R8G8B8: return gl::SurfaceFormat::Bgrx8;
    case D3DFMT_R5G6B5: return gl::SurfaceFormat::Rgb565;
    case D3DFMT_A1R5G5B5: return gl::SurfaceFormat::Argb1555;
    case D3DFMT_X1R5G5B5: return gl::SurfaceFormat::Xrgb1555;
    case D3DFMT_A4R4G4B4: return gl::SurfaceFormat::Argb4444;
    case D3DFMT_X4R4G4B4: return gl::SurfaceFormat::Xrgb4444;
    default: return gl::SurfaceFormat::Unknown;
  }
}

// D24X4S4 and D15S1 both become Depth24Stencil8, so any format with stencil bits gets an 8-bit
// stencil.
gl::DepthFormat DepthFormatOf(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_D16:
    case D3DFMT_D16_LOCKABLE: return gl::DepthFormat::Depth16;
    case D3DFMT_D24X8: return gl::DepthFormat::Depth24;
    case D3DFMT_D24S8:
    case D3DFMT_D24X4S4:
    case D3DFMT_D15S1: return gl::DepthFormat::Depth24Stencil8;
    case D3DFMT_D32: return gl::DepthFormat::Depth32;
    default: return gl::DepthFormat::None;
  }
}

// Only X8R8G8B8 and R5G6B5 count as display formats. A8R8G8B8 and the 1555 and 4444 formats are
// refused here even though SurfaceFormatOf maps them.
bool IsDisplayFormat(D3DFORMAT format) { return format == D3DFMT_X8R8G8B8 || format == D3DFMT_R5G6B5; }

bool IsDepthFormat(D3DFORMAT format) { return DepthFormatOf(format) != gl::DepthFormat::None; }

gl::CompareFunc CompareOf(DWORD value) {
  return InRange(value, D3DCMP_NEVER, D3DCMP_ALWAYS, gl::CompareFunc::Always);
}

gl::Filter FilterOf(DWORD value) { return InRange(value, D3DTEXF_NONE, D3DTEXF_ANISOTROPIC, gl::Filter::Point); }

gl::AddressMode AddressOf(DWORD value) {
  return InRange(value, D3DTADDRESS_WRAP, D3DTADDRESS_MIRRORONCE, gl::AddressMode::Wrap);
}

gl::StageOp StageOpOf(DWORD value) {
  // The upper bound is the GL core's last stage operation, so Direct3D operations beyond it become
  // Disable.
  return InRange(value, D3DTOP_DISABLE, static_cast<DWORD>(gl::kLastStageOp), gl::StageOp::Disable);
}

// Each add places its element at the running offset and then advances it, so the call order below
// fixes the layout.
std::vector<gl::VertexElement> ElementsOfFvf(DWORD fvf) {
  std::vector<gl::VertexElement> elements;
  std::uint16_t offset = 0;
  auto add = [&](gl::AttribType type, gl::AttribUsage usage, std::uint8_t index, std::uint16_t bytes) {
    elements.push_back(gl::VertexElement{0, offset, type, usage, index});
    offset = static_cast<std::uint16_t>(offset + bytes);
  };
  // XYZ and XYZRHW are two values of one masked field, so at most one position is added. XYZ with
  // DIFFUSE and one texture gives position at 0, colour at 12, texture coordinate 0 at 16, and a
  // 24-byte vertex.
  if ((fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZ) add(gl::AttribType::Float3, gl::AttribUsage::Position, 0, 12);
  if ((fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZRHW) add(gl::AttribType::Float4, gl::AttribUsage::PositionT, 0, 16);
  if (fvf & D3DFVF_NORMAL) add(gl::AttribType::Float3, gl::AttribUsage::Normal, 0, 12);
  if (fvf & D3DFVF_PSIZE) add(gl::AttribType::Float1, gl::AttribUsage::PointSize, 0, 4);
  if (fvf & D3DFVF_DIFFUSE) add(gl::AttribType::Color, gl::AttribUsage::Color, 0, 4);
  if (fvf & D3DFVF_SPECULAR) add(gl::AttribType::Color, gl::AttribUsage::Color, 1, 4);
  // The count field can hold more than 8, but the loop stops at 8 texture coordinate sets.
  DWORD textures = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
  for (DWORD t = 0; t < textures && t < 8; ++t)
    add(gl::AttribType::Float2, gl::AttribUsage::TexCoord, static_cast<std::uint8_t>(t), 8);
  return elements;
}

void DefaultRenderStates(DWORD* rs, bool depthBuffer) {
  // The table must hold kRenderStates DWORDs. Every state not set below starts at zero, for
  // example alpha blending and alpha test off.
  std::memset(rs, 0, sizeof(DWORD) * kRenderStates);
  rs[D3DRS_ZENABLE] = depthBuffer ? D3DZB_TRUE : D3DZB_FALSE;
  rs[D3DRS_FILLMODE] = D3DFILL_SOLID;
  rs[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
  rs[D3DRS_ZWRITEENABLE] = TRUE;
  rs[D3DRS_LASTPIXEL] = TRUE;
  rs[D3DRS_SRCBLEND] = D3DBLEND_ONE;
  rs[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
  rs[D3DRS_CULLMODE] = D3DCULL_CCW;
  rs[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
  rs[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
  rs[D3DRS_STENCILFUNC] = D3DCMP_ALWAYS;
  rs[D3DRS_STENCILMASK] = 0xFFFFFFFF;
  rs[D3DRS_STENCILWRITEMASK] = 0xFFFFFFFF;
  rs[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFF;
  rs[D3DRS_CLIPPING] = TRUE;
  rs[D3DRS_LIGHTING] = TRUE;
  rs[D3DRS_COLORVERTEX] = TRUE;
  rs[D3DRS_LOCALVIEWER] = TRUE;
  rs[D3DRS_DIFFUSEMATERIALSOURCE] = 1;
  rs[D3DRS_SPECULARMATERIALSOURCE] = 2;
  rs[D3DRS_MULTISAMPLEANTIALIAS] = TRUE;
  rs[D3DRS_MULTISAMPLEMASK] = 0xFFFFFFFF;
  rs[D3DRS_POINTSIZE] = 0x3F800000;  // 1.0f
  rs[D3DRS_POINTSIZE_MIN] = 0x3F800000;
  rs[D3DRS_COLORWRITEENABLE] = 0xF;
  rs[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
}

// Every state in a group resends the whole group from the table, so the caller must store the new
// value in the table before calling.
void SendRenderState(gl::Device& core, const DWORD* rs, DWORD state) {
  switch (state) {
    case D3DRS_ZENABLE:
    case D3DRS_ZWRITEENABLE:
    case D3DRS_ZFUNC:
      core.SetDepth(gl::DepthState{rs[D3DRS_ZENABLE] != D3DZB_FALSE, rs[D3DRS_ZWRITEENABLE] != 0,
                                   CompareOf(rs[D3DRS_ZFUNC])});
      break;
    case D3DRS_ALPHABLENDENABLE:
    case D3DRS_SRCBLEND:
    case D3DRS_DESTBLEND:
    case D3DRS_BLENDOP: {
      DWORD src = rs[D3DRS_SRCBLEND], dest = rs[D3DRS_DESTBLEND];
      // The two "both" factors set the destination factor too.
      if (src == D3DBLEND_BOTHSRCALPHA) {
        src = D3DBLEND_SRCALPHA;
        dest = D3DBLEND_INVSRCALPHA;
      } else if (src == D3DBLEND_BOTHINVSRCALPHA) {
        src = D3DBLEND_INVSRCALPHA;
        dest = D3DBLEND_SRCALPHA;
      }
      // An out-of-range source falls back to One, a destination to Zero and an operation to Add,
      // which gives plain replacement.
      core.SetBlend(gl::BlendState{rs[D3DRS_ALPHABLENDENABLE] != 0,
                                   InRange(src, D3DBLEND_ZERO, D3DBLEND_SRCALPHASAT, gl::BlendFactor::One),
                                   InRange(dest, D3DBLEND_ZERO, D3DBLEND_SRCALPHASAT, gl::BlendFactor::Zero),
                                   InRange(rs[D3DRS_BLENDOP], D3DBLENDOP_ADD, D3DBLENDOP_MAX, gl::BlendOp::Add)});
      break;
    }
    case D3DRS_CULLMODE:
      // An unknown cull value turns culling off.
      core.SetCull(InRange(rs[D3DRS_CULLMODE], D3DCULL_NONE, D3DCULL_CCW, gl::CullMode::None));
      break;
    case D3DRS_ALPHATESTENABLE:
    case D3DRS_ALPHAFUNC:
    case D3DRS_ALPHAREF:
      core.SetAlphaTest(rs[D3DRS_ALPHATESTENABLE] != 0, CompareOf(rs[D3DRS_ALPHAFUNC]),
                        static_cast<std::uint8_t>(rs[D3DRS_ALPHAREF] & 0xFF));
      break;
    case D3DRS_TEXTUREFACTOR: core.SetTextureFactor(rs[D3DRS_TEXTUREFACTOR]); break;
    // Only four bits are kept, one for each channel that can be written.
    case D3DRS_COLORWRITEENABLE: core.SetColorWriteMask(static_cast<std::uint8_t>(rs[state] & 0xF)); break;
    default: break;  // kept for Get, not drawn differently (lighting and clipping belong to the shaders)
  }
}

gl::StageState StageStateOf(DWORD colorOp, DWORD colorArg1, DWORD colorArg2, DWORD alphaOp, DWORD alphaArg1,
                            DWORD alphaArg2) {
  gl::StageState state;
  state.colorOp = StageOpOf(colorOp);
  // Arguments are masked to their low six bits, and higher bits are dropped.
  state.colorArg1 = static_cast<std::uint8_t>(colorArg1 & 0x3F);
  state.colorArg2 = static_cast<std::uint8_t>(colorArg2 & 0x3F);
  state.alphaOp = StageOpOf(alphaOp);
  state.alphaArg1 = static_cast<std::uint8_t>(alphaArg1 & 0x3F);
  state.alphaArg2 = static_cast<std::uint8_t>(alphaArg2 & 0x3F);
  return state;
}

gl::SamplerState SamplerStateOf(DWORD magFilter, DWORD minFilter, DWORD mipFilter, DWORD addressU, DWORD addressV) {
  // Each field falls back on its own: an unknown filter becomes Point and an unknown address mode
  // becomes Wrap.
  return gl::SamplerState{FilterOf(magFilter), FilterOf(minFilter), FilterOf(mipFilter), AddressOf(addressU),
                          AddressOf(addressV)};
}

}  // namespace platform::d3d

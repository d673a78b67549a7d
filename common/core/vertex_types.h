#pragma once
// The vertex types, their layouts and the blend modes that the meshes, plane
// objects and effects of both editions share.
#include "platform/d3d/d3d_types.h"

enum VERTEXTYPE {
  VERTEXTYPE_V = 0,       // position, normal
  VERTEXTYPE_V_T = 1,     // position, normal, u v
  VERTEXTYPE_LV = 2,      // position
  VERTEXTYPE_LV_T = 3,    // position, u v
  VERTEXTYPE_TLV = 4,     // position in clip space
  VERTEXTYPE_TLV_T = 5,   // position in clip space, u v
  VERTEXTYPE_TLV_T2 = 6,  // position in clip space, two u v pairs
};
constexpr int kVertexTypeCount = 7;

struct VertexV {
  float x, y, z;
  float nx, ny, nz;
};
struct VertexVT {
  float x, y, z;
  float nx, ny, nz;
  float u, v;
};
struct VertexLV {
  float x, y, z;
};
struct VertexLVT {
  float x, y, z;
  float u, v;
};
using VertexTLV = VertexLV;
using VertexTLVT = VertexLVT;
struct VertexTLVT2 {
  float x, y, z;
  float u0, v0;
  float u1, v1;
};

constexpr DWORD FVF_VERTEX_V = D3DFVF_XYZ | D3DFVF_NORMAL;
constexpr DWORD FVF_VERTEX_V_T = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
constexpr DWORD FVF_VERTEX_LV = D3DFVF_XYZ;
constexpr DWORD FVF_VERTEX_LV_T = D3DFVF_XYZ | D3DFVF_TEX1;
constexpr DWORD FVF_VERTEX_TLV = D3DFVF_XYZ;
constexpr DWORD FVF_VERTEX_TLV_T = D3DFVF_XYZ | D3DFVF_TEX1;
constexpr DWORD FVF_VERTEX_TLV_T2 = D3DFVF_XYZ | D3DFVF_TEX2;

// One vertex type as it lies in a vertex buffer.
struct VertexLayoutInfo {
  const char* name;    // as the logs name it
  UINT size;           // bytes per vertex
  DWORD fvf;
  bool normal;
  int coordinateSets;  // texture coordinate pairs
};
constexpr VertexLayoutInfo kVertexLayouts[kVertexTypeCount] = {
    {"VERTEXTYPE_V", 24, FVF_VERTEX_V, true, 0},         {"VERTEXTYPE_V_T", 32, FVF_VERTEX_V_T, true, 1},
    {"VERTEXTYPE_LV", 12, FVF_VERTEX_LV, false, 0},      {"VERTEXTYPE_LV_T", 20, FVF_VERTEX_LV_T, false, 1},
    {"VERTEXTYPE_TLV", 12, FVF_VERTEX_TLV, false, 0},    {"VERTEXTYPE_TLV_T", 20, FVF_VERTEX_TLV_T, false, 1},
    {"VERTEXTYPE_TLV_T2", 28, FVF_VERTEX_TLV_T2, false, 2},
};
inline bool IsTexturedVertexType(int type) { return type == 1 || type == 3 || type == 5 || type == 6; }

// Blend mode numbers: none, darken by the inverse source colour, alpha,
// additive, and two weighted by the destination colour.
enum BlendMode {
  BLEND_NONE = 0,
  BLEND_DARKEN = 1,
  BLEND_ALPHA = 2,
  BLEND_ADD = 3,
  BLEND_DEST_COLOR = 4,
  BLEND_INV_DEST_COLOR = 5,
};
constexpr int kBlendModeCount = 6;

// The source and destination factors of each mode (mode 0 only turns blending off).
struct BlendFactors {
  DWORD source;
  DWORD destination;
};
constexpr BlendFactors kBlendFactors[kBlendModeCount] = {
    {0, 0},
    {D3DBLEND_ZERO, D3DBLEND_INVSRCCOLOR},
    {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
    {D3DBLEND_SRCALPHA, D3DBLEND_ONE},
    {D3DBLEND_DESTCOLOR, D3DBLEND_SRCALPHA},
    {D3DBLEND_INVDESTCOLOR, D3DBLEND_SRCALPHA},
};

// Light type of a directional light.
constexpr int kDirectionalLight = 3;

// Sets the blend states of a mode on an environment of either edition: modes 0
// to 3 straight to the device, 4 and 5 through the render-state cache; any other
// mode sets nothing.
template <class Environment>
void SetBlendStates(Environment& environment, int mode) {
  if (mode == BLEND_NONE) {
    environment.SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  } else if (mode >= BLEND_DARKEN && mode <= BLEND_ADD) {
    environment.SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    environment.SetRenderState(D3DRS_SRCBLEND, kBlendFactors[mode].source);
    environment.SetRenderState(D3DRS_DESTBLEND, kBlendFactors[mode].destination);
  } else if (mode == BLEND_DEST_COLOR || mode == BLEND_INV_DEST_COLOR) {
    environment.ChangeRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    environment.ChangeRenderState(D3DRS_SRCBLEND, kBlendFactors[mode].source);
    environment.ChangeRenderState(D3DRS_DESTBLEND, kBlendFactors[mode].destination);
  }
}

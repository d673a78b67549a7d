/*
 * Plain structs and colour helpers, with layouts laid out field by field.
 */
#pragma once
// The plain data types Direct3D 8, Direct3D 9 and D3DX have in common.
#include "platform/core/win32_types.h"

struct D3DVECTOR {
  float x, y, z;
};

struct D3DCOLORVALUE {
  float r, g, b, a;
};

struct D3DMATRIX {
  union {
    struct {
      float _11, _12, _13, _14;
      float _21, _22, _23, _24;
      float _31, _32, _33, _34;
      float _41, _42, _43, _44;
    };
    // m[r][c] aliases the named field of row r + 1 and column c + 1, so m[1][2] is _23.
    float m[4][4];
  };
};

struct D3DRECT {
  LONG x1, y1, x2, y2;
};

using D3DCOLOR = DWORD;

// Each channel is masked to 8 bits before shifting; for example, D3DCOLOR_XRGB(255, 0, 0) is
// 0xFFFF0000.
constexpr D3DCOLOR D3DCOLOR_ARGB(unsigned a, unsigned r, unsigned g, unsigned b) {
  return ((a & 0xFFu) << 24) | ((r & 0xFFu) << 16) | ((g & 0xFFu) << 8) | (b & 0xFFu);
}
constexpr D3DCOLOR D3DCOLOR_RGBA(unsigned r, unsigned g, unsigned b, unsigned a) { return D3DCOLOR_ARGB(a, r, g, b); }
constexpr D3DCOLOR D3DCOLOR_XRGB(unsigned r, unsigned g, unsigned b) { return D3DCOLOR_ARGB(0xFF, r, g, b); }

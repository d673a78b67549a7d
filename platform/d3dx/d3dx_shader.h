#pragma once
// Shader assembly of D3DX: vertex shader text into Direct3D shader bytecode.
#include "platform/core/com.h"
#include "platform/d3dx/d3dx_errors.h"

struct ID3DXBuffer : IUnknown {
  virtual LPVOID GetBufferPointer() = 0;
  virtual DWORD GetBufferSize() = 0;
};
using LPD3DXBUFFER = ID3DXBuffer*;

struct D3DXMACRO {
  LPCSTR Name;
  LPCSTR Definition;
};

// Include handlers are not offered; a caller passes null.
struct ID3DXInclude;
using LPD3DXINCLUDE = ID3DXInclude*;

HRESULT D3DXCreateBuffer(DWORD numBytes, LPD3DXBUFFER* buffer);

// Assembles a shader text. Version 1.0 vertex shaders ("vs_1_0", "vs.1.0") are
// assembled as 1.1, which reads the same instructions and declarations. On failure
// the result is D3DXERR_INVALIDDATA and `errors` (when given) holds the messages.
HRESULT D3DXAssembleShader(LPCSTR source, UINT sourceLength, const D3DXMACRO* defines, LPD3DXINCLUDE include,
                           DWORD flags, LPD3DXBUFFER* shader, LPD3DXBUFFER* errors);

#pragma once
// The sprite drawer of D3DX: textures drawn as screen-aligned rectangles, one
// texel per pixel, between Begin and End.
#include "platform/core/com.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3dx/d3dx_math.h"

constexpr DWORD D3DXSPRITE_DONOTSAVESTATE = 1u << 0;
constexpr DWORD D3DXSPRITE_DONOTMODIFY_RENDERSTATE = 1u << 1;
constexpr DWORD D3DXSPRITE_ALPHABLEND = 1u << 4;

struct ID3DXSprite : IUnknown {
  virtual HRESULT GetDevice(IDirect3DDevice9** device) = 0;
  // Starts a batch. Unless told not to, End puts back the device state the
  // sprites changed, and the sprites draw without depth, culling and alpha
  // test (and with alpha blending when D3DXSPRITE_ALPHABLEND is given).
  virtual HRESULT Begin(DWORD flags) = 0;
  // Queues the part `source` (null: all) of level 0 of a texture with its
  // point `center` (null: the top-left corner) at `position` (null: 0, 0)
  // in back-buffer pixels, modulated by `color`.
  virtual HRESULT Draw(IDirect3DTexture9* texture, const RECT* source, const D3DXVECTOR3* center,
                       const D3DXVECTOR3* position, D3DCOLOR color) = 0;
  // Draws what is queued.
  virtual HRESULT Flush() = 0;
  virtual HRESULT End() = 0;
  // The sprite keeps only managed resources, so a reset needs nothing of it.
  virtual HRESULT OnLostDevice() = 0;
  virtual HRESULT OnResetDevice() = 0;
};
using LPD3DXSPRITE = ID3DXSprite*;

HRESULT D3DXCreateSprite(IDirect3DDevice9* device, ID3DXSprite** sprite);

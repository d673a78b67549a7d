#pragma once
// Texture files of D3DX: pictures read into textures (TGA, and the PNG, BMP,
// JPEG and GIF files the image reader also knows), and textures saved as TGA.
// The picture bytes are decoded and encoded by stb's image reader and writer.
#include <string>

#include "platform/d3d9/d3d9.h"
#include "platform/d3dx/d3dx_errors.h"

constexpr UINT D3DX_DEFAULT = 0xFFFFFFFFu;
constexpr UINT D3DX_DEFAULT_NONPOW2 = 0xFFFFFFFEu;
constexpr UINT D3DX_FROM_FILE = 0xFFFFFFFDu;
constexpr D3DFORMAT D3DFMT_FROM_FILE = static_cast<D3DFORMAT>(0xFFFFFFFDu);

constexpr DWORD D3DX_FILTER_NONE = 1;
constexpr DWORD D3DX_FILTER_POINT = 2;
constexpr DWORD D3DX_FILTER_LINEAR = 3;
constexpr DWORD D3DX_FILTER_TRIANGLE = 4;
constexpr DWORD D3DX_FILTER_BOX = 5;

enum D3DXIMAGE_FILEFORMAT : DWORD {
  D3DXIFF_BMP = 0,
  D3DXIFF_JPG = 1,
  D3DXIFF_TGA = 2,
  D3DXIFF_PNG = 3,
  D3DXIFF_DDS = 4,
  D3DXIFF_PPM = 5,
  D3DXIFF_DIB = 6,
  D3DXIFF_HDR = 7,
  D3DXIFF_PFM = 8,
};

struct D3DXIMAGE_INFO {
  UINT Width;
  UINT Height;
  UINT Depth;
  UINT MipLevels;
  D3DFORMAT Format;
  D3DRESOURCETYPE ResourceType;
  D3DXIMAGE_FILEFORMAT ImageFileFormat;
};

struct PALETTEENTRY {
  BYTE peRed;
  BYTE peGreen;
  BYTE peBlue;
  BYTE peFlags;
};

// Reads a picture file into a new texture.
// - width, height: 0, D3DX_DEFAULT_NONPOW2 or D3DX_FROM_FILE keep the
//   picture's own size; D3DX_DEFAULT rounds it up to powers of two. Another
//   size than the picture's is filled by point sampling, or with D3DX_FILTER_NONE
//   by the picture at the top left and transparent black around it.
// - mipLevels: 0 or D3DX_DEFAULT a full chain, D3DX_FROM_FILE one level; the
//   smaller levels are box-filtered from level 0.
// - format: D3DFMT_A8R8G8B8 or D3DFMT_X8R8G8B8 (D3DFMT_UNKNOWN and
//   D3DFMT_FROM_FILE give D3DFMT_A8R8G8B8).
// - colorKey: pixels of exactly this A8R8G8B8 value become 0 (0: none).
// Results: D3DERR_NOTFOUND when the file cannot be opened, D3DXERR_INVALIDDATA
// when its bytes are no picture the reader takes (a TGA shorter than its
// header says included), D3DERR_INVALIDCALL for arguments not offered, or the
// device's failure to create the texture.
HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice9* device, LPCSTR file, UINT width, UINT height, UINT mipLevels,
                                     DWORD usage, D3DFORMAT format, D3DPOOL pool, DWORD filter, DWORD mipFilter,
                                     D3DCOLOR colorKey, D3DXIMAGE_INFO* srcInfo, PALETTEENTRY* palette,
                                     IDirect3DTexture9** texture);

// Saves level 0 of an A8R8G8B8 (32-bit TGA) or X8R8G8B8 (24-bit) texture as
// an uncompressed TGA file. The file is written whole or not at all: a
// failure leaves an older file of that name as it was.
HRESULT D3DXSaveTextureToFileA(LPCSTR file, D3DXIMAGE_FILEFORMAT format, IDirect3DBaseTexture9* texture,
                               const PALETTEENTRY* palette);

namespace platform::d3dx {

// Why the last picture could not be read ("" after a success).
std::string LastImageReadFault();

// The bytes a TGA file needs by its own header (the pixels of a run-length
// coded one included), or 0 when the header is no TGA header.
std::size_t TgaNeededLength(const BYTE* bytes, std::size_t size);

}  // namespace platform::d3dx

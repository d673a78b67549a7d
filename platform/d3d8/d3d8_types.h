#pragma once
// Direct3D 8 data types and constants, with the values the earlier edition relies
// on; the ones Direct3D 9 shares come from platform/d3d/d3d_types.h.
#include "platform/core/com.h"
#include "platform/d3d/d3d_types.h"

constexpr UINT D3D_SDK_VERSION = 220;

// Version 8 keeps the sampler states among the texture-stage states.
constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_ADDRESSU = static_cast<D3DTEXTURESTAGESTATETYPE>(13);
constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_ADDRESSV = static_cast<D3DTEXTURESTAGESTATETYPE>(14);
constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_BORDERCOLOR = static_cast<D3DTEXTURESTAGESTATETYPE>(15);
constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_MAGFILTER = static_cast<D3DTEXTURESTAGESTATETYPE>(16);
constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_MINFILTER = static_cast<D3DTEXTURESTAGESTATETYPE>(17);
constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_MIPFILTER = static_cast<D3DTEXTURESTAGESTATETYPE>(18);
constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_MIPMAPLODBIAS = static_cast<D3DTEXTURESTAGESTATETYPE>(19);
constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_MAXMIPLEVEL = static_cast<D3DTEXTURESTAGESTATETYPE>(20);
constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_MAXANISOTROPY = static_cast<D3DTEXTURESTAGESTATETYPE>(21);
constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_ADDRESSW = static_cast<D3DTEXTURESTAGESTATETYPE>(25);

// Render states of version 8 only.
constexpr D3DRENDERSTATETYPE D3DRS_EDGEANTIALIAS = static_cast<D3DRENDERSTATETYPE>(40);
constexpr D3DRENDERSTATETYPE D3DRS_SOFTWAREVERTEXPROCESSING = static_cast<D3DRENDERSTATETYPE>(153);

constexpr DWORD D3DCAPS2_CANRENDERWINDOWED = 0x00080000;

// Vertex shader declarations: a stream of tokens naming, per stream, the input
// registers in the order their data lies in a vertex.
constexpr DWORD D3DVSD_TOKENTYPESHIFT = 29;
enum D3DVSD_TOKENTYPE : DWORD {
  D3DVSD_TOKEN_NOP = 0,
  D3DVSD_TOKEN_STREAM = 1,
  D3DVSD_TOKEN_STREAMDATA = 2,
  D3DVSD_TOKEN_TESSELLATOR = 3,
  D3DVSD_TOKEN_CONSTMEM = 4,
  D3DVSD_TOKEN_EXT = 5,
  D3DVSD_TOKEN_END = 7
};
constexpr DWORD D3DVSDT_FLOAT1 = 0, D3DVSDT_FLOAT2 = 1, D3DVSDT_FLOAT3 = 2, D3DVSDT_FLOAT4 = 3,
                D3DVSDT_D3DCOLOR = 4, D3DVSDT_UBYTE4 = 5, D3DVSDT_SHORT2 = 6, D3DVSDT_SHORT4 = 7;
// The conventional registers of the fixed-function inputs.
constexpr DWORD D3DVSDE_POSITION = 0, D3DVSDE_BLENDWEIGHT = 1, D3DVSDE_BLENDINDICES = 2, D3DVSDE_NORMAL = 3,
                D3DVSDE_PSIZE = 4, D3DVSDE_DIFFUSE = 5, D3DVSDE_SPECULAR = 6, D3DVSDE_TEXCOORD0 = 7,
                D3DVSDE_TEXCOORD1 = 8;
constexpr DWORD D3DVSD_STREAM(DWORD stream) { return (D3DVSD_TOKEN_STREAM << D3DVSD_TOKENTYPESHIFT) | stream; }
constexpr DWORD D3DVSD_REG(DWORD reg, DWORD type) {
  return (D3DVSD_TOKEN_STREAMDATA << D3DVSD_TOKENTYPESHIFT) | (type << 16) | reg;
}
constexpr DWORD D3DVSD_SKIP(DWORD dwords) {
  return (D3DVSD_TOKEN_STREAMDATA << D3DVSD_TOKENTYPESHIFT) | 0x10000000u | (dwords << 16);
}
// Followed by count groups of four floats loaded into c[reg] and up.
constexpr DWORD D3DVSD_CONST(DWORD reg, DWORD count) {
  return (D3DVSD_TOKEN_CONSTMEM << D3DVSD_TOKENTYPESHIFT) | (count << 25) | reg;
}
constexpr DWORD D3DVSD_NOP() { return 0; }
constexpr DWORD D3DVSD_END() { return 0xFFFFFFFF; }

struct D3DADAPTER_IDENTIFIER8 {
  char Driver[MAX_DEVICE_IDENTIFIER_STRING];
  char Description[MAX_DEVICE_IDENTIFIER_STRING];
  LONGLONG DriverVersion;
  DWORD VendorId;
  DWORD DeviceId;
  DWORD SubSysId;
  DWORD Revision;
  GUID DeviceIdentifier;
  DWORD WHQLLevel;
};

struct D3DPRESENT_PARAMETERS {
  UINT BackBufferWidth;
  UINT BackBufferHeight;
  D3DFORMAT BackBufferFormat;
  UINT BackBufferCount;
  D3DMULTISAMPLE_TYPE MultiSampleType;
  D3DSWAPEFFECT SwapEffect;
  HWND hDeviceWindow;
  BOOL Windowed;
  BOOL EnableAutoDepthStencil;
  D3DFORMAT AutoDepthStencilFormat;
  DWORD Flags;
  UINT FullScreen_RefreshRateInHz;
  UINT FullScreen_PresentationInterval;
};

struct D3DSURFACE_DESC {
  D3DFORMAT Format;
  D3DRESOURCETYPE Type;
  DWORD Usage;
  D3DPOOL Pool;
  UINT Size;
  D3DMULTISAMPLE_TYPE MultiSampleType;
  UINT Width;
  UINT Height;
};

using D3DVIEWPORT8 = platform::d3d::Viewport;

struct D3DCAPS8 : platform::d3d::CapsFields {
  float MaxPixelShaderValue;
};

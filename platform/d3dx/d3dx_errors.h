#pragma once
// Result codes of D3DX's own.
#include "platform/core/win32_types.h"

constexpr HRESULT D3DXERR_INVALIDDATA = static_cast<HRESULT>(0x88760B59u);

/*
 * Thin wrappers shared by the menu modes. Input checks return false when the system or its input
 * manager is missing, and consuming an input starts its repeat timer for every player. Sound
 * playback does nothing without a sound manager. The remaining helpers build screen planes and
 * cut, move, tint and draw them. Text textures are managed 16-bit A4R4G4B4 textures, cleared by
 * zeroing each row.
 */
#include "virelquand4/game/modes/mode_helpers.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "virelquand4/engine/draw/d3d_square.h"
#include "virelquand4/engine/draw/manage_d3d.h"
#include "common/files/ext_file.h"
#include "common/input/manage_input.h"
#include "virelquand4/game/system/manage_sound.h"
#include "virelquand4/game/system/manage_system.h"

namespace vq4 {

bool MenuTriggered(const CManageSystem* system, int player, int input) {
  return system && system->input && system->input->IsTriggered(player, input) != 0;
}

bool MenuTriggeredByAny(const CManageSystem* system, int input, int* player) {
  // Players are tried from 0 upward, so when both trigger the same input in one frame, player 0 is
  // the one reported.
  for (int p = 0; p < CManageInput::kPlayers; ++p)
    if (MenuTriggered(system, p, input)) {
      if (player) *player = p;
      return true;
    }
  return false;
}

void ConsumeMenuInput(const CManageSystem* system, int input) {
  if (!system || !system->input) return;
  // Every player gets the delay, not only the one who pressed, so the other player's press of the
  // same input in the same frame is swallowed as well.
  for (int p = 0; p < CManageInput::kPlayers; ++p) system->input->SetRepeatDelay(p, input);
}

HRESULT PlayMenuSe(const CManageSystem* system, int n) {
  // A missing sound manager counts as success, so a menu keeps running silently.
  if (!system || !system->sound) return S_OK;
  return system->sound->PlaySe(n);
}

CD3DSquare* CreateScreenPlane(CManageD3D* environment, float width, float height, float x, float y, int blendMode,
                              const char* picture) {
  const float size[2] = {width, height};
  const float position[3] = {x, y, 0.0f};
  // With nothrow, a failed allocation returns null, the same result the caller gets when Create
  // fails.
  auto* plane = new (std::nothrow) CD3DSquare;
  if (!plane) return nullptr;
  if (FAILED(plane->Create(environment, VERTEXTYPE_TLV_T, size, position, nullptr, nullptr, blendMode, picture, 0))) {
    delete plane;
    return nullptr;
  }
  return plane;
}

void SetSheetRegion(CD3DSquare* plane, float x0, float y0, float x1, float y1, float sheetWidth, float sheetHeight) {
  // Texel coordinates become 0..1 UVs, e.g. x0 = 512 on a 1024-wide sheet gives 0.5.
  const float uv[4] = {x0 / sheetWidth, y0 / sheetHeight, x1 / sheetWidth, y1 / sheetHeight};
  plane->SetUV(uv, 0);
}

void MovePlane(CD3DSquare* plane, float x, float y) {
  const float position[3] = {x, y, 0.0f};
  plane->SetPosition(position);
}

void ResizePlane(CD3DSquare* plane, float width, float height) {
  const float size[2] = {width, height};
  plane->SetSize(size);
}

void ColourPlane(CD3DSquare* plane, float r, float g, float b, float a) {
  const float colour[4] = {r, g, b, a};
  plane->SetDiffuse(colour);
}

HRESULT DrawPlane(CD3DSquare* plane) {
  if (!plane) return E_FAIL;
  if (FAILED(plane->Update())) return E_FAIL;
  return plane->Render();
}

std::string PictureName(const char* stemFormat, int number) {
  char stem[64];
  // The stem is cut to 63 characters, and the format gets exactly one int argument.
  std::snprintf(stem, sizeof stem, stemFormat, number);
  std::string bmt = std::string(stem) + ".bmt";
  // Without the external file manager, the ".bma" name is returned without checking that it
  // exists.
  if (g_pExtFile && g_pExtFile->Exists(bmt.c_str())) return bmt;
  return std::string(stem) + ".bma";
}

IDirect3DTexture9* CreateTextTexture(CManageD3D* environment, UINT width, UINT height) {
  IDirect3DDevice9* device = environment ? environment->GetDevice() : nullptr;
  IDirect3DTexture9* texture = nullptr;
  if (!device ||
      FAILED(device->CreateTexture(width, height, 1, 0, D3DFMT_A4R4G4B4, D3DPOOL_MANAGED, &texture, nullptr)))
    return nullptr;
  // A texture that cannot be cleared is released, so the caller never receives one holding
  // leftover texels.
  if (!ClearTextTexture(texture)) {
    texture->Release();
    return nullptr;
  }
  return texture;
}

bool ClearTextTexture(IDirect3DTexture9* texture) {
  D3DSURFACE_DESC desc{};
  D3DLOCKED_RECT locked{};
  if (!texture || FAILED(texture->GetLevelDesc(0, &desc)) || FAILED(texture->LockRect(0, &locked, nullptr, 0)))
    return false;
  for (UINT y = 0; y < desc.Height; ++y)
    std::memset(static_cast<BYTE*>(locked.pBits) + static_cast<std::ptrdiff_t>(y) * locked.Pitch, 0, desc.Width * 2);
  texture->UnlockRect(0);
  return true;
}

}  // namespace vq4

/*
 * Shared helpers for the menu screens: input tests across both players, menu sound, Escape
 * detection, and thin wrappers that create, texture, place and draw CD3DSquare planes, plus
 * picture file naming. Most helpers treat a null argument as no-op, false or failure, so a screen
 * can call them with planes that failed to load.
 */
#include "virelquand/game/modes/mode_screen.h"

#include <cstdio>
#include <new>

#include "platform/win/winuser.h"
#include "virelquand/battle/system/manage_game_system.h"
#include "virelquand/engine/draw/d3d_square.h"
#include "virelquand/engine/draw/manage_d3d.h"
#include "virelquand/engine/draw/manage_texture.h"
#include "virelquand/engine/frame/d3d_app_frame.h"
#include "virelquand/game/app/net_link.h"
#include "common/core/vertex_types.h"
#include "common/core/window_steps.h"
#include "common/files/ext_file.h"
#include "common/input/manage_input.h"

namespace vq3 {

// Player 0 is tested before player 1, so when both trigger, player 0 is the one reported.
bool TriggeredByAny(CManageInput* input, int which, int* player) {
  if (!input) return false;
  for (int p = 0; p < 2; ++p)
    if (input->IsTriggered(p, which)) {
      if (player) *player = p;
      return true;
    }
  return false;
}

bool HeldByAny(CManageInput* input, int which) {
  return input && (input->IsHeld(0, which) || input->IsHeld(1, which));
}

// Resets the repeat delay for both players; the handlers call it right after a trigger test that
// succeeds.
void Consume(CManageInput* input, int which) {
  if (!input) return;
  input->SetRepeatDelay(0, which);
  input->SetRepeatDelay(1, which);
}

HRESULT PlayMenuSe(CManageGameSystem* gameSystem, int n) {
  // A missing game system counts as success, and any failure from PlaySe becomes E_FAIL.
  if (!gameSystem) return S_OK;
  return FAILED(gameSystem->PlaySe(n)) ? E_FAIL : S_OK;
}

bool InNetworkBattle() { return g_pNetBattle != nullptr; }

// Never reports Escape during a network battle, and only when the key is down in the application's
// window.
bool EscapePressed() {
  if (InNetworkBattle()) return false;
  const CD3DAppFrame* app = CD3DAppFrame::Application();
  return app && vq::IsKeyDownInWindow(app->Window(), VK_ESCAPE);
}

CD3DSquare* CreateScreenPlane(CManageD3D* environment, float width, float height, float x, float y, int blendMode,
                              const char* picture) {
  if (!environment) return nullptr;
  CD3DSquare* plane = new (std::nothrow) CD3DSquare;
  if (!plane) return nullptr;
  const float size[2] = {width, height};
  const float position[3] = {x, y, 0.0f};
  // On a failed Create the plane is deleted here, so the caller gets either a working plane or
  // null.
  if (FAILED(plane->Create(environment, VERTEXTYPE_TLV_T, size, position, nullptr, nullptr, blendMode, picture, 0))) {
    delete plane;
    return nullptr;
  }
  return plane;
}

void ShowUV(CD3DSquare* plane, float u0, float v0, float u1, float v1) {
  if (!plane) return;
  const float rectangle[4] = {u0, v0, u1, v1};
  plane->SetUV(rectangle, 0);
}

void ShowTexels(CD3DSquare* plane, float x0, float y0, float x1, float y1, float sheetWidth, float sheetHeight) {
  // For example, texel 64 on a 256-wide sheet becomes u 0.25.
  ShowUV(plane, x0 / sheetWidth, y0 / sheetHeight, x1 / sheetWidth, y1 / sheetHeight);
}

void MovePlane(CD3DSquare* plane, float x, float y) {
  if (!plane) return;
  const float position[3] = {x, y, 0.0f};
  plane->SetPosition(position);
}

void SizePlane(CD3DSquare* plane, float width, float height) {
  if (!plane) return;
  const float size[2] = {width, height};
  plane->SetSize(size);
}

void TintPlane(CD3DSquare* plane, float r, float g, float b, float a) {
  if (!plane) return;
  const float colour[4] = {r, g, b, a};
  plane->SetDiffuse(colour);
}

HRESULT DrawPlane(CManageD3D* environment, CD3DSquare* plane) {
  if (!environment || !plane) return E_FAIL;
  // Only an index above 0 binds a texture; the blend mode is then set from the plane before it
  // renders.
  if (plane->GetTextureIndex() > 0) {
    CManageTexture* textures = environment->GetTextureManager();
    if (!textures || FAILED(textures->SetTexture(plane->GetTextureIndex(), 0))) return E_FAIL;
  }
  environment->ChangeBlendMode(plane->GetBlendMode());
  return plane->Render();
}

void FlatDrawing(CManageD3D* environment) {
  // With depth writes and depth testing off, later draws always cover earlier ones.
  environment->ChangeRenderState(D3DRS_ZWRITEENABLE, FALSE);
  environment->ChangeRenderState(D3DRS_ZENABLE, FALSE);
}

std::string PictureName(const char* stemFormat, int number) {
  char stem[64];
  // A stem longer than 63 characters is truncated.
  std::snprintf(stem, sizeof stem, stemFormat, number);
  const std::string bmt = std::string(stem) + ".bmt";
  // The .bma name is used only when archives are loaded and none of them holds the .bmt name;
  // otherwise the .bmt name is returned.
  if (g_pExtFile && g_pExtFile->ArchiveCount() > 0 && !g_pExtFile->Exists(bmt.c_str())) return std::string(stem) + ".bma";
  return bmt;
}

}  // namespace vq3

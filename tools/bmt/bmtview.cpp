/*
 * Shows one dropped BMT or BMA picture. A drop loads the first file into g_pTexture, and Render,
 * which Tool hands to the tool shell, draws it with the sprite made by CreateSprite; WM_PAINT only
 * clears.
 */
#include "tools/bmt/bmtview.h"

#include "platform/core/files.h"
#include "tools/bmt/texture_files.h"
#include "tools/bmt/tool_shell.h"

namespace bmtview {

void ClearView() {
  if (!g_pd3dDevice) return;
  g_pd3dDevice->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0);
  if (SUCCEEDED(g_pd3dDevice->BeginScene())) g_pd3dDevice->EndScene();
  g_pd3dDevice->Present(nullptr, nullptr, nullptr, nullptr);
}

void LoadDroppedTexture(HDROP drop) {
  // Released before reading, so a drop that fails leaves nothing drawn rather than the previous
  // picture.
  if (g_pTexture) g_pTexture->Release();
  g_pTexture = nullptr;
  const std::string path = bmt::DroppedFile(drop, 0);  // only the first file is shown
  std::vector<BYTE> file;
  std::string why;
  if (!platform::ReadWholeFile(path, file))
    bmt::ShowWrong(nullptr, bmt::kCannotOpen, path);
  else if (bmt::MagicOf(file) == bmt::TextureMagic::kOther)
    bmt::ShowWrong(nullptr, bmt::kWrongTypeText);
  else if (FAILED(bmt::LoadTextureFile(file, &why)))
    bmt::ShowWrong(nullptr, why, path);
  // Called on every path, since the drop handle must be released once the name has been read.
  DragFinish(drop);
}

void Render() {
  if (!g_pd3dDevice) return;
  // Cleared every frame, so that a picture's alpha blends over black once,
  // not over the frames before it.
  g_pd3dDevice->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0);
  if (SUCCEEDED(g_pd3dDevice->BeginScene())) {
    if (g_pSprite && g_pTexture && SUCCEEDED(g_pSprite->Begin(D3DXSPRITE_ALPHABLEND))) {
      D3DXVECTOR3 at(0, 0, 0);
      // White modulation leaves the texture's colours as they are, and no source rectangle means
      // it is drawn whole.
      g_pSprite->Draw(g_pTexture, nullptr, nullptr, &at, D3DCOLOR_ARGB(255, 255, 255, 255));
      g_pSprite->End();
    }
    g_pd3dDevice->EndScene();
  }
  g_pd3dDevice->Present(nullptr, nullptr, nullptr, nullptr);
}

HRESULT CreateSprite() { return D3DXCreateSprite(g_pd3dDevice, &g_pSprite); }

LRESULT MsgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      ClearView();  // a paint request is posted once, so nothing is left to validate
      return 0;
    case WM_DROPFILES:
      LoadDroppedTexture(reinterpret_cast<HDROP>(wParam));
      return 0;
    default:
      return bmt::DefToolProc(hwnd, message, wParam, lParam);
  }
}

// Unlike the converters, this window is given a sprite maker and a frame function.
bmt::ToolWindow Tool() { return bmt::ToolWindow{kTitle, kWidth, kHeight, MsgProc, false, CreateSprite, Render}; }

int WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) { return bmt::RunToolWindow(instance, Tool()); }

}  // namespace bmtview

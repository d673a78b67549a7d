#pragma once
// The launcher's dialog drawn with Dear ImGui in its window: the controls at
// their places in the template, enabled and checked as the launcher says,
// the two status lines, and the user's clicks and keys handed to the
// launcher and the edit fields.
#include <deque>
#include <vector>

#include "platform/d3d9/d3d9.h"
#include "platform/imgui/imgui_window.h"
#include "tools/netvstool/launcher.h"

namespace netvstool {

// The dialog's face colour and its text's colour.
inline constexpr D3DCOLOR kFaceColour = D3DCOLOR_XRGB(240, 240, 240);

class DialogView {
 public:
  HRESULT Create(HWND window, IDirect3DDevice9* device);
  void Release();

  // A message of the window: mouse input and keys for the edit fields; true when taken.
  bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

  // One frame of the dialog into the back buffer (the caller presents it).
  HRESULT Frame(Launcher& launcher);

  platform::ImGuiWindow& ui() { return ui_; }

 private:
  void ApplyKeys();

  IDirect3DDevice9* device_ = nullptr;
  platform::ImGuiWindow ui_;
  struct KeyChange {
    int vk;
    bool down;
  };
  std::deque<KeyChange> keys_;
  std::vector<unsigned> characters_;
};

// The ImGui calls of one frame of the dialog (inside NewFrame and Render).
void DrawDialog(Launcher& launcher);

}  // namespace netvstool

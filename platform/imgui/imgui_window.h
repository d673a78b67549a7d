#pragma once
// Dear ImGui in one of our windows, drawn through the window's Direct3D 9
// device: the tools' dialogs. The layer owns an ImGui context, its font as a
// texture, and turns the window's mouse messages into ImGui input.
//
// A frame: HandleMessage for each message of the window, NewFrame, the ImGui
// calls, then Render between the caller's BeginScene and EndScene.
#include <memory>
#include <string>

#include "platform/d3d9/d3d9.h"
#include "platform/win/winuser.h"

struct ImGuiContext;

namespace platform {

class ImGuiWindow {
 public:
  ImGuiWindow();
  ~ImGuiWindow();
  ImGuiWindow(const ImGuiWindow&) = delete;
  ImGuiWindow& operator=(const ImGuiWindow&) = delete;

  // Binds the layer to a window and the device that draws into it. The font
  // is the first of the CJK faces installed (see FontPath), `pixels` high.
  HRESULT Create(HWND window, IDirect3DDevice9* device, float pixels = 15.0f);
  void Release();
  bool created() const { return context_ != nullptr; }
  ImGuiContext* context() const { return context_; }

  // Makes sure the font has the characters of this UTF-8 text from the next
  // NewFrame on (the font holds the characters asked for, not all of Unicode).
  void NeedText(const std::string& utf8);
  // True when the font has a glyph of this character.
  bool HasGlyph(unsigned codePoint) const;

  // Feeds a message of the window to ImGui; true when it was mouse input.
  // Client positions are scaled to the back buffer, which the viewport covers.
  // Button changes reach ImGui one per frame, so that a press and a release
  // between two frames still make a click.
  bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

  // Starts a frame of the back buffer's size (makes this layer's context current).
  HRESULT NewFrame();
  // Ends the frame and draws it; the device's drawing state is put back after.
  HRESULT Render();

  // The font file used: WenQuanYi Micro Hei (every character of the tools'
  // Chinese titles), else IPA Gothic, else "" for ImGui's built-in font.
  static std::string FontPath();

 private:
  struct Impl;
  HRESULT BuildFont();

  ImGuiContext* context_ = nullptr;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform

/*
 * Gathers one frame's story inputs from the input manager, the space bar and the cursor, scales
 * the cursor to the 800 x 600 screen, and afterwards holds back whatever a step took.
 */
#include "virelquand/game/story/modes/novel_inputs.h"

#include "platform/win/winuser.h"
#include "common/input/manage_input.h"

namespace vq3 {

void ScaleNovelCursor(long clientX, long clientY, int clientWidth, int clientHeight, int& x, int& y) {
  const unsigned w = clientWidth > 0 ? static_cast<unsigned>(clientWidth) : 800u;
  const unsigned h = clientHeight > 0 ? static_cast<unsigned>(clientHeight) : 600u;
  // For a client 1600 wide, clientX 800 gives 800 * 800 / 1600 = 400.
  x = static_cast<int>(static_cast<unsigned>(clientX) * 800u / w);
  y = static_cast<int>(static_cast<unsigned>(clientY) * 600u / h);
}

NovelInputs ReadNovelInputs(const CManageInput* input, int clientWidth, int clientHeight) {
  NovelInputs in;
  if (input) {
    for (int i = 0; i < kNovelInputCount; ++i) in.triggered[i] = input->IsTriggered(0, i) || input->IsTriggered(1, i);
    in.leftPress = input->GetMouseButton(0) != 0;
    in.rightPress = input->GetMouseButton(1) != 0;
    in.wheel = input->GetMouseWheel();
  }
  in.spaceHeld = (GetAsyncKeyState(VK_SPACE) & 0x8000) != 0;
  POINT p{0, 0};
  // If GetCursorPos fails the cursor reads as 0, 0; with no active window it stays in screen
  // coordinates.
  if (GetCursorPos(&p)) {
    if (HWND window = GetActiveWindow()) ScreenToClient(window, &p);
  }
  // A cursor left of or above the client counts from 0.
  ScaleNovelCursor(p.x < 0 ? 0 : p.x, p.y < 0 ? 0 : p.y, clientWidth, clientHeight, in.cursorX, in.cursorY);
  return in;
}

void HoldBackNovelInputs(CManageInput* input, const NovelInputs& inputs) {
  if (!input) return;
  for (int i = 0; i < kNovelInputCount; ++i) {
    if (!(inputs.taken & (1u << i))) continue;
    input->SetRepeatDelay(0, i);
    input->SetRepeatDelay(1, i);
  }
}

}  // namespace vq3

#pragma once
// The inputs of one frame of the story mode and its menu, read once from the
// input manager, the mouse and the space bar: either player's triggered
// logical inputs, the mouse presses and wheel, and the cursor on the 800 x 600
// screen. What a step takes is marked, so that a later check in the same
// frame does not take it again, and held back afterwards for both players.
#include "platform/core/win32_types.h"

class CManageInput;

namespace vq3 {

enum NovelInput {
  kNovelLeft = 0,
  kNovelRight = 1,
  kNovelUp = 2,
  kNovelDown = 3,
  kNovelButton1 = 4,
  kNovelButton2 = 5,
  kNovelMenuButton = 8,
  kNovelInputCount = 10,
};

struct NovelInputs {
  bool triggered[kNovelInputCount] = {};
  bool leftPress = false;
  bool rightPress = false;
  int wheel = 0;  // positive: turned away from the player
  bool spaceHeld = false;
  int cursorX = 0;
  int cursorY = 0;
  unsigned taken = 0;  // inputs taken this frame

  // Triggered and not yet taken this frame.
  bool Has(int input) const { return triggered[input] && !(taken & (1u << input)); }
  // Has, and marks it taken.
  bool Take(int input) {
    if (!Has(input)) return false;
    taken |= 1u << input;
    return true;
  }
};

// The client position of the cursor on a client of the given size, scaled to
// the 800 x 600 screen (unsigned division; a client of no size counts as 800 x 600).
void ScaleNovelCursor(long clientX, long clientY, int clientWidth, int clientHeight, int& x, int& y);
// Reads the frame's inputs: the input manager's triggered flags of both
// players and its mouse values, the space bar, the cursor over the active window.
NovelInputs ReadNovelInputs(const CManageInput* input, int clientWidth, int clientHeight);
// Holds back every taken input for both players.
void HoldBackNovelInputs(CManageInput* input, const NovelInputs& inputs);

}  // namespace vq3

/*
 * Places the select screen's icons on a four-column grid, walks the cursor over that grid, and
 * gives each side fixed points for where its portrait starts and where its name plate sits.
 */
#include "virelquand/game/modes/rules/select_rules.h"

namespace vq3 {

// Each column sits 12 pixels lower than the one to its left, and the whole grid is raised 48
// pixels for each row after the first. With 13 icons, icon 0 lands at x 328, y 300 - 144 - 18 =
// 138.
ScreenPoint IconPosition(int i, int count) {
  const int column = i % kIconColumns;
  const int row = i / kIconColumns;
  const int lastRow = (count - 1) / kIconColumns;
  return {48.0f * (static_cast<float>(column) - 1.5f) + 400.0f,
          96.0f * static_cast<float>(row) + 300.0f - 48.0f * static_cast<float>(lastRow) +
              12.0f * static_cast<float>(column) - 18.0f};
}

int GridMove(int cursor, int input, int count) {
  if (count <= 0) return 0;
  switch (input) {
    case 0:
      return cursor <= 0 ? count - 1 : cursor - 1;
    case 1:
      return cursor + 1 >= count ? 0 : cursor + 1;
    case 2: {
      if (cursor - kIconColumns >= 0) return cursor - kIconColumns;
      // The last icon of the same column.
      int last = cursor;
      while (last + kIconColumns < count) last += kIconColumns;
      return last;
    }
    case 3:
      return cursor + kIconColumns < count ? cursor + kIconColumns : cursor % kIconColumns;
    default:
      return cursor;
  }
}

ScreenPoint PortraitStart(int side) {
  return {side == 0 ? 400.0f - 480.0f : 400.0f + 480.0f, 260.0f + 80.0f * static_cast<float>(side)};
}

ScreenPoint NamePlatePosition(int side) {
  return {180.0f + 440.0f * static_cast<float>(side), 525.0f - 445.0f * static_cast<float>(side)};
}

}  // namespace vq3

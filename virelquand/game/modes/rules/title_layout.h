#pragma once
// The title menu's rules apart from its pictures: the wheel's cursor and the
// labels it shows while it slides, the options page's rows, how left and
// right change each setting, and which value cell a row shows.
#include "virelquand/game/system/config_file.h"

namespace vq3 {

// The menu's items; each but the options is the game type or mode it starts.
enum TitleItem {
  kItemArcade = 0,
  kItemVersusComputer = 1,
  kItemVersusHuman = 2,
  kItemTraining = 3,
  kItemWatch = 4,
  kItemOptions = 5,
  kItemReplays = 6,
  kItemStory = 7,
  kItemQuit = 8,
  kTitleItemCount = 9,
};

// The options page's rows.
enum OptionRow {
  kRowDisplay = 0,  // shown only (F4 switches it)
  kRowDepth = 1,    // shown only
  kRowFrameRate = 2,
  kRowEffects = 3,
  kRowFilter = 4,
  kRowSound = 5,
  kRowMusic = 6,
  kRowLevel = 7,
  kRowRounds = 8,
  kRowLife = 9,
  kRowSpeed = 10,
  kRowBack = 11,
  kOptionRowCount = 12,
};

// cursor + step over 0 .. count - 1, wrapping at both ends.
int WrapCursor(int cursor, int step, int count);

// Left (direction -1) or right (+1) on an options row: the copy changes as
// far as the row allows. True when a value changed (a value at its bound,
// the shown-only rows and the back row change nothing).
bool ChangeOption(ConfigBlock& settings, int row, int direction);

// The value cell a row shows (0 up to its cell count - 1).
int OptionCell(const ConfigBlock& settings, int row);

// Where a row's value is drawn: centre x, y and its width (height 30).
struct OptionValuePlace {
  float x;
  float y;
  float width;
};
OptionValuePlace OptionValueAt(int row);

// One item label of the wheel as it is drawn (200 x 30 at x 400).
struct WheelLabel {
  int item;
  float y;
  float alpha;
};
// The labels the wheel shows at this slide (-1 to 1) and menu alpha m: the
// current item, the one before and the one after, and while it slides the
// one beyond in the direction it comes from. Returns how many were written.
int WheelLabels(int cursor, float slide, float m, WheelLabel out[4]);

// The slide moved 0.125 towards 0, stopping there.
float SettleSlide(float slide);

}  // namespace vq3

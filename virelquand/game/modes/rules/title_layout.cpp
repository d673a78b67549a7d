/*
 * Applies the title menu's rules to a ConfigBlock's words: the wrapping cursor, left and right on
 * each options row (through two helpers that move a value only within its bounds and report
 * whether it moved), the value cell each row shows, and where that value and the wheel's labels
 * are drawn. OptionCell's result indexes the cells that sheets::kOptionCells lays out for each
 * row, so both must follow the same order of values.
 */
#include "virelquand/game/modes/rules/title_layout.h"

#include <cmath>

#include "virelquand/game/modes/rules/mode_sheets.h"

namespace vq3 {

int WrapCursor(int cursor, int step, int count) {
  if (count <= 0) return 0;
  int c = (cursor + step) % count;
  // In C++ the result of % keeps the dividend's sign, so cursor 0 with step -1 over 9 items gives
  // -1, which is corrected to 8.
  return c < 0 ? c + count : c;
}

namespace {

// value + step within [low, high]; true when it moved.
bool Step(std::int32_t& value, int step, int low, int high) {
  const std::int32_t next = value + step;
  // A step that would leave the bounds changes nothing and returns false.
  if (next < low || next > high) return false;
  value = next;
  return true;
}

// from -> to (one direction of a two-valued row).
bool Flip(std::int32_t& value, int from, int to) {
  if (value != from) return false;
  value = to;
  return true;
}

}  // namespace

bool ChangeOption(ConfigBlock& settings, int row, int direction) {
  std::int32_t* w = settings.word;
  const bool right = direction > 0;
  switch (row) {
    case kRowFrameRate:
      return right ? Flip(w[kConfigFrameRate], 30, 60) : Flip(w[kConfigFrameRate], 60, 30);
    case kRowEffects: {
      const std::int32_t before = w[kConfigEffectFlags];
      // Only bit 0 is set or cleared; the other flag bits stay as they were.
      w[kConfigEffectFlags] = right ? (before | 1) : (before & ~1);
      return w[kConfigEffectFlags] != before;
    }
    case kRowFilter:
      return right ? Flip(w[kConfigFilter], 0, 1) : Flip(w[kConfigFilter], 1, 0);
    case kRowSound:
    case kRowMusic: {
      // Right only turns an off switch on; left lowers a 2 (off) to 1 as well.
      std::int32_t& v = w[row == kRowSound ? kConfigSound : kConfigMusic];
      return right ? Flip(v, 0, 1) : Step(v, -1, 0, 2);
    }
    case kRowLevel:
      return Step(w[kConfigLevel], right ? 1 : -1, 0, 3);
    case kRowRounds:
      return Step(w[kConfigRounds], right ? 1 : -1, 1, 3);
    case kRowLife:
      // Right lowers the setting (towards full life), left raises it.
      return Step(w[kConfigLife], right ? -1 : 1, 0, 2);
    case kRowSpeed:
      return Step(w[kConfigSpeed], right ? 1 : -1, 0, 2);
    default:
      return false;
  }
}

int OptionCell(const ConfigBlock& settings, int row) {
  const std::int32_t* w = settings.word;
  // The clamp stops a stored value outside its range from picking a cell the row does not have.
  auto clamp = [](std::int32_t v, int low, int high) { return v < low ? low : v > high ? high : static_cast<int>(v); };
  switch (row) {
    case kRowDisplay: return w[kConfigWindowed] != 0 ? 0 : 1;
    // Any depth other than 16 shows the 24-bit cell.
    case kRowDepth: return w[kConfigColourDepth] == 16 ? 0 : 1;
    case kRowFrameRate: return w[kConfigFrameRate] == 30 ? 0 : 1;
    case kRowEffects: return (w[kConfigEffectFlags] & 1) != 0 ? 1 : 0;
    case kRowFilter: return w[kConfigFilter] != 0 ? 1 : 0;
    // A value of 2 shows the off cell, just as 0 does.
    case kRowSound: return w[kConfigSound] == 1 ? 1 : 0;
    case kRowMusic: return w[kConfigMusic] == 1 ? 1 : 0;
    case kRowLevel: return clamp(w[kConfigLevel], 0, 3);
    case kRowRounds: return clamp(w[kConfigRounds], 1, 3) - 1;
    case kRowLife: return clamp(w[kConfigLife], 0, 2);
    case kRowSpeed: return clamp(w[kConfigSpeed], 0, 2);
    default: return 0;
  }
}

OptionValuePlace OptionValueAt(int row) {
  // Rows outside 0 to 10, including the back row, get width 0. Row 2 (width 50) is centred at x
  // 435, y 168.
  const float width = row >= 0 && row <= kRowSpeed ? sheets::kOptionCells[row].width : 0.0f;
  // Every value starts at x 410; the rows are 34 pixels apart.
  return {410.0f + width / 2.0f, 100.0f + 34.0f * static_cast<float>(row), width};
}

int WheelLabels(int cursor, float slide, float m, WheelLabel out[4]) {
  const float shift = 30.0f * slide;
  int n = 0;
  // At slide 0.5 and m 1 the current label is at y 475 with alpha 0.75, the previous one at 445
  // with 0.75, the next at 505 with 0.25, and the one two back at 415 with 0.25. At slide 0 only
  // three labels are written, with alphas 1, 0.5 and 0.5.
  out[n++] = {cursor, 460.0f + shift, m * (1.0f - std::fabs(slide) / 2.0f)};
  out[n++] = {WrapCursor(cursor, -1, kTitleItemCount), 430.0f + shift, m * (slide + 1.0f) / 2.0f};
  out[n++] = {WrapCursor(cursor, 1, kTitleItemCount), 490.0f + shift, m * (1.0f - slide) / 2.0f};
  if (slide > 0.0f)
    out[n++] = {WrapCursor(cursor, -2, kTitleItemCount), 400.0f + shift, m * slide / 2.0f};
  else if (slide < 0.0f)
    out[n++] = {WrapCursor(cursor, 2, kTitleItemCount), 520.0f + shift, m * -slide / 2.0f};
  return n;
}

float SettleSlide(float slide) {
  // From 0.3 one call gives 0.175, and from 0.1 the slide stops at 0, so a full slide of 1 settles
  // in eight calls.
  if (slide > 0.0f) return slide - 0.125f > 0.0f ? slide - 0.125f : 0.0f;
  if (slide < 0.0f) return slide + 0.125f < 0.0f ? slide + 0.125f : 0.0f;
  return 0.0f;
}

}  // namespace vq3

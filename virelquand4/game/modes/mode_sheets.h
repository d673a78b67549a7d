#pragma once

namespace vq4 {

// Where the mode screens find their pieces on their picture sheets, in texels.
// The demo data paints its sheets from the same table, so the pictures and the
// code that cuts them agree.
namespace sheets {

struct Rect {
  float x0, y0, x1, y1;
};

// "obj/tex_ic%02d.bmt", 256 x 256: the icon in the upper half, below it one
// name strip per player (player p's in rows 129 + 64p to 189 + 64p).
constexpr char kIconStem[] = "obj/tex_ic%02d";  // ".bmt", or ".bma" where no ".bmt" is
constexpr float kIconSheet = 256.0f;
constexpr Rect kIcon = {1.0f, 1.0f, 257.0f, 129.0f};
constexpr Rect IconName(int player) { return {1.0f, 129.0f + 64.0f * player, 257.0f, 189.0f + 64.0f * player}; }

// "obj/tex_sell%02d.bmt", 512 x 512: the portrait in rows 0 to 480, the name
// plate in rows 480 to 512.
constexpr char kPortraitStem[] = "obj/tex_sell%02d";
constexpr float kPortraitSheet = 512.0f;
constexpr float kPortraitRows = 480.0f;

// "obj/tex_rdy%02d.bmt", 512 x 512: a band picture whose middle rows the
// battle preparation narrows in on, the name strip in its bottom 32 rows.
constexpr char kReadyStem[] = "obj/tex_rdy%02d";
constexpr float kReadySheet = 512.0f;

// Character select.
// "obj/tex_sys47.bmt", 1024 x 256: the top and the bottom band.
constexpr float kBandSheetWidth = 1024.0f, kBandSheetHeight = 256.0f;
constexpr Rect kTopBand = {0.0f, 0.0f, 800.0f, 101.0f};
constexpr Rect kBottomBand = {0.0f, 128.0f, 800.0f, 229.0f};
// "obj/tex_sys24.bmt", 256 x 128: the stage wheel's items, stages 0 to 2 and
// random, 32 rows each.
constexpr float kStageSheetWidth = 256.0f, kStageSheetHeight = 128.0f;
constexpr int kStageItems = 4;
constexpr Rect StageItem(int item) { return {0.0f, 32.0f * item, 256.0f, 32.0f * item + 32.0f}; }
// "obj/tex_sys42.bmt", 256 x 256: a 128 x 32 music label per music setting,
// eight to a column.
constexpr float kMusicSheet = 256.0f;
constexpr int kMusicLabels = 16;
constexpr Rect MusicLabel(int setting) {
  return {128.0f * (setting / 8), 32.0f * (setting % 8), 128.0f * (setting / 8) + 128.0f,
          32.0f * (setting % 8) + 32.0f};
}
// "obj/tex_sys51.bmt", 256 x 64: the cursor frame of side s at x 128 s.
constexpr float kCursorSheetWidth = 256.0f, kCursorSheetHeight = 64.0f;
constexpr Rect CursorFrame(int side) { return {128.0f * side, 0.0f, 128.0f * side + 128.0f, 64.0f}; }
// "obj/tex_sys11.bmt" (the stage window behind the wheel, 256 x 128) and the
// background layers "obj/tex_sys48.bmt" and "obj/tex_sys49.bmt" (512 x 512)
// are drawn whole.

// Options: "obj/tex_sys76.bmt" (800 x 600) is the background; "obj/tex_sys69.bmt",
// 1024 x 1024, holds in its top-left quarter a label per row, the values of
// each row, digits and bars (the battle's no-time-limit mark lies elsewhere
// on the same sheet).
constexpr float kOptionSheet = 1024.0f;
constexpr int kOptionRows = 12;
constexpr int kOptionValuesPerRow = 4;
constexpr Rect OptionLabel(int row) { return {0.0f, 32.0f * row, 200.0f, 32.0f * row + 30.0f}; }
constexpr Rect OptionValue(int row, int value) {
  return {200.0f + 78.0f * value, 32.0f * row, 278.0f + 78.0f * value, 32.0f * row + 30.0f};
}
constexpr Rect OptionDigit(int digit) { return {16.0f * digit, 384.0f, 16.0f * digit + 16.0f, 414.0f}; }
constexpr Rect kOptionBarDark = {0.0f, 416.0f, 32.0f, 446.0f};
constexpr Rect kOptionBarLight = {32.0f, 416.0f, 64.0f, 446.0f};

// Battle end: "obj/tex_sys19.bmt" (800 x 600) is the background; the prompt
// sheet "obj/tex_sys27.bmt" is 256 x 256 and the window "obj/tex_sys50.bmt"
// 1024 x 256, both cut where the battle end says.
constexpr float kPromptSheet = 256.0f;
constexpr float kWindowSheetWidth = 1024.0f, kWindowSheetHeight = 256.0f;

// Record viewer.
// "obj/tex_sys25.bmt", 256 x 512: a name strip per game type (rows 32 t),
// then one per character (rows 32 (6 + c)).
constexpr float kNameSheetWidth = 256.0f, kNameSheetHeight = 512.0f;
constexpr Rect GameTypeName(int type) { return {0.0f, 32.0f * type, 256.0f, 32.0f * type + 32.0f}; }
constexpr Rect CharacterName(int c) { return {0.0f, 32.0f * (6 + c), 256.0f, 32.0f * (6 + c) + 32.0f}; }
// "obj/tex_sys31.bmt", 1024 x 64: character icons of 128 x 32, 8 to a row.
constexpr float kRecordIconSheetWidth = 1024.0f, kRecordIconSheetHeight = 64.0f;
constexpr Rect RecordIcon(int c) {
  return {128.0f * (c % 8), 32.0f * (c / 8), 128.0f * (c % 8) + 128.0f, 32.0f * (c / 8) + 32.0f};
}
// "obj/tex_sys26.bmt", 512 x 256: 256 x 32 cells, two to a row.
constexpr float kRecordItemSheetWidth = 512.0f, kRecordItemSheetHeight = 256.0f;
enum RecordItem {
  kItemCharacterPage = 0,  // page titles
  kItemVersusPage,
  kItemReplayPage,
  kItemPlayTime,
  kItemBattles,
  kItemPlayed,
  kItemShare,
  kItemResetQuestion,
  kItemDeleteQuestion,
  kItemYes,
  kItemNo,
  kItemCursor,
  kItemWinner,
  kItemPageOf,
  kItemCount,
};
constexpr Rect RecordItemCell(int item) {
  return {256.0f * (item % 2), 32.0f * (item / 2), 256.0f * (item % 2) + 256.0f, 32.0f * (item / 2) + 32.0f};
}

// Network lobby: "obj/tex_sys19.bmt" (800 x 600) is the background;
// "obj/tex_sys79.bmt", 256 x 256, holds the title, the page label, the lobby
// indicator (closed and open), the key guide, the cursor bar, the port and
// delay boxes and one icon per peer state.
constexpr float kLobbySheet = 256.0f;
constexpr Rect kLobbyTitle = {0.0f, 0.0f, 256.0f, 40.0f};
constexpr Rect kLobbyPageLabel = {0.0f, 40.0f, 110.0f, 70.0f};
constexpr Rect LobbyIndicator(int open) {
  return {110.0f, 40.0f + 30.0f * (open ? 1 : 0), 250.0f, 70.0f + 30.0f * (open ? 1 : 0)};
}
constexpr Rect kLobbyGuide = {0.0f, 160.0f, 230.0f, 204.0f};
constexpr Rect kLobbyCursorBar = {0.0f, 220.0f, 256.0f, 256.0f};
constexpr Rect kLobbyPortBox = {110.0f, 100.0f, 210.0f, 130.0f};
constexpr Rect kLobbyDelayBox = {110.0f, 130.0f, 210.0f, 160.0f};
constexpr int kLobbyPeerStates = 3;  // unknown, waiting, busy
constexpr Rect LobbyStateIcon(int state) { return {0.0f, 70.0f + 30.0f * state, 100.0f, 100.0f + 30.0f * state}; }

}  // namespace sheets

}  // namespace vq4

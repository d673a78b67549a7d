#pragma once
// Where the mode screens of this edition find their pieces on their picture
// sheets, in texels. The demo data paints its sheets from the same table, so
// the pictures and the code that cuts them agree.
namespace vq3::sheets {

struct Rect {
  float x0, y0, x1, y1;
};

// ---- Title menu: "obj/tex_sys44.bmt", 1024 x 1024 ----
constexpr char kTitleAtlas[] = "obj/tex_sys44.bmt";
constexpr float kTitleAtlasSize = 1024.0f;
constexpr Rect kTitlePicture = {0.5f, 0.5f, 800.5f, 600.5f};
constexpr Rect kOptionsBackground = {0.5f, 600.5f, 400.5f, 900.5f};
// Item n's label, 200 x 30, in the column right of the title picture.
constexpr Rect TitleItemLabel(int n) { return {800.5f, 30.0f * n + 0.5f, 1000.5f, 30.0f * n + 30.5f}; }
// The pulsing bar behind the current item or row, stretched to 800 x 64.
constexpr Rect kTitleHighlight = {800.5f, 300.5f, 1023.5f, 331.5f};
// Option row i's label, 192 x 30: one column with an empty slot after the fifth.
constexpr Rect OptionLabel(int row) {
  const int slot = row < 5 ? row : row + 1;
  return {400.5f, 600.5f + 30.0f * slot, 592.5f, 630.5f + 30.0f * slot};
}
// The value cells of the option rows 0 to 10: each row's cells lie side by
// side from x 592, as many to a sheet row as fit, the sheet rows from 600 on.
struct OptionCells {
  int firstSheetRow;
  float width;  // texels, and pixels on the screen
  int count;
  int perSheetRow;
};
constexpr OptionCells kOptionCells[11] = {
    {0, 150.0f, 2, 2},   // 0 display: windowed, full screen
    {1, 150.0f, 2, 2},   // 1 colour depth: 16, 24 bits
    {2, 50.0f, 2, 8},    // 2 frame rate: 30, 60
    {3, 100.0f, 2, 4},   // 3 effects: off, on
    {4, 100.0f, 2, 4},   // 4 filter: point, linear
    {5, 50.0f, 2, 8},    // 5 sound effects: off, on
    {6, 50.0f, 2, 8},    // 6 music: off, on
    {7, 150.0f, 4, 2},   // 7 level 0 to 3 (two sheet rows)
    {9, 25.0f, 3, 16},   // 8 rounds 1 to 3
    {10, 100.0f, 3, 4},  // 9 life setting 0 to 2
    {11, 150.0f, 3, 2},  // 10 game speed 0 to 2 (two sheet rows)
};
constexpr Rect OptionValueCell(int row, int cell) {
  const OptionCells& c = kOptionCells[row];
  const float x = 592.5f + c.width * static_cast<float>(cell % c.perSheetRow);
  const float y = 600.5f + 30.0f * static_cast<float>(c.firstSheetRow + cell / c.perSheetRow);
  return {x, y, x + c.width, y + 30.0f};
}

// ---- Character select ----
// "obj/tex_sels%02d.bmt", 128 x 128: the icon's normal look in the left half,
// its highlighted look in the right half.
constexpr char kIconStem[] = "obj/tex_sels%02d.bmt";
// "obj/tex_sell%02d" (".bmt" or ".bma"): the portrait above, the name plate
// in the bottom sixteenth, as fractions of the sheet.
constexpr char kPortraitStem[] = "obj/tex_sell%02d";
constexpr Rect kPortraitUV = {1.0f / 1024.0f, 1.0f / 1024.0f, 1025.0f / 1024.0f, 961.0f / 1024.0f};
constexpr Rect kNamePlateUV = {1.0f / 1024.0f, 961.0f / 1024.0f, 1025.0f / 1024.0f, 1025.0f / 1024.0f};
// "obj/tex_sys11.bmt", 256 x 64: a colour cell every 20 texels in the top
// row (20 x 20), below them the two variant panels (64 x 32 each).
constexpr char kSelectItems[] = "obj/tex_sys11.bmt";
constexpr float kSelectItemsWidth = 256.0f, kSelectItemsHeight = 64.0f;
constexpr Rect ColourCell(int colour) { return {20.0f * colour, 0.0f, 20.0f * colour + 20.0f, 20.0f}; }
constexpr Rect VariantPanel(int variant) { return {64.0f * variant, 32.0f, 64.0f * variant + 64.0f, 64.0f}; }
// "obj/tex_sys51.bmt", 128 x 128: the cursor frame around an icon (its
// normal size, 48 x 96) of side 0 in the left half, side 1 in the right.
constexpr char kCursorFrames[] = "obj/tex_sys51.bmt";
constexpr float kCursorFramesSize = 128.0f;
constexpr Rect CursorFrame(int side) { return {64.0f * side, 0.0f, 64.0f * side + 64.0f, 128.0f}; }
// "obj/tex_sys24.bmt", 256 x 256: the stage list's items 0 to 7 (stages 0 to
// 6, then random), 32 rows each.
constexpr char kStageList[] = "obj/tex_sys24.bmt";
constexpr float kStageListSize = 256.0f;
constexpr Rect StageItem(int item) { return {0.0f, 32.0f * item, 256.0f, 32.0f * item + 32.0f}; }
// "obj/tex_sys42.bmt", 512 x 256: a 256 x 32 label per music choice (0 side
// 1's theme, 1 side 0's, 2 random, 3 + n character n's), eight to a column.
constexpr char kMusicList[] = "obj/tex_sys42.bmt";
constexpr float kMusicListWidth = 512.0f, kMusicListHeight = 256.0f;
constexpr Rect MusicItem(int choice) {
  return {256.0f * (choice / 8), 32.0f * (choice % 8), 256.0f * (choice / 8) + 256.0f, 32.0f * (choice % 8) + 32.0f};
}
// "obj/tex_sys47.bmt" (the bars, 800 x 120), "obj/tex_sys48.bmt" and
// "obj/tex_sys49.bmt" (the turning layers) are drawn whole.

// ---- Battle start: "obj/tex_rdy%02d" with the portrait's rectangles ----
constexpr char kReadyStem[] = "obj/tex_rdy%02d";

// ---- Battle end ----
// "obj/tex_sys27.bmt", 256 x 256: the continue question, its answers and the
// replay-save hint before and after the request. The story's defeat screen
// reads the question, the answers and the separator from the same sheet at
// fixed texels: yes, then the separator, then no, side by side.
constexpr char kContinueSheet[] = "obj/tex_sys27.bmt";
constexpr float kContinueSheetSize = 256.0f;
constexpr Rect kContinueQuestion = {0.0f, 0.0f, 180.0f, 40.0f};
constexpr Rect kContinueYes = {0.0f, 40.0f, 50.0f, 72.0f};
constexpr Rect kContinueSeparator = {50.0f, 40.0f, 70.0f, 72.0f};
constexpr Rect kContinueNo = {70.0f, 40.0f, 120.0f, 72.0f};
constexpr Rect kSaveHint = {0.0f, 80.0f, 256.0f, 112.0f};
constexpr Rect kSavedHint = {0.0f, 112.0f, 256.0f, 144.0f};
// "obj/tex_sys50.bmt", 1024 x 512, repeating across: the message window.
constexpr char kWindowSheet[] = "obj/tex_sys50.bmt";

// ---- Record viewer ----
// "obj/tex_sys25.bmt", 512 x 256: character n's name in column n / 8, row n mod 8.
constexpr char kNameList[] = "obj/tex_sys25.bmt";
constexpr Rect NameListUV(int n) {
  const float u = 0.5f * static_cast<float>(n / 8) + 1.0f / 512.0f;
  const float v = 0.125f * static_cast<float>(n % 8) + 1.0f / 512.0f;
  return {u, v, u + 0.5f, v + 0.125f};
}
// "obj/tex_sys31.bmt", 256 x 256: game type t's label in band t.
constexpr char kGameTypeLabels[] = "obj/tex_sys31.bmt";
constexpr Rect GameTypeUV(int t) {
  const float v = 0.1171875f * static_cast<float>(t) + 1.0f / 512.0f;
  return {0.0f, v, 1.0f, v + 0.1171875f};
}
// "obj/tex_sys26.bmt", 512 x 512: the record viewer's labels, each in its
// own cell of the sheet, drawn at the cell's size.
constexpr char kRecordItems[] = "obj/tex_sys26.bmt";
constexpr float kRecordItemsSize = 512.0f;
enum RecordItem {
  kItemVersusTitle,
  kItemRecordTitle,
  kItemReplayTitle,
  kItemPlayTime,
  kItemBattles,
  kItemCharacter,
  kItemHintMove,    // the versus page: up and down change the page
  kItemHintClear,   // the versus page: button 4 clears
  kItemClearQuestion,
  kItemDeleteQuestion,
  kItemYes,
  kItemNo,
  kItemHintReplays,  // the replay list: what the buttons do
  kItemDate,
  kItemGameType,
  kItemPlayers,
  kItemWinner,
  kItemLength,
  kRecordItemCount,
};
constexpr Rect kRecordItemCells[kRecordItemCount] = {
    {0, 0, 256, 40},      {256, 0, 512, 40},    {0, 40, 256, 80},     {256, 40, 396, 72},
    {256, 72, 406, 104},  {0, 80, 130, 112},    {0, 112, 200, 144},   {200, 112, 400, 144},
    {0, 144, 240, 176},   {240, 144, 480, 176}, {0, 176, 50, 208},    {50, 176, 100, 208},
    {0, 208, 300, 240},   {0, 240, 100, 272},   {100, 240, 200, 272}, {200, 240, 300, 272},
    {300, 240, 400, 272}, {400, 240, 500, 272},
};

// ---- Staff roll: "obj/tex_sys28.bmt", 512 x 512, cut by the roll's entries ----
constexpr char kStaffRollPicture[] = "obj/tex_sys28.bmt";
constexpr float kStaffRollPictureSize = 512.0f;

// ---- Shared backgrounds ----
constexpr char kFieldBackground[] = "obj/tex_sys19.bmt";  // 800 x 600 on the screen

}  // namespace vq3::sheets

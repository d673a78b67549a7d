/*
 * Runs the battle's pause menu as a small state machine over a cursor and a copy of the thirteen
 * TrainingState words. The battle_menu functions keep the rules apart from any device. Step moves
 * the cursor and edits setting words, Fade turns cursor and counter into an alpha, and Cells turns
 * state, cursor and counter into rectangles to draw. CBattleMenu::Init copies the words and builds
 * two planes. Update fades in, then feeds both players' triggered inputs to Step, then fades out
 * and reports 1. Draw darkens the screen with the fade plane, then renders every cell through the
 * one menu plane.
 */
#include "virelquand/battle/menu/battle_menu.h"

#include <algorithm>
#include <cstring>

#include "common/core/log.h"
#include "common/core/vertex_types.h"
#include "common/input/manage_input.h"
#include "virelquand/engine/draw/d3d_square.h"
#include "virelquand/engine/draw/manage_d3d.h"
#include "virelquand/engine/draw/manage_texture.h"

namespace vq3 {

namespace battle_menu {

namespace {

// Inputs of the input manager.
constexpr int kInputLeft = 0, kInputRight = 1, kInputUp = 2, kInputDown = 3, kInputButton1 = 4, kInputPause = 8;

// Texel size of the menu picture, the divisor that turns texel coordinates into UVs.
constexpr float kSheetU = 1024.0f;
constexpr float kSheetV = 512.0f;

// The largest value of rows 0..3.
int Maximum(int row) { return row == 0 ? 7 : 3; }

// A setting's value kept in its row's range: a stored value from elsewhere
// never picks a cell off the picture or steps from outside the range.
int ValueOf(const std::int32_t* state, int row) {
  // Row r reads word 1 + r, so row 0 is word 1 and row 7 is word 8.
  const std::int32_t v = state[kWordBehaviour + row];
  // Rows 4..7 are toggles: any nonzero word reads as 1.
  if (row >= 4) return v ? 1 : 0;
  return std::clamp(v, 0, Maximum(row));
}

// Right (+1) or left (-1) on a setting row: rows 0..2 wrap, row 3 stops at
// its ends, rows 4..7 toggle. True when the value changed.
bool Change(std::int32_t* state, int row, int step) {
  std::int32_t& word = state[kWordBehaviour + row];
  const std::int32_t before = word;
  // A toggle flips whichever way is pressed, so right and left in the same step flip it twice and
  // leave it as it was.
  if (row >= 4) {
    word = word ? 0 : 1;
  } else {
    int v = ValueOf(state, row) + step;
    // Rows 0..2 wrap: on row 0, 7 + 1 gives 0 and 0 - 1 gives 7. Row 3 clamps, so with its word at
    // 3 a right press stays at 3 and Change returns false.
    if (row < 3)
      v = v > Maximum(row) ? 0 : v < 0 ? Maximum(row) : v;
    else
      v = std::clamp(v, 0, Maximum(row));
    word = v;
  }
  // The result is compared with the stored word, not the clamped value, so a word of 9 on row 0
  // becoming 0 counts as a change.
  return word != before;
}

}  // namespace

// Playback shows only Leave and Back. Outside training, rows 0..8 are hidden and the list starts
// at Save.
int FirstRow(const std::int32_t* state) {
  if (state[kWordPlayback]) return kRowLeave;
  return state[kWordTraining] ? 0 : kRowSave;
}

int Step(int* cursor, std::int32_t* state, int inputs) {
  const bool training = state[kWordTraining] != 0;
  const bool playback = state[kWordPlayback] != 0;
  int used = 0;
  if (inputs & kUp) {
    // Up from the first shown row wraps to Back; the three tests match the three cases of
    // FirstRow.
    if ((playback && *cursor == kRowLeave) || (!training && *cursor == kRowSave) || (training && *cursor == 0))
      *cursor = kRowBack;
    else
      --*cursor;
    used |= kUp;
  }
  if (inputs & kDown) {
    // Down from Back wraps to the first shown row, chosen as FirstRow chooses it. Up and down in
    // one step both apply, up first, so the cursor ends where it began.
    if (*cursor == kRowBack)
      *cursor = playback ? kRowLeave : training ? 0 : kRowSave;
    else
      ++*cursor;
    used |= kDown;
  }
  // Left and right act only on the setting rows 0..7; on Restart, Save, Leave and Back they are
  // ignored and not reported as used.
  if (*cursor < kRowLeave && *cursor >= 0 && *cursor < kRowRestart) {
    // A press counts as used only when the value changed, so a press at the juggle row's end gets
    // no repeat delay in Update.
    if ((inputs & kRight) && Change(state, *cursor, 1)) used |= kRight;
    if ((inputs & kLeft) && Change(state, *cursor, -1)) used |= kLeft;
  }
  if (inputs & kSelect) {
    // Every select rewrites all three result words, clearing any copied in. Save sets both save
    // and leave, and Back sets none, which the battle reads as returning to the fight.
    state[kWordRestart] = *cursor == kRowRestart;
    state[kWordSave] = *cursor == kRowSave;
    state[kWordLeave] = *cursor == kRowSave || *cursor == kRowLeave;
    *cursor = kClosing;
    used |= kSelect;
  }
  return used;
}

float Fade(int cursor, int counter) {
  // The 20-step fade goes 0.05 per step: counter 10 gives 0.5 either way, and the closing step
  // with counter 21 clamps to 0.
  if (cursor == kOpening) return std::clamp(static_cast<float>(counter) * 0.05f, 0.0f, 1.0f);
  if (cursor == kClosing) return std::clamp(1.0f - static_cast<float>(counter) * 0.05f, 0.0f, 1.0f);
  return 1.0f;
}

std::vector<Cell> Cells(const std::int32_t* state, int cursor, int counter) {
  const float a = Fade(cursor, counter);
  // While opening or closing, the cursor is 98 or 99 and matches no row, so every row is drawn at
  // half alpha.
  auto alphaOf = [&](int row) { return row == cursor ? a : 0.5f * a; };
  std::vector<Cell> cells;
  for (int r = FirstRow(state); r <= kRowBack; ++r) {
    Cell c;
    const float fr = static_cast<float>(r);
    c.x = 256.0f;
    // Rows sit 35 pixels apart from y 120, with 15 extra before Restart: row 7 is at 365 and row 8
    // at 135 + 280 = 415.
    c.y = (r < 8 ? 120.0f : 135.0f) + 35.0f * fr;
    c.uv[0] = 1.0f / kSheetU;
    // Each label is a 30-texel strip of the left half of the sheet: row 2 spans v 60.5 to 90.5.
    c.uv[1] = (30.0f * fr + 0.5f) / kSheetV;
    c.uv[2] = 513.0f / kSheetU;
    c.uv[3] = (30.0f * fr + 30.5f) / kSheetV;
    c.alpha = alphaOf(r);
    cells.push_back(c);
  }
  // Value cells appear only in training outside playback, the same case in which FirstRow shows
  // the setting rows.
  if (!state[kWordTraining] || state[kWordPlayback]) return cells;
  auto value = [&](int row, float top, float y) {
    Cell c;
    c.x = 544.0f;
    c.y = y;
    c.uv[0] = 513.0f / kSheetU;
    c.uv[1] = top / kSheetV;
    c.uv[2] = 1025.0f / kSheetU;
    c.uv[3] = (top + 30.0f) / kSheetV;
    c.alpha = alphaOf(row);
    cells.push_back(c);
  };
  // Each setting takes a 30-texel strip from its own band in the right half of the sheet: guard
  // value 2 spans v 330.5 to 360.5. The rows' y values match their labels.
  value(0, 30.0f * static_cast<float>(ValueOf(state, 0)) + 0.5f, 120.0f);
  value(1, 30.0f * static_cast<float>(ValueOf(state, 1)) + 270.5f, 155.0f);
  value(2, 30.0f * static_cast<float>(ValueOf(state, 2)) + 360.5f, 190.0f);
  for (int row = 4; row < 8; ++row)
    value(row, 30.0f * static_cast<float>(ValueOf(state, row)) + 390.5f, 260.0f + 35.0f * static_cast<float>(row - 4));
  const int juggle = ValueOf(state, 3);
  // Juggle shows one of two strips, 240.5 for 0 and 270.5 for any nonzero value, and a separate
  // count cell when it is nonzero.
  value(3, juggle ? 270.5f : 240.5f, 225.0f);
  if (juggle > 0) {
    Cell c;
    c.x = 492.0f;
    c.y = 225.0f;
    c.width = 25.0f;
    c.height = 30.0f;
    // The count cell is 25 by 30 at x 492: juggle 2 spans v 306.5 to 331.5 and u 901 to 961.
    const float v = static_cast<float>(juggle);
    c.uv[0] = 901.0f / kSheetU;
    c.uv[1] = (25.0f * v + 256.5f) / kSheetV;
    c.uv[2] = 961.0f / kSheetU;
    c.uv[3] = (25.0f * v + 281.5f) / kSheetV;
    c.alpha = alphaOf(3);
    cells.push_back(c);
  }
  return cells;
}

}  // namespace battle_menu

using namespace battle_menu;

CBattleMenu::CBattleMenu() : environment(nullptr), state{}, cursor(kOpening), counter(0), texture(0) {}

CBattleMenu::~CBattleMenu() = default;

HRESULT CBattleMenu::Init(CManageD3D* env, const std::int32_t* words) {
  if (!env) {
    WriteLog(1, 1, "バトルメニューの初期化：Direct3D 環境管理クラスに NULL を指定しました。\n");
    return E_POINTER;
  }
  if (!words) {
    WriteLog(1, 1, "バトルメニューの初期化：バトルメニューのパラメータに NULL を指定しました。\n");
    return E_POINTER;
  }
  environment = env;
  // Reads exactly thirteen 32-bit words from the caller.
  std::memcpy(state, words, sizeof state);

  menuPlane = std::make_unique<CD3DSquare>();
  const float menuSize[2] = {512.0f, 512.0f};
  const float menuAt[3] = {320.0f, 240.0f, 0.0f};
  if (FAILED(menuPlane->Create(env, VERTEXTYPE_TLV_T, menuSize, menuAt, nullptr, nullptr, 2, "obj/tex_sys21.bmt", 0))) {
    WriteLog(0, 1, "バトルメニューの初期化：メニュー画像の読み込みに失敗しました。\n");
    return E_FAIL;
  }
  // Kept so Draw can rebind this texture after binding index 0 for the fade plane.
  texture = menuPlane->GetTextureIndex();
  fadePlane = std::make_unique<CD3DSquare>();
  const float screen[2] = {800.0f, 600.0f};
  const float centre[3] = {400.0f, 300.0f, 0.0f};
  const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  if (FAILED(fadePlane->Create(env, VERTEXTYPE_TLV, screen, centre, nullptr, black, 2, nullptr, 0))) {
    WriteLog(0, 1, "バトルメニューの初期化：フェードアウト用ポリゴンの生成に失敗しました。\n");
    return E_FAIL;
  }
  // Each Init restarts the fade in from the beginning.
  cursor = kOpening;
  counter = 0;
  return S_OK;
}

HRESULT CBattleMenu::Update(CManageInput* input) {
  if (cursor == kOpening) {
    if (++counter >= kFadeSteps) {
      // After 20 steps the menu opens with Back selected; no input is read while opening.
      cursor = kRowBack;
      counter = 0;
    }
    return 0;
  }
  if (cursor == kClosing) {
    ++counter;
    // Returns 1 only once the counter passes 20, on the 21st step after the select, when Fade has
    // reached 0.
    return counter > kFadeSteps ? 1 : 0;
  }

  struct Binding {
    int input;
    int bit;
  };
  static constexpr Binding kBindings[] = {{kInputLeft, kLeft}, {kInputRight, kRight},     {kInputUp, kUp},
                                          {kInputDown, kDown}, {kInputButton1, kSelect}, {kInputPause, kSelect}};
  int inputs = 0;
  // Either player's trigger sets the bit, so both players control the menu, and Button1 and Pause
  // both select.
  if (input)
    for (const Binding& b : kBindings)
      for (int player = 0; player < CManageInput::kPlayers; ++player)
        if (input->IsTriggered(player, b.input)) inputs |= b.bit;
  const int used = Step(&cursor, state, inputs);
  // An input acted on waits its repeat delay for both players, so that a
  // held key steps at the menu's pace and the closing press opens nothing.
  if (input)
    for (const Binding& b : kBindings) {
      if (!(used & b.bit)) continue;
      bool given = false;
      for (int player = 0; player < CManageInput::kPlayers; ++player) given |= input->IsTriggered(player, b.input) != 0;
      // Only inputs that some player triggered this step get the delay, for both players.
      if (given)
        for (int player = 0; player < CManageInput::kPlayers; ++player) input->SetRepeatDelay(player, b.input);
    }
  // The select step restarts the counter, so closing fades from full alpha.
  if (cursor == kClosing) counter = 0;
  return 0;
}

HRESULT CBattleMenu::Draw() {
  // Returns E_FAIL until Init has made both planes.
  if (!environment || !menuPlane || !fadePlane) return E_FAIL;
  environment->ChangeRenderState(D3DRS_ZWRITEENABLE, FALSE);
  environment->ChangeRenderState(D3DRS_ZENABLE, FALSE);
  // Set, not changed: what drew before may have left the device's blend
  // states apart from the cached mode.
  environment->SetBlendMode(2);
  CManageTexture* textures = environment->GetTextureManager();
  if (textures) textures->SetTexture(0, 0);

  // The darkening tops out at 0.7 alpha, so the battle stays visible behind the menu.
  fadePlane->SetAlpha(0.7f * Fade(cursor, counter));
  if (FAILED(fadePlane->Render())) {
    WriteLog(0, 1, "バトルメニュー：描画：フェードアウトの描画に失敗しました。\n");
    return E_FAIL;
  }

  if (textures) textures->SetTexture(texture, 0);
  // One plane draws every cell, resized, moved, remapped and re-faded before each render.
  for (const Cell& c : Cells(state, cursor, counter)) {
    const float size[2] = {c.width, c.height};
    const float at[3] = {c.x, c.y, 0.0f};
    menuPlane->SetSize(size);
    menuPlane->SetPosition(at);
    menuPlane->SetUV(c.uv, 0);
    menuPlane->SetAlpha(c.alpha);
    menuPlane->Render();
  }
  return S_OK;
}

}  // namespace vq3

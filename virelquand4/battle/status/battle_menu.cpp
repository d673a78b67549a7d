/*
 * Runs the battle's pause menu. A dimming plane fades in, either player's triggered inputs move
 * the cursor over the training items and the closing rows, and a confirm sets the menu's outcome
 * flags and starts the fade-out. Step keeps the cursor and item logic as plain functions over the
 * cursor and the copied parameter block. Update only gathers inputs, calls Step and delays the
 * repeat of whatever it used. Draw reads the same cursor and parameters each frame, and fails
 * unless Init has created both planes.
 */
#include "virelquand4/battle/status/battle_menu.h"

#include <algorithm>
#include <cstring>

#include "common/core/log.h"
#include "virelquand4/engine/draw/d3d_square.h"
#include "virelquand4/engine/draw/manage_d3d.h"
#include "common/input/manage_input.h"

namespace vq4 {

namespace battle_menu {

namespace {

// Training items are indices 0 to 7, stored from kOptionDummy onward in the parameter block;
// cursor values below this are those items.
constexpr int kTrainingItems = 8;

// Inputs of the input manager.
constexpr int kInputLeft = 0, kInputRight = 1, kInputUp = 2, kInputDown = 3, kInputButton1 = 4, kInputMenu = 8;

}  // namespace

// The top row is item 0 in training, otherwise kItemSaveReplay, or kItemEnd during playback.
int FirstItem(const int* params) {
  if (params[kOptionTraining]) return 0;
  return params[kOptionPlayback] ? kItemEnd : kItemSaveReplay;
}

// This is where Down from the return row lands. Unlike FirstItem, playback wins over training
// here, so a training playback wraps to kItemEnd while Up still stops at item 0.
int WrapDownItem(const int* params) {
  if (params[kOptionPlayback]) return kItemEnd;
  return params[kOptionTraining] ? 0 : kItemSaveReplay;
}

// The highest value of a training item: 7 for item 0, 3 for items 1 to 3, and 1 for the on/off
// items.
int ItemMaximum(int item) {
  switch (item) {
    case 0:
      return 7;
    case 1:
    case 2:
    case 3:
      return 3;
    default:
      return 1;
  }
}

bool ItemWraps(int item) { return item < 3; }

// Reads an item's stored word kept in range, so a copied block with an out-of-range value still
// shows and steps from a valid value; indices past the training items read 0.
int ItemValue(const int* params, int item) {
  if (item < 0 || item >= kTrainingItems) return 0;
  const int v = params[kOptionDummy + item];
  if (item >= 4) return v ? 1 : 0;
  return std::clamp(v, 0, ItemMaximum(item));
}

namespace {

// Raises (+1) or lowers (-1) a training item: items 0 to 2 wrap, item 3
// stops at its ends, items 4 to 7 toggle.
void ChangeItem(int* params, int item, int step) {
  int& word = params[kOptionDummy + item];
  if (item >= 4) {
    word = word ? 0 : 1;
    return;
  }
  const int maximum = ItemMaximum(item);
  // Example: item 0 at 7 raised gives 8, which wraps to 0; item 3 at 3 raised stays at 3.
  int v = ItemValue(params, item) + step;
  if (ItemWraps(item))
    v = v > maximum ? 0 : v < 0 ? maximum : v;
  else
    v = std::clamp(v, 0, maximum);
  word = v;
}

}  // namespace

// Applies one frame's menu inputs to the cursor and returns the bits it acted on, which the caller
// uses to set repeat delays. Up from the first row goes to kItemReturn and Down from kItemReturn
// goes to WrapDownItem, so the cursor cycles.
int Step(int* cursor, int* params, int inputs) {
  int used = 0;
  if (inputs & kUp) {
    *cursor = *cursor == FirstItem(params) ? kItemReturn : *cursor - 1;
    used |= kUp;
  }
  if (inputs & kDown) {
    *cursor = *cursor == kItemReturn ? WrapDownItem(params) : *cursor + 1;
    used |= kDown;
  }
  // Left and Right count as used on every row before kItemEnd, but they change a value only on the
  // training rows.
  if (*cursor < kItemEnd) {
    if (*cursor < kTrainingItems) {
      if (inputs & kRight) ChangeItem(params, *cursor, 1);
      if (inputs & kLeft) ChangeItem(params, *cursor, -1);
    }
    used |= inputs & (kLeft | kRight);
  }
  // Confirm works on any row. Fight-again is set only on its own row, while both save-replay and
  // end set end-battle; the cursor then leaves the rows for the fade-out.
  if (inputs & kConfirm) {
    params[kOptionFightAgain] = *cursor == kItemFightAgain;
    params[kOptionSaveReplay] = *cursor == kItemSaveReplay;
    params[kOptionEndBattle] = *cursor == kItemSaveReplay || *cursor == kItemEnd;
    *cursor = kFadingOut;
    used |= kConfirm;
  }
  return used;
}

}  // namespace battle_menu

using namespace battle_menu;

namespace {

constexpr float kSheet = 512.0f;
// The picture's two halves, each 256 texels wide: item labels on the left,
// value words on the right.
constexpr float kHalfU[2][2] = {{1.0f / 1024.0f, 0.50098f}, {0.50098f, 1.00195f}};
constexpr int kLeftHalf = 0;
constexpr int kRightHalf = 1;

}  // namespace

CBattleMenu::CBattleMenu()
    : environment(nullptr), input(nullptr), params{}, cursor(kFadingIn), counter(0) {}

CBattleMenu::~CBattleMenu() = default;

HRESULT CBattleMenu::Init(CManageD3D* env, const int* block, CManageInput* inputManager) {
  if (!env) {
    WriteLog(1, 1, "バトルメニューの初期化：Direct3D 環境管理クラスに NULL を指定しました。\n");
    return E_POINTER;
  }
  if (!block) {
    WriteLog(1, 1, "バトルメニューの初期化：バトルメニューのパラメータに NULL を指定しました。\n");
    return E_POINTER;
  }
  environment = env;
  // The block is copied, so the menu's choices change its own params and leave the caller's block
  // untouched.
  std::memcpy(params, block, sizeof params);
  // May be null; Update then sees no inputs and only the fades advance.
  input = inputManager;

  menuPlane = std::make_unique<CD3DSquare>();
  const float menuSize[2] = {512.0f, 512.0f};
  const float menuAt[3] = {320.0f, 240.0f, 0.0f};
  if (FAILED(menuPlane->Create(env, VERTEXTYPE_TLV_T, menuSize, menuAt, nullptr, nullptr, BLEND_ALPHA,
                               "obj/tex_sys21.bmt", 0))) {
    WriteLog(0, 1, "バトルメニューの初期化：メニュー画像の読み込みに失敗しました。\n");
    return E_FAIL;
  }
  fadePlane = std::make_unique<CD3DSquare>();
  const float screen[2] = {800.0f, 600.0f};
  const float centre[3] = {400.0f, 300.0f, 0.0f};
  const float clear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  // A screen-sized black plane, transparent at first; the fades raise and lower its alpha to dim
  // the battle.
  if (FAILED(fadePlane->Create(env, VERTEXTYPE_TLV, screen, centre, nullptr, clear, BLEND_ALPHA, nullptr, 0)) ||
      FAILED(fadePlane->Update())) {
    WriteLog(0, 1, "バトルメニューの初期化：フェードアウト用ポリゴンの生成に失敗しました。\n");
    return E_FAIL;
  }
  cursor = kFadingIn;
  counter = 0;
  return S_OK;
}

float CBattleMenu::GetFadeAlpha() const { return fadePlane ? fadePlane->GetDiffuse()[3] : 0.0f; }

HRESULT CBattleMenu::Update() {
  if (cursor == kFadingIn) {
    ++counter;
    // Alpha climbs by 0.025 per frame; once counter reaches kFadeSteps, the cursor lands on
    // kItemReturn.
    if (fadePlane) fadePlane->SetAlpha(static_cast<float>(counter) * 0.05f * 0.5f);
    if (counter >= kFadeSteps) {
      cursor = kItemReturn;
      counter = 0;
    }
    return 0;
  }
  if (cursor == kFadingOut) {
    ++counter;
    if (fadePlane) fadePlane->SetAlpha(std::max(0.0f, (1.0f - static_cast<float>(counter) * 0.05f) * 0.5f));
    // Returns 1 only after the fade-out has run one frame past kFadeSteps, which tells the caller
    // the menu has finished.
    return counter > kFadeSteps ? 1 : 0;
  }

  // Either player's triggered inputs; the ones the menu used get their repeat delay.
  struct Binding {
    int input;
    int bit;
  };
  // Button 1 and the menu button both confirm.
  static constexpr Binding kBindings[] = {{kInputLeft, kLeft},    {kInputRight, kRight},     {kInputUp, kUp},
                                          {kInputDown, kDown},    {kInputButton1, kConfirm}, {kInputMenu, kConfirm}};
  int inputs = 0;
  if (input)
    for (const Binding& b : kBindings)
      for (int player = 0; player < CManageInput::kPlayers; ++player)
        if (input->IsTriggered(player, b.input)) inputs |= b.bit;
  const int used = Step(&cursor, params, inputs);
  // Only the inputs Step used get a repeat delay, and only for the players that triggered them.
  if (input)
    for (const Binding& b : kBindings)
      if (used & b.bit)
        for (int player = 0; player < CManageInput::kPlayers; ++player)
          if (input->IsTriggered(player, b.input)) input->SetRepeatDelay(player, b.input);
  // Step has just confirmed, so the counter restarts and the fade-out begins from full alpha.
  if (cursor == kFadingOut) counter = 0;
  return 0;
}

// Draws one strip of the picture, 30 texels high, whose top edge is top texels down. The plane is
// shared by every row, so callers set its size first.
HRESULT CBattleMenu::DrawRow(float x, float y, int half, float top, float alpha) {
  const float uv[4] = {kHalfU[half][0], top / kSheet, kHalfU[half][1], (top + 30.0f) / kSheet};
  const float position[3] = {x, y, 0.0f};
  menuPlane->SetUV(uv, 0);
  menuPlane->SetPosition(position);
  menuPlane->SetAlpha(alpha);
  menuPlane->Update();
  return menuPlane->Render();
}

HRESULT CBattleMenu::Draw() {
  if (!environment || !menuPlane || !fadePlane) return E_FAIL;
  environment->ChangeRenderState(D3DRS_ZWRITEENABLE, FALSE);
  environment->ChangeRenderState(D3DRS_ZENABLE, FALSE);
  environment->ChangeBlendMode(BLEND_ALPHA);

  // The dimming plane goes first so the rows draw over it.
  if (FAILED(fadePlane->Render())) {
    WriteLog(0, 1, "バトルメニュー：描画：フェードアウトの描画に失敗しました。\n");
    return E_FAIL;
  }

  float base = 1.0f;
  if (cursor == kFadingIn) base = static_cast<float>(counter) * 0.05f;
  if (cursor == kFadingOut) base = std::max(0.0f, 1.0f - static_cast<float>(counter) * 0.05f);
  // The selected row is drawn at full strength and the others at half, all scaled by the fade.
  auto alphaOf = [&](int item) { return base * (cursor == item ? 1.0f : 0.5f); };

  const float rowSize[2] = {256.0f, 30.0f};
  menuPlane->SetSize(rowSize);
  for (int k = FirstItem(params); k <= kItemReturn; ++k) {
    // Rows are 35 pixels apart, with a 15-pixel gap after the training items; row k's label is the
    // strip 30k texels down.
    const float y = 35.0f * static_cast<float>(k) + (k < 8 ? 120.0f : 135.0f);
    if (FAILED(DrawRow(256.0f, y, kLeftHalf, 30.0f * static_cast<float>(k) + 0.5f, alphaOf(k)))) return E_FAIL;
  }

  // The value column is drawn only in training outside playback.
  if (params[kOptionTraining] && !params[kOptionPlayback]) {
    constexpr float x = 544.0f;
    // Results are ORed together so every row is still drawn; any failing HRESULT makes the
    // combined value fail.
    HRESULT hr = S_OK;
    const int dummy = ItemValue(params, 0), guard = ItemValue(params, 1), recovery = ItemValue(params, 2),
              level = ItemValue(params, 3);
    hr |= DrawRow(x, 120.0f, kRightHalf, 30.0f * static_cast<float>(dummy) + 0.5f, alphaOf(0));
    hr |= DrawRow(x, 155.0f, kRightHalf, 30.0f * static_cast<float>(guard) + 270.5f, alphaOf(1));
    hr |= DrawRow(x, 190.0f, kLeftHalf, 30.0f * static_cast<float>(recovery) + 360.5f, alphaOf(2));
    for (int item = 4; item < 8; ++item)
      hr |= DrawRow(x, 260.0f + 35.0f * static_cast<float>(item - 4), kRightHalf, ItemValue(params, item) ? 390.5f : 420.5f,
                    alphaOf(item));
    // A nonzero level shows one word with its digit, while level 0 shows another word.
    hr |= DrawRow(x, 225.0f, kRightHalf, level ? 240.5f : 270.5f, alphaOf(3));
    if (level) {
      // The level's digit over its word.
      const float digitSize[2] = {25.0f, 30.0f};
      const float digitAt[3] = {492.0f, 225.0f, 0.0f};
      // Digit n starts 25n texels into the right half.
      const float left = (25.0f * static_cast<float>(level) + 256.5f) / kSheet;
      const float uv[4] = {left, 0.87988f, left + 25.0f / kSheet, 0.93848f};
      menuPlane->SetSize(digitSize);
      menuPlane->SetPosition(digitAt);
      menuPlane->SetUV(uv, 0);
      menuPlane->SetAlpha(alphaOf(3));
      menuPlane->Update();
      hr |= menuPlane->Render();
    }
    if (FAILED(hr)) return E_FAIL;
  }
  return S_OK;
}

}  // namespace vq4

/*
 * Runs the story's menu as a state machine: FrameShift advances the opening and closing fades and
 * gives the main, settings and save or load pages their frame's inputs, returning 1 once the menu
 * has finished. Results go into the menu's copy of the novel variables for the caller to read. The
 * slot pages show ten slots on each of ten pages, and RefreshSlotPage reads them into slots and
 * their texts into the text texture. Draw rebuilds drawn on every call and renders each picture
 * through the sheet square or the text square.
 */
#include "virelquand/game/story/modes/novel_menu.h"

#include <algorithm>
#include <ctime>
#include <new>

#include "virelquand/engine/draw/d3d_square.h"
#include "virelquand/engine/draw/manage_d3d.h"
#include "virelquand/engine/draw/manage_texture.h"
#include "virelquand/game/story/modes/novel_sounds.h"
#include "common/core/log.h"
#include "common/core/vertex_types.h"

namespace vq3 {

namespace {

constexpr int kSeConfirm = 1, kSeMove = 2, kSeBack = 3;
constexpr float kSheetWidth = 256.0f, kSheetHeight = 512.0f;
constexpr const char* kSheetName = "obj/tex_nsys001.bmt";

// A remainder that stays within 0 to count - 1 even for negative values: Wrap(-1, 8) is 7.
int Wrap(int value, int count) { return (value % count + count) % count; }

// Date and time digits of a filled slot: x of the tens and units of each field.
constexpr float kStampX[6][2] = {{605.5f, 615.5f}, {633.5f, 643.5f}, {661.5f, 671.5f},
                                 {695.5f, 705.5f}, {723.5f, 733.5f}, {751.5f, 761.5f}};

}  // namespace

CNovelMenu::~CNovelMenu() {
  delete darkScreen;
  delete sheet;
  delete textPlane;
}

// A null environment, sound output, font or variables gives E_POINTER before anything is kept. The
// current record goes into the extra slot at index kNovelSlotCount, which the emptying loop below
// leaves alone, and SaveNovelData copies it from there.
HRESULT CNovelMenu::Init(CManageD3D* env, NovelSounds* soundOut, CD3DTextFont* textFont, const NovelMenuVariables* vars,
                         const NovelSaveRecord* current, const int* cursorAt, ApplyLevels apply) {
  if (!env) {
    WriteLog(1, 1, "ノベルメニュー：クラス生成：Direct3D 環境管理クラスに NULL を指定しました。\n");
    return E_POINTER;
  }
  if (!soundOut) {
    WriteLog(1, 1, "ノベルメニュー：クラス生成：システム管理クラスに NULL を指定しました。\n");
    return E_POINTER;
  }
  if (!textFont) {
    WriteLog(1, 1, "ノベルメニュー：クラス生成：フォント管理クラスに NULL を指定しました。\n");
    return E_POINTER;
  }
  if (!vars) {
    WriteLog(1, 1, "ノベルメニュー：クラス生成：ノベルメニュー変数に NULL を指定しました。\n");
    return E_POINTER;
  }
  environment = env;
  sounds = soundOut;
  font = textFont;
  applyLevels = std::move(apply);
  if (current) slots[kNovelSlotCount] = *current;

  const float screen[2] = {800.0f, 600.0f}, middle[3] = {400.0f, 300.0f, 0.0f};
  const float dark[4] = {0.0f, 0.0f, 0.0f, 0.5f};
  const float sheetSize[2] = {160.0f, 30.0f}, textSize[2] = {512.0f, 256.0f};
  darkScreen = new (std::nothrow) CD3DSquare;
  sheet = new (std::nothrow) CD3DSquare;
  textPlane = new (std::nothrow) CD3DSquare;
  // The dark square is black at half alpha; the sheet's size is set again before each picture is
  // drawn.
  if (!darkScreen || !sheet || !textPlane ||
      FAILED(darkScreen->Create(env, VERTEXTYPE_TLV_T, screen, middle, nullptr, dark, BLEND_ALPHA, nullptr, 0)) ||
      FAILED(sheet->Create(env, VERTEXTYPE_TLV_T, sheetSize, middle, nullptr, nullptr, BLEND_ALPHA, kSheetName, 0)) ||
      FAILED(textPlane->Create(env, VERTEXTYPE_TLV_T, textSize, middle, nullptr, nullptr, BLEND_ALPHA, nullptr, 0)))
    return E_FAIL;
  if (FAILED(textTexture.Create(env, font))) {
    WriteLog(0, 1, "ノベル：クラス生成：テキスト用テクスチャの生成に失敗しました。\n");
    return E_FAIL;
  }
  // The variables are copied, then the results of an opening are cleared: no slot to load (-1),
  // auto mode off, window shown.
  variables = *vars;
  variables.slotToLoad = -1;
  variables.autoMode = 0;
  variables.windowHidden = 0;
  mainItem = kClose;
  settingsRow = kSettingsBackRow;
  slotRow = kBackRow;
  slotPage = 0;
  Enter(kOpening);
  for (int i = 0; i < kNovelSlotCount; ++i) slots[i] = NovelSaveRecord{};
  // Only the pointer is kept, and the position is read through it every frame. Starting
  // previousCursor at that position keeps the first frame from counting as a mouse move.
  cursor = cursorAt;
  previousCursor[0] = cursor ? cursor[0] : 0;
  previousCursor[1] = cursor ? cursor[1] : 0;
  mouseMoved = false;
  return S_OK;
}

void CNovelMenu::Se(int n) {
  if (sounds) sounds->PlaySe(n);
}

// Inclusive bounds in screen pixels; false when there is no cursor.
bool CNovelMenu::CursorIn(int x0, int x1, int y0, int y1) const {
  if (!cursor) return false;
  return cursor[0] >= x0 && cursor[0] <= x1 && cursor[1] >= y0 && cursor[1] <= y1;
}

HRESULT CNovelMenu::FrameShift(NovelInputs& in) {
  // mouseMoved stays set until a key moves the selection, so hovering selects an item only after
  // the mouse has really moved.
  if (cursor && (cursor[0] != previousCursor[0] || cursor[1] != previousCursor[1])) mouseMoved = true;
  if (cursor) {
    previousCursor[0] = cursor[0];
    previousCursor[1] = cursor[1];
  }
  // The fraction after this frame's step: a counter of c before the increment gives (c + 1) /
  // kFadeFrames.
  const float t = static_cast<float>(counter + 1) / kFadeFrames;
  switch (state) {
    case kOpening:
      ++counter;
      openFraction = std::min(1.0f, t);
      if (counter >= kFadeFrames) Enter(kMain);
      return S_OK;
    case kMain: {
      bool finished = false;
      if (FAILED(MainPage(in, finished))) return E_FAIL;
      return finished ? 1 : S_OK;
    }
    case kSettingsOpening:
    case kSaveOpening:
    case kLoadOpening:
      ++counter;
      (state == kSettingsOpening ? settingsFraction : slotFraction) = std::min(1.0f, t);
      // The page state is taken to be the state right after its opening state.
      if (counter >= kFadeFrames) Enter(state + 1);
      return S_OK;
    case kSettings:
      return SettingsPage(in);
    case kSave:
    case kLoad:
      return SlotPage(in);
    case kSettingsClosing:
    case kSaveClosing:
    case kLoadClosing:
      ++counter;
      (state == kSettingsClosing ? settingsFraction : slotFraction) = std::max(0.0f, 1.0f - t);
      // The fraction reaches 0 when the counter reaches kFadeFrames; the main page comes back on
      // the frame after that.
      if (counter > kFadeFrames) Enter(kMain);
      return S_OK;
    case kClosing:
      ++counter;
      openFraction = std::max(0.0f, 1.0f - t);
      // Returns 1 one frame after the fraction reaches 0, the same timing as the page closings.
      return counter > kFadeFrames ? 1 : S_OK;
    default:
      return S_OK;
  }
}

HRESULT CNovelMenu::MainPage(NovelInputs& in, bool& finished) {
  if (in.Take(kNovelUp)) {
    mainItem = Wrap(mainItem - 1, 8);
    Se(kSeMove);
    mouseMoved = false;
  } else if (in.Take(kNovelDown)) {
    mainItem = Wrap(mainItem + 1, 8);
    Se(kSeMove);
    mouseMoved = false;
  } else if (mouseMoved && CursorIn(20, 180, 310, 590)) {
    // Items lie 35 pixels apart from y 310: y 450 gives (450 - 310) / 35 = 4, and y 590 would give
    // 8, which is kept at 7.
    mainItem = std::min(7, (cursor[1] - 310) / 35);
  }
  const bool closeByMouse = in.leftPress && mouseMoved && CursorIn(20, 180, 555, 590);
  // Button 1 closes the menu only when the close item is selected. It is checked with Has so that,
  // otherwise, the confirm below can still take it.
  if (in.Take(kNovelMenuButton) || in.Take(kNovelButton2) || in.rightPress ||
      (mainItem == kClose && in.Has(kNovelButton1)) || closeByMouse) {
    // Taken here so that button 1 is held back even when another input closed the menu.
    in.Take(kNovelButton1);
    mainItem = kClose;
    Enter(kClosing);
    Se(kSeBack);
    return S_OK;
  }
  // A confirm needs button 1, or a left click on the item column after the mouse has moved.
  if (!in.Take(kNovelButton1) && !(in.leftPress && mouseMoved && CursorIn(20, 180, 310, 590))) return S_OK;
  switch (mainItem) {
    // Hide and backlog return 1 at once while the closing fade starts; auto only starts the fade,
    // and the menu finishes when that fade ends.
    case kHide:
      variables.windowHidden = 1;
      Enter(kClosing);
      Se(kSeConfirm);
      finished = true;
      break;
    case kAuto:
      variables.autoMode = 1;
      Enter(kClosing);
      Se(kSeConfirm);
      break;
    case kBacklog:
      variables.backlogPage = 1;
      Enter(kClosing);
      Se(kSeConfirm);
      finished = true;
      break;
    case kSettingsItem:
      Enter(kSettingsOpening);
      Se(kSeConfirm);
      break;
    case kSaveItem:
    case kLoadItem:
      Enter(mainItem == kSaveItem ? kSaveOpening : kLoadOpening);
      Se(kSeConfirm);
      // Reads the slots of the current page and writes their texts before the page opens.
      return RefreshSlotPage();
    // Finishes without a closing fade; the state stays on the main page.
    case kTitle:
      finished = true;
      break;
    default:
      break;
  }
  return S_OK;
}

void CNovelMenu::ApplyVolumes() {
  // Each call passes both levels through the callback, if one was given.
  if (applyLevels) applyLevels(NovelMenuVolumeLevel(variables.seVolume), NovelMenuVolumeLevel(variables.musicVolume));
}

// Moves one setting a step in direction (+1 right, -1 left); a sound plays only when the value
// changed.
void CNovelMenu::ChangeSetting(int row, int direction) {
  NovelMenuVariables& v = variables;
  switch (row) {
    case 0: {
      const int flag = direction > 0 ? 0 : 1;  // right: off, left: on
      if (v.skipRead != flag) {
        v.skipRead = flag;
        Se(kSeConfirm);
      }
      break;
    }
    case 1: {
      // Speed 10 with +1 clamps to 10 and stays silent; speed 4 with -1 becomes 3.
      const float speed = std::clamp(v.textSpeed + static_cast<float>(direction), 1.0f, 10.0f);
      if (speed != v.textSpeed) {
        v.textSpeed = speed;
        Se(kSeMove);
      }
      break;
    }
    case 2:
    case 3: {
      std::int32_t& volume = row == 2 ? v.seVolume : v.musicVolume;
      // Moves in steps of 10 within 0 to 100: 100 with +1 stays 100, so the levels are not sent
      // again.
      const std::int32_t changed = std::clamp(volume + 10 * direction, 0, 100);
      if (changed != volume) {
        volume = changed;
        ApplyVolumes();
        Se(kSeMove);
      }
      break;
    }
    case 4: {
      const int variant = direction > 0 ? 1 : 0;
      if (v.battleVariant != variant) {
        v.battleVariant = variant;
        Se(kSeMove);
      }
      break;
    }
    default:
      break;
  }
}

// Six rows ending in the back row: keys move and change the selected row, and left clicks set a
// value directly on the selected row's control.
HRESULT CNovelMenu::SettingsPage(NovelInputs& in) {
  NovelMenuVariables& v = variables;
  if (in.Take(kNovelUp)) {
    settingsRow = Wrap(settingsRow - 1, 6);
    Se(kSeMove);
    mouseMoved = false;
  } else if (in.Take(kNovelDown)) {
    settingsRow = Wrap(settingsRow + 1, 6);
    Se(kSeMove);
    mouseMoved = false;
  } else if (mouseMoved && CursorIn(190, 510, 380, 590)) {
    // Rows lie 35 pixels apart from y 380: y 440 gives row 1, and the bottom of the band gives 6,
    // which is kept at kSettingsBackRow.
    settingsRow = std::min(kSettingsBackRow, (cursor[1] - 380) / 35);
  }
  // When both keys come in one frame, right is applied first, then left.
  if (in.Take(kNovelRight)) ChangeSetting(settingsRow, 1);
  if (in.Take(kNovelLeft)) ChangeSetting(settingsRow, -1);
  // Clicks act only on the selected row and do not need the mouse to have moved.
  if (in.leftPress && cursor) {
    const int x = cursor[0];
    if (settingsRow == 0 && CursorIn(350, 510, 380, 415)) {
      v.skipRead = x < 430 ? 1 : 0;
      Se(kSeConfirm);
    } else if (settingsRow == 1 && CursorIn(360, 460, 425, 435)) {
      // The bar's right end would give 11: the speed stays within 1 to 10.
      v.textSpeed = static_cast<float>(std::min(10, (x - 360) / 10 + 1));
      Se(kSeMove);
    } else if ((settingsRow == 2 && CursorIn(355, 465, 460, 470)) ||
               (settingsRow == 3 && CursorIn(355, 465, 495, 505))) {
      (settingsRow == 2 ? v.seVolume : v.musicVolume) = std::min(100, (x - 355) / 10 * 10);
      ApplyVolumes();
      Se(kSeMove);
    } else if (settingsRow == 4 && CursorIn(350, 510, 510, 555)) {
      v.battleVariant = x >= 430 ? 1 : 0;
      Se(kSeConfirm);
    }
  }
  // Button 2, the right mouse button, button 1 on the back row, or a click on the back picture
  // after a mouse move closes the page.
  if (in.Take(kNovelButton2) || (settingsRow == kSettingsBackRow && in.Take(kNovelButton1)) || in.rightPress ||
      (in.leftPress && mouseMoved && CursorIn(190, 350, 555, 590))) {
    Enter(kSettingsClosing);
    Se(kSeBack);
  }
  return S_OK;
}

// The save and load pages share this code: ten slot rows plus a back row, over ten pages of ten
// slots.
HRESULT CNovelMenu::SlotPage(NovelInputs& in) {
  const bool saving = state == kSave;
  if (in.Take(kNovelUp)) {
    slotRow = Wrap(slotRow - 1, 11);
    Se(kSeMove);
    mouseMoved = false;
  } else if (in.Take(kNovelDown)) {
    slotRow = Wrap(slotRow + 1, 11);
    Se(kSeMove);
    mouseMoved = false;
  } else if (mouseMoved && CursorIn(190, 780, 35, 590)) {
    // Rows lie 52 pixels apart from y 35: y 140 gives (140 - 35) / 52 = 2, and the bottom gives
    // 10, which is kept at kBackRow.
    slotRow = std::min(kBackRow, (cursor[1] - 35) / 52);
  }
  int pageStep = 0;
  if (in.Take(kNovelLeft) || (in.leftPress && mouseMoved && CursorIn(620, 699, 555, 590))) pageStep = -1;
  if (in.Take(kNovelRight) || (in.leftPress && mouseMoved && CursorIn(700, 780, 555, 590))) pageStep = 1;
  // Turning the page rereads that page's slots, and nothing else happens this frame. Right is
  // checked second, so with both keys pressed the page moves forward.
  if (pageStep != 0) {
    slotPage = Wrap(slotPage + pageStep, 10);
    Se(kSeMove);
    return RefreshSlotPage();
  }
  if (in.Take(kNovelButton2) || (slotRow == kBackRow && in.Take(kNovelButton1)) || in.rightPress ||
      (in.leftPress && mouseMoved && CursorIn(190, 350, 555, 590))) {
    Enter(saving ? kSaveClosing : kLoadClosing);
    Se(kSeBack);
    return S_OK;
  }
  // A click in the slot area presses the selected row; unlike the other clicks, it does not need
  // mouseMoved.
  const bool pressed = in.Take(kNovelButton1) || (in.leftPress && CursorIn(190, 780, 35, 554));
  if (!pressed || slotRow >= kBackRow) return S_OK;
  // Row 3 on page 2 is slot 23.
  const int slot = slotRow + 10 * slotPage;
  if (saving) {
    Se(kSeConfirm);
    // A save that fails has said so; the menu and the story go on.
    SaveNovelData(slot);
    // Rereading the page shows the texts of the record just written.
    return RefreshSlotPage();
  }
  // An empty slot (kind 0) does nothing; a filled one closes the whole menu with slotToLoad set.
  if (slots[slot].kind != 0) {
    variables.slotToLoad = slot;
    Enter(kClosing);
    Se(kSeConfirm);
  }
  return S_OK;
}

// Writes the current record into a slot, stamped with the local time; a slot out of range gives
// E_FAIL.
HRESULT CNovelMenu::SaveNovelData(int slot) {
  if (slot < 0 || slot >= kNovelSlotCount) return E_FAIL;
  slots[slot] = slots[kNovelSlotCount];
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // A false result is only logged; the save goes ahead with the stamp as made.
  if (!MakeNovelSaveStamp(local, slots[slot].stamp))
    WriteLog(0, 1, "ノベルデータの保存：年が2000年から2255年の外にあるため近い方に合わせました。\n");
  return SaveNovelSlotFile(slot, slots[slot]);
}

// Reads a slot file into slots; the third argument stays true until this slot has been found
// damaged while the menu is open.
int CNovelMenu::LoadNovelData(int slot) {
  if (slot < 0 || slot >= kNovelSlotCount) return E_FAIL;
  const NovelFileLoad loaded = LoadNovelSlotFile(slot, slots[slot], !damagedShown[slot]);
  if (loaded == kNovelFileDamaged) {
    // Shown once while the menu is open; the slot reads as empty.
    damagedShown[slot] = true;
    slots[slot] = NovelSaveRecord{};
  }
  return loaded;
}

// Empties the text texture, then reads the page's ten slots. Each filled slot adds its title at y
// 60 * row and its label text 30 below, the bands that SlotText reads. Only a negative load result
// stops the refresh.
HRESULT CNovelMenu::RefreshSlotPage() {
  if (FAILED(textTexture.Clear())) return E_FAIL;
  for (int row = 0; row < 10; ++row) {
    const int slot = row + 10 * slotPage;
    if (FAILED(LoadNovelData(slot))) return E_FAIL;
    if (slots[slot].kind == 0) continue;
    const float y = static_cast<float>(60 * row);
    textTexture.AddText(slots[slot].title, 0.0f, y, nullptr);
    textTexture.AddText(slots[slot].labelText, 0.0f, y + 30.0f, nullptr);
  }
  return S_OK;
}

// Renders one sheet rectangle (texels x0 to x1, y0 to y1) at w x h centred on cx, cy, and records
// it in drawn. Lit pictures are white at the fade fraction's alpha; unlit ones are grey at 0.75 of
// it.
HRESULT CNovelMenu::Sheet(float x0, float x1, float y0, float y1, float w, float h, float cx, float cy, bool lit,
                          float fraction) {
  DrawnPicture d{x0, x1, y0, y1, w, h, cx, cy, {1, 1, 1, fraction}};
  if (!lit) {
    d.colour[0] = d.colour[1] = d.colour[2] = 0.5f;
    d.colour[3] = 0.75f * fraction;
  }
  drawn.push_back(d);
  const float size[2] = {w, h}, at[3] = {cx, cy, 0.0f};
  // Texel centres over the 256 x 512 sheet: x0 0 and x1 160 give u from 0.5 / 256 to 160.5 / 256.
  const float uv[4] = {(x0 + 0.5f) / kSheetWidth, (y0 + 0.5f) / kSheetHeight, (x1 + 0.5f) / kSheetWidth,
                       (y1 + 0.5f) / kSheetHeight};
  sheet->SetSize(size);
  sheet->SetPosition(at);
  sheet->SetUV(uv, 0);
  sheet->SetDiffuse(d.colour);
  return sheet->Render();
}

HRESULT CNovelMenu::Digit(int d, float w, float h, float cx, float cy, bool lit, float fraction) {
  // Digits sit 15 texels apart in the sheet's band from 480 to 500, so digit 3 spans x 45 to 60.
  const float x0 = 15.0f * static_cast<float>(d);
  return Sheet(x0, x0 + 15.0f, 480.0f, 500.0f, w, h, cx, cy, lit, fraction);
}

HRESULT CNovelMenu::Draw() {
  drawn.clear();
  const float f = openFraction;
  // A closed menu draws nothing and leaves drawn empty.
  if (f <= 0.0f || !environment) return S_OK;
  CManageTexture* textures = environment->GetTextureManager();
  environment->ChangeBlendMode(BLEND_ALPHA);
  textures->SetTexture(0, 0);
  // The screen darkens up to half alpha as the menu opens.
  darkScreen->SetAlpha(f * 0.5f);
  if (FAILED(darkScreen->Render())) return E_FAIL;
  if (FAILED(textures->SetTexture(sheet->GetTextureIndex(), 0))) return E_FAIL;
  for (int k = 0; k < 8; ++k) {
    // Items slide up as f grows: at f 1, item 0 is at y 325 and item 7 at 570; at f 0, all of them
    // sit at 570.
    const float y = 570.0f - (245.0f - 35.0f * static_cast<float>(k)) * f;
    if (FAILED(Sheet(0, 160, 30.0f * k, 30.0f * k + 30, 160, 30, 100, y, k == mainItem, f))) return E_FAIL;
  }
  // The pages also draw while their closing fade runs, until their fraction reaches 0.
  if (settingsFraction > 0.0f && FAILED(DrawSettings())) return E_FAIL;
  if (slotFraction > 0.0f && FAILED(DrawSlots())) return E_FAIL;
  return S_OK;
}

// Draws the setting rows, the on and off pictures, and the speed and volume bars with their
// digits, all sliding up with settingsFraction.
HRESULT CNovelMenu::DrawSettings() {
  const float g = settingsFraction;
  const NovelMenuVariables& v = variables;
  HRESULT r = S_OK;
  // After the first failure, r keeps that result and the later pictures are skipped.
  auto pic = [&](float x0, float x1, float y0, float y1, float w, float h, float cx, float cy, bool lit) {
    if (SUCCEEDED(r)) r = Sheet(x0, x1, y0, y1, w, h, cx, cy, lit, g);
  };
  auto digit = [&](int d, float cx, float cy) {
    if (SUCCEEDED(r)) r = Digit(d, 15, 20, cx, cy, true, g);
  };
  for (int i = 0; i < 5; ++i) {
    // At g 1, rows 0 to 4 sit at y 395, 430, 465, 500 and 535, over the click bands of
    // SettingsPage; the back row stays at 570.
    const float y = 570.0f - (175.0f - 35.0f * static_cast<float>(i)) * g;
    pic(0, 160, 240.0f + 30 * i, 270.0f + 30 * i, 160, 30, 270, y, i == settingsRow);
    if (i >= 1 && i <= 3) pic(0, 160, 450, 480, 160, 30, 430, y, true);
  }
  pic(0, 160, 210, 240, 160, 30, 270, 570, settingsRow == kSettingsBackRow);
  pic(160, 240, 0, 30, 80, 30, 390, 570 - 175 * g, v.skipRead == 1);
  pic(160, 240, 30, 60, 80, 30, 470, 570 - 175 * g, v.skipRead == 0);
  pic(160, 240, 120, 150, 80, 30, 390, 570 - 35 * g, v.battleVariant == 0);
  pic(160, 240, 150, 180, 80, 30, 470, 570 - 35 * g, v.battleVariant == 1);
  const int speed = static_cast<int>(v.textSpeed);
  // The bar is 10 * speed wide with its left edge at x 360, so speed 7 spans 360 to 430.
  pic(1, 2, 10, 20, 10.0f * speed, 5, 360 + 5.0f * speed, 570 - 140 * g, true);
  digit(speed % 10, 496, 570 - 140 * g);
  // Speed 10 adds a 1 at x 483 before the 0.
  if (speed == 10) digit(1, 483, 570 - 140 * g);
  const int volumes[2] = {v.seVolume, v.musicVolume};
  const float rows[2] = {105, 70};
  for (int k = 0; k < 2; ++k) {
    const int vol = volumes[k];
    const float y = 570 - rows[k] * g;
    // v wide from x 360, as the speed bar (10 a step) is.
    pic(1, 2, 10, 20, static_cast<float>(vol), 5, 360 + vol / 2.0f, y, true);
    digit(0, 496, y);
    // The units digit is always 0, since volumes move in tens: 40 shows 4 and 0, and 100 shows 1,
    // 0 and 0.
    if (vol > 0) digit((vol / 10) % 10, 483, y);
    if (vol / 100 != 0) digit(vol / 100, 470, y);
  }
  return r;
}

// Draws one band of the text texture, 30 texels high, halved to 512 x 15, with the same lit and
// unlit colours as Sheet.
HRESULT CNovelMenu::SlotText(int textRow, float cx, float cy, bool lit) {
  DrawnPicture d{0,  1024, static_cast<float>(textRow), static_cast<float>(textRow + 30), 512, 15,
                 cx, cy,   {1, 1, 1, slotFraction}};
  if (!lit) {
    d.colour[0] = d.colour[1] = d.colour[2] = 0.5f;
    d.colour[3] = 0.75f * slotFraction;
  }
  drawn.push_back(d);
  const float size[2] = {512.0f, 15.0f}, at[3] = {cx, cy, 0.0f};
  const float uv[4] = {0.5f / 1024.0f, (static_cast<float>(textRow) + 0.5f) / 1024.0f, 1024.5f / 1024.0f,
                       (static_cast<float>(textRow) + 30.5f) / 1024.0f};
  textPlane->SetSize(size);
  textPlane->SetPosition(at);
  textPlane->SetUV(uv, 0);
  textPlane->SetDiffuse(d.colour);
  return textPlane->Render();
}

// Draws the back and page pictures, then each of the page's ten rows with its slot number and,
// when the slot is filled, its frames, stamp digits and separators. The slot texts come last, from
// the text texture.
HRESULT CNovelMenu::DrawSlots() {
  const float s = slotFraction;
  HRESULT r = S_OK;
  auto pic = [&](float x0, float x1, float y0, float y1, float w, float h, float cx, float cy, bool lit) {
    if (SUCCEEDED(r)) r = Sheet(x0, x1, y0, y1, w, h, cx, cy, lit, s);
  };
  auto digit = [&](int d, float w, float h, float cx, float cy, bool lit) {
    if (SUCCEEDED(r)) r = Digit(d, w, h, cx, cy, lit, s);
  };
  pic(0, 160, 210, 240, 160, 30, 270, 570, slotRow == kBackRow);
  // The page arrows light only while the mouse, having moved, is over them.
  pic(160, 240, 60, 90, 80, 30, 660, 570, mouseMoved && CursorIn(620, 699, 555, 590));
  pic(160, 240, 90, 120, 80, 30, 740, 570, mouseMoved && CursorIn(700, 780, 555, 590));
  for (int k = 0; k < 10; ++k) {
    // At s 1, row 0 sits at y 50 and row 9 at 518, 52 apart as in SlotPage.
    const float y = 570.0f - (520.0f - 52.0f * static_cast<float>(k)) * s;
    const bool lit = k == slotRow;
    pic(0, 240, 420, 450, 240, 30, 310, y, lit);
    // Two places: the hundredth slot shows 00.
    const int n = k + 10 * slotPage + 1;
    // Slot numbers count from 1, and the tens digit shows only from 10.
    if (n >= 10) digit((n / 10) % 10, 15, 20, 205.5f, y, lit);
    digit(n % 10, 15, 20, 219.5f, y, lit);
    const NovelSaveRecord& slot = slots[k + 10 * slotPage];
    if (slot.kind == 0) continue;
    pic(80, 238, 420, 450, 550, 20, 505, y + 23.5f, lit);
    pic(80, 238, 420, 450, 350, 30, 605, y, lit);
    for (int field = 0; field < 6; ++field) {
      const int value = slot.stamp[field];
      // Two digits for each stamp field: a value of 37 shows 3 and 7, and a larger value shows
      // only its last two digits.
      digit((value % 100) / 10, 12, 16, kStampX[field][0], y + 24, lit);
      digit(value % 10, 12, 16, kStampX[field][1], y + 24, lit);
    }
    // Separator pictures go between the first three fields and, 2 pixels higher, between the last
    // three.
    pic(150, 165, 480, 500, 12, 16, 624.5f, y + 24, lit);
    pic(150, 165, 480, 500, 12, 16, 652.5f, y + 24, lit);
    pic(165, 180, 480, 500, 12, 16, 716.5f, y + 22, lit);
    pic(165, 180, 480, 500, 12, 16, 744.5f, y + 22, lit);
  }
  if (FAILED(r)) return E_FAIL;
  // The slot texts come from the menu's own text texture, after all the rows.
  if (FAILED(environment->GetDevice()->SetTexture(0, textTexture.GetTexture()))) return E_FAIL;
  for (int k = 0; k < 10; ++k) {
    if (slots[k + 10 * slotPage].kind == 0) continue;
    const float y = 570.0f - (520.0f - 52.0f * static_cast<float>(k)) * s;
    // The title goes at x 486 from band 60 * k and the label text at x 691 from band 60 * k + 30,
    // where RefreshSlotPage wrote them.
    if (FAILED(SlotText(60 * k, 486, y, k == slotRow)) || FAILED(SlotText(60 * k + 30, 691, y, k == slotRow)))
      return E_FAIL;
  }
  // The sheet again on stage 0 for whoever draws next.
  environment->GetTextureManager()->SetTexture(sheet->GetTextureIndex(), 0);
  return S_OK;
}

}  // namespace vq3

/*
 * Drives the title menu as a phase machine. FrameShift hands each step to the current phase's step
 * method. Draw picks pictures and alphas from the same phase and from Fraction, the share of the
 * phase elapsed. The title waits for any button, and the menu turns the cursor, confirms an item
 * or slides into the options page, which edits the copy in settings. Finish, Quit and TimeOut all
 * end the mode through a fade-out with the choosing side. Init must run before both, and
 * TellOutcome reports the cursor, the side and the edited settings.
 */
#include "virelquand/game/modes/mode_title_menu.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "virelquand/effect/core/manage_effect.h"
#include "virelquand/engine/draw/d3d_square.h"
#include "virelquand/engine/draw/d3d_texture_font.h"
#include "virelquand/engine/draw/manage_d3d.h"
#include "virelquand/engine/draw/manage_texture.h"
#include "virelquand/game/app/game_version.h"
#include "virelquand/game/modes/battle_info.h"
#include "virelquand/game/modes/mode_outcome.h"
#include "virelquand/game/modes/mode_screen.h"
#include "virelquand/game/modes/rules/mode_sheets.h"
#include "common/core/log.h"
#include "common/core/vertex_types.h"

namespace vq3 {

namespace {

void Silent(const char* text) { WriteLog(0, 1, text); }

constexpr char kInitNull[] = "タイトルメニュー：デバイス依存オブジェクトの初期化：";

void ShownNull(const char* what) {
  char text[256];
  std::snprintf(text, sizeof text, "%s%sに NULL を指定しました。\n", kInitNull, what);
  WriteLog(1, 1, text);
}

}  // namespace

CModeTitleMenu::~CModeTitleMenu() {
  DeleteAndClear(version);
  DeleteAndClear(picture);
}

HRESULT CModeTitleMenu::Init(CManageD3D* env, CManageGameSystem* system, BattleInfo* battleInfo,
                             ConfigBlock* config) {
  if (!env) {
    ShownNull("Direct3D 環境管理クラス");
    return E_POINTER;
  }
  if (!system) {
    ShownNull("システム管理クラス");
    return E_POINTER;
  }
  if (!battleInfo) {
    ShownNull("バトル情報");
    return E_POINTER;
  }
  if (!config) {
    ShownNull("コンフィグ情報");
    return E_POINTER;
  }
  // This is a copy: edits made on the options page stay here until TellOutcome hands them on.
  settings = *config;
  if (FAILED(InitBase(env, system, static_cast<DWORD>(settings.word[kConfigEffectFlags])))) {
    Silent("タイトルメニュー：デバイス依存オブジェクトの初期化：システム用エフェクト管理クラスの初期化に失敗\n");
    return E_FAIL;
  }
  picture = CreateScreenPlane(env, 1.0f, 1.0f, 0.0f, 0.0f, BLEND_ALPHA, sheets::kTitleAtlas);
  if (!picture) {
    Silent("タイトルメニュー：デバイス依存オブジェクトの初期化：アイテム画像の読み込みに失敗しました。\n");
    return E_FAIL;
  }
  version = new (std::nothrow) CD3DTextureFont;
  if (!version || FAILED(version->Create(env, "ＭＳ ゴシック", 16, 0, 64))) {
    Silent("タイトルメニュー：デバイス依存オブジェクトの初期化：フォントクラスの生成に失敗しました。\n");
    return E_FAIL;
  }
  char text[32];
  std::snprintf(text, sizeof text, "ver.%s ", kGameVersion);
  if (FAILED(version->SetText(text))) {
    Silent("タイトルメニュー：デバイス依存オブジェクトの初期化：バージョン表記の設定に失敗しました。\n");
    return E_FAIL;
  }
  if (FAILED(StartFadeIn(kFadeBlack))) return E_FAIL;
  phase = kPhaseTitle;
  frameCounter = 0;
  length = kFadeInLength;
  optionsCursor = 0;
  slide = 0.0f;
  choosingSide = 0;
  settingsOpened = 0;
  // The cursor starts on the item of the last game type, passed through WrapCursor with no step.
  menuCursor = WrapCursor(battleInfo->word[kInfoGameType], 0, kTitleItemCount);
  itemCount = kTitleItemCount;
  return S_OK;
}

HRESULT CModeTitleMenu::Finish(int side) {
  choosingSide = side;
  return StartFadeOut(kFadeOutLength);
}

HRESULT CModeTitleMenu::Quit(CManageInput* input) {
  menuCursor = kItemQuit;
  int player = 1;
  // The side is 0 only when player 0 triggered button 1 on this step; otherwise, Escape alone
  // included, it is 1.
  return Finish(TriggeredByAny(input, kInputButton1, &player) && player == 0 ? 0 : 1);
}

HRESULT CModeTitleMenu::TimeOut() { return Finish(kTimedOut); }

HRESULT CModeTitleMenu::StepTitle(CManageInput* input) {
  // The fade-in runs first; from then on the base never ends the phase.
  if (frameCounter < length - 1) return S_OK;
  ++length;
  // Any of buttons 1 to 4 leaves the title. Consuming the press keeps it from also confirming on
  // the menu's first step.
  for (int button = kInputButton1; button <= kInputButton4; ++button)
    if (TriggeredByAny(input, button)) {
      Consume(input, button);
      phase = kPhaseMenu;
      frameCounter = 0;
      break;
    }
  if (EscapePressed()) return Quit(input);
  // The phase is checked again so that a button press on the same step beats the time-out.
  if (phase == kPhaseTitle && frameCounter > kIdleSteps) return TimeOut();
  return S_OK;
}

HRESULT CModeTitleMenu::MoveCursor(CManageInput* input, int* cursor, int count, bool* moved) {
  *moved = false;
  // Up and down are both read in one step. If both fire, the cursor ends where it was, but two
  // sounds play and slide ends at +1.
  for (int direction : {kInputUp, kInputDown}) {
    if (!TriggeredByAny(input, direction)) continue;
    Consume(input, direction);
    if (FAILED(PlayMenuSe(gameSystem, kSeMove))) return E_FAIL;
    const int step = direction == kInputUp ? -1 : 1;
    *cursor = WrapCursor(*cursor, step, count);
    // slide records the direction of the last move. FrameShift passes it through SettleSlide every
    // step, and DrawMenu hands it to WheelLabels.
    slide = static_cast<float>(step);
    *moved = true;
  }
  return S_OK;
}

HRESULT CModeTitleMenu::StepMenu(CManageInput* input) {
  ++frameCounter;
  // Here frameCounter counts idle steps: any cursor move resets it, and 601 steps without one time
  // out.
  if (frameCounter > kIdleSteps) return TimeOut();
  bool moved = false;
  if (FAILED(MoveCursor(input, &menuCursor, kTitleItemCount, &moved))) return E_FAIL;
  if (moved) frameCounter = 0;
  int player = 0;
  if (TriggeredByAny(input, kInputButton1, &player)) {
    // The options and the replays belong to this machine alone: not while
    // a network battle steps both machines' menus together.
    const bool refused = InNetworkBattle() && (menuCursor == kItemOptions || menuCursor == kItemReplays);
    // A refused confirm is left unconsumed and plays no sound.
    if (!refused) {
      Consume(input, kInputButton1);
      if (FAILED(PlayMenuSe(gameSystem, kSeConfirm))) return E_FAIL;
      if (menuCursor == kItemOptions) {
        phase = kPhaseIntoOptions;
        frameCounter = 0;
        length = kSlideLength;
        itemCount = kOptionRowCount;
        // settingsOpened stays 1 from here on even if no option changes, and TellOutcome reports
        // it.
        settingsOpened = 1;
        optionsCursor = 0;
      } else if (FAILED(Finish(player == 0 ? 0 : 1))) {
        return E_FAIL;
      }
    }
  }
  // This is checked only while still in the menu phase, so Escape does not replace a confirm or
  // the way into options taken on the same step.
  if (phase == kPhaseMenu && EscapePressed()) return Quit(input);
  return S_OK;
}

HRESULT CModeTitleMenu::StepOptions(CManageInput* input) {
  ++frameCounter;
  bool moved = false;
  if (FAILED(MoveCursor(input, &optionsCursor, kOptionRowCount, &moved))) return E_FAIL;
  // Right and left are both applied when both fire. When ChangeOption returns false, no sound
  // plays.
  for (int side : {kInputRight, kInputLeft}) {
    if (!TriggeredByAny(input, side)) continue;
    Consume(input, side);
    if (!ChangeOption(settings, optionsCursor, side == kInputRight ? 1 : -1)) continue;
    if (FAILED(PlayMenuSe(gameSystem, kSeMove))) return E_FAIL;
    // The sampling follows the filter at once; the rest waits for the menu's end.
    if (optionsCursor == kRowFilter && environment && environment->GetTextureManager())
      environment->GetTextureManager()->SetHalfSize(settings.word[kConfigFilter] == 0 ? 1 : 0);
  }
  // Only the Back row with button 1 leaves the options; this page has no Escape and no idle
  // time-out.
  if (optionsCursor == kRowBack && TriggeredByAny(input, kInputButton1)) {
    Consume(input, kInputButton1);
    if (FAILED(PlayMenuSe(gameSystem, kSeBack))) return E_FAIL;
    frameCounter = 0;
    length = kSlideLength;
    phase = kPhaseOutOfOptions;
    itemCount = kTitleItemCount;
  }
  return S_OK;
}

HRESULT CModeTitleMenu::FrameShift(CManageInput* input) {
  HRESULT result = S_OK;
  switch (phase) {
    case kPhaseTitle:
      result = StepTitle(input);
      break;
    case kPhaseMenu:
      result = StepMenu(input);
      break;
    case kPhaseIntoOptions:
      // The slide in ends on step 28, when the counter reaches length. The slide out ends one step
      // later, when the counter passes length, so Draw sees t = 1 on its last frame.
      if (++frameCounter >= length) {
        phase = kPhaseOptions;
        frameCounter = 0;
      }
      break;
    case kPhaseOptions:
      result = StepOptions(input);
      break;
    case kPhaseOutOfOptions:
      if (++frameCounter > length) {
        phase = kPhaseMenu;
        frameCounter = 0;
      }
      break;
    default:
      break;
  }
  if (FAILED(result)) return E_FAIL;
  slide = SettleSlide(slide);
  return CModeBase::FrameShift(input);
}

void CModeTitleMenu::TellOutcome(ModeOutcome* outcome) const {
  outcome->titleItem = menuCursor;
  outcome->choosingSide = choosingSide;
  outcome->settingsChanged = settingsOpened;
  outcome->settings = settings;
}

float CModeTitleMenu::Fraction() const {
  // The share of the current phase elapsed: counter 14 of a 28-step slide gives 0.5, and a zero
  // length gives 1.
  return length > 0 ? static_cast<float>(frameCounter) / static_cast<float>(length) : 1.0f;
}

HRESULT CModeTitleMenu::DrawPiece(const float* texels, float x, float y, float w, float h, float alpha) {
  // Four floats are read from texels and taken as x0, y0, x1, y1 of a rectangle on the square
  // atlas.
  ShowTexels(picture, texels[0], texels[1], texels[2], texels[3], sheets::kTitleAtlasSize, sheets::kTitleAtlasSize);
  SizePlane(picture, w, h);
  MovePlane(picture, x, y);
  picture->SetAlpha(alpha);
  return DrawPlane(environment, picture);
}

HRESULT CModeTitleMenu::DrawMenu(float m) {
  const sheets::Rect& bar = sheets::kTitleHighlight;
  // The highlight pulses between an alpha of (-1 + 2) x 0.125 = 0.125 and 0.375, scaled by the
  // menu's alpha m.
  const float pulse = (std::sin(0.2f * static_cast<float>(frameCounter)) + 2.0f) * 0.125f;
  if (FAILED(DrawPiece(&bar.x0, 400.0f, 456.0f, 800.0f, 64.0f, pulse * m))) return E_FAIL;
  WheelLabel labels[4];
  // WheelLabels fills labels, which has room for four, from the cursor, the slide and m, and
  // returns how many it filled.
  const int n = WheelLabels(menuCursor, slide, m, labels);
  for (int i = 0; i < n; ++i) {
    const sheets::Rect r = sheets::TitleItemLabel(labels[i].item);
    if (FAILED(DrawPiece(&r.x0, 400.0f, labels[i].y, 200.0f, 30.0f, labels[i].alpha))) return E_FAIL;
  }
  return S_OK;
}

HRESULT CModeTitleMenu::DrawOptions(float f) {
  const sheets::Rect& bar = sheets::kTitleHighlight;
  const float pulse = (std::sin(0.2f * static_cast<float>(frameCounter)) + 2.0f) * 0.125f;
  // The bar sits 4 pixels above its row's centre: row 2 gives a bar at 164 and a label at 168.
  const float barY = 34.0f * static_cast<float>(optionsCursor) + 96.0f;
  if (FAILED(DrawPiece(&bar.x0, 400.0f, barY, 800.0f, 64.0f, pulse * f))) return E_FAIL;
  for (int row = 0; row < kOptionRowCount; ++row) {
    const float alpha = row == optionsCursor ? f : f / 2.0f;
    const sheets::Rect label = sheets::OptionLabel(row);
    if (FAILED(DrawPiece(&label.x0, 300.0f, 34.0f * static_cast<float>(row) + 100.0f, 192.0f, 30.0f, alpha)))
      return E_FAIL;
    if (row == kRowBack) continue;
    const OptionValuePlace place = OptionValueAt(row);
    const sheets::Rect cell = sheets::OptionValueCell(row, OptionCell(settings, row));
    if (FAILED(DrawPiece(&cell.x0, place.x, place.y, place.width, 30.0f, alpha))) return E_FAIL;
  }
  return S_OK;
}

HRESULT CModeTitleMenu::Draw() {
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
  FlatDrawing(environment);
  const float t = Fraction();
  // The title picture is left out only while the options page is fully shown, where the options
  // background draws at full alpha.
  if (phase != kPhaseOptions &&
      FAILED(DrawPiece(&sheets::kTitlePicture.x0, 400.0f, 300.0f, 800.0f, 600.0f, 1.0f)))
    return E_FAIL;
  // The options background fades in with t on the way in and out with 1 - t on the way back. The
  // menu and the option labels cross-fade the same way.
  if (phase >= kPhaseIntoOptions && phase <= kPhaseOutOfOptions) {
    const float a = phase == kPhaseIntoOptions ? t : phase == kPhaseOptions ? 1.0f : 1.0f - t;
    if (FAILED(DrawPiece(&sheets::kOptionsBackground.x0, 400.0f, 300.0f, 800.0f, 600.0f, a))) return E_FAIL;
  }
  if (phase == kPhaseMenu || phase == kPhaseIntoOptions || phase == kPhaseOutOfOptions) {
    const float m = phase == kPhaseMenu ? 1.0f : phase == kPhaseIntoOptions ? 1.0f - t : t;
    if (FAILED(DrawMenu(m))) return E_FAIL;
  }
  if (phase >= kPhaseIntoOptions && phase <= kPhaseOutOfOptions) {
    const float f = phase == kPhaseIntoOptions ? t : phase == kPhaseOptions ? 1.0f : 1.0f - t;
    if (FAILED(DrawOptions(f))) return E_FAIL;
  }
  // The version text and the system effects draw in every phase, the effects last so the fades
  // cover everything.
  const float at[2] = {540.0f, 460.0f};
  if (FAILED(version->Draw(0, at, 1.0f, 1.0f))) {
    Silent("タイトルメニュー：描画：バージョン表記の描画に失敗しました。\n");
    return E_FAIL;
  }
  if (FAILED(systemEffects->Draw())) {
    Silent("タイトルメニュー：描画：システムエフェクトの描画に失敗しました。\n");
    return E_FAIL;
  }
  return S_OK;
}

}  // namespace vq3

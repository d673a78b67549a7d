/*
 * The option screen: Init copies the system settings into a local block, FrameShift moves a
 * wrapping cursor over the rows with up and down and edits the current row with right and left,
 * and button 1 on the end row starts the closing fade. Sound volumes and the texture size are
 * passed on to their managers as soon as they change, while every other edit lives only in the
 * copy until TellOutcome hands it out. Draw paints the background, then each row from pieces of
 * the option sheet through one reused plane, then the system effects. FrameShift and Draw return
 * E_FAIL until Init has set up the system, the effects, the environment and the background.
 */
#include "virelquand4/game/modes/mode_option.h"

#include <algorithm>
#include <new>

#include "virelquand4/effect/core/manage_effect.h"
#include "common/core/log.h"
#include "virelquand4/engine/draw/d3d_square.h"
#include "virelquand4/engine/draw/manage_d3d.h"
#include "virelquand4/engine/draw/manage_texture.h"
#include "virelquand4/game/modes/mode_helpers.h"
#include "virelquand4/game/modes/mode_outcome.h"
#include "virelquand4/game/modes/mode_sheets.h"
#include "virelquand4/game/system/manage_sound.h"
#include "virelquand4/game/system/manage_system.h"

namespace vq4 {

namespace {

// Logs with a first argument of 0, while the null-argument errors in Init log with 1.
void Silent(const char* text) { WriteLog(0, 1, text); }

constexpr float kBlack[4] = {0.0f, 0.0f, 0.0f, 1.0f};
// Used as the life of both the opening fade and the closing fade.
constexpr int kFadeLife = 30;

// Row layout on the logical screen.
constexpr float kRowTop = 140.0f;
// Row y is kRowTop plus kRowSpacing times the row: row 3 sits at 140 + 102 = 242.
constexpr float kRowSpacing = 34.0f;
constexpr float kLabelX = 160.0f;
constexpr float kFirstValueX = 400.0f;
constexpr float kSecondValueX = 560.0f;
// In rows of three or four values, value k sits at 400 + 90k, so the fourth is at 670; rows of two
// use the first and second value X instead.
constexpr float kValueSpacing = 90.0f;
constexpr float kValueWidth = 78.0f;
constexpr float kRowHeight = 30.0f;

// Each rule of the rows, for right and for left.
bool Step(std::int32_t& word, bool allowed, int delta) {
  // The result says whether the word changed, so FrameShift plays a sound and consumes the press
  // only on a real change.
  if (!allowed) return false;
  word += delta;
  return true;
}

}  // namespace

CModeOption::CModeOption() : background(nullptr), label(nullptr), settings{}, cursor(kRowEnd), itemCount(kItemCount) {}

CModeOption::~CModeOption() {
  delete background;
  delete label;
}

HRESULT CModeOption::Init(CManageD3D* environment, CManageSystem* manageSystem) {
  if (!environment) {
    WriteLog(1, 1, "オプション：デバイス依存オブジェクトの初期化：Direct3D 環境管理クラスに NULL を指定しました。\n");
    return E_POINTER;
  }
  if (!manageSystem) {
    WriteLog(1, 1, "オプション：デバイス依存オブジェクトの初期化：システム管理クラスに NULL を指定しました。\n");
    return E_POINTER;
  }
  env = environment;
  system = manageSystem;
  // Edits go into this copy; only TellOutcome passes them on.
  settings = system->settings;

  if (FAILED(CreateSystemEffects())) {
    Silent("オプション：デバイス依存オブジェクトの初期化：システム用エフェクト管理クラスの初期化に失敗\n");
    return E_FAIL;
  }
  background = CreateScreenPlane(env, 800.0f, 600.0f, 400.0f, 300.0f, BLEND_ALPHA, "obj/tex_sys76.bmt");
  if (!background) {
    Silent("オプション：デバイス依存オブジェクトの初期化：背景画像の読み込みに失敗しました。\n");
    return E_FAIL;
  }
  label = CreateScreenPlane(env, 200.0f, kRowHeight, 0.0f, 0.0f, BLEND_ALPHA, "obj/tex_sys69.bmt");
  if (!label) {
    Silent("オプション：デバイス依存オブジェクトの初期化：項目画像の読み込みに失敗しました。\n");
    return E_FAIL;
  }
  // A failed fade returns E_FAIL without a log line.
  if (FAILED(AddScreenFade(kEffectFadeFrom, kFadeLife, kBlack))) return E_FAIL;
  phase = kPhaseFadeIn;
  frameCounter = 0;
  fadeLength = kDefaultFadeLength;
  // Each Init reopens the screen with the cursor on the end row.
  cursor = kRowEnd;
  itemCount = kItemCount;
  return S_OK;
}

bool CModeOption::ChangeRow(int row, int direction) {
  std::int32_t* w = settings.word;
  const bool right = direction > 0;
  const auto u = [](std::int32_t v) { return static_cast<std::uint32_t>(v); };
  switch (row) {
    case kRowFrameRate:
      // Only 30 and 60 toggle; any other rate read from the file stays.
      if (right && w[kConfigFrameRate] == 30) return Step(w[kConfigFrameRate], true, 30);
      if (!right && w[kConfigFrameRate] == 60) return Step(w[kConfigFrameRate], true, -30);
      return false;
    case kRowEffects: {
      const std::int32_t before = w[kConfigEffectFlags];
      // Only bit 0 is touched and the other flag bits are kept; setting a bit that is already set
      // reports no change.
      w[kConfigEffectFlags] = right ? (before | 1) : (before & ~1);
      return w[kConfigEffectFlags] != before;
    }
    case kRowTextureSize: {
      CManageTexture* textures = env->GetTextureManager();
      // Right works from any value of 0 or less and makes it 1; left works only from exactly 1.
      // Values above 1 stay as they are.
      if (right && w[kConfigTextureSize] <= 0) {
        if (textures) textures->SetHalfSize(0);
        w[kConfigTextureSize] = 1;
        return true;
      }
      if (!right && w[kConfigTextureSize] == 1) {
        if (textures) textures->SetHalfSize(1);
        w[kConfigTextureSize] = 0;
        return true;
      }
      return false;
    }
    case kRowSeVolume:
    case kRowBgmVolume: {
      std::int32_t& volume = w[row == kRowSeVolume ? kConfigSeVolume : kConfigBgmVolume];
      // Steps of 10: right is allowed while the volume is at most 99 and left while it is nonzero,
      // so right at 100 and left at 0 do nothing.
      const bool changed = right ? Step(volume, volume <= 99, 10) : Step(volume, volume != 0, -10);
      if (changed && system->sound) {
        if (row == kRowSeVolume)
          system->sound->SetSeVolume(volume);
        else
          system->sound->SetBgmVolume(volume);
      }
      return changed;
    }
    case kRowComputerLevel:
      return right ? Step(w[kConfigComputerLevel], w[kConfigComputerLevel] < 3, 1)
                   : Step(w[kConfigComputerLevel], w[kConfigComputerLevel] > 0, -1);
    case kRowWinsNeeded:
      // The comparison is unsigned, so a negative word counts as large and right refuses it. For
      // valid values, right refuses 3 and left refuses 1, which keeps the range at 1 to 3.
      return right ? Step(w[kConfigWinsNeeded], u(w[kConfigWinsNeeded]) <= 2u, 1)
                   : Step(w[kConfigWinsNeeded], u(w[kConfigWinsNeeded]) >= 2u, -1);
    case kRowGameSpeed:
      return right ? Step(w[kConfigGameSpeed], w[kConfigGameSpeed] < 2, 1)
                   : Step(w[kConfigGameSpeed], w[kConfigGameSpeed] > 0, -1);
    case kRowRoundTime:
      return right ? Step(w[kConfigRoundTime], w[kConfigRoundTime] < 3, 1)
                   : Step(w[kConfigRoundTime], w[kConfigRoundTime] > 0, -1);
    default:
      // The display mode and the colour depth are shown only; the last row ends.
      return false;
  }
}

HRESULT CModeOption::FrameShift() {
  if (!system || !systemEffects) return E_FAIL;
  if (phase == kPhaseRun) {
    if (MenuTriggeredByAny(system, kInputUp)) {
      ConsumeMenuInput(system, kInputUp);
      if (FAILED(PlayMenuSe(system, kSeCursor))) return E_FAIL;
      // Up from row 0 wraps to the last row, and down from the last row wraps to 0.
      cursor = cursor == 0 ? itemCount - 1 : cursor - 1;
    } else if (MenuTriggeredByAny(system, kInputDown)) {
      ConsumeMenuInput(system, kInputDown);
      if (FAILED(PlayMenuSe(system, kSeCursor))) return E_FAIL;
      cursor = cursor == itemCount - 1 ? 0 : cursor + 1;
    }
    // Both directions are checked in the same frame. A press that changes nothing is not consumed.
    for (const int input : {kInputRight, kInputLeft}) {
      if (!MenuTriggeredByAny(system, input)) continue;
      if (ChangeRow(cursor, input == kInputRight ? 1 : -1)) {
        if (FAILED(PlayMenuSe(system, kSeCursor))) return E_FAIL;
        ConsumeMenuInput(system, input);
      }
    }
    // Only the end row reacts to button 1, starting the fade-out before the cancel sound.
    if (cursor == kRowEnd && MenuTriggeredByAny(system, kInputButton1)) {
      ConsumeMenuInput(system, kInputButton1);
      if (FAILED(BeginFadeOut(kFadeOutLength, kFadeLife, kBlack))) return E_FAIL;
      if (FAILED(PlayMenuSe(system, kSeCancel))) return E_FAIL;
    }
  }
  // The base step runs every frame, whatever the phase.
  return CModeBase::FrameShift();
}

void CModeOption::TellOutcome(ModeOutcome* outcome) const { outcome->settings = settings; }

// Gives the index of the value to highlight, or -1 when the setting matches no value and none is
// lit; for example, 2 wins needed gives index 1.
int CModeOption::ChosenValue(int row) const {
  const std::int32_t* w = settings.word;
  switch (row) {
    case kRowDisplay:
      return w[kConfigWindowed] != 0 ? 1 : 0;
    case kRowColourDepth:
      return w[kConfigColourDepth] == 24 ? 1 : w[kConfigColourDepth] == 16 ? 0 : -1;
    case kRowFrameRate:
      return w[kConfigFrameRate] == 60 ? 1 : w[kConfigFrameRate] == 30 ? 0 : -1;
    case kRowEffects:
      return w[kConfigEffectFlags] & 1;
    case kRowTextureSize:
      return w[kConfigTextureSize] == 1 ? 1 : w[kConfigTextureSize] == 0 ? 0 : -1;
    case kRowComputerLevel:
      return w[kConfigComputerLevel] >= 0 && w[kConfigComputerLevel] <= 3 ? w[kConfigComputerLevel] : -1;
    case kRowWinsNeeded:
      return w[kConfigWinsNeeded] >= 1 && w[kConfigWinsNeeded] <= 3 ? w[kConfigWinsNeeded] - 1 : -1;
    case kRowGameSpeed:
      return w[kConfigGameSpeed] >= 0 && w[kConfigGameSpeed] <= 2 ? w[kConfigGameSpeed] : -1;
    case kRowRoundTime:
      return w[kConfigRoundTime] >= 0 && w[kConfigRoundTime] <= 3 ? w[kConfigRoundTime] : -1;
    default:
      return -1;
  }
}

// The single label plane is given its region, size, position and alpha again before each piece, so
// every piece must be drawn before the next one is set.
HRESULT CModeOption::DrawSheetPiece(float x0, float y0, float x1, float y1, float x, float y, float width,
                                    float alpha) {
  SetSheetRegion(label, x0, y0, x1, y1, sheets::kOptionSheet, sheets::kOptionSheet);
  ResizePlane(label, width, kRowHeight);
  MovePlane(label, x, y);
  label->SetAlpha(alpha);
  return DrawPlane(label);
}

HRESULT CModeOption::DrawNumber(int value, float x, float y, float alpha) {
  // Right-aligned digits ending at x + 24.
  int v = value < 0 ? -value : value;
  float right = x + 24.0f;
  do {
    const sheets::Rect r = sheets::OptionDigit(v % 10);
    if (FAILED(DrawSheetPiece(r.x0, r.y0, r.x1, r.y1, right - 8.0f, y, 16.0f, alpha))) return E_FAIL;
    right -= 16.0f;
    v /= 10;
  } while (v > 0);
  return S_OK;
}

HRESULT CModeOption::DrawRow(int row) {
  const float y = kRowTop + kRowSpacing * static_cast<float>(row);
  const float rowAlpha = row == cursor ? 1.0f : 0.5f;
  const sheets::Rect name = sheets::OptionLabel(row);
  if (FAILED(DrawSheetPiece(name.x0, name.y0, name.x1, name.y1, kLabelX, y, 200.0f, rowAlpha))) return E_FAIL;

  int values = 0;
  switch (row) {
    case kRowSeVolume:
    case kRowBgmVolume: {
      const int volume = settings.word[row == kRowSeVolume ? kConfigSeVolume : kConfigBgmVolume];
      // With x at 306, the last digit is centred at 322, left of the bar.
      if (FAILED(DrawNumber(volume, 330.0f - 24.0f, y, rowAlpha))) return E_FAIL;
      const sheets::Rect& dark = sheets::kOptionBarDark;
      // The dark bar, 200 wide and centred at 450, spans 350 to 550.
      if (FAILED(DrawSheetPiece(dark.x0, dark.y0, dark.x1, dark.y1, 450.0f, y, 200.0f, rowAlpha))) return E_FAIL;
      // The light bar is 2 units per volume point, clamped to 0–100. Centred at 350 + width/2, it
      // starts at the dark bar's left edge: volume 60 gives width 120 centred at 410.
      const float width = 2.0f * static_cast<float>(std::clamp(volume, 0, 100));
      // A volume of 0 or less draws no light piece.
      if (width > 0.0f) {
        const sheets::Rect& light = sheets::kOptionBarLight;
        if (FAILED(DrawSheetPiece(light.x0, light.y0, light.x1, light.y1, 350.0f + width / 2.0f, y, width, rowAlpha)))
          return E_FAIL;
      }
      return S_OK;
    }
    case kRowComputerLevel:
    case kRowRoundTime:
      values = 4;
      break;
    case kRowWinsNeeded:
    case kRowGameSpeed:
      values = 3;
      break;
    case kRowEnd:
      return S_OK;
    default:
      values = 2;
      break;
  }
  const int chosen = ChosenValue(row);
  for (int k = 0; k < values; ++k) {
    const float x = values == 2 ? (k == 0 ? kFirstValueX : kSecondValueX) : kFirstValueX + kValueSpacing * k;
    const sheets::Rect r = sheets::OptionValue(row, k);
    // The chosen value is at full alpha and the others at half, scaled by the row's alpha; on a
    // row without the cursor, the chosen value shows at 0.5 and the rest at 0.25.
    const float alpha = (k == chosen ? 1.0f : 0.5f) * rowAlpha;
    if (FAILED(DrawSheetPiece(r.x0, r.y0, r.x1, r.y1, x, y, kValueWidth, alpha))) return E_FAIL;
  }
  return S_OK;
}

HRESULT CModeOption::Draw() {
  if (!env || !background) return E_FAIL;
  BeginScreen();
  if (FAILED(DrawPlane(background))) {
    Silent("オプション：描画：背景の描画に失敗しました。\n");
    return E_FAIL;
  }
  for (int row = 0; row < itemCount; ++row)
    if (FAILED(DrawRow(row))) {
      Silent("オプション：描画：項目の描画に失敗しました。\n");
      return E_FAIL;
    }
  // The system effects are drawn last, so the fades cover the rows.
  if (FAILED(systemEffects->Draw())) {
    Silent("オプション：描画：システムエフェクトの描画に失敗しました。\n");
    return E_FAIL;
  }
  return S_OK;
}

}  // namespace vq4

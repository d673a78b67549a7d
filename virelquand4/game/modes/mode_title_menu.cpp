/*
 * Runs the title menu as a small phase machine over shared base-class state (phase, frameCounter,
 * fadeLength). Init builds four planes on one atlas, a version plane with its own text texture,
 * queues a fade from black and picks the starting item. Each FrameShift reads input for the
 * current phase: in the fade-in hold it waits for a button, escape or the idle limit; in the run
 * phase up and down turn the wheel by setting roll to ±1, decide or escape end the mode. StepWheel
 * then eases roll back to zero and cross-fades the label, and Draw renders the planes using item
 * and roll. TellOutcome hands item and result on once the mode ends.
 */
#include "virelquand4/game/modes/mode_title_menu.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "virelquand4/effect/core/manage_effect.h"
#include "virelquand4/engine/draw/d3d_square.h"
#include "common/font/d3d_text_font.h"
#include "common/core/log.h"
#include "virelquand4/engine/draw/manage_d3d.h"
#include "common/input/manage_input.h"
#include "virelquand4/game/app/app_keys.h"
#include "virelquand4/game/app/game_version.h"
#include "virelquand4/game/modes/mode_helpers.h"
#include "virelquand4/game/modes/mode_outcome.h"
#include "virelquand4/game/system/manage_sound.h"
#include "virelquand4/game/system/manage_system.h"

namespace vq4 {

namespace {

// One 1024 x 1024 sheet serves the background (0..800, 0..600), the highlight (810..910,
// 536..600), the row strips (x 800..1000, 30 rows per item) and the labels (x 0..512, from row 600
// in 30-row steps).
constexpr const char* kAtlas = "obj/tex_sys44.bmt";
constexpr float kAtlasSize = 1024.0f;

constexpr int kInputDecide = kInputButton1;
constexpr int kFirstButton = kInputButton1;
constexpr int kLastButton = kInputButton4;

constexpr int kFadeEffectLife = 30;
constexpr float kBlack[4] = {0.0f, 0.0f, 0.0f, 1.0f};

// Wheel geometry on the logical screen.
constexpr float kWheelX = 400.0f;
constexpr float kWheelY = 460.0f;
constexpr float kRowSpacing = 30.0f;
// A move sets roll to ±1, so at 0.125 per step a turn takes 8 steps to settle.
constexpr float kRollStep = 0.125f;

// A region of the atlas in texels, sampled at the texel centres.
void SetRegion(CD3DSquare* plane, float x0, float y0, float x1, float y1) {
  // Insetting by half a texel keeps filtering at a cell's edge from reading the neighbouring cell,
  // e.g. the row strip 800..1000 samples 800.5..999.5.
  SetSheetRegion(plane, x0 + 0.5f, y0 + 0.5f, x1 - 0.5f, y1 - 0.5f, kAtlasSize, kAtlasSize);
}

void Silent(const char* text) { WriteLog(0, 1, text); }

}  // namespace

CModeTitleMenu::CModeTitleMenu()
    : background(nullptr),
      rowPlane(nullptr),
      highlight(nullptr),
      label(nullptr),
      item(0),
      roll(0.0f),
      result(0),
      itemCount(kItemCount),
      font(nullptr),
      versionPlane(nullptr),
      versionTexture(nullptr) {}

// Init returns early on failure, so some members may still be null here; delete does nothing on
// null, and the texture is a COM object released instead of deleted.
CModeTitleMenu::~CModeTitleMenu() {
  delete background;
  delete rowPlane;
  delete highlight;
  delete label;
  delete versionPlane;
  if (versionTexture) versionTexture->Release();
  delete font;
}

// Both pointers are checked before anything is stored; any later failure returns E_FAIL and leaves
// whatever was already made for the destructor.
HRESULT CModeTitleMenu::Init(CManageD3D* environment, CManageSystem* manageSystem) {
  if (!environment) {
    WriteLog(1, 1,
             "タイトルメニュー：デバイス依存オブジェクトの初期化：Direct3D 環境管理クラスに NULL を指定しました。\n");
    return E_POINTER;
  }
  if (!manageSystem) {
    WriteLog(1, 1, "タイトルメニュー：デバイス依存オブジェクトの初期化：システム管理クラスに NULL を指定しました。\n");
    return E_POINTER;
  }
  env = environment;
  system = manageSystem;

  if (FAILED(CreateSystemEffects())) {
    Silent("タイトルメニュー：デバイス依存オブジェクトの初期化：システム用エフェクト管理クラスの初期化に失敗\n");
    return E_FAIL;
  }

  // Holding the address of the member to fill lets one loop create all four atlas planes.
  struct PlaneLayout {
    CD3DSquare** plane;
    float size[2];
    float position[3];
    int blend;
  };
  const PlaneLayout planes[] = {
      {&background, {800.0f, 600.0f}, {400.0f, 300.0f, 0.0f}, BLEND_ALPHA},
      {&rowPlane, {200.0f, 30.0f}, {kWheelX, kWheelY, 0.0f}, BLEND_ALPHA},
      {&highlight, {800.0f, 64.0f}, {400.0f, 456.0f, 0.0f}, BLEND_ADD},
      {&label, {384.0f, 22.5f}, {600.0f, 460.0f, 0.0f}, BLEND_ALPHA},
  };
  for (const PlaneLayout& layout : planes) {
    *layout.plane = new (std::nothrow) CD3DSquare;
    if (!*layout.plane || FAILED((*layout.plane)->Create(env, VERTEXTYPE_TLV_T, layout.size, layout.position, nullptr,
                                                         nullptr, layout.blend, kAtlas, 0))) {
      Silent("タイトルメニュー：デバイス依存オブジェクトの初期化：アイテム画像の読み込みに失敗しました。\n");
      return E_FAIL;
    }
  }
  // Only these two have fixed regions: rowPlane gets one per drawn row in DrawWheel, and label
  // gets one from ShowLabel.
  SetRegion(background, 0.0f, 0.0f, 800.0f, 600.0f);
  // A 100-texel-wide cell stretched over the 800-wide plane.
  SetRegion(highlight, 810.0f, 536.0f, 910.0f, 600.0f);

  font = new (std::nothrow) CD3DTextFont;
  if (!font || FAILED(font->Create(18))) {
    Silent("タイトルメニュー：デバイス依存オブジェクトの初期化：フォントの生成に失敗\n");
    return E_FAIL;
  }
  const float versionSize[2] = {256.0f, 32.0f};
  const float versionPosition[3] = {760.0f, 550.0f, 0.0f};
  versionPlane = new (std::nothrow) CD3DSquare;
  if (!versionPlane || FAILED(versionPlane->Create(env, VERTEXTYPE_TLV_T, versionSize, versionPosition, nullptr,
                                                   nullptr, BLEND_ALPHA, nullptr, 0))) {
    Silent("タイトルメニュー：デバイス依存オブジェクトの初期化：バージョン表示板の生成に失敗\n");
    return E_FAIL;
  }
  // Drawn with the version texture bound by this mode.
  versionPlane->ReleaseTextures();
  // Matches the plane's 256 x 32 size, so the text is shown at one texel per pixel.
  versionTexture = CreateTextTexture(env, 256, 32);
  if (!versionTexture) {
    Silent("タイトルメニュー：デバイス依存オブジェクトの初期化：バージョン表示テクスチャの生成に失敗\n");
    return E_FAIL;
  }
  char text[32];
  // snprintf cuts the text to 31 characters and terminates it.
  std::snprintf(text, sizeof text, "ver. %s", kGameVersion);
  const float textPosition[2] = {0.0f, 0.0f};
  const float textColour[4] = {1.0f, 0.8f, 0.6f, 1.0f};
  if (FAILED(font->AddText(text, versionTexture, textPosition, textColour))) {
    Silent("タイトルメニュー：デバイス依存オブジェクトの初期化：バージョン表示の書き込みに失敗\n");
    return E_FAIL;
  }

  if (FAILED(AddScreenFade(kEffectFadeFrom, kFadeEffectLife, kBlack))) {
    Silent("タイトルメニュー：デバイス依存オブジェクトの初期化：フェードの追加に失敗\n");
    return E_FAIL;
  }

  phase = kPhaseFadeIn;
  frameCounter = 0;
  fadeLength = kDefaultFadeLength;
  // A game type beyond the wheel (a quit or an unset value) starts on the first item.
  item = (system->gameType >= 0 && system->gameType < kItemCount) ? system->gameType : 0;
  roll = 0.0f;
  result = 0;
  itemCount = kItemCount;
  // The label starts on the starting item at full alpha, so it is already shown when the run phase
  // begins.
  ShowLabel(item);
  label->SetAlpha(1.0f);
  return S_OK;
}

bool CModeTitleMenu::AnySide(int input, int* side) const { return MenuTriggeredByAny(system, input, side); }

void CModeTitleMenu::Consume(int input) { ConsumeMenuInput(system, input); }

HRESULT CModeTitleMenu::StartFadeOut() { return BeginFadeOut(kFadeOutLength, kFadeEffectLife, kBlack); }

// result holds the deciding side, 0 after escape, or kDemoResult after the idle limit.
void CModeTitleMenu::TellOutcome(ModeOutcome* outcome) const {
  outcome->titleItem = item;
  outcome->titleResult = result;
}

// Example: item 3 gives rows 690 to 720 of the atlas.
void CModeTitleMenu::ShowLabel(int labelItem) {
  const float top = 600.0f + 30.0f * static_cast<float>(labelItem);
  SetRegion(label, 0.0f, top, 512.0f, top + 30.0f);
}

float CModeTitleMenu::GetLabelAlpha() const { return label ? label->GetDiffuse()[3] : 0.0f; }
float CModeTitleMenu::GetHighlightAlpha() const { return highlight ? highlight->GetDiffuse()[3] : 0.0f; }

void CModeTitleMenu::StepWheel() {
  if (roll < 0.0f)
    roll = std::fmin(roll + kRollStep, 0.0f);
  else if (roll > 0.0f)
    roll = std::fmax(roll - kRollStep, 0.0f);
  const float r = std::fabs(roll);
  if (r > 0.5f) {
    // The item the wheel came from: the one below after an up, above after a down.
    const int previous = roll < 0.0f ? (item + 1) % itemCount : (item + itemCount - 1) % itemCount;
    ShowLabel(previous);
    label->SetAlpha(2.0f * r - 1.0f);
  } else {
    ShowLabel(item);
    label->SetAlpha(1.0f - 2.0f * r);
  }
}

HRESULT CModeTitleMenu::FrameShift() {
  // Fails until Init has set the system and the effect manager.
  if (!system || !systemEffects) return E_FAIL;
  int side = 0;
  bool fadeOut = false;
  if (phase == kPhaseFadeIn) {
    // At the last step of the fade-in the length grows with the counter, so
    // the picture stays until someone acts.
    if (frameCounter + 1 >= fadeLength) {
      fadeLength += 1;
      bool pressed = false;
      // Buttons 1 to 4 on any side; the loop stops at the first one pressed, leaving its side in
      // side.
      for (int input = kFirstButton; input <= kLastButton && !pressed; ++input) pressed = AnySide(input, &side);
      if (pressed) {
        // Consuming decide keeps a button-1 press that ends the hold from also deciding the first
        // item on the first run step.
        Consume(kInputDecide);
        phase = kPhaseRun;
        frameCounter = 0;
      } else if (IsAppEscapeDown()) {
        item = kItemQuit;
        fadeOut = true;
      } else if (frameCounter > kIdleSteps) {
        result = kDemoResult;
        fadeOut = true;
      }
    }
  } else if (phase == kPhaseRun) {
    // Only up and down reset the counter, so 601 steps without turning the wheel end the mode with
    // the demo result.
    if (++frameCounter > kIdleSteps) {
      result = kDemoResult;
      fadeOut = true;
    } else if (AnySide(kInputUp, &side)) {
      Consume(kInputUp);
      frameCounter = 0;
      PlayMenuSe(system, kSeCursor);
      // The new item is drawn at d = -1 (one row above the centre) and slides down as StepWheel
      // brings roll to 0; item 0 wraps to itemCount - 1.
      item = item == 0 ? itemCount - 1 : item - 1;
      roll = -1.0f;
    } else if (AnySide(kInputDown, &side)) {
      Consume(kInputDown);
      frameCounter = 0;
      PlayMenuSe(system, kSeCursor);
      item = item == itemCount - 1 ? 0 : item + 1;
      roll = 1.0f;
    } else if (item != kItemLocked && AnySide(kInputDecide, &side)) {
      PlayMenuSe(system, kSeDecide);
      result = side;
      fadeOut = true;
      Consume(kInputDecide);
    } else if (IsAppEscapeDown()) {
      // The keyboard is player 0's.
      item = kItemQuit;
      result = 0;
      fadeOut = true;
    }
  }
  // A failed fade ends the step before the wheel and the base step run.
  if (fadeOut && FAILED(StartFadeOut())) return E_FAIL;

  StepWheel();
  // The pulse runs from 0.125 to 0.375 with a period of about 63 steps, restarting whenever
  // frameCounter is reset.
  highlight->SetAlpha((std::sin(0.1f * static_cast<float>(frameCounter)) + 2.0f) / 8.0f);
  return CModeBase::FrameShift();
}

// At rest, k = ±2 lie at distance 2 and are skipped, leaving three rows; with roll 0.5, k = -2
// sits at d = -1.5 and is drawn, so four rows show. Rows fade and shift right by 5 per row of
// distance.
HRESULT CModeTitleMenu::DrawWheel() {
  // Offsets -2 to 2 around the current item; the wheel's roll moves them all,
  // so during a roll the item two places away slides in.
  for (int k = -2; k <= 2; ++k) {
    const float d = static_cast<float>(k) + roll;
    const float distance = std::fabs(d);
    if (distance >= 2.0f) continue;
    // The double modulo keeps n in range for negative sums: item 0 with k = -2 gives (-2 % 10 +
    // 10) % 10 = 8.
    const int n = ((item + k) % itemCount + itemCount) % itemCount;
    const float position[3] = {kWheelX + 5.0f * distance, kWheelY + kRowSpacing * d, 0.0f};
    rowPlane->SetPosition(position);
    const float top = 30.0f * static_cast<float>(n);
    SetRegion(rowPlane, 800.0f, top, 1000.0f, top + 30.0f);
    rowPlane->SetAlpha(1.0f - distance / 2.0f);
    // One plane is moved and recut for every row, so Update must follow each change before Render.
    if (FAILED(rowPlane->Update()) || FAILED(rowPlane->Render())) return E_FAIL;
  }
  return S_OK;
}

// Drawn back to front; the highlight, wheel and label appear only in the run phase, and the system
// effects, including the fades, go on top.
HRESULT CModeTitleMenu::Draw() {
  if (!env || !background) return E_FAIL;
  BeginScreen();

  if (FAILED(background->Update()) || FAILED(background->Render())) return E_FAIL;
  if (phase == kPhaseRun) {
    if (FAILED(highlight->Update()) || FAILED(highlight->Render())) return E_FAIL;
    if (FAILED(DrawWheel())) return E_FAIL;
    if (FAILED(label->Update()) || FAILED(label->Render())) return E_FAIL;
  }
  // The version plane's own textures were released in Init, so its text texture must be bound just
  // before it renders.
  env->GetDevice()->SetTexture(0, versionTexture);
  if (FAILED(versionPlane->Update()) || FAILED(versionPlane->Render())) return E_FAIL;

  if (FAILED(systemEffects->Draw())) {
    Silent("タイトルメニュー：描画：システムエフェクトの描画に失敗しました。\n");
    return E_FAIL;
  }
  return S_OK;
}

}  // namespace vq4

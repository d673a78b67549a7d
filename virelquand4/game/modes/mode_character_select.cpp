/*
 * Runs the two-sided character select screen. Each side has a state: choosing a character,
 * dressing (picking a variant and colour), done, choosing the stage, waiting for its player, or
 * automatic. FrameShift steps each side through its state's handler and advances the background,
 * portrait slides and stage wheel. Once both sides are done or automatic and a stage is set, it
 * fades to white. Decide rebuilds a side's portrait and name planes whenever its cursor moves.
 * TellOutcome reports each side's cursor, colour, state and variant with the stage and music
 * choice. Cancelling from the first state, or pressing Escape outside a network battle, fades to
 * black instead.
 */
#include "virelquand4/game/modes/mode_character_select.h"

#include <cmath>

#include "platform/core/crt_rand.h"
#include "virelquand4/effect/core/manage_effect.h"
#include "common/core/log.h"
#include "virelquand4/engine/draw/d3d_square.h"
#include "virelquand4/engine/draw/manage_d3d.h"
#include "common/files/manage_random.h"
#include "virelquand4/game/app/app_keys.h"
#include "virelquand4/game/modes/mode_helpers.h"
#include "virelquand4/game/modes/mode_outcome.h"
#include "virelquand4/game/modes/mode_sheets.h"
#include "virelquand4/game/net/manage_net.h"
#include "virelquand4/game/system/manage_sound.h"

namespace vq4 {

namespace {

void Silent(const char* text) { WriteLog(0, 1, text); }

constexpr float kBlack[4] = {0.0f, 0.0f, 0.0f, 1.0f};
constexpr float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
// Passed to every screen fade as its second argument.
constexpr int kFadeLife = 30;

// Alpha and scale of an icon that no choosing side points at. Highlight raises both to 1.
constexpr float kIconRest = 0.75f;
// How far a new portrait moves toward the centre on each slide step.
constexpr float kPortraitStep = 13.0f;
constexpr float kStageWheelX = 400.0f;
constexpr float kStageWheelY = 545.0f;

const char* const kDecideFailure = "キャラクターセレクト：フレームシフト：キャラクター画像の読み込みに失敗しました。\n";

void ShowRegion(CD3DSquare* plane, const sheets::Rect& r, float width, float height) {
  SetSheetRegion(plane, r.x0, r.y0, r.x1, r.y1, width, height);
}

}  // namespace

// stageCursor -1 means no stage is chosen yet. FrameShift waits for a value of 0 or more before it
// fades out. layerPhase starts the two background layers one unit apart in their two-unit cycle.
CModeCharacterSelect::CModeCharacterSelect()
    : icons{},
      stagePlane(nullptr),
      musicPlane(nullptr),
      topBand(nullptr),
      bottomBand(nullptr),
      layers{},
      stageWindow(nullptr),
      cursorFrame(nullptr),
      timeCycle(0.0f),
      layerPhase{0.0f, 1.0f},
      layerAngle{0.0f, 0.0f},
      columns(kColumns),
      sides{},
      stageCursor(-1),
      musicSetting(0),
      stageRoll(0.0f),
      stageItems(sheets::kStageItems),
      randomMode{0, 0} {}

CModeCharacterSelect::~CModeCharacterSelect() {
  for (CD3DSquare* icon : icons) delete icon;
  for (Side& side : sides) {
    delete side.portrait;
    delete side.name;
  }
  for (CD3DSquare* layer : layers) delete layer;
  delete stagePlane;
  delete musicPlane;
  delete topBand;
  delete bottomBand;
  delete stageWindow;
  delete cursorFrame;
}

// Accepts the rule count only in 1 to kCharacterCount. Zero, negative or larger values fall back
// to kCharacterCount.
int CModeCharacterSelect::CharacterCount() const {
  const int count = system->rules.characterCount;
  return count > 0 && count <= kCharacterCount ? count : kCharacterCount;
}

bool CModeCharacterSelect::Selectable(int c) const {
  return c >= 0 && c < CharacterCount() && system->rules.selectable[c] != 0;
}

HRESULT CModeCharacterSelect::Init(CManageD3D* environment, CManageSystem* manageSystem) {
  if (!environment) {
    WriteLog(
        1, 1,
        "キャラクターセレクト：デバイス依存オブジェクトの初期化：Direct3D 環境管理クラスに NULL を指定しました。\n");
    return E_POINTER;
  }
  if (!manageSystem) {
    WriteLog(1, 1,
             "キャラクターセレクト：デバイス依存オブジェクトの初期化：システム管理クラスに NULL を指定しました。\n");
    return E_POINTER;
  }
  env = environment;
  system = manageSystem;
  randomMode[0] = randomMode[1] = 0;
  columns = kColumns;
  if (FAILED(env->ClearKeepTextures())) return E_FAIL;

  int characters[2] = {0, 0};
  bool anyPlayer = false;
  for (int s = 0; s < 2; ++s) {
    sides[s] = Side{};
    // Controller 0 is a player choosing at once. Controller 1 waits until the other side's player
    // has chosen and then chooses for it. Any other value is automatic and never takes input.
    switch (Controller(s)) {
      case 0:
        sides[s].state = kChoosing;
        anyPlayer = true;
        break;
      case 1:
        sides[s].state = kWaiting;
        break;
      default:
        sides[s].state = kAutomatic;
        break;
    }
    const int c = system->sides[s].character;
    // A stored character outside the roster starts the cursor at 0.
    characters[s] = c >= 0 && c < CharacterCount() ? c : 0;
  }
  // At least one side must be player-controlled, or no side could ever make a choice.
  if (!anyPlayer) {
    WriteLog(1, 1, "キャラクターセレクト：デバイス依存オブジェクトの初期化：プレイヤーの指定が不正です。\n");
    return E_INVALIDARG;
  }

  if (FAILED(CreateSystemEffects())) {
    Silent("キャラクターセレクト：デバイス依存オブジェクトの初期化：システム用エフェクト管理クラスの初期化に失敗\n");
    return E_FAIL;
  }
  if (FAILED(CreatePlanes())) return E_FAIL;

  for (int s = 0; s < 2; ++s) {
    // Decide runs after the states are set, so only a choosing side's icon is lit. The colour is
    // checked against the colour count of the cursor Decide just placed. An out-of-range colour
    // becomes 0, and any variant but 1 becomes 0.
    if (FAILED(Decide(s, characters[s]))) return E_FAIL;
    const int variant = system->sides[s].variant;
    const int colour = system->sides[s].colour;
    sides[s].variant = variant == 1 ? 1 : 0;
    sides[s].colour = colour >= 0 && colour < system->rules.colourCount[sides[s].cursor] ? colour : 0;
  }

  if (FAILED(AddScreenFade(kEffectFadeFrom, kFadeLife, kBlack))) return E_FAIL;
  phase = kPhaseFadeIn;
  frameCounter = 0;
  fadeLength = kDefaultFadeLength;
  stageItems = sheets::kStageItems;
  // Reported by the sound manager when the piece is missing; the screen goes on.
  if (system->sound) system->sound->PlayBgm(CManageSound::kMenuTrack, -1);
  // No stage is chosen until FinishDressing sets one.
  stageCursor = -1;
  musicSetting = system->musicSetting;
  return S_OK;
}

HRESULT CModeCharacterSelect::CreatePlanes() {
  topBand = CreateScreenPlane(env, 800.0f, 101.0f, 400.0f, 50.5f, BLEND_ALPHA, "obj/tex_sys47.bmt");
  bottomBand = CreateScreenPlane(env, 800.0f, 101.0f, 400.0f, 549.5f, BLEND_ALPHA, "obj/tex_sys47.bmt");
  layers[0] = CreateScreenPlane(env, 512.0f, 512.0f, 400.0f, 300.0f, BLEND_ALPHA, "obj/tex_sys48.bmt");
  layers[1] = CreateScreenPlane(env, 512.0f, 512.0f, 400.0f, 300.0f, BLEND_ADD, "obj/tex_sys49.bmt");
  if (!topBand || !bottomBand || !layers[0] || !layers[1]) {
    Silent("キャラクターセレクト：デバイス依存オブジェクトの初期化：背景画像の読み込みに失敗しました。\n");
    return E_FAIL;
  }
  ShowRegion(topBand, sheets::kTopBand, sheets::kBandSheetWidth, sheets::kBandSheetHeight);
  ShowRegion(bottomBand, sheets::kBottomBand, sheets::kBandSheetWidth, sheets::kBandSheetHeight);

  stageWindow = CreateScreenPlane(env, 256.0f, 128.0f, kStageWheelX, kStageWheelY, BLEND_ALPHA, "obj/tex_sys11.bmt");
  cursorFrame = CreateScreenPlane(env, 128.0f, 64.0f, 0.0f, 0.0f, BLEND_ALPHA, "obj/tex_sys51.bmt");
  if (!stageWindow || !cursorFrame) {
    Silent("キャラクターセレクト：デバイス依存オブジェクトの初期化：アイテム画像の読み込みに失敗しました。\n");
    return E_FAIL;
  }
  // Each layer starts at a random angle from 0 to 359.
  for (int k = 0; k < 2; ++k) {
    layerAngle[k] = static_cast<float>(vq::Rand() % 360);
    layerPhase[k] = static_cast<float>(k);
  }

  const int count = CharacterCount();
  for (int i = 0; i < count; ++i) {
    // Icons with i % columns of 0 and 1 sit 56 left and right of x 400. Rows are 56 apart, centred
    // on y 300 by half the count. For example, a count of 8 puts row 0 at y 188.
    const float x = 400.0f + static_cast<float>(2 * (i % columns) - 1) * 56.0f;
    const float y = 300.0f + 56.0f * static_cast<float>(i / columns) - 28.0f * static_cast<float>(count / 2);
    const std::string picture = PictureName(sheets::kIconStem, i);
    icons[i] = CreateScreenPlane(env, 128.0f, 64.0f, x, y, BLEND_ALPHA, picture.c_str());
    if (!icons[i]) {
      Silent("キャラクターセレクト：デバイス依存オブジェクトの初期化：キャラクター画像の読み込みに失敗しました。\n");
      return E_FAIL;
    }
    ShowRegion(icons[i], sheets::kIcon, sheets::kIconSheet, sheets::kIconSheet);
    // A character that cannot be chosen shows as a shadow.
    if (system->rules.selectable[i])
      ColourPlane(icons[i], 1.0f, 1.0f, 1.0f, kIconRest);
    else
      ColourPlane(icons[i], 0.0f, 0.0f, 0.0f, kIconRest);
    icons[i]->SetScale(kIconRest);
  }

  stagePlane = CreateScreenPlane(env, 256.0f, 32.0f, kStageWheelX, kStageWheelY, BLEND_ALPHA, "obj/tex_sys24.bmt");
  // Under the opponent's name plate (512 x 31 at (620, 80)), clear of it.
  musicPlane = CreateScreenPlane(env, 128.0f, 32.0f, 600.0f, 118.0f, BLEND_ALPHA, "obj/tex_sys42.bmt");
  if (!stagePlane || !musicPlane) {
    Silent("キャラクターセレクト：デバイス依存オブジェクトの初期化：ステージ選択用画像の読み込みに失敗しました。\n");
    return E_FAIL;
  }
  return S_OK;
}

// Out-of-range indices and missing icons are ignored. Only alpha and scale change, so a black
// shadow icon stays black when lit.
void CModeCharacterSelect::Highlight(int c, bool on) {
  if (c < 0 || c >= CharacterCount() || !icons[c]) return;
  const float level = on ? 1.0f : kIconRest;
  icons[c]->SetAlpha(level);
  icons[c]->SetScale(level);
}

HRESULT CModeCharacterSelect::Decide(int s, int c) {
  Side& side = sides[s];
  const Side& other = sides[Other(s)];
  // The old icon stays lit if the other side is still choosing on it. The new one is lit only when
  // this side is choosing.
  if (!(other.state == kChoosing && other.cursor == side.cursor)) Highlight(side.cursor, false);
  if (side.state == kChoosing) Highlight(c, true);

  side.cursor = c;
  // Each decision restarts the slide-in, and the old planes are always freed.
  side.slideTimer = kSlideSteps;
  delete side.portrait;
  side.portrait = nullptr;
  delete side.name;
  side.name = nullptr;
  // In random mode, or on a character that cannot be chosen, the side shows no portrait or name
  // until Decide is called again.
  if (randomMode[s] || !Selectable(c)) return S_OK;

  const std::string picture = PictureName(sheets::kPortraitStem, c);
  // The portrait starts 480 off centre, at x -80 for side 0 and 880 for side 1. StepPortraits
  // moves it inward. The name plate goes to (180, 525) for side 0 or (620, 80) for side 1.
  side.x = 400.0f + static_cast<float>(2 * s - 1) * 480.0f;
  side.y = 260.0f + 80.0f * static_cast<float>(s);
  side.portrait = CreateScreenPlane(env, 512.0f, 480.0f, side.x, side.y, BLEND_ALPHA, picture.c_str());
  if (!side.portrait) {
    Silent("キャラクターセレクト：選択キャラクターの決定：キャラクター画像の読み込みに失敗しました。\n");
    return E_FAIL;
  }
  SetSheetRegion(side.portrait, 0.0f, 0.0f, sheets::kPortraitSheet, sheets::kPortraitRows, sheets::kPortraitSheet,
                 sheets::kPortraitSheet);
  side.name = CreateScreenPlane(env, 512.0f, 31.0f, 180.0f + 440.0f * static_cast<float>(s),
                                525.0f - 445.0f * static_cast<float>(s), BLEND_ALPHA, picture.c_str());
  if (!side.name) {
    Silent("キャラクターセレクト：選択キャラクターの決定：キャラクター名前画像の読み込みに失敗しました。\n");
    return E_FAIL;
  }
  // The name image is the part of the portrait sheet below kPortraitRows.
  SetSheetRegion(side.name, 0.0f, sheets::kPortraitRows, sheets::kPortraitSheet, sheets::kPortraitSheet,
                 sheets::kPortraitSheet, sheets::kPortraitSheet);
  return S_OK;
}

bool CModeCharacterSelect::Pressed(int s, int input) const { return MenuTriggered(system, PlayerOf(s), input); }

void CModeCharacterSelect::Consume(int input) const { ConsumeMenuInput(system, input); }

int CModeCharacterSelect::RandomSelectable() {
  const int count = CharacterCount();
  // A roster without a selectable character has nothing to draw.
  bool any = false;
  for (int c = 0; c < count; ++c) any = any || Selectable(c);
  // Returns 0 when no character is selectable or there is no random manager. Otherwise it redraws
  // until it lands on a selectable character.
  if (!any || !g_pManageRandom) return 0;
  int c;
  do {
    c = static_cast<int>(g_pManageRandom->Next()) % count;
  } while (!Selectable(c));
  return c;
}

HRESULT CModeCharacterSelect::FadeOut(const float* colour) { return BeginFadeOut(kFadeOutLength, kFadeLife, colour); }

HRESULT CModeCharacterSelect::StepChoosing(int s) {
  Side& side = sides[s];
  const int count = CharacterCount();
  // In random mode a new random character is decided every two steps, since StepPortraits counts
  // rouletteTimer down. Cursor keys are ignored.
  if (randomMode[s]) {
    if (side.rouletteTimer <= 0) {
      side.rouletteTimer = 2;
      if (FAILED(Decide(s, RandomSelectable()))) return E_FAIL;
    }
  } else {
    int target = -1;
    int input = -1;
    // Only one direction is taken per step. Left and right wrap around the whole roster.
    if (Pressed(s, kInputLeft)) {
      input = kInputLeft;
      target = side.cursor == 0 ? count - 1 : side.cursor - 1;
    } else if (Pressed(s, kInputRight)) {
      input = kInputRight;
      target = side.cursor + 1 >= count ? 0 : side.cursor + 1;
    } else if (Pressed(s, kInputUp)) {
      input = kInputUp;
      // For example, with columns 2 and count 8, up from 1 gives -1, then 8, which is past the
      // end, so 6. Down from 6 gives 8, then -1, so 1. Down from 7 gives 0.
      target = side.cursor - columns;
      if (target < 0) {
        // From the top row to the bottom of the other column.
        target = side.cursor + count - 1;
        if (target > count - 1) target -= columns;
      }
    } else if (Pressed(s, kInputDown)) {
      input = kInputDown;
      target = side.cursor + columns;
      if (target > count - 1) {
        // From the bottom row to the top of the other column.
        target = side.cursor + 1 - count;
        if (target < 0) target += columns;
      }
    }
    if (input >= 0) {
      Consume(input);
      if (FAILED(PlayMenuSe(system, kSeCursor))) return E_FAIL;
      if (FAILED(Decide(s, target))) {
        Silent(kDecideFailure);
        return E_FAIL;
      }
    }
  }

  // Confirming leaves random mode and calls Decide again, because Decide in random mode had built
  // no portrait.
  if (Pressed(s, kInputButton1) && Selectable(side.cursor)) {
    Consume(kInputButton1);
    if (FAILED(PlayMenuSe(system, kSeDecide))) return E_FAIL;
    side.state = kDressing;
    if (randomMode[s]) {
      randomMode[s] = 0;
      if (FAILED(Decide(s, side.cursor))) {
        Silent(kDecideFailure);
        return E_FAIL;
      }
    }
  } else if (Pressed(s, kInputButton2)) {
    Consume(kInputButton2);
    if (FAILED(PlayMenuSe(system, kSeCancel))) return E_FAIL;
    // Only a player choosing for the other side, controller 1, can step back. It returns to
    // waiting and hands the choice back to its own side.
    if (Controller(s) != 1) {
      // The side stays choosing: the table reads that as a cancel.
      if (FAILED(FadeOut(kBlack))) return E_FAIL;
    } else {
      // Back to the player's own side.
      const int o = Other(s);
      randomMode[s] = 0;
      Highlight(side.cursor, false);
      side.state = kWaiting;
      sides[o].state = kChoosing;
      Highlight(sides[o].cursor, true);
    }
  } else if (Pressed(s, kInputButton4)) {
    Consume(kInputButton4);
    if (FAILED(PlayMenuSe(system, kSeDecide))) return E_FAIL;
    // Toggling random mode also calls Decide, so the portrait is removed or rebuilt to match.
    randomMode[s] = randomMode[s] ? 0 : 1;
    side.rouletteTimer = 2;
    if (FAILED(Decide(s, side.cursor))) {
      Silent(kDecideFailure);
      return E_FAIL;
    }
  }
  return S_OK;
}

HRESULT CModeCharacterSelect::FinishDressing(int s) {
  const int o = Other(s);
  Side& other = sides[o];
  // The other side's order decides the case. A waiting controller-1 side is handed to this player.
  // If the other side is done, both go to the stage screen. An automatic other side still gets the
  // stored stage but never enters stage selection.
  if (Controller(o) == 1 && other.state == kWaiting) {
    // This player now chooses for the computer's side.
    other.state = kChoosing;
    if (FAILED(Decide(o, other.cursor))) {
      Silent(kDecideFailure);
      return E_FAIL;
    }
  } else if (other.state == kDone) {
    sides[s].state = kStage;
    other.state = kStage;
    stageCursor = system->stage;
  } else if (other.state == kAutomatic) {
    stageCursor = system->stage;
  }
  // Clamps the stored stage to at most 3. A stageCursor left at -1 stays -1.
  if (stageCursor > 3) stageCursor = 3;
  return S_OK;
}

HRESULT CModeCharacterSelect::StepDressing(int s) {
  Side& side = sides[s];
  const int colours = system->rules.colourCount[side.cursor];
  // Random mode flips the variant every two steps until it is switched off.
  if (randomMode[s]) {
    if (side.rouletteTimer <= 0) {
      side.rouletteTimer = 2;
      side.variant = 1 - side.variant;
    }
  }
  // The cursor sound plays only when the variant actually changes.
  if (Pressed(s, kInputUp)) {
    Consume(kInputUp);
    if (side.variant != 0 && FAILED(PlayMenuSe(system, kSeCursor))) return E_FAIL;
    side.variant = 0;
  } else if (Pressed(s, kInputDown)) {
    Consume(kInputDown);
    if (side.variant != 1 && FAILED(PlayMenuSe(system, kSeCursor))) return E_FAIL;
    side.variant = 1;
  }
  if (colours > 0 && Pressed(s, kInputRight)) {
    Consume(kInputRight);
    if (FAILED(PlayMenuSe(system, kSeCursor))) return E_FAIL;
    side.colour = side.colour + 1 >= colours ? 0 : side.colour + 1;
  } else if (colours > 0 && Pressed(s, kInputLeft)) {
    Consume(kInputLeft);
    if (FAILED(PlayMenuSe(system, kSeCursor))) return E_FAIL;
    side.colour = side.colour <= 0 ? colours - 1 : side.colour - 1;
  }

  // Cancelling returns to choosing with random mode off. Confirming goes to done and lets
  // FinishDressing move either side on.
  if (Pressed(s, kInputButton4)) {
    Consume(kInputButton4);
    randomMode[s] = randomMode[s] ? 0 : 1;
    side.rouletteTimer = 2;
  } else if (Pressed(s, kInputButton2)) {
    Consume(kInputButton2);
    if (FAILED(PlayMenuSe(system, kSeCancel))) return E_FAIL;
    randomMode[s] = 0;
    side.state = kChoosing;
  } else if (Pressed(s, kInputButton1)) {
    Consume(kInputButton1);
    if (FAILED(PlayMenuSe(system, kSeDecide))) return E_FAIL;
    side.state = kDone;
    randomMode[s] = 0;
    if (FAILED(FinishDressing(s))) return E_FAIL;
  }
  return S_OK;
}

HRESULT CModeCharacterSelect::StepStage(int s) {
  const int o = Other(s);
  if (Pressed(s, kInputUp)) {
    Consume(kInputUp);
    if (FAILED(PlayMenuSe(system, kSeCursor))) return E_FAIL;
    // Up and down wrap over stageItems. stageRoll starts at ±1, and FrameShift eases it back to 0
    // in 8 steps of 0.125 to roll the wheel.
    stageCursor = stageCursor <= 0 ? stageItems - 1 : stageCursor - 1;
    stageRoll = -1.0f;
  } else if (Pressed(s, kInputDown)) {
    Consume(kInputDown);
    if (FAILED(PlayMenuSe(system, kSeCursor))) return E_FAIL;
    stageCursor = stageCursor + 1 >= stageItems ? 0 : stageCursor + 1;
    stageRoll = 1.0f;
  }
  if (Pressed(s, kInputRight)) {
    Consume(kInputRight);
    if (FAILED(PlayMenuSe(system, kSeCursor))) return E_FAIL;
    musicSetting = musicSetting + 1 >= kMusicChoices ? 0 : musicSetting + 1;
  } else if (Pressed(s, kInputLeft)) {
    Consume(kInputLeft);
    if (FAILED(PlayMenuSe(system, kSeCursor))) return E_FAIL;
    musicSetting = musicSetting <= 0 ? kMusicChoices - 1 : musicSetting - 1;
  }
  if (Pressed(s, kInputButton1)) {
    Consume(kInputButton1);
    if (FAILED(PlayMenuSe(system, kSeDecide))) return E_FAIL;
    sides[s].state = kDone;
    // Confirming ends selection. An automatic opponent goes back to automatic so FrameShift counts
    // it as finished.
    sides[o].state = Controller(o) == 2 ? kAutomatic : kDone;
  } else if (Pressed(s, kInputButton2)) {
    Consume(kInputButton2);
    if (FAILED(PlayMenuSe(system, kSeCancel))) return E_FAIL;
    // Cancelling clears the stage and sends this side back to choosing. The other side's state is
    // restored from its controller.
    stageCursor = -1;
    sides[s].state = kChoosing;
    Highlight(sides[s].cursor, true);
    switch (Controller(o)) {
      case 2:
        sides[o].state = kAutomatic;
        break;
      case 1:
        sides[o].state = kWaiting;
        break;
      default:
        sides[o].state = kChoosing;
        Highlight(sides[o].cursor, true);
        break;
    }
  }
  return S_OK;
}

HRESULT CModeCharacterSelect::StepSide(int s) {
  Side& side = sides[s];
  // Waiting and automatic sides take no input.
  if (side.state == kWaiting || side.state == kAutomatic) return S_OK;
  // While this side's player chooses for the computer, the player's own side waits.
  if (side.state == kDone && Controller(Other(s)) == 1) return S_OK;
  switch (side.state) {
    case kChoosing:
      return StepChoosing(s);
    case kDressing:
      return StepDressing(s);
    case kDone:
      // A done side can reopen its choice with the cancel button, without the cancel sound.
      if (Pressed(s, kInputButton2)) {
        Consume(kInputButton2);
        side.state = kChoosing;
        Highlight(side.cursor, true);
      }
      return S_OK;
    case kStage:
      return StepStage(s);
    default:
      return S_OK;
  }
}

void CModeCharacterSelect::StepBackground() {
  // timeCycle repeats every 60 steps. Each layer phase wraps every 80 steps, when its new angle is
  // picked.
  timeCycle += 1.0f / 60.0f;
  if (timeCycle >= 1.0f) timeCycle -= 1.0f;
  for (int k = 0; k < 2; ++k) {
    layerPhase[k] += 0.025f;
    if (layerPhase[k] > 2.0f) {
      layerPhase[k] -= 2.0f;
      // One random value is drawn and discarded before the new angle of -45 to 44 is taken.
      vq::Rand();
      layerAngle[k] = static_cast<float>(vq::Rand() % 90 - 45);
    }
  }
}

void CModeCharacterSelect::StepPortraits() {
  for (int s = 0; s < 2; ++s) {
    Side& side = sides[s];
    // This countdown paces the random roulettes in StepChoosing and StepDressing.
    if (side.rouletteTimer > 0) --side.rouletteTimer;
    if (side.slideTimer <= 0) continue;
    --side.slideTimer;
    side.x += s == 0 ? kPortraitStep : -kPortraitStep;
    const float t = static_cast<float>(side.slideTimer);
    for (CD3DSquare* plane : {side.portrait, side.name}) {
      if (!plane) continue;
      // With t steps left, the planes are at scale 1 + 0.03t and alpha 1 − 0.05t. Both reach 1
      // when the slide ends. Only the portrait moves; the name plate only scales and fades.
      plane->SetScale(1.0f + 0.03f * t);
      plane->SetAlpha(1.0f - 0.05f * t);
    }
    if (side.portrait) MovePlane(side.portrait, side.x, side.y);
  }
}

HRESULT CModeCharacterSelect::FrameShift() {
  if (!system || !systemEffects) return E_FAIL;
  StepBackground();
  if (phase == kPhaseRun) {
    // Stepping stops as soon as a side starts a fade-out, so the second side does not act on the
    // same step.
    for (int s = 0; s < 2 && phase == kPhaseRun; ++s)
      if (FAILED(StepSide(s))) return E_FAIL;

    const auto finished = [](const Side& side) { return side.state == kDone || side.state == kAutomatic; };
    if (phase == kPhaseRun && finished(sides[0]) && finished(sides[1]) && stageCursor >= 0) {
      if (FAILED(FadeOut(kWhite))) return E_FAIL;
      // Two identical fighters in the same colour are given colours 0 and 1.
      if (sides[0].cursor == sides[1].cursor && sides[0].colour == sides[1].colour) {
        sides[0].colour = 0;
        sides[1].colour = 1;
      }
      // An automatic side leaves the stage unset in the outcome.
      if (sides[0].state == kAutomatic || sides[1].state == kAutomatic) stageCursor = -1;
    }
    // Escape is read from this machine's window only: in a network battle
    // the other machine would never hear it and stay in the lock-step alone,
    // so there the players leave with the cancel button, which both see.
    const bool lockStep = system->netBattle || (system->net && system->net->battleActive);
    if (phase == kPhaseRun && !lockStep && IsAppEscapeDown()) {
      // Escape leaves like a cancel, whatever each side had chosen.
      for (Side& side : sides)
        if (side.state == kDressing || side.state == kDone || side.state == kStage) side.state = kChoosing;
      if (FAILED(FadeOut(kBlack))) return E_FAIL;
    }
  }
  StepPortraits();
  // Eases the wheel offset toward 0 from either sign, at 0.125 per step.
  if (stageRoll < 0.0f)
    stageRoll = std::fmin(stageRoll + 0.125f, 0.0f);
  else if (stageRoll > 0.0f)
    stageRoll = std::fmax(stageRoll - 0.125f, 0.0f);
  return CModeBase::FrameShift();
}

void CModeCharacterSelect::TellOutcome(ModeOutcome* outcome) const {
  for (int s = 0; s < 2; ++s)
    outcome->selectSides[s] = SelectSideRecord{sides[s].cursor, sides[s].colour, sides[s].state, sides[s].variant};
  outcome->stageCursor = stageCursor;
  outcome->musicSetting = musicSetting;
}

HRESULT CModeCharacterSelect::DrawStageScreen() {
  if (FAILED(DrawPlane(stageWindow))) return E_FAIL;
  // The wheel: the current stage, with its neighbours above and below.
  for (int k = -1; k <= 1; ++k) {
    // d is the slot's offset from the wheel's centre. Just after a move down, stageRoll is 1. The
    // old item, k -1, then sits at the centre and the new one 30 below, and the k 1 slot, at
    // distance 2, is skipped.
    const float d = static_cast<float>(k) + stageRoll;
    const float distance = std::fabs(d);
    if (distance >= 1.5f) continue;
    const int item = ((stageCursor < 0 ? 0 : stageCursor) + k + stageItems) % stageItems;
    MovePlane(stagePlane, kStageWheelX, kStageWheelY + 30.0f * d);
    const sheets::Rect r = sheets::StageItem(item);
    ShowRegion(stagePlane, r, sheets::kStageSheetWidth, sheets::kStageSheetHeight);
    // Alpha falls by 0.6 per slot away from the centre, so the neighbours show at 0.4 when the
    // wheel is still.
    stagePlane->SetAlpha(1.0f - distance * 0.6f);
    if (FAILED(DrawPlane(stagePlane))) return E_FAIL;
  }
  // A music setting outside the label range shows label 0.
  const int label = musicSetting >= 0 && musicSetting < sheets::kMusicLabels ? musicSetting : 0;
  ShowRegion(musicPlane, sheets::MusicLabel(label), sheets::kMusicSheet, sheets::kMusicSheet);
  return DrawPlane(musicPlane);
}

HRESULT CModeCharacterSelect::Draw() {
  if (!env || !topBand) return E_FAIL;
  BeginScreen();

  for (int k = 0; k < 2; ++k) {
    // The two layers turn against each other from their last random angles.
    layers[k]->SetAngle(layerAngle[k] + (k == 0 ? 22.5f : -22.5f) * layerPhase[k]);
    // Layer 1's alpha pulses between 0.25 and 0.75.
    layers[k]->SetAlpha(k == 0 ? 1.0f : 0.5f + 0.25f * std::sin(3.14159265f * layerPhase[k]));
    if (FAILED(DrawPlane(layers[k]))) {
      Silent("キャラクターセレクト：描画：キャラクターの描画に失敗しました。\n");
      return E_FAIL;
    }
  }
  if (FAILED(DrawPlane(topBand)) || FAILED(DrawPlane(bottomBand))) {
    Silent("キャラクターセレクト：描画：キャラクターの描画に失敗しました。\n");
    return E_FAIL;
  }
  for (int i = 0; i < CharacterCount(); ++i)
    if (FAILED(DrawPlane(icons[i]))) {
      Silent("キャラクターセレクト：描画：キャラクターの描画に失敗しました。\n");
      return E_FAIL;
    }
  // The cursor frame of each side that is choosing, over its icon.
  for (int s = 0; s < 2; ++s) {
    if (sides[s].state != kChoosing || !icons[sides[s].cursor]) continue;
    const D3DXVECTOR3& at = icons[sides[s].cursor]->GetPosition();
    MovePlane(cursorFrame, at.x, at.y);
    ShowRegion(cursorFrame, sheets::CursorFrame(s), sheets::kCursorSheetWidth, sheets::kCursorSheetHeight);
    // The frame's alpha pulses between 0.2 and 1.0 once per timeCycle, that is, every 60 steps.
    cursorFrame->SetAlpha(0.6f + 0.4f * std::sin(6.2831853f * timeCycle));
    if (FAILED(DrawPlane(cursorFrame))) {
      Silent("キャラクターセレクト：描画：キャラクターの描画に失敗しました。\n");
      return E_FAIL;
    }
  }
  for (const Side& side : sides) {
    if (side.portrait && FAILED(DrawPlane(side.portrait))) {
      Silent("キャラクターセレクト：描画：選択したキャラクターの描画に失敗しました。\n");
      return E_FAIL;
    }
    if (side.name && FAILED(DrawPlane(side.name))) {
      Silent("キャラクターセレクト：描画：選択したキャラクターの名前の描画に失敗しました。\n");
      return E_FAIL;
    }
  }
  // The stage wheel appears while either side is choosing the stage.
  if ((sides[0].state == kStage || sides[1].state == kStage) && FAILED(DrawStageScreen())) {
    Silent("キャラクターセレクト：描画：キャラクターの描画に失敗しました。\n");
    return E_FAIL;
  }
  // System effects, such as the screen fades, are drawn last so they cover everything.
  if (FAILED(systemEffects->Draw())) {
    Silent("キャラクターセレクト：描画：システムエフェクトの描画に失敗しました。\n");
    return E_FAIL;
  }
  return S_OK;
}

}  // namespace vq4

/*
 * Lets each side pick a character, then a variant and a colour, then, when two players chose, a
 * stage and music. Each side holds a state: choosing, dressing, decided or stage, or waiting and
 * computer, which take no input. Its kind in the BattleInfo sets the start: 0 a player, 1 a side
 * the same player picks after the own one, 2 the computer. FrameShift advances the decorations and
 * steps side 0, then side 1, while the run phase lasts. It fades out once both sides are finished
 * and a stage is set, then moves the portraits. TellOutcome reports each side's choice and state
 * with the stage and music cursors.
 */
#include "virelquand/game/modes/mode_character_select.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "common/core/log.h"
#include "common/core/vertex_types.h"
#include "common/files/manage_random.h"
#include "common/input/manage_input.h"
#include "platform/core/crt_rand.h"
#include "virelquand/battle/system/manage_game_system.h"
#include "virelquand/effect/core/manage_effect.h"
#include "virelquand/engine/draw/d3d_square.h"
#include "virelquand/engine/draw/manage_d3d.h"
#include "virelquand/game/modes/battle_info.h"
#include "virelquand/game/modes/mode_outcome.h"
#include "virelquand/game/modes/mode_screen.h"
#include "virelquand/game/modes/rules/mode_sheets.h"
#include "virelquand/game/system/fighter_data.h"

namespace vq3 {

namespace {

void Silent(const char* text) { WriteLog(0, 1, text); }

void ShownNull(const char* what) {
  char text[256];
  std::snprintf(text, sizeof text, "キャラクターセレクト：デバイス依存オブジェクトの初期化：%sに NULL を指定しました。\n",
                what);
  WriteLog(1, 1, text);
}

// Without the random manager, the roulette always lands on character 0.
int RandomNext() { return g_pManageRandom ? static_cast<int>(g_pManageRandom->Next()) : 0; }

// The music tracks of the select screen: its opening, then its loop.
constexpr int kOpeningTrack = 10;
constexpr int kLoopTrack = 11;
// The roulette makes a new pick every second step, because StepPortraits counts roulette down once
// per step.
constexpr int kRouletteSteps = 2;
// The alpha factor of the icon of a character without data.
constexpr float kFadedIcon = 0.35f;

}  // namespace

CModeCharacterSelect::~CModeCharacterSelect() {
  for (Side& side : sides) {
    DeleteAndClear(side.portrait);
    DeleteAndClear(side.name);
  }
  for (CD3DSquare*& icon : icons) DeleteAndClear(icon);
  for (CD3DSquare*& layer : layers) DeleteAndClear(layer);
  DeleteAndClear(bars);
  DeleteAndClear(items);
  DeleteAndClear(frames);
  DeleteAndClear(stageList);
  DeleteAndClear(musicList);
}

int CModeCharacterSelect::Kind(int s) const { return info->word[kInfoKind + s]; }

// A null input presses nothing.
bool CModeCharacterSelect::Pressed(CManageInput* input, int s, int which) const {
  return input && input->IsTriggered(PlayerOf(s), which);
}

// Ignores characters outside 0..count-1 or without an icon. A lit icon shows the sheet's right
// half at full size, an unlit one its left half at 0.75. A character without data gets 0.35 of the
// alpha, so unlit it shows at 0.8 × 0.35 = 0.28.
void CModeCharacterSelect::Look(int c, bool on) {
  if (c < 0 || c >= count || !icons[c]) return;
  highlighted[c] = on ? 1 : 0;
  ShowUV(icons[c], on ? 0.5f : 0.0f, 0.0f, on ? 1.0f : 0.5f, 1.0f);
  // A character the data set cannot field is shown faded: it cannot be chosen.
  const float faded = HasFighterData(c) ? 1.0f : kFadedIcon;
  icons[c]->SetAlpha((on ? 1.0f : 0.8f) * faded);
  icons[c]->SetScale(on ? 1.0f : 0.75f);
}

HRESULT CModeCharacterSelect::Init(CManageD3D* env, CManageGameSystem* system, BattleInfo* battleInfo) {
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
  // Only the pointer is kept: Kind and the stage and music words are read from the caller's
  // BattleInfo later, so it must outlive the mode.
  info = battleInfo;
  for (int s = 0; s < 2; ++s) {
    sides[s] = Side{};
    const int kind = Kind(s);
    sides[s].state = kind == 0 ? kSelectChoosing : kind == 1 ? kSelectWaiting : kSelectComputer;
  }
  // At least one side must be kind 0, a player choosing, or Init fails with E_INVALIDARG.
  if (Kind(0) != 0 && Kind(1) != 0) {
    WriteLog(1, 1, "キャラクターセレクト：デバイス依存オブジェクトの初期化：プレイヤーの指定が不正です。\n");
    return E_INVALIDARG;
  }
  if (FAILED(InitBase(env, system, static_cast<DWORD>(info->word[kInfoEffectFlags])))) {
    Silent("キャラクターセレクト：デバイス依存オブジェクトの初期化：システム用エフェクト管理クラスの初期化に失敗\n");
    return E_FAIL;
  }
  // Kept within 1..kCharacterCount, because the icons array has kCharacterCount entries and count
  // divides RandomNext's value.
  count = Roster().selectableCount;
  if (count < 1) count = 1;
  if (count > kCharacterCount) count = kCharacterCount;

  bars = CreateScreenPlane(env, 800.0f, 120.0f, 400.0f, 60.0f, BLEND_ALPHA, "obj/tex_sys47.bmt");
  layers[0] = CreateScreenPlane(env, 512.0f, 512.0f, 400.0f, 300.0f, BLEND_ALPHA, "obj/tex_sys48.bmt");
  layers[1] = CreateScreenPlane(env, 512.0f, 512.0f, 400.0f, 300.0f, BLEND_ADD, "obj/tex_sys49.bmt");
  if (!bars || !layers[0] || !layers[1]) {
    Silent("キャラクターセレクト：デバイス依存オブジェクトの初期化：背景画像の読み込みに失敗しました。\n");
    return E_FAIL;
  }
  items = CreateScreenPlane(env, 20.0f, 20.0f, 0.0f, 0.0f, BLEND_ALPHA, sheets::kSelectItems);
  frames = CreateScreenPlane(env, 48.0f, 96.0f, 0.0f, 0.0f, BLEND_ALPHA, sheets::kCursorFrames);
  if (!items || !frames) {
    Silent("キャラクターセレクト：デバイス依存オブジェクトの初期化：アイテム画像の読み込みに失敗しました。\n");
    return E_FAIL;
  }
  for (float& a : angle) a = static_cast<float>(vq::Rand() % 360);
  for (int c = 0; c < count; ++c) {
    char name[40];
    std::snprintf(name, sizeof name, sheets::kIconStem, c);
    const ScreenPoint at = IconPosition(c, count);
    icons[c] = CreateScreenPlane(env, 64.0f, 128.0f, at.x, at.y, BLEND_ALPHA, name);
    if (!icons[c]) {
      Silent("キャラクターセレクト：デバイス依存オブジェクトの初期化：キャラクター画像の読み込みに失敗しました。\n");
      return E_FAIL;
    }
    Look(c, false);
  }
  // Decide lights the icon of each choosing side and, unless the roulette is on, loads its
  // portrait; a stored character outside the roster becomes 0.
  for (int s = 0; s < 2; ++s)
    if (FAILED(Decide(s, info->word[kInfoCharacter + s]))) return E_FAIL;
  for (int s = 0; s < 2; ++s) {
    sides[s].variant = info->word[kInfoVariant + s] != 0 ? 1 : 0;
    sides[s].colour = info->word[kInfoColour + s];
  }
  stageList = CreateScreenPlane(env, 256.0f, 32.0f, 400.0f, 250.0f, BLEND_ALPHA, sheets::kStageList);
  musicList = CreateScreenPlane(env, 256.0f, 32.0f, 400.0f, 400.0f, BLEND_ALPHA, sheets::kMusicList);
  if (!stageList || !musicList) {
    Silent("キャラクターセレクト：デバイス依存オブジェクトの初期化：ステージ選択用画像の読み込みに失敗しました。\n");
    return E_FAIL;
  }
  if (FAILED(StartFadeIn(kFadeBlack))) return E_FAIL;
  phase = kPhaseFadeIn;
  frameCounter = 0;
  length = kFadeInLength;
  clock = 0.0f;
  listSlide = 0.0f;
  if (FAILED(gameSystem->StopBgm()) || FAILED(gameSystem->PlayBgm(kOpeningTrack, 0)) ||
      FAILED(gameSystem->PlayBgm(kLoopTrack, -1))) {
    Silent("キャラクターセレクト：デバイス依存オブジェクトの初期化：ＢＧＭの再生に失敗しました。\n");
    return E_FAIL;
  }
  stageCursor = -1;
  musicCursor = info->word[kInfoMusic];
  // A music word from an older run that names no choice starts on the first.
  if (musicCursor < 0 || musicCursor >= MusicChoices(count)) musicCursor = 0;
  return S_OK;
}

// Replaces the side's portrait and name plate, both cut from the same picture file, and starts the
// slide-in from PortraitStart. The slide lasts kSlideInSteps steps at scale 1 + 0.03 per remaining
// step, with alpha 0 until StepPortraits first runs.
HRESULT CModeCharacterSelect::LoadPortrait(int s, int c) {
  Side& side = sides[s];
  const ScreenPoint start = PortraitStart(s);
  side.x = start.x;
  side.y = start.y;
  side.z = 0.0f;
  const std::string picture = PictureName(sheets::kPortraitStem, c);
  DeleteAndClear(side.portrait);
  side.portrait = CreateScreenPlane(environment, 512.0f, 480.0f, side.x, side.y, BLEND_ALPHA, picture.c_str());
  if (!side.portrait) {
    Silent("キャラクターセレクト：選択キャラクターの決定：キャラクター画像の読み込みに失敗しました。\n");
    return E_FAIL;
  }
  const sheets::Rect& p = sheets::kPortraitUV;
  ShowUV(side.portrait, p.x0, p.y0, p.x1, p.y1);
  const ScreenPoint plate = NamePlatePosition(s);
  DeleteAndClear(side.name);
  side.name = CreateScreenPlane(environment, 512.0f, 31.0f, plate.x, plate.y, BLEND_ALPHA, picture.c_str());
  if (!side.name) {
    Silent("キャラクターセレクト：選択キャラクターの決定：キャラクター名前画像の読み込みに失敗しました。\n");
    return E_FAIL;
  }
  const sheets::Rect& n = sheets::kNamePlateUV;
  ShowUV(side.name, n.x0, n.y0, n.x1, n.y1);
  side.slideIn = kSlideInSteps;
  side.portrait->SetScale(1.0f + 0.03f * kSlideInSteps);
  side.name->SetScale(1.0f + 0.03f * kSlideInSteps);
  side.portrait->SetAlpha(0.0f);
  side.name->SetAlpha(0.0f);
  return S_OK;
}

// Unlights the old icon unless the other side is choosing the same character, since that icon
// still marks the other cursor; lights the new one only for a choosing side. During the roulette
// only the character changes: the portrait is hidden then and loads when the roulette stops.
HRESULT CModeCharacterSelect::Decide(int s, int c) {
  if (c < 0 || c >= count) c = 0;
  Side& side = sides[s];
  const Side& other = sides[1 - s];
  if (other.state != kSelectChoosing || other.character != side.character) Look(side.character, false);
  if (side.state == kSelectChoosing) Look(c, true);
  side.character = c;
  if (side.rouletteOn) return S_OK;
  return LoadPortrait(s, c);
}

// Decide, with this step's own log line on failure.
HRESULT CModeCharacterSelect::DecideInStep(int s, int c) {
  if (SUCCEEDED(Decide(s, c))) return S_OK;
  Silent("キャラクターセレクト：フレームシフト：キャラクター画像の読み込みに失敗しました。\n");
  return E_FAIL;
}

// The phase ends after kFadeOutLength steps; the effect itself lasts 30 frames.
HRESULT CModeCharacterSelect::FadeOut(int colour) {
  phase = kPhaseFadeOut;
  frameCounter = 0;
  length = kFadeOutLength;
  return systemEffects->AddBasic(0, kEffectFadeOut, nullptr, 30, colour);
}

HRESULT CModeCharacterSelect::StepChoosing(CManageInput* input, int s) {
  Side& side = sides[s];
  const int other = 1 - s;
  // Each direction pressed moves the cursor once, so two directions in one step move it twice.
  if (!side.rouletteOn) {
    for (int move : {kInputLeft, kInputRight, kInputUp, kInputDown}) {
      if (!Pressed(input, s, move)) continue;
      Consume(input, move);
      if (FAILED(PlayMenuSe(gameSystem, kSeMove))) return E_FAIL;
      if (FAILED(DecideInStep(s, GridMove(side.character, move, count)))) return E_FAIL;
    }
  } else if (side.roulette == 0) {
    side.roulette = kRouletteSteps;
    if (FAILED(DecideInStep(s, RandomNext() % count))) return E_FAIL;
  }

  if (Pressed(input, s, kInputButton1) && !HasFighterData(side.character)) {
    // Without its data the battle could not be set up: refused, the cursor
    // (or the roulette) stays where it is.
    Consume(input, kInputButton1);
    if (FAILED(PlayMenuSe(gameSystem, kSeBack))) return E_FAIL;
  } else if (Pressed(input, s, kInputButton1)) {
    Consume(input, kInputButton1);
    if (FAILED(PlayMenuSe(gameSystem, kSeConfirm))) return E_FAIL;
    side.state = kSelectDressing;
    side.stronger = input->IsHeld(PlayerOf(s), kInputButton3) ? 1 : 0;
    if (side.rouletteOn) {
      side.rouletteOn = 0;
      if (FAILED(DecideInStep(s, side.character))) return E_FAIL;
    }
    // The icon stays lit while the other side's cursor is on it.
    if (!(sides[other].state == kSelectChoosing && sides[other].character == side.character))
      Look(side.character, false);
    const int highest = Roster().highestColour[side.character];
    // A colour above the new character's highest is lowered by one.
    if (side.colour > highest) side.colour -= 1;
  } else if (Pressed(input, s, kInputButton2)) {
    Consume(input, kInputButton2);
    if (FAILED(PlayMenuSe(gameSystem, kSeBack))) return E_FAIL;
    if (Kind(s) != 1) {
      // The player backs out of the own side: the screen ends, this side choosing.
      return FadeOut(kFadeBlack);
    }
    // Back from the computer side's choice to the own one.
    side.state = kSelectWaiting;
    side.rouletteOn = 0;
    Look(side.character, false);
    sides[other].state = kSelectChoosing;
    Look(sides[other].character, true);
  } else if (Pressed(input, s, kInputButton4)) {
    Consume(input, kInputButton4);
    if (FAILED(PlayMenuSe(gameSystem, kSeConfirm))) return E_FAIL;
    // Turning the roulette off reloads the portrait of the character it stopped on.
    side.rouletteOn = side.rouletteOn ? 0 : 1;
    side.roulette = 0;
    if (!side.rouletteOn && FAILED(DecideInStep(s, side.character))) return E_FAIL;
  }
  return S_OK;
}

HRESULT CModeCharacterSelect::StepDressing(CManageInput* input, int s) {
  Side& side = sides[s];
  const int other = 1 - s;
  const int highest = Roster().highestColour[side.character];
  // In the dressing state the roulette flips the variant every second step.
  if (side.rouletteOn && side.roulette == 0) {
    side.roulette = kRouletteSteps;
    side.variant = 1 - side.variant;
  }
  if (Pressed(input, s, kInputButton1)) {
    Consume(input, kInputButton1);
    if (FAILED(PlayMenuSe(gameSystem, kSeConfirm))) return E_FAIL;
    side.state = kSelectDecided;
    side.rouletteOn = 0;
    // A kind-1 other side starts choosing now, and Decide lights its icon.
    if (Kind(other) == 1) {
      sides[other].state = kSelectChoosing;
      if (FAILED(DecideInStep(other, sides[other].character))) return E_FAIL;
    }
    // With both sides decided, the pair moves to the stage list, starting from the stored stage.
    // Against the computer, the stored stage only fills stageCursor, which the end test needs at 0
    // or above; the end then sets it back to -1.
    if (sides[other].state == kSelectDecided) {
      side.state = kSelectStage;
      sides[other].state = kSelectStage;
      stageCursor = info->word[kInfoStage];
    } else if (sides[other].state == kSelectComputer) {
      stageCursor = info->word[kInfoStage];
    }
    // A stored stage past the random item is clamped to it.
    if (stageCursor > kRandomStageItem) stageCursor = kRandomStageItem;
    return S_OK;
  }
  for (int v : {kInputUp, kInputDown}) {
    if (!Pressed(input, s, v)) continue;
    Consume(input, v);
    // Up picks variant 0 and down picks 1; the sound plays only on a change.
    const int variant = v == kInputUp ? 0 : 1;
    if (side.variant != variant) {
      side.variant = variant;
      if (FAILED(PlayMenuSe(gameSystem, kSeMove))) return E_FAIL;
    }
  }
  for (int c : {kInputRight, kInputLeft}) {
    if (!Pressed(input, s, c)) continue;
    Consume(input, c);
    if (FAILED(PlayMenuSe(gameSystem, kSeMove))) return E_FAIL;
    // Colours wrap over 0..highest: with highest 3, right from 3 gives 0 and left from 0 gives 3.
    if (c == kInputRight)
      side.colour = side.colour + 1 > highest ? 0 : side.colour + 1;
    else
      side.colour = side.colour - 1 < 0 ? highest : side.colour - 1;
  }
  if (Pressed(input, s, kInputButton4)) {
    Consume(input, kInputButton4);
    if (FAILED(PlayMenuSe(gameSystem, kSeConfirm))) return E_FAIL;
    side.rouletteOn = side.rouletteOn ? 0 : 1;
    side.roulette = 0;
  } else if (Pressed(input, s, kInputButton2)) {
    Consume(input, kInputButton2);
    if (FAILED(PlayMenuSe(gameSystem, kSeBack))) return E_FAIL;
    // Going back to choosing keeps the portrait; the icon lights again.
    side.rouletteOn = 0;
    side.state = kSelectChoosing;
    Look(side.character, true);
  }
  return S_OK;
}

HRESULT CModeCharacterSelect::StepStage(CManageInput* input, int s) {
  // Any player moves the lists. The stage cursor wraps over 0..kRandomStageItem, and listSlide
  // starts at -1 or 1 so the list glides into place.
  for (int v : {kInputUp, kInputDown}) {
    if (!TriggeredByAny(input, v)) continue;
    Consume(input, v);
    if (FAILED(PlayMenuSe(gameSystem, kSeMove))) return E_FAIL;
    if (v == kInputUp) {
      stageCursor = stageCursor <= 0 ? kRandomStageItem : stageCursor - 1;
      listSlide = -1.0f;
    } else {
      stageCursor = stageCursor >= kRandomStageItem ? 0 : stageCursor + 1;
      listSlide = 1.0f;
    }
  }
  const int choices = MusicChoices(count);
  for (int m : {kInputLeft, kInputRight}) {
    if (!TriggeredByAny(input, m)) continue;
    Consume(input, m);
    if (FAILED(PlayMenuSe(gameSystem, kSeMove))) return E_FAIL;
    // Music wraps over the MusicChoices(count) entries.
    musicCursor = m == kInputLeft ? (musicCursor <= 0 ? choices - 1 : musicCursor - 1)
                                  : (musicCursor + 1 >= choices ? 0 : musicCursor + 1);
  }
  const int other = 1 - s;
  if (Pressed(input, s, kInputButton1)) {
    Consume(input, kInputButton1);
    if (FAILED(PlayMenuSe(gameSystem, kSeConfirm))) return E_FAIL;
    // Button 1 of this side makes both sides decided, except that a kind-2 side returns to
    // computer.
    sides[s].state = kSelectDecided;
    sides[other].state = Kind(other) == 2 ? kSelectComputer : kSelectDecided;
  } else if (Pressed(input, s, kInputButton2)) {
    Consume(input, kInputButton2);
    if (FAILED(PlayMenuSe(gameSystem, kSeBack))) return E_FAIL;
    // Button 2 leaves the list: stageCursor -1 shows the icons again, and each side returns to the
    // start its kind gives it.
    stageCursor = -1;
    sides[s].state = kSelectChoosing;
    Look(sides[s].character, true);
    const int kind = Kind(other);
    if (kind == 0) {
      sides[other].state = kSelectChoosing;
      Look(sides[other].character, true);
    } else if (kind == 1) {
      sides[other].state = kSelectWaiting;
      Look(sides[other].character, false);
    } else {
      sides[other].state = kSelectComputer;
    }
  }
  return S_OK;
}

HRESULT CModeCharacterSelect::StepSide(CManageInput* input, int s) {
  const int state = sides[s].state;
  // Waiting and computer sides take no input.
  if (state == kSelectWaiting || state == kSelectComputer) return S_OK;
  // While the same player chooses the computer side, the own decided side waits.
  if (state == kSelectDecided && Kind(1 - s) == 1) return S_OK;
  switch (state) {
    case kSelectChoosing:
      return StepChoosing(input, s);
    case kSelectDressing:
      return StepDressing(input, s);
    case kSelectDecided:
      // A decided side can reopen its choice while the other side is still busy.
      if (Pressed(input, s, kInputButton2)) {
        Consume(input, kInputButton2);
        sides[s].state = kSelectChoosing;
        Look(sides[s].character, true);
      }
      return S_OK;
    case kSelectStage:
      return StepStage(input, s);
    default:
      return S_OK;
  }
}

// clock wraps every 60 steps, and each turn passes 2 every 80 steps. On each wrap the layer's sway
// angle is drawn anew in -45..44, after one vq::Rand value is drawn and dropped.
void CModeCharacterSelect::StepDecoration() {
  clock += 1.0f / 60.0f;
  if (clock >= 1.0f) clock -= 1.0f;
  for (int i = 0; i < 2; ++i) {
    turn[i] += 0.025f;
    if (turn[i] >= 2.0f) {
      turn[i] -= 2.0f;
      vq::Rand();
      angle[i] = static_cast<float>(vq::Rand() % 90 - 45);
    }
  }
}

// Counts the roulette down for every side, then moves each shown side's portrait one step in.
// Scale is 1 + 0.03 and alpha 1 - 0.05 per remaining step, so the last step reaches scale 1 and
// alpha 1; the name plate scales and fades but does not move.
void CModeCharacterSelect::StepPortraits() {
  for (int s = 0; s < 2; ++s) {
    Side& side = sides[s];
    if (side.roulette > 0) --side.roulette;
    if (side.slideIn <= 0 || side.state == kSelectWaiting || side.state == kSelectComputer) continue;
    if (side.state == kSelectChoosing && side.rouletteOn) continue;
    --side.slideIn;
    side.x += s == 0 ? kSlideInStep : -kSlideInStep;
    const float scale = 1.0f + 0.03f * static_cast<float>(side.slideIn);
    const float alpha = 1.0f - 0.05f * static_cast<float>(side.slideIn);
    MovePlane(side.portrait, side.x, side.y);
    for (CD3DSquare* plane : {side.portrait, side.name}) {
      if (!plane) continue;
      plane->SetScale(scale);
      plane->SetAlpha(alpha);
    }
  }
}

HRESULT CModeCharacterSelect::FrameShift(CManageInput* input) {
  StepDecoration();
  if (phase == kPhaseRun) {
    // The loop stops once side 0 has started a fade-out, so side 1 is not stepped in that step.
    for (int s = 0; s < 2 && phase == kPhaseRun; ++s)
      if (FAILED(StepSide(input, s))) return E_FAIL;
    const auto finished = [](const Side& side) {
      return side.state == kSelectDecided || side.state == kSelectComputer;
    };
    // The same character and colour on both sides become colours 0 and 1, so the fighters differ.
    if (phase == kPhaseRun && finished(sides[0]) && finished(sides[1]) && stageCursor >= 0) {
      if (FAILED(FadeOut(kFadeWhite))) return E_FAIL;
      if (sides[0].character == sides[1].character && sides[0].colour == sides[1].colour) {
        sides[0].colour = 0;
        sides[1].colour = 1;
      }
      // With a computer side, stage -1 is reported; the random item becomes kRandomStage.
      if (sides[0].state == kSelectComputer || sides[1].state == kSelectComputer) stageCursor = -1;
      if (stageCursor == kRandomStageItem) stageCursor = kRandomStage;
    }
    if (phase == kPhaseRun && EscapePressed()) {
      // Escape backs out like button 2: every side a player chose for goes
      // back to choosing, so the game returns to the title menu rather than
      // starting a battle half chosen.
      for (Side& side : sides)
        if (side.state == kSelectDressing || side.state == kSelectDecided || side.state == kSelectStage)
          side.state = kSelectChoosing;
      if (FAILED(FadeOut(kFadeBlack))) return E_FAIL;
    }
  }
  StepPortraits();
  // listSlide decays by 0.125 a step toward 0, reaching it 8 steps after a move.
  listSlide = listSlide > 0.0f ? std::fmax(listSlide - 0.125f, 0.0f) : std::fmin(listSlide + 0.125f, 0.0f);
  return CModeBase::FrameShift(input);
}

// Writes every selection word fresh for both sides; the state word shows whether a side finished
// or went back to choosing.
void CModeCharacterSelect::TellOutcome(ModeOutcome* outcome) const {
  for (int s = 0; s < 2; ++s) {
    SelectionRecord& r = outcome->selection[s];
    r = SelectionRecord{};
    r.word[kSelectCharacter] = sides[s].character;
    r.word[kSelectColour] = sides[s].colour;
    r.word[kSelectState] = sides[s].state;
    r.word[kSelectVariant] = sides[s].variant;
    r.word[kSelectStronger] = sides[s].stronger;
  }
  outcome->stage = stageCursor;
  outcome->music = musicCursor;
}

// Portraits show while choosing without the roulette, dressing, decided or on the stage list;
// waiting and computer sides draw nothing.
HRESULT CModeCharacterSelect::DrawSide(int s) {
  const Side& side = sides[s];
  const bool shown = (side.state == kSelectChoosing && !side.rouletteOn) || side.state == kSelectDressing ||
                     side.state == kSelectDecided || side.state == kSelectStage;
  if (!shown) return S_OK;
  if (FAILED(DrawPlane(environment, side.portrait))) {
    Silent("キャラクターセレクト：描画：選択したキャラクターの描画に失敗しました。\n");
    return E_FAIL;
  }
  if (FAILED(DrawPlane(environment, side.name))) {
    Silent("キャラクターセレクト：描画：選択したキャラクターの名前の描画に失敗しました。\n");
    return E_FAIL;
  }
  if (side.state != kSelectDressing) return S_OK;
  // The variant panels under the portrait, the unchosen one dimmed, and a
  // colour cell per colour with the chosen one larger.
  const float baseX = s == 0 ? 120.0f : 560.0f;
  for (int v = 0; v < 2; ++v) {
    const sheets::Rect r = sheets::VariantPanel(v);
    ShowTexels(items, r.x0, r.y0, r.x1, r.y1, sheets::kSelectItemsWidth, sheets::kSelectItemsHeight);
    SizePlane(items, 64.0f, 32.0f);
    MovePlane(items, baseX + 72.0f * static_cast<float>(v), 470.0f);
    items->SetScale(1.0f);
    items->SetAlpha(v == side.variant ? 1.0f : 0.4f);
    if (FAILED(DrawPlane(environment, items))) return E_FAIL;
  }
  const int highest = Roster().highestColour[side.character];
  for (int c = 0; c <= highest; ++c) {
    const sheets::Rect r = sheets::ColourCell(c);
    ShowTexels(items, r.x0, r.y0, r.x1, r.y1, sheets::kSelectItemsWidth, sheets::kSelectItemsHeight);
    SizePlane(items, 20.0f, 20.0f);
    MovePlane(items, baseX - 4.0f + 28.0f * static_cast<float>(c), 500.0f);
    items->SetScale(c == side.colour ? 1.4f : 1.0f);
    items->SetAlpha(c == side.colour ? 1.0f : 0.6f);
    if (FAILED(DrawPlane(environment, items))) return E_FAIL;
  }
  return S_OK;
}

HRESULT CModeCharacterSelect::DrawLists() {
  // The stage list rolls through the items around the cursor.
  for (int k = -2; k <= 2; ++k) {
    // Adding 2 × kStageItems keeps the index non-negative: with cursor 0, k = -2 gives kStageItems
    // - 2.
    const int item = (stageCursor + k + kStageItems * 2) % kStageItems;
    const sheets::Rect r = sheets::StageItem(item);
    ShowTexels(stageList, r.x0, r.y0, r.x1, r.y1, sheets::kStageListSize, sheets::kStageListSize);
    // After an up press, listSlide -1 draws the new cursor item at y 214, where it stood as k =
    // -1, and the decay carries it down to 250.
    MovePlane(stageList, 400.0f, 250.0f + 36.0f * (static_cast<float>(k) + listSlide));
    // Alpha 1 in the middle, 0.4 one row away, 0.2 two rows away.
    stageList->SetAlpha(k == 0 ? 1.0f : 0.4f / static_cast<float>(k < 0 ? -k : k));
    if (FAILED(DrawPlane(environment, stageList))) return E_FAIL;
  }
  const sheets::Rect m = sheets::MusicItem(musicCursor);
  ShowTexels(musicList, m.x0, m.y0, m.x1, m.y1, sheets::kMusicListWidth, sheets::kMusicListHeight);
  musicList->SetAlpha(1.0f);
  return DrawPlane(environment, musicList);
}

HRESULT CModeCharacterSelect::Draw() {
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
  FlatDrawing(environment);
  // The turning layers follow the decoration clocks.
  for (int i = 0; i < 2; ++i) {
    // As turn runs from 0 to 2, the angle swings from -angle to +angle, with layer 1 turned half
    // round; the scale breathes 1 ± 0.1 once per clock cycle.
    layers[i]->SetAngle(angle[i] * (turn[i] - 1.0f) + 180.0f * static_cast<float>(i));
    layers[i]->SetScale(1.0f + 0.1f * std::sin(6.2831853f * clock + static_cast<float>(i)));
    layers[i]->SetAlpha(i == 0 ? 1.0f : 0.5f);
    if (FAILED(DrawPlane(environment, layers[i]))) return E_FAIL;
  }
  for (float y : {60.0f, 540.0f}) {
    MovePlane(bars, 400.0f, y);
    if (FAILED(DrawPlane(environment, bars))) return E_FAIL;
  }
  for (int s = 0; s < 2; ++s)
    if (FAILED(DrawSide(s))) return E_FAIL;
  // Icons and cursors show only while no stage cursor is set; the lists show only while a side is
  // on them.
  if (stageCursor < 0) {
    for (int c = 0; c < count; ++c)
      if (FAILED(DrawPlane(environment, icons[c]))) {
        Silent("キャラクターセレクト：描画：キャラクターの描画に失敗しました。\n");
        return E_FAIL;
      }
    for (int s = 0; s < 2; ++s) {
      if (sides[s].state != kSelectChoosing) continue;
      const ScreenPoint at = IconPosition(sides[s].character, count);
      // The two cursors are offset 2 pixels apart each way, so both show on one icon.
      const float shift = s == 0 ? -2.0f : 2.0f;
      const sheets::Rect r = sheets::CursorFrame(s);
      ShowTexels(frames, r.x0, r.y0, r.x1, r.y1, sheets::kCursorFramesSize, sheets::kCursorFramesSize);
      SizePlane(frames, 64.0f, 128.0f);
      MovePlane(frames, at.x + shift, at.y + shift);
      if (FAILED(DrawPlane(environment, frames))) return E_FAIL;
    }
  } else if ((sides[0].state == kSelectStage || sides[1].state == kSelectStage) && FAILED(DrawLists())) {
    return E_FAIL;
  }
  // Effects are drawn last, over everything, so the fades cover the whole screen.
  if (FAILED(systemEffects->Draw())) {
    Silent("キャラクターセレクト：描画：システムエフェクトの描画に失敗しました。\n");
    return E_FAIL;
  }
  return S_OK;
}

}  // namespace vq3

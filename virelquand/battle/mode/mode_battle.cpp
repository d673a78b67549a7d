// The battle's set-up, its step in the fixed order, the round states and the
// result; the drawing is in mode_battle_draw.cpp.
#include "virelquand/battle/mode/mode_battle.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "common/core/log.h"
#include "common/files/manage_random.h"
#include "common/input/manage_input.h"
#include "common/replay/manage_replay.h"
#include "platform/core/crt_rand.h"
#include "platform/core/files.h"
#include "virelquand/battle/attack/core/manage_attack.h"
#include "virelquand/battle/character/character.h"
#include "virelquand/battle/character/input_shaping.h"
#include "virelquand/battle/field/manage_field.h"
#include "virelquand/battle/replay/replay_format.h"
#include "virelquand/battle/replay/replay_setup.h"
#include "virelquand/battle/status/draw_number.h"
#include "virelquand/battle/system/battle_sounds.h"
#include "virelquand/battle/system/manage_game_system.h"
#include "virelquand/effect/core/manage_effect.h"
#include "virelquand/engine/draw/d3d_square.h"
#include "virelquand/engine/draw/manage_d3d.h"
#include "virelquand/game/modes/mode_outcome.h"
#include "virelquand/game/modes/mode_screen.h"
#include "virelquand/game/system/record_file.h"

namespace vq3 {

namespace {

// The two log writers differ only in WriteLog's first argument. Init uses Shown for null arguments
// and Silent for every other failure in this file.
void Silent(const char* text) { WriteLog(0, 1, text); }
void Shown(const char* text) { WriteLog(1, 1, text); }

constexpr float kPi = 3.14159265358979323846f;
// CreateCharacters refuses character numbers above this one, and Init uses it to guard the roster
// lookup of the highest colour.
constexpr int kHighestCharacter = 12;

// Inputs the battle reads as triggers (CManageInput numbering).
constexpr int kInputFaster = 4;
constexpr int kInputSlower = 5;
// A trigger of this input on either pad opens the pause menu in StepBattle, except while ending.
constexpr int kInputPause = 8;

// Actions at and above this number are the fighters' own scenes: one step
// per call outside playback, no buttons outside the fight.
constexpr int kSceneAction = 120;
// The knock-out actions (down on the back, on the front).
constexpr int kDownActions[2] = {29, 30};
// Below this action number a fighter has finished its entrance.
constexpr int kEnteredAction = 61;

// These effect numbers are passed to the effect managers' AddBasic and AddWithColour calls in
// Init, Leave, StepState, KnockOut and JudgeAttackClash.
constexpr int kFadeIn = 10;
constexpr int kFadeOut = 11;
constexpr int kRoundCallEffect = 101;
constexpr int kKnockOutBanner = 102;
constexpr int kDoubleKnockOutBanner = 103;
constexpr int kRedFlash = 503;
constexpr int kClashSpark = 131;
// The clash spark is added to the system effects under this key, and kClashHit is the value passed
// to OnHit for each consumed attack.
constexpr int kClashKey = 99999;
constexpr int kClashSound = battle_sound::kParry;
constexpr int kClashHit = 6;

// Filled with StartMusic's file number: music 3 gives 10*3+20 = 50, read as "wav/bgm_050.wav".
const char kMusicFormat[] = "wav/bgm_%03d.wav";
// The final opponent's track goes straight to PlayBgm. Its music number is still stored in music_,
// so a recording keeps it.
constexpr int kFinalOpponentTrack = 301;
constexpr int kFinalOpponentMusic = 28;
constexpr int kDefaultMusicFile = 20;

// Both bit helpers shift as unsigned, so bit 31 of a negative word reads and sets like any other
// bit.
bool Bit(std::int32_t word, int bit) { return (static_cast<std::uint32_t>(word) >> bit & 1u) != 0; }
void SetBit(std::int32_t* word, int bit, bool on) {
  const std::uint32_t mask = 1u << bit;
  std::uint32_t w = static_cast<std::uint32_t>(*word);
  w = on ? (w | mask) : (w & ~mask);
  *word = static_cast<std::int32_t>(w);
}

// A motion index out of range gives height 0, which leaves KeepApart's height test to the dy == 0
// case.
float MotionHeight(const CCharacter& c) {
  if (c.currentMotion < 0 || static_cast<std::size_t>(c.currentMotion) >= c.motions.size()) return 0.0f;
  return static_cast<float>(c.motions[static_cast<std::size_t>(c.currentMotion)].height);
}

// A fighter with too few points falls back to its own position for x and z.
D3DXVECTOR3 SpacingReference(const CCharacter& c) {
  const D3DXVECTOR3& body = c.points.size() > static_cast<std::size_t>(CCharacter::kBodyPoint)
                                ? c.points[CCharacter::kBodyPoint]
                                : c.position;
  return D3DXVECTOR3(body.x, c.position.y, body.z);
}

// This is the default escape test, set in the constructor. StepBattle checks escapeDown_ for null
// before calling it.
bool EscapeFromWindow() { return EscapePressed(); }

// Only a word of 1 names side 1; every other value, negative ones included, means side 0.
int SideOf(std::int32_t word) { return word == 1 ? 1 : 0; }

}  // namespace

CModeBattle::CModeBattle() { escapeDown_ = &EscapeFromWindow; }

CModeBattle::~CModeBattle() {
  menu_.reset();
  // The attacks point into the fighters and add to the effects: they go first.
  DeleteAndClear(attacks_[0]);
  DeleteAndClear(attacks_[1]);
  DeleteAndClear(effects_);
  DeleteAndClear(backgroundEffects_);
  DeleteAndClear(fieldEffects_);
  DeleteAndClear(systemEffects);
  DeleteAndClear(numbers_);
  DeleteAndClear(backdrop_);
  DeleteAndClear(gaugeFrame_);
  DeleteAndClear(gauge_);
  for (int side = 0; side < 2; ++side) {
    DeleteAndClear(characters_[side]);
    DeleteAndClear(icons_[side]);
  }
  DeleteAndClear(field_);
}

// Makes three effect managers, then the system effect manager, then the number drawer and its
// texture, then the gauge frame, the gauge and the backdrop, in that order. The first failure
// returns E_FAIL and leaves what was already made in its member for the destructor.
HRESULT CModeBattle::CreateManagers() {
  CManageEffect** managers[3] = {&effects_, &backgroundEffects_, &fieldEffects_};
  // The same effect flags from BattleInfo go to every effect manager here, to the fighters'
  // options and to both attack managers.
  const DWORD flags = static_cast<DWORD>(info_.word[kInfoEffectFlags]);
  for (CManageEffect** m : managers) {
    *m = new (std::nothrow) CManageEffect;
    if (!*m || FAILED((*m)->Create(environment, gameSystem, flags))) {
      Silent("バトル：デバイス依存オブジェクトの初期化：エフェクト管理クラスの初期化に失敗\n");
      return E_FAIL;
    }
  }
  systemEffects = new (std::nothrow) CManageEffect;
  if (!systemEffects || FAILED(systemEffects->Create(environment, gameSystem, flags))) {
    Silent("バトル：デバイス依存オブジェクトの初期化：システム用エフェクト管理クラスの初期化に失敗\n");
    return E_FAIL;
  }
  numbers_ = new (std::nothrow) CDrawNumber;
  if (!numbers_ || FAILED(numbers_->Create(environment))) {
    Silent("バトル：デバイス依存オブジェクトの初期化：数字描画クラスの初期化に失敗\n");
    return E_FAIL;
  }
  if (FAILED(numbers_->GetTexture(&numberTexture_))) {
    Silent("バトル：デバイス依存オブジェクトの初期化：数字描画サーフェスの取得に失敗\n");
    return E_FAIL;
  }
  struct PlaneRow {
    CD3DSquare** plane;
    const char* texture;
    const char* failure;
  };
  // A table of the two gauge squares, each with its texture and log text, so that one Create call
  // serves both.
  const PlaneRow rows[2] = {
      {&gaugeFrame_, "obj/tex_sys45.bmt",
       "バトル：デバイス依存オブジェクトの初期化：ゲージ枠のテクスチャ画像の読み込みに失敗しました。\n"},
      {&gauge_, "obj/tex_sys46.bmt",
       "バトル：デバイス依存オブジェクトの初期化：ゲージのテクスチャ画像の読み込みに失敗しました。\n"},
  };
  for (const PlaneRow& row : rows) {
    *row.plane = new (std::nothrow) CD3DSquare;
    if (!*row.plane ||
        FAILED((*row.plane)->Create(environment, 5, nullptr, nullptr, nullptr, nullptr, 2, row.texture, 0))) {
      Silent(row.failure);
      return E_FAIL;
    }
  }
  // The texture indices are read only after both squares were created, since a failure above
  // returns first.
  gaugeFrameTexture_ = gaugeFrame_->GetTextureIndex();
  gaugeTexture_ = gauge_->GetTextureIndex();
  // The 800 by 800 backdrop is centred at (400, 300).
  const float backdropSize[2] = {800.0f, 800.0f};
  const float backdropAt[3] = {400.0f, 300.0f, 0.0f};
  backdrop_ = new (std::nothrow) CD3DSquare;
  if (!backdrop_ || FAILED(backdrop_->Create(environment, 5, backdropSize, backdropAt, nullptr, nullptr, 2,
                                             "obj/tex_sys23.bmt", 0))) {
    Silent("バトル：デバイス依存オブジェクトの初期化：超必殺技中のテクスチャ画像の読み込みに失敗しました。\n");
    return E_FAIL;
  }
  return S_OK;
}

HRESULT CModeBattle::CreateCharacters(const int character[2], const int variant[2], const int colour[2],
                                      const int controlMode[2], const int computerLevel[2], int life) {
  for (int side = 0; side < 2; ++side) {
    // A number outside the cast is refused here rather than ending the program.
    CCharacter* c = character[side] >= 0 && character[side] <= kHighestCharacter ? CreateCharacter(character[side])
                                                                                   : nullptr;
    // The fighter is stored before its Create call, so one that fails is still freed by the
    // destructor.
    characters_[side] = c;
    if (!c || FAILED(c->Create(environment, character[side], side, controlMode[side], variant[side], colour[side],
                               gameType_ == kGameTraining ? 1 : 0))) {
      Silent("バトル：デバイス依存オブジェクトの初期化：キャラクターの生成に失敗しました。\n");
      return E_FAIL;
    }
    if (gameType_ == kGameTraining) c->training = 1;
    c->options = static_cast<DWORD>(info_.word[kInfoEffectFlags]);
    // Life setting 0 keeps the file's maximum, 1 gives 75% and 2 gives 50%. Any other value gives
    // a negative factor, which leaves the life Create set. Example: fileMaxLife 999 at setting 1
    // gives 749.25, truncated to 749.
    const float factor = life == 0 ? 1.0f : life == 1 ? 0.75f : life == 2 ? 0.5f : -1.0f;
    if (factor > 0.0f) {
      c->maxLife = static_cast<int>(c->fileMaxLife * factor);
      c->life = c->maxLife;
    }
    c->computerLevel = computerLevel[side];

    char name[32];
    // The icon name carries the character number in two digits: character 7 loads
    // "obj/tex_ic07.bmt".
    std::snprintf(name, sizeof name, "obj/tex_ic%02d.bmt", character[side]);
    const float size[2] = {128.0f, 64.0f};
    // The side 0 icon sits at x 64 and the side 1 icon at 736, mirrored across the 800-wide
    // screen.
    const float at[3] = {side == 0 ? 64.0f : 736.0f, 72.0f, 0.0f};
    icons_[side] = new (std::nothrow) CD3DSquare;
    if (!icons_[side] || FAILED(icons_[side]->Create(environment, 5, size, at, nullptr, nullptr, 2, name, 0))) {
      Silent("バトル：デバイス依存オブジェクトの初期化：キャラクターアイコン画像の読み込みに失敗しました。\n");
      return E_FAIL;
    }
    // Shows the top half of the icon texture (v 0 to 0.5), shifted by 1/256 along both axes.
    const float rectangle[4] = {1.0f / 256.0f, 1.0f / 256.0f, 1.0f + 1.0f / 256.0f, 0.5f + 1.0f / 256.0f};
    icons_[side]->SetUV(rectangle, 0);
  }
  return S_OK;
}

// Checks every pointer except applicationTraining, then copies BattleInfo and creates the cameras,
// managers, field, fighters and attack managers. After that it applies the training settings,
// places the fighters and starts the fade, music, recording and random seed. Every failure returns
// at once, leaving the objects already made to the destructor.
HRESULT CModeBattle::Init(CManageD3D* env, CManageGameSystem* system, BattleInfo* info,
                          TrainingState* applicationTraining, CManageReplay* replay) {
  if (!env) {
    Shown("バトル：デバイス依存オブジェクトの初期化：Direct3D 環境管理クラスに NULL を指定しました。\n");
    return E_POINTER;
  }
  if (!system) {
    Shown("バトル：デバイス依存オブジェクトの初期化：システム管理クラスに NULL を指定しました。\n");
    return E_POINTER;
  }
  if (!info) {
    Shown("バトル：デバイス依存オブジェクトの初期化：バトル情報に NULL を指定しました。\n");
    return E_POINTER;
  }
  if (!replay) {
    Shown("バトル：デバイス依存オブジェクトの初期化：リプレイ管理クラスに NULL を指定しました。\n");
    return E_POINTER;
  }
  environment = env;
  device = env->GetDevice();
  gameSystem = system;
  // The battle works on its own copy of BattleInfo. Changes reach the caller only through
  // TellOutcome.
  info_ = *info;
  gameType_ = info_.word[kInfoGameType];

  if (FAILED(camera_.Create(env, 45.0f, 0.75f, 1.0f, 5000.0f))) {
    Silent("バトル：デバイス依存オブジェクトの初期化：カメラ管理クラスの初期化に失敗\n");
    return E_FAIL;
  }
  if (FAILED(fixedCamera_.Create(env, 45.0f, 0.75f, 1.0f, 5000.0f))) {
    Silent("バトル：デバイス依存オブジェクトの初期化：固定カメラ管理クラスの初期化に失敗\n");
    return E_FAIL;
  }
  if (FAILED(CreateManagers())) return E_FAIL;

  // The set-up: BattleInfo's, or the replay's in playback.
  fieldNumber_ = info_.word[kInfoStage];
  // In playback, replay_ is set here, and while recording it is set further down. The step tests
  // replay_ before each use.
  playback_ = info_.word[kInfoReplayState] == kReplayPlayBack;
  ReplaySetup fromReplay;
  if (playback_) {
    replay_ = replay;
    if (FAILED(replay_->PreparePlayback())) {
      Silent("バトル：デバイス依存オブジェクトの初期化：リプレイ管理用クラス再生準備に失敗しました。\n");
      return E_FAIL;
    }
    // A replay is outside input: its set-up is brought into the menus' ranges.
    ClampReplayHeader(&replay_->Header());
    fromReplay = ReplaySetupOf(replay_->Header());
    fieldNumber_ = fromReplay.field;
  }

  // Any field already held is freed before the new one is made.
  DeleteAndClear(field_);
  field_ = new (std::nothrow) CManageField;
  if (!field_ || FAILED(field_->Create(env, fieldNumber_))) {
    Silent("バトル：デバイス依存オブジェクトの初期化：フィールドクラスの生成に失敗しました。\n");
    return E_FAIL;
  }
  if (FAILED(field_->SetLights())) return E_FAIL;
  // Each of the field's two ambient slots adds an effect at fieldCentre_ unless its number is 0.
  for (int slot = 0; slot < 2; ++slot) {
    const int ambience = field_->GetAmbientEffect(slot);
    if (ambience != 0 && FAILED(fieldEffects_->AddBasic(0, ambience, &fieldCentre_.x, 0, 1))) return E_FAIL;
  }

  int character[2], variant[2], colour[2], strength[2], controlMode[2], computerLevel[2];
  int lifeSetting = info_.word[kInfoLife];
  for (int side = 0; side < 2; ++side) {
    character[side] = info_.word[kInfoCharacter + side];
    variant[side] = info_.word[kInfoVariant + side];
    colour[side] = info_.word[kInfoColour + side];
    strength[side] = info_.word[kInfoStrength + side];
  }
  roundsToWin_ = info_.word[kInfoRounds];
  secondWinLimit_ = info_.word[kInfoSecondWinLimit];
  // Outside playback the seed is a fresh vq::Rand draw. In playback it is replaced below by the
  // replay's seed, so the same draws repeat.
  seed_ = vq::Rand();
  const int local = SideOf(info_.word[kInfoHumanSide]);
  if (playback_) {
    gameType_ = fromReplay.gameType;
    for (int side = 0; side < 2; ++side) {
      character[side] = fromReplay.character[side];
      variant[side] = fromReplay.variant[side];
      colour[side] = fromReplay.colour[side];
      strength[side] = fromReplay.strength[side];
    }
    lifeSetting = fromReplay.lifeSetting;
    roundsToWin_ = fromReplay.roundsToWin;
    seed_ = fromReplay.seed;
  } else {
    // The colour rule runs only outside playback, since a replay's colours already went through
    // it. A character outside the cast gets a highest colour of 0, so a bumped colour wraps to 0.
    const int other = character[1 - local];
    const int highest = other >= 0 && other <= kHighestCharacter ? Roster().highestColour[other] : 0;
    ApplyColourRule(character, colour, local, gameType_, highest);
  }

  lastSettings_ = -1;
  menu_.reset();
  training_ = TrainingState{};
  // Word 0 marks a training battle and word 10 marks playback. Words 1 to 8 come from the
  // application only in training and only when applicationTraining is non-null; otherwise they
  // stay 0.
  training_.word[0] = gameType_ == kGameTraining ? 1 : 0;
  if (gameType_ == kGameTraining && applicationTraining)
    for (int w = 1; w <= 8; ++w) training_.word[w] = applicationTraining->word[w];
  training_.word[10] = playback_ ? 1 : 0;
  playerCount_ = 2;

  for (int side = 0; side < 2; ++side) {
    const std::int32_t kind = info_.word[kInfoKind + side];
    if (playback_) {
      controlMode[side] = fromReplay.controlMode[side];
      computerLevel[side] = fromReplay.computerLevel[side];
    } else {
      // A player kind is always human-controlled. In arcade and versus computer, the side that is
      // not local is always a computer. Otherwise a computer kind is a computer and anything else
      // is human. Human sides get computer level 1.
      if (kind == kKindPlayer)
        controlMode[side] = 0;
      else if ((gameType_ == kGameArcade || gameType_ == kGameVersusComputer) && side != local)
        controlMode[side] = 1;
      else
        controlMode[side] = kind == kKindComputer ? 1 : 0;
      computerLevel[side] = kind == kKindPlayer ? 1 : info_.word[kInfoLevel];
    }
  }
  if (FAILED(CreateCharacters(character, variant, colour, controlMode, computerLevel, lifeSetting))) return E_FAIL;

  // With the same character on both sides, the attack managers get 0 and 1; otherwise both get 2.
  const bool sameCharacter = character[0] == character[1];
  for (int side = 0; side < 2; ++side) {
    attacks_[side] = new (std::nothrow) CManageAttack;
    if (!attacks_[side] || FAILED(attacks_[side]->Create(env, effects_, static_cast<DWORD>(info_.word[kInfoEffectFlags]),
                                                         sameCharacter ? side : 2))) {
      Silent("バトル：デバイス依存オブジェクトの初期化：攻撃管理クラスの初期化に失敗\n");
      return E_FAIL;
    }
    // A fighter gets handicap 1.5 when its opponent is computer level 3. In training,
    // ApplyTrainingSettings recomputes this for the local side.
    characters_[side]->handicap = characters_[1 - side]->computerLevel == 3 ? 1.5f : 1.0f;
  }
  // The gauge modes are set from strength before PackSettings, so in training, words 5 and 7 then
  // override them.
  for (int side = 0; side < 2; ++side) characters_[side]->gaugeMode = strength[side];
  // lastSettings_ was reset to -1 above, so a packed word that differs from it applies the
  // training settings here, before the first step.
  PackSettings(-1);

  // The fighters start 40 apart on the x axis, facing across the origin.
  const D3DXVECTOR3 start[2] = {D3DXVECTOR3(-20.0f, 0.0f, 0.0f), D3DXVECTOR3(20.0f, 0.0f, 0.0f)};
  for (int side = 0; side < 2; ++side) characters_[side]->SetPosition(&start[side]);
  camera_.ChangeFov(30.0f, 100);
  fixedCamera_.ChangeFov(30.0f, 100);

  // The 120 given to the fade matches kOpening, which leaves its phase on the 121st step.
  if (FAILED(systemEffects->AddBasic(0, kFadeIn, nullptr, 120, 0))) return E_FAIL;
  phase = kOpening;
  frameCounter = 0;
  demoCounter_ = 0;
  round_ = 1;
  info_.word[kInfoRoundFrames] = 0;
  info_.word[kInfoBattleFrames] = 0;
  info_.word[kInfoWinner] = 0;
  stepPercent_ = StepPercentOfSpeed(info_.word[kInfoSpeed]);
  stepCarry_ = 0;

  // In playback ChooseMusic skips every choosing branch, so the replay's music number is started
  // unchanged.
  if (playback_) music_ = fromReplay.music;
  if (FAILED(ChooseMusic(&music_))) return E_FAIL;

  // The header gets the set-up actually used, after the colour rule and the control choices, so a
  // playback rebuilds the same battle.
  if (info_.word[kInfoReplayState] == kReplayRecord) {
    replay_ = replay;
    recording_ = true;
    if (FAILED(replay_->StartRecording(1))) {
      Silent("バトル：デバイス依存オブジェクトの初期化：リプレイ管理用クラス初期化に失敗しました。\n");
      return E_FAIL;
    }
    ReplaySetup s;
    s.gameType = gameType_;
    for (int side = 0; side < 2; ++side) {
      s.character[side] = character[side];
      s.variant[side] = variant[side];
      s.colour[side] = colour[side];
      s.computerLevel[side] = computerLevel[side];
      s.controlMode[side] = controlMode[side];
      s.strength[side] = strength[side];
    }
    s.lifeSetting = lifeSetting;
    s.roundsToWin = roundsToWin_;
    s.field = info_.word[kInfoStage];
    s.music = music_;
    s.seed = seed_;
    StoreReplaySetup(s, &replay_->Header());
  }

  // The sway is drawn from the seeded table and the table seeded again, so
  // that a replay, whose table starts anywhere, sways the same way and the
  // battle's own draws still start at the seed.
  if (g_pManageRandom) {
    g_pManageRandom->Seed(static_cast<DWORD>(seed_));
    sway_ = 0;
    // The sway starts only when both sides are computer-controlled; the draw picks whether the
    // counter runs up from 1 or down from -1.
    if (characters_[0]->controlMode == 1 && characters_[1]->controlMode == 1)
      sway_ = (g_pManageRandom->Next() & 1) != 0 ? 1 : -1;
    g_pManageRandom->Seed(static_cast<DWORD>(seed_));
  }
  return S_OK;
}

// Checks, in order: the arcade final opponent with no continues used, which plays a fixed track; a
// story scenario, which keeps BattleInfo's music and starts nothing here; and otherwise a choice
// by setting. Playback keeps *music and skips the choosing.
HRESULT CModeBattle::ChooseMusic(int* music) {
  const int local = SideOf(info_.word[kInfoHumanSide]);
  const int other = 1 - local;
  const auto strengthOf = [&](int side) { return info_.word[kInfoStrength + side]; };
  if (gameType_ == kGameArcade && info_.word[kInfoContinues] == 0 && strengthOf(other) == kStrengthExtra &&
      !playback_) {
    if (FAILED(gameSystem->PlayBgm(kFinalOpponentTrack, -1))) return E_FAIL;
    *music = kFinalOpponentMusic;
    return S_OK;
  }
  if (info_.word[kInfoStoryScenario] != 0 && !playback_) {
    *music = info_.word[kInfoMusic];
    return S_OK;
  }
  int n = *music;
  if (!playback_) {
    const std::int32_t choice = info_.word[kInfoMusic];
    // At least 1, so the random choice's modulo is defined even with no selectable count.
    const int selectable = Roster().selectableCount > 0 ? Roster().selectableCount : 1;
    if (gameType_ == kGameArcade) {
      // In arcade the opponent's character sets the music, and the final music is used for extra
      // strength. This case is reached when continues are non-zero.
      n = strengthOf(other) == kStrengthExtra ? kFinalOpponentMusic : info_.word[kInfoCharacter + other];
    } else if (choice == 0 || info_.word[kInfoDemo] != 0) {
      n = info_.word[kInfoCharacter + 1];
    } else if (choice == 1) {
      n = info_.word[kInfoCharacter];
    } else if (choice == 2) {
      // This draw happens before Init seeds the random table, so it does not move the battle's
      // seeded draws.
      n = g_pManageRandom ? (g_pManageRandom->Next() & 0xFFFF) % selectable : 0;
    } else if (choice <= selectable + 2) {
      n = choice - 3;
    } else {
      n = 0;
    }
  }
  *music = n;
  return StartMusic(n);
}

HRESULT CModeBattle::StartMusic(int n) {
  char name[32];
  // Example: music 2 gives file 40. A missing file falls back to 20, and if that is missing too,
  // no music is changed and S_OK is returned.
  int m = 10 * n + 20;
  std::snprintf(name, sizeof name, kMusicFormat, m);
  if (!platform::FileExists(name)) {
    m = kDefaultMusicFile;
    std::snprintf(name, sizeof name, kMusicFormat, m);
    if (!platform::FileExists(name)) return S_OK;
  }
  // Stops the current music, then calls PlayBgm for file m with 0 and for file m+1 with -1.
  if (FAILED(gameSystem->StopBgm()) || FAILED(gameSystem->PlayBgm(m, 0)) || FAILED(gameSystem->PlayBgm(m + 1, -1)))
    return E_FAIL;
  return S_OK;
}

HRESULT CModeBattle::PackSettings(int word) {
  // A field beyond the menus' ranges (a replay's, or a stray setting's) is
  // brought into them alike when recording and when playing back, so the
  // two apply the same settings.
  const std::int32_t packed = ClampTrainingSettingsWord(word == -1 ? PackTrainingWords(training_) : word);
  UnpackTrainingWords(packed, &training_);
  // Settings are applied only in training and only when the word changed. Outside training,
  // lastSettings_ stays -1.
  if (packed != lastSettings_ && training_.word[0] == 1) {
    ApplyTrainingSettings();
    lastSettings_ = packed;
  }
  return S_OK;
}

void CModeBattle::ApplyTrainingSettings() {
  const int local = SideOf(info_.word[kInfoHumanSide]);
  CCharacter* own = characters_[local];
  CCharacter* opponent = characters_[1 - local];
  if (!own || !opponent) return;
  const std::int32_t* w = training_.word;
  // Behaviour 0 to 3 leaves the opponent human-controlled at level 1, with 0 guarding everything,
  // 2 forced down and 3 forced up. Behaviour 4 and up makes it a computer at level behaviour-4,
  // capped at 3: 6 gives 2 and 9 gives 3.
  const int behaviour = w[1];
  if (behaviour >= 4) {
    opponent->controlMode = 1;
    opponent->computerLevel = behaviour - 4 > 3 ? 3 : behaviour - 4;
  } else {
    opponent->controlMode = 0;
    opponent->computerLevel = 1;
  }
  own->handicap = opponent->computerLevel == 3 ? 1.5f : 1.0f;
  opponent->guardAll = behaviour == 0 ? 1 : 0;
  opponent->forcedDown = behaviour == 2 ? 1 : 0;
  opponent->forcedUp = behaviour == 3 ? 1 : 0;
  opponent->guardMode = w[2];
  opponent->autoLevel = w[3];
  opponent->fixedJuggle = w[4];
  // Words 5 and 7 both set give both sides gauge mode 4 instead of their own values.
  if (w[5] && w[7]) {
    own->gaugeMode = 4;
    opponent->gaugeMode = 4;
  } else {
    own->gaugeMode = w[5];
    opponent->gaugeMode = w[7];
  }
  own->gaugePBonus = w[6];
  opponent->gaugePBonus = w[8];
}

HRESULT CModeBattle::Restore() {
  // Only a result of exactly S_OK from SetLights counts; the cameras' fields of view are then set
  // again to 30.
  if (field_ && field_->SetLights() != S_OK) {
    Silent("バトル：リストア：照明の設定に失敗しました。\n");
    return E_FAIL;
  }
  camera_.ChangeFov(30.0f, 1);
  fixedCamera_.ChangeFov(30.0f, 1);
  return S_OK;
}

void CModeBattle::TellOutcome(ModeOutcome* outcome) const {
  outcome->battleInfo = info_;
  if (gameType_ == kGameTraining) outcome->training = training_;
  // Training word 11 asks for the replay to be saved, and word 12 asks to leave. The best combo
  // figures are skipped for a side with no fighter.
  outcome->saveReplay = training_.word[11] != 0 ? 1 : 0;
  for (int side = 0; side < 2; ++side) {
    if (!characters_[side]) continue;
    outcome->combo.hits[side] = characters_[side]->stats.bestComboCount;
    outcome->combo.damage[side] = characters_[side]->stats.bestComboDamage;
  }
}

// ---- the step ----

HRESULT CModeBattle::FrameShift(CManageInput* input) {
  // The phase grows by stepLength_/1000 per call and wraps past 1. The pulse runs between 0 and 1
  // through two sine cycles per wrap; at phase 0.125 it is 1. The sway counter moves away from
  // zero once per call, not per step.
  phaseValue_ += static_cast<float>(stepLength_) * 0.001f;
  if (phaseValue_ > 1.0f) phaseValue_ -= 1.0f;
  pulse_ = (std::sin(phaseValue_ * 4.0f * kPi) + 1.0f) * 0.5f;
  if (sway_ > 0) ++sway_;
  if (sway_ < 0) --sway_;

  if (menu_) {
    const HRESULT hr = menu_->Update(input);
    if (FAILED(hr)) return E_FAIL;
    // A result of 1 means the menu closed. Its words replace training_ and are packed. A restart
    // returns 1 with winner -2, which ends the mode; word 12 leaves through the fade instead.
    if (hr == 1) {
      training_ = menu_->Words();
      menu_.reset();
      PackSettings(-1);
      if (training_.word[kTrainingRestart]) {
        info_.word[kInfoWinner] = -2;
        return 1;
      }
      if (training_.word[12] && FAILED(Leave())) return E_FAIL;
    }
  }

  if (playback_ && !menu_ && input) {
    const bool faster = input->IsTriggered(0, kInputFaster) || input->IsTriggered(1, kInputFaster);
    const bool slower = input->IsTriggered(0, kInputSlower) || input->IsTriggered(1, kInputSlower);
    const int before = stepPercent_;
    stepPercent_ = PlaybackPercent(stepPercent_, faster, slower);
    // A change in speed resets the repeat delay of the input that caused it on both pads, so a
    // held trigger does not keep stepping the speed.
    if (stepPercent_ > before)
      for (int p = 0; p < 2; ++p) input->SetRepeatDelay(p, kInputFaster);
    if (stepPercent_ < before)
      for (int p = 0; p < 2; ++p) input->SetRepeatDelay(p, kInputSlower);
  }

  // At 125, four calls give 1, 1, 1 and 2 steps. In a fighter's scene outside playback, the count
  // is forced to 1 while the carry still advances.
  int steps = StepsForCall(stepPercent_, &stepCarry_);
  if (!playback_ && (characters_[0]->action >= kSceneAction || characters_[1]->action >= kSceneAction)) steps = 1;
  lastSteps_ = 0;
  for (int i = 0; i < steps; ++i) {
    const HRESULT hr = StepBattle(input);
    // Any result other than S_OK stops the remaining steps, including 1 from a finished battle or
    // a restart.
    if (hr != S_OK) return hr;
  }
  return S_OK;
}

HRESULT CModeBattle::Leave() {
  // Winner -1 marks leaving, so kEnding finishes after 58 steps rather than 118. The 60-frame
  // fade-out covers that time.
  info_.word[kInfoWinner] = -1;
  phase = kEnding;
  frameCounter = 0;
  return FAILED(systemEffects->AddBasic(0, kFadeOut, nullptr, 60, 0)) ? E_FAIL : S_OK;
}

HRESULT CModeBattle::StepBattle(CManageInput* input) {
  ++lastSteps_;
  const auto triggered = [&](int which) {
    return input && (input->IsTriggered(0, which) || input->IsTriggered(1, which));
  };
  // 1. Leaving and pausing.
  if (info_.word[kInfoDemo]) {
    // The counter stops at kDemoEnded. A demo leaves on reaching kDemoLength, or earlier on escape
    // or any trigger of inputs 4 to 8; setting kDemoEnded keeps Leave from being called again.
    if (demoCounter_ != kDemoEnded) ++demoCounter_;
    bool anyButton = false;
    for (int which = 4; which <= 8; ++which) anyButton = anyButton || triggered(which);
    const bool escape = escapeDown_ && escapeDown_();
    if (demoCounter_ == kDemoLength || (demoCounter_ < kDemoLength && (escape || anyButton))) {
      if (FAILED(Leave())) return E_FAIL;
      demoCounter_ = kDemoEnded;
    }
  } else {
    if (phase != kEnding && escapeDown_ && escapeDown_() && FAILED(Leave())) return E_FAIL;
    if (phase != kEnding && triggered(kInputPause) && !menu_) {
      menu_ = OpenPauseMenu(environment, training_);
      if (!menu_) {
        Silent("バトル：バトルメニューの初期化に失敗\n");
        return E_FAIL;
      }
    }
  }
  // 2. No step while the menu is open.
  if (menu_) return S_OK;

  // 3. The training settings word of this step.
  if (!playback_) {
    // Outside playback each step packs training_ and, while recording, stores the word. In
    // playback, each step applies the replay's word except while ending, so both runs see the same
    // settings at the same step.
    PackSettings(-1);
    if (recording_ && replay_) replay_->SetSettings(PackTrainingWords(training_));
  } else if (phase != kEnding && replay_) {
    PackSettings(replay_->GetSettings());
  }

  // 4. The round state.
  const HRESULT state = StepState();
  // Stops the step on an error or on 1 from FinishBattle, before any fighter moves.
  if (state != S_OK) return state;

  CCharacter& c0 = *characters_[0];
  CCharacter& c1 = *characters_[1];
  // 5. Who freezes the other.
  for (int side = 0; side < 2; ++side) freezes_[side] = characters_[side]->superFreeze != 0 ? 1 : 0;
  // 6. What each fighter reads of the other.
  if (hitStop_ == 0) SetOpponentAttributes();
  // 7, 8. Input.
  if (FAILED(StepInput(input))) return E_FAIL;

  // 9. Actions, bodies, spacing, attacks, hits and effects.
  if (hitStop_ == 0) {
    CManageEffect* background = backgroundEffects_;
    for (int side = 0; side < 2; ++side) {
      // A fighter frozen by the other's super skips both its actions and its update.
      if (freezes_[1 - side]) continue;
      if (FAILED(characters_[side]->ProcessAction(gameSystem, characters_[1 - side], attacks_[side], effects_,
                                                  background, systemEffects, &camera_, &fixedCamera_, &field_))) {
        Silent("バトル：フレームシフト：行動予約の処理に失敗しました。\n");
        return E_FAIL;
      }
    }
    for (int side = 0; side < 2; ++side) {
      if (freezes_[1 - side]) continue;
      if (FAILED(characters_[side]->Update(stepLength_))) {
        Silent("バトル：フレームシフト：キャラクターの更新に失敗しました。\n");
        return E_FAIL;
      }
    }
    // Spacing comes after both updates, so the field centre and the following objects use the
    // corrected positions.
    KeepFightersApart();
    fieldCentre_ = (c0.position + c1.position) * 0.5f;
    fieldCentre_.y = 0.0f;
    if (field_) field_->Update(&fieldCentre_);
    for (CCharacter* c : characters_) {
      if (FAILED(c->AdjustCoordinates())) {
        Silent("バトル：フレームシフト：キャラクター追随オブジェクトの補正に失敗しました。\n");
        return E_FAIL;
      }
    }
    // The larger of the two hit stop requests wins, and both requests are cleared, so a request is
    // taken only once.
    hitStop_ = c0.hitStopRequest > c1.hitStopRequest ? c0.hitStopRequest : c1.hitStopRequest;
    c0.hitStopRequest = 0;
    c1.hitStopRequest = 0;
    // Attacks, clashes, hurt, hits and the main and field effects wait while either side holds a
    // super. Background effects still update.
    if (!freezes_[0] && !freezes_[1]) {
      for (CManageAttack* a : attacks_) {
        if (FAILED(a->Update())) {
          Silent("バトル：フレームシフト：攻撃オブジェクトの更新に失敗しました。\n");
          return E_FAIL;
        }
      }
      if (FAILED(JudgeAttackClash())) return E_FAIL;
      // The forced hit states are cleared before both hurt judgements, so each sees only what it
      // sets this step.
      c0.forcedHitState = 0;
      c1.forcedHitState = 0;
      // The active camera is the one MoveCameras chose on the previous step.
      CManageCamera* active = activeCamera_ == 1 ? &fixedCamera_ : &camera_;
      for (int side = 0; side < 2; ++side) {
        if (FAILED(characters_[side]->JudgeHurt(gameSystem, characters_[1 - side], attacks_[side], attacks_[1 - side],
                                                systemEffects, background, active))) {
          Silent("バトル：フレームシフト：喰らい判定に失敗しました。\n");
          return E_FAIL;
        }
      }
      for (int side = 0; side < 2; ++side) {
        if (FAILED(characters_[side]->ProcessHit(characters_[1 - side], attacks_[side], attacks_[1 - side],
                                                 effects_))) {
          Silent("バトル：フレームシフト：命中処理に失敗しました。\n");
          return E_FAIL;
        }
      }
      if (FAILED(effects_->Update())) {
        Silent("バトル：フレームシフト：エフェクトの更新に失敗しました。\n");
        return E_FAIL;
      }
      if (FAILED(fieldEffects_->Update())) {
        Silent("バトル：フレームシフト：フィールドエフェクトの更新に失敗しました。\n");
        return E_FAIL;
      }
    }
    if (FAILED(background->Update())) {
      Silent("バトル：フレームシフト：背景エフェクトの更新に失敗しました。\n");
      return E_FAIL;
    }
  }
  // 10. The hit stop counts down.
  if (hitStop_ > 0) --hitStop_;
  // 11. System effects.
  if (FAILED(systemEffects->Update())) {
    Silent("バトル：フレームシフト：システムエフェクトの更新に失敗しました。\n");
    return E_FAIL;
  }
  // 12. Cameras.
  if (FAILED(MoveCameras())) return E_FAIL;
  // 13. Gauge B limit.
  const int sum = c0.gaugeB + c1.gaugeB;
  // Each fighter gets 8000 - sum/2 added, with integer halving. Example: a sum of 17000 over the
  // limit gives each -500.
  if (sum > kGaugeBLimit) {
    c0.AddGauge(8000 - sum / 2);
    c1.AddGauge(8000 - sum / 2);
  }
  // 14. The replay's next step.
  if ((recording_ || playback_) && replay_ && phase != kEnding) replay_->NextFrame();
  // The observer sees the battle after every completed step, but not after a step cut short above.
  if (stepObserver_) stepObserver_(*this);
  return S_OK;
}

void CModeBattle::SetOpponentAttributes() {
  for (int side = 0; side < 2; ++side) {
    CCharacter& c = *characters_[side];
    const CCharacter& o = *characters_[1 - side];
    // The bits written (3, 13, 28, 31) are not those read from the opponent (2, 9), so updating
    // side 0 first does not change what side 1 reads.
    SetBit(&c.attributes, 3, attacks_[1 - side]->IsAnyActive() != 0);
    SetBit(&c.attributes, 13, o.guardRuleA != 0 && o.powerUp == 0);
    SetBit(&c.attributes, 28, Bit(o.attributes, 2));
    SetBit(&c.attributes, 31, o.powerUp == 0);
    c.gaugeRule1 = !Bit(o.attributes, 2) && !Bit(o.attributes, 9) ? 1 : 0;
  }
}

HRESULT CModeBattle::StepInput(CManageInput* input) {
  // A replay that has run out ends the battle whoever still stands, so the
  // index never passes its end (also with both fighters down).
  if (playback_ && phase != kEnding && replay_ && replay_->GetFrameIndex() + 1 >= replay_->GetFrameCount() &&
      FAILED(Leave()))
    return E_FAIL;
  const CManageCamera& view = activeCamera_ == 1 ? fixedCamera_ : camera_;
  for (int side = 0; side < 2; ++side) {
    CCharacter& c = *characters_[side];
    CCharacter* opponent = characters_[1 - side];
    if (c.life <= 0) continue;
    // Facing is taken from whichever camera is active, and the input is shaped by it.
    c.screenFacing = ScreenFacing(c, view);
    // The raw word is recorded before shaping, and playback shapes the stored word the same way,
    // so both runs shape identical input.
    int word = input ? input->GetInputWord(side) : 0;
    if (playback_ && phase != kEnding && replay_) {
      word = replay_->GetInput(side);
    } else if (recording_ && phase != kEnding && replay_) {
      replay_->SetInput(side, static_cast<WORD>(word));
    }
    word = ShapeInputWord(word, c.screenFacing);
    if (phase != kFight)
      word = c.action >= kSceneAction || opponent->action >= kSceneAction ? 0 : (word & 0xFF0F);
    // A fighter counts as frozen during hit stop or while its opponent holds a super; PreStep runs
    // only when it is not.
    const int frozen = hitStop_ > 0 ? 1 : freezes_[1 - side];
    if (!frozen) c.PreStep(&fixedCamera_);
    HRESULT hr = S_OK;
    // Control mode 0 takes the word. Mode 1 thinks only during the fight, and any other mode does
    // neither.
    if (c.controlMode == 0) {
      hr = c.TakeInput(word, frozen, &fixedCamera_, systemEffects, backgroundEffects_, gameSystem, opponent);
    } else if (c.controlMode == 1 && phase == kFight) {
      hr = c.ThinkCpu(opponent, frozen, &fixedCamera_, systemEffects, backgroundEffects_, gameSystem);
    }
    if (FAILED(hr)) return E_FAIL;
  }
  return S_OK;
}

void CModeBattle::KeepFightersApart() {
  CCharacter* c[2] = {characters_[0], characters_[1]};
  SpacingBody body[2];
  for (int side = 0; side < 2; ++side) {
    body[side].reference = SpacingReference(*c[side]);
    body[side].position = c[side]->position;
    body[side].radius = c[side]->bodyRadius;
    body[side].gravity = c[side]->gravitySwitch;
    body[side].bodyHeight = MotionHeight(*c[side]);
  }
  const SpacingResult r = KeepApart(body[0], body[1]);
  // Positions are written only when KeepApart moved them. After a push, each fighter with a
  // non-zero hurt mask turns toward the other.
  if (!r.pushed && !r.pulled) return;
  for (int side = 0; side < 2; ++side) c[side]->SetPosition(&r.position[side]);
  if (r.pushed) {
    for (int side = 0; side < 2; ++side)
      if (c[side]->hurtMask != 0) c[side]->TurnToward(&c[1 - side]->position, 1.0f);
  }
}

HRESULT CModeBattle::MoveCameras() {
  // Aims from the main camera's current eye, so the side choice follows that camera even when the
  // fixed camera is active.
  const CameraAim aim = AimCamera(characters_[0]->position, characters_[1]->position, camera_.eye);
  // The fixed camera follows the aim only while its follow flag is clear. Both cameras only widen
  // their field of view beyond 30 and never narrow it here.
  if (!fixedCamera_.followFlag) {
    fixedCamera_.MoveEye(&aim.eye, 500);
    fixedCamera_.MoveTarget(&aim.target, 50);
    if (aim.fov > 30.0f) fixedCamera_.ChangeFov(aim.fov, 100);
  }
  camera_.MoveTarget(&aim.target, 50);
  if (aim.fov > 30.0f) camera_.ChangeFov(aim.fov, 100);
  if (sway_ != 0) {
    const D3DXVECTOR3 eye = SwayEye(aim, sway_);
    camera_.MoveEye(&eye, 500);
  } else {
    camera_.MoveEye(&aim.eye, 500);
  }
  // The follow flag picks the active camera. Both cameras are updated each step, each told whether
  // it is the one shown.
  activeCamera_ = fixedCamera_.followFlag ? 1 : 0;
  if (FAILED(camera_.Update(activeCamera_ == 0, kCameraStepMs)) ||
      FAILED(fixedCamera_.Update(activeCamera_ == 1, kCameraStepMs))) {
    Silent("バトル：フレームシフト：カメラの更新に失敗しました。\n");
    return E_FAIL;
  }
  return S_OK;
}

HRESULT CModeBattle::JudgeAttackClash() {
  // Every participating side 0 attack is tested against every participating side 1 attack. Each
  // clash consumes by key, adds a spark at the midpoint and plays the sound; the first failure
  // returns.
  for (CAttack* a = attacks_[0]->GetHead(); a; a = a->next) {
    if (!TakesPartInClash(*a)) continue;
    for (CAttack* b = attacks_[1]->GetHead(); b; b = b->next) {
      // a was found taking part once: it may clash with further attacks of
      // this list even after a clash consumed it.
      if (!TakesPartInClash(*b)) continue;
      const ClashOutcome clash = JudgeClash(*a, *b);
      if (!clash.clash) continue;
      // The keys are read before OnHit, which receives them instead of the attack objects.
      const int keyA = a->key, keyB = b->key;
      if (clash.consumeA) attacks_[0]->OnHit(keyA, kClashHit);
      if (clash.consumeB) attacks_[1]->OnHit(keyB, kClashHit);
      D3DXVECTOR3 point = clash.point;
      if (FAILED(systemEffects->AddBasic(kClashKey, kClashSpark, &point.x, 20, clash.sparkLevel)) ||
          FAILED(gameSystem->PlaySe(kClashSound)))
        return E_FAIL;
    }
  }
  return S_OK;
}

// ---- the round states ----

HRESULT CModeBattle::StepState() {
  CCharacter& c0 = *characters_[0];
  CCharacter& c1 = *characters_[1];
  switch (phase) {
    case kOpening:
      // Leaves the opening on its 121st step. Training goes straight to the fight with the passive
      // gauge on; other games go to the entrance.
      if (++frameCounter > 120) {
        if (gameType_ == kGameTraining) {
          phase = kFight;
          c0.gaugePPassive = 1;
          c1.gaugePPassive = 1;
        } else {
          phase = kEntrance;
        }
        frameCounter = 0;
      }
      break;
    case kEntrance:
      // The round call comes once 60 steps have passed and either fighter, not both, is below the
      // entered action.
      if (++frameCounter > 60 && (c0.action < kEnteredAction || c1.action < kEnteredAction)) {
        phase = kRoundCall;
        frameCounter = 0;
      }
      break;
    case kRoundCall:
      // The round call effect starts at frame 60 with the round number as its argument. The
      // fighters are refilled on every step of this phase.
      if (frameCounter == 60 && FAILED(systemEffects->AddBasic(0, kRoundCallEffect, nullptr, round_, 0))) return E_FAIL;
      ++frameCounter;
      c0.RefillForRound();
      c1.RefillForRound();
      if (frameCounter > 280) {
        phase = kFight;
        c0.gaugePPassive = 1;
        c1.gaugePPassive = 1;
        frameCounter = 0;
      }
      break;
    case kFight:
      ++info_.word[kInfoRoundFrames];
      // The game system's state is 1 only while both fighters have hit reaction enabled.
      gameSystem->state = c0.hitReactionEnable && c1.hitReactionEnable ? 1 : 0;
      if (gameType_ != kGameTraining) return KnockOut();
      break;
    case kKnockOut:
      ++frameCounter;
      // Hit stop is set here, before step 9 checks it, so the fight work is skipped on even frames
      // and runs at half speed until frame 120.
      if (frameCounter % 2 == 0 && frameCounter < 120) hitStop_ = 1;
      for (int side = 0; side < 2; ++side) {
        const CCharacter& c = *characters_[side];
        const bool down = c.action == kDownActions[0] || c.action == kDownActions[1];
        // A fighter down in a knock-out action, with its regen pause over and its opponent on the
        // ground, moves play to the interval. The break leaves only the side loop.
        if (down && c.regenPause == 0 && characters_[1 - side]->position.y == 0.0f) {
          phase = kInterval;
          frameCounter = 0;
          break;
        }
      }
      break;
    case kInterval:
      // After 120 steps, the round frames reset and the round number grows before both fighters
      // start their next round.
      if (++frameCounter > 120) {
        phase = kRoundCall;
        frameCounter = 0;
        info_.word[kInfoRoundFrames] = 0;
        ++round_;
        if (FAILED(c0.StartNextRound()) || FAILED(c1.StartNextRound())) return E_FAIL;
      }
      break;
    case kEnding:
      ++frameCounter;
      // Leaving ends after 58 steps. A decided battle ends after 118 steps, with hit stop on every
      // other step.
      if (info_.word[kInfoWinner] == -1) {
        if (frameCounter > 58) return FinishBattle();
      } else {
        if (frameCounter % 2 == 0) hitStop_ = 1;
        if (frameCounter > 118) return FinishBattle();
      }
      break;
    default:
      break;
  }
  return S_OK;
}

HRESULT CModeBattle::KnockOut() {
  CCharacter* c[2] = {characters_[0], characters_[1]};
  const int h0 = c[0]->life, h1 = c[1]->life;
  // The round is decided once a fighter's life is at or below 0 while its opponent can still
  // react.
  const bool decided = (h0 <= 0 && c[1]->hitReactionEnable) || (h1 <= 0 && c[0]->hitReactionEnable);
  if (!decided) return S_OK;
  const bool both = h0 <= 0 && h1 <= 0;
  // Only a survivor of a single knock-out gets 1; a double knock-out gives both 0.
  c[0]->EndRound(h0 > 0 && !both ? 1 : 0);
  c[1]->EndRound(h1 > 0 && !both ? 1 : 0);
  info_.word[kInfoBattleFrames] += info_.word[kInfoRoundFrames];
  // Ties go to side 1, double knock-outs included. Life 0 against 300 gives winner 1, and 50
  // against -10 gives winner 0.
  const int w = h0 <= h1 ? 1 : 0;
  info_.word[kInfoWinner] = w;
  const RoundStats& winner = c[w]->stats;
  const RoundStats& loser = c[1 - w]->stats;
  // The winner's vitality and the loser's combo figures are stored only when one side is left
  // standing.
  if (!both) {
    info_.word[92] = winner.summedMaxVitality;
    info_.word[93] = winner.summedRemainingVitality;
    info_.word[94] = winner.lastMaxVitality;
    info_.word[95] = winner.lastRemainingVitality;
    info_.word[97] = loser.comboCount;
    info_.word[98] = loser.bestComboCount;
    info_.word[99] = loser.comboDamage;
    info_.word[100] = loser.bestComboDamage;
  }
  const int v = winner.roundsWon;
  // Reaching the rounds to win ends the battle with the loser's voice. A set second win limit ends
  // it without the voice. Otherwise the knock-out or double banner shows. The red flash and
  // passive gauge stop apply in every case.
  if (v >= roundsToWin_) {
    phase = kEnding;
    if (FAILED(c[1 - w]->PlayDefeatVoice(gameSystem))) return E_FAIL;
    if (FAILED(systemEffects->AddBasic(0, kFadeOut, nullptr, 120, 0xFFFFFF))) return E_FAIL;
  } else if (secondWinLimit_ > 0 && v >= secondWinLimit_) {
    phase = kEnding;
    if (FAILED(systemEffects->AddBasic(0, kFadeOut, nullptr, 120, 0xFFFFFF))) return E_FAIL;
  } else {
    phase = kKnockOut;
    if (FAILED(systemEffects->AddBasic(0, both ? kDoubleKnockOutBanner : kKnockOutBanner, nullptr, 0, 0)))
      return E_FAIL;
  }
  const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
  if (FAILED(backgroundEffects_->AddWithColour(0, kRedFlash, nullptr, nullptr, 20, 0, red))) return E_FAIL;
  c[0]->gaugePPassive = 0;
  c[1]->gaugePPassive = 0;
  frameCounter = 0;
  return S_OK;
}

HRESULT CModeBattle::FinishBattle() {
  if (recording_ && replay_) {
    ReplayHeader& h = replay_->Header();
    h.winner = info_.word[kInfoWinner];
    const RoundStats& s1 = characters_[1]->stats;
    const RoundStats& s0 = characters_[0]->stats;
    // Each best combo is the larger of the best and the current one, so a combo still running at
    // the end counts.
    h.bestComboOfPlayer2 = s1.bestComboDamage > s1.comboDamage ? s1.bestComboDamage : s1.comboDamage;
    h.bestComboOfPlayer1 = s0.bestComboDamage > s0.comboDamage ? s0.bestComboDamage : s0.comboDamage;
    // Training stores only the round frames. Leaving adds the unfinished round to the finished
    // ones. A decided battle already added its last round in KnockOut.
    if (gameType_ == kGameTraining)
      h.battleTime = info_.word[kInfoRoundFrames];
    else if (info_.word[kInfoWinner] == -1)
      h.battleTime = info_.word[kInfoBattleFrames] + info_.word[kInfoRoundFrames];
    else
      h.battleTime = info_.word[kInfoBattleFrames];
  }
  // The 1 passes through StepState, StepBattle and FrameShift as the end of the mode.
  return 1;
}

}  // namespace vq3

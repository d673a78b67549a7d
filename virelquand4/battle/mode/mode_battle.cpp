/*
 * Runs a two-fighter battle. Init builds the cameras, effect managers, field, characters, status
 * display and attack managers, registers them with the system manager, and takes its settings from
 * the system, from a replay header or from a network lobby agreement. FrameShift runs once per
 * call: it handles the pause menu, escape, the end of a demo and the playback controls, then runs
 * as many battle frames as a percentage speed accumulator allows. StepBattle is one battle frame,
 * and Draw renders the layers from back to front. Playback repeats a battle only if the random
 * table is seeded and drawn in the same order as when it was recorded.
 */
#include "virelquand4/battle/mode/mode_battle.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "platform/core/crt_rand.h"
#include "platform/core/files.h"
#include "virelquand4/battle/attack/attack_clash.h"
#include "virelquand4/battle/attack/manage_attack.h"
#include "virelquand4/battle/character/character.h"
#include "virelquand4/battle/field/manage_field.h"
#include "virelquand4/battle/mode/battle_setup.h"
#include "common/replay/manage_replay.h"
#include "virelquand4/battle/status/battle_menu.h"
#include "virelquand4/battle/status/draw_number.h"
#include "virelquand4/effect/core/manage_effect.h"
#include "common/core/log.h"
#include "virelquand4/engine/base/vector_helpers.h"
#include "virelquand4/engine/draw/manage_d3d.h"
#include "common/files/manage_random.h"
#include "common/input/manage_input.h"
#include "virelquand4/game/app/app_keys.h"
#include "virelquand4/game/modes/mode_outcome.h"
#include "virelquand4/game/net/manage_net.h"
#include "virelquand4/game/system/manage_sound.h"
#include "virelquand4/game/system/manage_system.h"

namespace vq4 {

namespace {

void Silent(const char* text) { WriteLog(0, 1, text); }
void Shown(const char* text) { WriteLog(1, 1, text); }

constexpr float kPi = 3.14159265358979323846f;
constexpr float kBlack[4] = {0.0f, 0.0f, 0.0f, 1.0f};
constexpr float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kRed[4] = {1.0f, 0.0f, 0.0f, 1.0f};

// Inputs of the input word the battle reads as triggers.
constexpr int kInputUp = 0;
constexpr int kInputDown = 1;
// Inputs 4 to 8 also end a demo, through the loop in FrameShift.
constexpr int kInputFaster = 4;
constexpr int kInputSlower = 5;
constexpr int kInputFreeCamera = 6;
constexpr int kInputPause = 8;

// Actions at and above these numbers: the round has not started yet (both
// below kReadyActions: the buttons are masked), the battle's own scenes
// (one battle frame per step whatever the speed), the fighters still
// moving after a time-up.
constexpr int kReadyActions = 71;
constexpr int kSceneActions = 170;
// This is read only after a time-up, to decide when the round-over phase may move on.
constexpr int kSettledActions = 22;

// These bits describe the opponent. SetSituationFlags rewrites them in each character's
// actionFlags on every unfrozen frame.
constexpr DWORD kFlagOpponentAttacking = 0x1000;
constexpr DWORD kFlagOpponentFinishing = 0x200;
constexpr DWORD kFlagOpponentNeither = 0x400;
constexpr DWORD kFlagOpponentLow = 0x100;
constexpr DWORD kFlagOpponentNoPowerUp = 0x800;

void SetFlag(DWORD* flags, DWORD bit, bool on) {
  if (on)
    *flags |= bit;
  else
    *flags &= ~bit;
}

// Gives 0 when the motion index is out of range, so the vertical push test in CollideBodies then
// needs a negative height gap.
float MotionHeight(const CCharacter& c) {
  if (c.currentMotion < 0 || static_cast<std::size_t>(c.currentMotion) >= c.motions.size()) return 0.0f;
  return c.motions[static_cast<std::size_t>(c.currentMotion)].height;
}

// Falls back to the body position when the centre point index does not name a point.
const D3DXVECTOR3& CentrePoint(const CCharacter& c) {
  if (c.centrePoint >= 0 && static_cast<std::size_t>(c.centrePoint) < c.points.size())
    return c.points[static_cast<std::size_t>(c.centrePoint)].world;
  return c.position;
}

}  // namespace

// Escape is read through a stored function; FrameShift calls it only when it is set. The default
// reads the app's Escape key.
CModeBattle::CModeBattle() : escapeDown_(IsAppEscapeDown) {}

CModeBattle::~CModeBattle() { Release(); }

// Also runs from the destructor. Each pointer is nulled after its delete, so calling Release first
// deletes nothing twice.
void CModeBattle::Release() {
  delete menu_;
  menu_ = nullptr;
  // The characters' points are followed by attacks: the characters go with
  // their attack managers, and nothing steps in between.
  delete field_;
  field_ = nullptr;
  for (int p = 0; p < 2; ++p) {
    delete characters_[p];
    characters_[p] = nullptr;
    delete attacks_[p];
    attacks_[p] = nullptr;
    delete playerEffects_[p];
    playerEffects_[p] = nullptr;
  }
  delete backgroundEffects_;
  backgroundEffects_ = nullptr;
  delete fieldEffects_;
  fieldEffects_ = nullptr;
  status_.reset();
  delete numbers_;
  numbers_ = nullptr;
  // system is still null if Init returned before storing it.
  if (system) system->ClearBattleContext();
}

// ---- Init ----------------------------------------------------------------

HRESULT CModeBattle::Init(CManageD3D* environment, CManageSystem* manageSystem) {
  // A null argument returns E_POINTER before anything is stored or built.
  if (!environment) {
    Shown("バトル：デバイス依存オブジェクトの初期化：Direct3D 環境管理クラスに NULL を指定しました。\n");
    return E_POINTER;
  }
  if (!manageSystem) {
    Shown("バトル：デバイス依存オブジェクトの初期化：システム管理クラスに NULL を指定しました。\n");
    return E_POINTER;
  }
  env = environment;
  system = manageSystem;
  // The game type is clamped, so every later comparison sees one of the six game types.
  gameType_ = ClampGameType(system->gameType);
  playerCount_ = system->sideCount;

  for (int i = 0; i < 2; ++i) {
    // Both cameras start with a 45 field of view, a 4:3 aspect and a 1 to 5000 depth range. They
    // then get ChangeFov(30, 100); 30 is the floor PlaceCamera widens from.
    if (FAILED(cameras_[i].Create(env, 45.0f, 4.0f / 3.0f, 1.0f, 5000.0f))) {
      Silent("バトル：初期化：カメラ管理クラスの初期化に失敗しました。\n");
      return E_FAIL;
    }
    system->SetCamera(i, &cameras_[i]);
  }
  // The system manager holds a pointer to activeCamera_, so it sees the camera PlaceCamera chooses
  // on each frame.
  system->SetActiveCameraIndex(&activeCamera_);
  for (CManageCamera& c : cameras_) c.ChangeFov(30.0f, 100);
  activeCamera_ = 0;

  // The effect managers come before the field because the field's ambience is given fieldEffects_,
  // which stays null when the field-effect flag is off.
  if (FAILED(CreateManagers())) return E_FAIL;

  stage_ = system->stage;
  // recording_ starts as the opposite of playback_. StartRecording clears it when there is no
  // replay manager.
  playback_ = system->replayState == kReplayStatePlayback ? 1 : 0;
  recording_ = playback_ ? 0 : 1;
  if (playback_) {
    replay_ = system->replay;
    if (!replay_) {
      Silent("バトル：デバイス依存オブジェクトの初期化：リプレイ管理用クラスに有効なデータがありません。\n");
      return E_FAIL;
    }
    if (FAILED(replay_->PreparePlayback())) {
      Silent("バトル：デバイス依存オブジェクトの初期化：リプレイ管理用クラス再生準備に失敗しました。\n");
      return E_FAIL;
    }
    // The header is outside input: every value is kept in the range the
    // menus can set before it chooses anything.
    ClampReplayHeader(&replay_->Header(), system->rules);
    // In playback the header's stage replaces the system's choice.
    stage_ = replay_->Header().stage;
  }
  stage_ = ClampStage(stage_);

  field_ = new (std::nothrow) CManageField;
  if (!field_ || FAILED(field_->Create(env, fieldEffects_, stage_))) {
    Silent("バトル：デバイス依存オブジェクトの初期化：フィールドクラスの生成に失敗しました。\n");
    return E_FAIL;
  }
  if (FAILED(field_->SetLights())) return E_FAIL;
  system->SetFieldManager(field_);
  g_effectFieldNumber = stage_;

  // ChooseMatchSettings must run before CreateCharacters: it fills in the side selections and
  // controlTypes_ that Create reads.
  if (FAILED(ChooseMatchSettings(&seed_))) return E_FAIL;
  if (FAILED(CreateCharacters())) return E_FAIL;

  status_.reset(new (std::nothrow) CBattleStatus);
  const int numbers[2] = {characters_[0]->descriptor.character, characters_[1]->descriptor.character};
  if (!status_ || FAILED(status_->CreateIcons(env, numbers))) {
    Silent("タイトルメニュー：デバイス依存オブジェクトの初期化：キャラクターアイコン画像の読み込みに失敗しました。\n");
    return E_FAIL;
  }

  for (int p = 0; p < 2; ++p) {
    const D3DXVECTOR3 at(p == 0 ? -20.0f : 20.0f, 0.0f, 0.0f);
    const D3DXVECTOR3 turn(0.0f, p == 0 ? -90.0f : 90.0f, 0.0f);
    characters_[p]->SetPosition(&at);
    characters_[p]->SetRotation(&turn);
    characters_[p]->Update();
  }

  for (int p = 0; p < 2; ++p) {
    attacks_[p] = new (std::nothrow) CManageAttack;
    // Each side's attacks use that side's player effect manager and the shared sound manager.
    if (!attacks_[p] || FAILED(attacks_[p]->Create(env, playerEffects_[p], system->sound))) {
      Silent("バトル：デバイス依存オブジェクトの初期化：攻撃管理クラスの初期化に失敗\n");
      return E_FAIL;
    }
    system->SetAttackManager(p, attacks_[p]);
    // The developer switch that shows the hit spheres shows what they are
    // judged against as well.
    characters_[p]->showHurtRange = attacks_[p]->GetSphereDisplay();
  }

  system->battleOptions[battle_menu::kOptionTraining] = gameType_ == kBattleTraining ? 1 : 0;
  system->battleOptions[battle_menu::kOptionPlayback] = playback_;
  system->battleOptions[battle_menu::kOptionFightAgain] = 0;
  system->battleOptions[battle_menu::kOptionSaveReplay] = 0;
  system->battleOptions[battle_menu::kOptionEndBattle] = 0;
  // -1 reads the training options just reset into a word. The word is stored in lastSettings_ and,
  // in training, applied to the fighters if it differs from the last one.
  PackSettings(-1);
  phase = kPhaseIntro;
  frameCounter = 0;
  demoCounter_ = 0;
  roundNumber_ = 1;
  system->battleResult.winner = 0;
  system->battleResult.roundFrames = 0;
  system->battleResult.battleFrames = 0;

  // Round-time setting 2 gives 5400 frames. Training ignores the limit with -1, which the fight
  // phase never counts down.
  roundTime_ = RoundTimeFrames(roundTimeSetting_);
  timeLeft_ = gameType_ == kBattleTraining ? -1 : roundTime_;
  speedPercent_ = SpeedPercent(speedSetting_);
  speedCarry_ = 0;

  // The seed is the runtime generator's value, the replay header's seed in playback, or 0 in a
  // network battle. It is seeded before StartMusic, whose music draw must land on the same table
  // position in the recording and in its playback.
  if (g_pManageRandom) g_pManageRandom->Seed(static_cast<DWORD>(seed_));

  freeCameraAngle_ = 0;
  // Uses the runtime generator, not the random table, so the table's position, which the digest
  // includes, is not moved. The result is -1, 0 or 1.
  freeCameraSpeed_ = vq::Rand() % 3 - 1;
  freeCamera_ = gameType_ == kBattleWatch ? 1 : 0;

  if (FAILED(AddScreenFade(10, 60, kBlack))) return E_FAIL;
  if (FAILED(status_->CreateGauges(env, SetupFromSystem(system, timeLeft_), numbers_))) return E_FAIL;

  if (FAILED(StartMusic())) return E_FAIL;
  // Recording starts after the music is chosen, so musicIndex_ and musicDrawn_ are known when the
  // header is written.
  if (recording_ && FAILED(StartRecording())) return E_FAIL;
  return S_OK;
}

// The field effect manager is made only when the rules' effect flags include kEffectFlagField;
// otherwise fieldEffects_ stays null, and every use checks it. On failure, managers already made
// are left for Release to delete.
HRESULT CModeBattle::CreateManagers() {
  const DWORD flags = static_cast<DWORD>(system->rules.effectFlags);
  auto make = [this, flags](CManageEffect** slot) {
    *slot = new (std::nothrow) CManageEffect;
    return *slot && SUCCEEDED((*slot)->Create(env, flags));
  };
  for (int p = 0; p < 2; ++p)
    if (!make(&playerEffects_[p])) {
      Silent("バトル：デバイス依存オブジェクトの初期化：エフェクト管理クラスの初期化に失敗\n");
      return E_FAIL;
    }
  if (!make(&backgroundEffects_) || ((flags & kEffectFlagField) && !make(&fieldEffects_))) {
    Silent("バトル：デバイス依存オブジェクトの初期化：エフェクト管理クラスの初期化に失敗\n");
    return E_FAIL;
  }
  if (FAILED(CreateSystemEffects())) {
    Silent("バトル：デバイス依存オブジェクトの初期化：システム用エフェクト管理クラスの初期化に失敗\n");
    return E_FAIL;
  }
  for (int p = 0; p < 2; ++p) system->SetEffectManager(p, playerEffects_[p]);
  system->SetBackgroundEffectManager(backgroundEffects_);
  system->SetSystemEffectManager(systemEffects);

  numbers_ = new (std::nothrow) CDrawNumber;
  if (!numbers_ || FAILED(numbers_->Create(env))) {
    Silent("バトル：デバイス依存オブジェクトの初期化：数字描画クラスの初期化に失敗\n");
    return E_FAIL;
  }
  return S_OK;
}

// Later sources override earlier ones: system settings, then the replay header, then the network
// agreement. The speed setting comes only from the rules or from the network. A network battle
// seeds with 0 on every side, whatever each machine's runtime generator gives.
HRESULT CModeBattle::ChooseMatchSettings(int* seed) {
  winsNeeded_ = system->winsNeeded;
  roundTimeSetting_ = system->roundTime;
  speedSetting_ = system->rules.gameSpeed;
  // The seed of a battle nobody has to repeat: the runtime's generator.
  *seed = vq::Rand();
  if (playback_) {
    const ReplayHeader& h = replay_->Header();
    gameType_ = h.gameType;
    winsNeeded_ = h.battleSettings[0];
    roundTimeSetting_ = h.battleSettings[1];
    *seed = h.randomSeed;
    for (int p = 0; p < 2; ++p) {
      SideSelection& side = system->sides[p];
      side.character = h.setup[kReplayCharacter][p];
      side.variant = h.setup[kReplayVariant][p];
      side.colour = h.setup[kReplayColour][p];
      side.spare = h.setup[kReplaySpare][p];
    }
  }
  network_ = system->net && system->net->battleActive ? 1 : 0;
  if (network_) {
    const LobbySettings& agreed = system->net->agreedSettings;
    winsNeeded_ = agreed.word[2];
    speedSetting_ = agreed.word[1];
    roundTimeSetting_ = agreed.word[3];
    *seed = 0;
  }
  if (!playback_) {
    SideSelection* s = system->sides;
    // When both sides have the same character and colour, the side that did not choose moves to
    // its next colour, wrapping around. With 4 colours, colour 3 becomes 0. A character number
    // outside the roster gets colour 0.
    if (s[0].character == s[1].character && s[0].colour == s[1].colour) {
      SideSelection& other = s[1 - (system->chooserSide & 1)];
      const int c = other.character;
      const int count = c >= 0 && c < kCharacterCount ? system->rules.colourCount[c] : 0;
      other.colour = count > 0 ? (other.colour + 1) % count : 0;
    }
  }
  // 1 means StepInput asks the computer to choose actions, and 0 means the input word drives the
  // character. Playback uses the recorded value. Controller 0 always gives 0. In arcade and
  // versus-computer, the side that did not choose gets 1. Otherwise controller 2 gives 1.
  for (int p = 0; p < 2; ++p) {
    const SideSelection& side = system->sides[p];
    if (playback_)
      controlTypes_[p] = replay_->Header().setup[kReplayControl][p];
    else if (side.controller == 0)
      controlTypes_[p] = 0;
    else if ((gameType_ == kBattleArcade || gameType_ == kBattleVersusComputer) && p != (system->chooserSide & 1))
      controlTypes_[p] = 1;
    else
      controlTypes_[p] = side.controller == 2 ? 1 : 0;
  }
  return S_OK;
}

// Every character is created before any is linked to its opponent, so opponentIndex and the
// starting actions are set only once both exist.
HRESULT CModeBattle::CreateCharacters() {
  for (int p = 0; p < 2; ++p) {
    const SideSelection& side = system->sides[p];
    characters_[p] = MakeCharacter(side.character);
    if (!characters_[p] || FAILED(characters_[p]->Create(env, p, &side, controlTypes_[p], system))) {
      Silent("バトル：初期化：キャラクターの生成に失敗しました。\n");
      return E_FAIL;
    }
  }
  for (int p = 0; p < 2; ++p) {
    CCharacter& c = *characters_[p];
    c.opponentIndex = 1 - p;
    if (gameType_ == kBattleTraining) {
      c.SetAction(178, 0);
      c.regeneration = 1;
    } else {
      c.SetAction(177, 0);
    }
    // The computer level comes from the header in playback. A side on controller 0 gets level 1,
    // and any other side gets the system's level.
    if (playback_)
      c.computerLevel = replay_->Header().setup[kReplayComputerLevel][p];
    else if (system->sides[p].controller == 0)
      c.computerLevel = 1;
    else
      c.computerLevel = system->computerLevel;
  }
  return S_OK;
}

// The music index and its drawn mark decide what a playback repeats. A recorded draw is taken
// again and dropped, so that the random table ends where it did in the battle.
HRESULT CModeBattle::StartMusic() {
  const int count = CharacterCount(system->rules);
  const int chooser = system->chooserSide & 1;
  musicDrawn_ = 0;
  if (playback_) {
    const BYTE music = replay_->Header().music;
    musicIndex_ = music & kReplayMusicIndex;
    // The battle drew its music from the table: the playback takes the same
    // draw and keeps the music the header names.
    if ((music & kReplayMusicDrawn) != 0) {
      musicDrawn_ = 1;
      if (g_pManageRandom) g_pManageRandom->Next();
    }
  } else if (gameType_ == kBattleArcade) {
    musicIndex_ = system->sides[1 - chooser].character;
  } else {
    const int m = system->musicSetting;
    // Setting 0, or any demo, plays the second side's character music; setting 1 plays the first
    // side's. Settings 3 to count+2 name a character directly: 5 gives 2. Any other value gives 0.
    if (m == 0 || system->demo)
      musicIndex_ = system->sides[1].character;
    else if (m == 1)
      musicIndex_ = system->sides[0].character;
    else if (m == 2) {
      // From the random table, so that a network peer, which draws the
      // same, hears the same music and stands at the same place.
      const WORD value = g_pManageRandom ? g_pManageRandom->Next() : 0;
      // With 10 characters, a draw of 4660 gives music 0.
      musicIndex_ = (value & 0xFFFF) % count;
      musicDrawn_ = 1;
    } else if (m >= 3 && m <= count + 2)
      musicIndex_ = m - 3;
    else
      musicIndex_ = 0;
  }
  if (!system->sound) return S_OK;
  // The path buffer is 32 bytes, and snprintf truncates anything longer. Track 0 means neither the
  // character's track nor the fallback file exists, and nothing is played.
  char path[32];
  int track = CManageSound::BattleTrack(musicIndex_);
  std::snprintf(path, sizeof path, CManageSound::kBgmFormat, track);
  if (!platform::FileExists(path)) {
    track = CManageSound::kBattleFallbackTrack;
    std::snprintf(path, sizeof path, CManageSound::kBgmFormat, track);
    if (!platform::FileExists(path)) track = 0;
  }
  system->sound->StopBgm();
  // Music that cannot play is logged by the sound manager; the battle goes on.
  if (track) system->sound->PlayBgm(track, -1);
  return S_OK;
}

// This reads the characters' descriptors and computer levels, so it runs only after
// CreateCharacters.
HRESULT CModeBattle::StartRecording() {
  replay_ = system->replay;
  if (!replay_) {
    // A system manager without a replay manager records nothing.
    recording_ = 0;
    return S_OK;
  }
  if (FAILED(replay_->StartRecording(1))) {
    Silent("バトル：デバイス依存オブジェクトの初期化：リプレイ管理用クラス初期化に失敗しました。\n");
    return E_FAIL;
  }
  ReplayHeader& h = replay_->Header();
  h.gameType = static_cast<BYTE>(gameType_);
  for (int p = 0; p < 2; ++p) {
    const SideSelection& side = characters_[p]->descriptor;
    h.setup[kReplayCharacter][p] = static_cast<BYTE>(side.character);
    h.setup[kReplayVariant][p] = static_cast<BYTE>(side.variant);
    h.setup[kReplayColour][p] = static_cast<BYTE>(side.colour);
    h.setup[kReplayComputerLevel][p] = static_cast<BYTE>(characters_[p]->computerLevel);
    h.setup[kReplayControl][p] = static_cast<BYTE>(controlTypes_[p]);
    h.setup[kReplaySpare][p] = static_cast<BYTE>(side.spare);
  }
  h.battleSettings[0] = static_cast<BYTE>(winsNeeded_);
  h.battleSettings[1] = static_cast<BYTE>(roundTimeSetting_);
  h.stage = static_cast<BYTE>(stage_);
  h.music = static_cast<BYTE>(musicIndex_ | (musicDrawn_ ? kReplayMusicDrawn : 0));
  h.randomSeed = seed_;
  return S_OK;
}

// ---- settings word ---------------------------------------------------------

HRESULT CModeBattle::PackSettings(int word) {
  // -1 means the word is read from battleOptions. Any other word is written into them, as playback
  // does. An encoded word is never negative, so -1 cannot be mistaken for one. lastSettings_
  // follows every change, but the word is applied to the fighters only in training.
  int* o = system->battleOptions;
  if (word == -1) {
    word = PackBattleSettings(o);
  } else {
    UnpackBattleSettings(word, o);
  }
  if (word != lastSettings_) {
    if (o[battle_menu::kOptionTraining] == 1) ApplySettings(word);
    lastSettings_ = word;
  }
  return S_OK;
}

// The dummy is the side that did not choose. Behaviour 4 to 7 puts it under computer control at
// level behaviour - 4, so 6 gives level 2. Behaviour 0 to 3 gives it input control at level 1 and
// sets one of the stand, forced-down and forced-up settings, or none for behaviour 1. Level 3
// raises the local side's damage multiplier to 1.5.
void CModeBattle::ApplySettings(int word) {
  if (!characters_[0] || !characters_[1]) return;
  const TrainingSettings t = DecodeBattleSettings(word);
  const int s = system->chooserSide & 1;
  CCharacter& local = *characters_[s];
  CCharacter& dummy = *characters_[1 - s];
  if (t.behaviour >= 4) {
    dummy.controlType = 1;
    dummy.computerLevel = t.behaviour - 4;
  } else {
    dummy.controlType = 0;
    dummy.computerLevel = 1;
  }
  local.damageMultiplier = dummy.computerLevel == 3 ? 1.5f : 1.0f;
  dummy.standSetting = t.behaviour == 0 ? 1 : 0;
  dummy.forcedDown = t.behaviour == 2 ? 1 : 0;
  dummy.forcedUp = t.behaviour == 3 ? 1 : 0;
  dummy.guardSetting = t.guard;
  dummy.counterSetting = t.counter;
  dummy.recoveryChoice = t.recovery;
  // Flags E and G together give both sides rule mode 4. Otherwise each side takes its own flag as
  // its rule mode.
  if (t.flagE && t.flagG) {
    local.ruleMode = 4;
    dummy.ruleMode = 4;
  } else {
    local.ruleMode = t.flagE;
    dummy.ruleMode = t.flagG;
  }
  local.powerBonus = t.flagF;
  dummy.powerBonus = t.flagH;
}

// Once the battle is over, no word is read or written. This matches the replay advancing only
// outside that phase.
void CModeBattle::SettingsForFrame() {
  if (phase == kPhaseBattleOver) return;
  if (playback_) {
    PackSettings(replay_->GetSettings());
    return;
  }
  PackSettings(-1);
  if (recording_) replay_->SetSettings(lastSettings_);
}

// ---- FrameShift --------------------------------------------------------------

HRESULT CModeBattle::Abandon() {
  // Winner -1 marks the battle as abandoned. That gives the battle-over phase a shorter wait
  // without freezes, and makes FinishBattle count the unfinished round's frames.
  system->battleResult.winner = -1;
  ChangePhase(kPhaseBattleOver);
  return AddScreenFade(11, 60, kBlack);
}

// Returns 1 when the mode should end, either to fight again or once FinishBattle has run; S_OK
// continues and E_FAIL reports a failure. menu_->Update returns 1 when the menu closes. Its
// options are then copied back and applied before any choice is acted on.
HRESULT CModeBattle::FrameShift() {
  lastSteps_ = 0;
  if (menu_) {
    const HRESULT hr = menu_->Update();
    if (FAILED(hr)) return E_FAIL;
    if (hr == 1) {
      for (int i = 0; i < CManageSystem::kBattleOptions; ++i) system->battleOptions[i] = menu_->GetParams()[i];
      delete menu_;
      menu_ = nullptr;
      PackSettings(-1);
      if (system->battleOptions[battle_menu::kOptionFightAgain]) {
        system->battleResult.winner = -2;
        return 1;
      }
      if (system->battleOptions[battle_menu::kOptionEndBattle] && FAILED(Abandon())) return E_FAIL;
    }
  }

  CManageInput* input = system->input;
  auto triggered = [input](int in) {
    return input && (input->IsTriggered(0, in) || input->IsTriggered(1, in));
  };
  // Escape is read from the game's window only; in a network battle it is
  // ignored, so that one side never walks out of the lock-step alone.
  const bool escape = !network_ && escapeDown_ && escapeDown_();
  // A demo ends after kDemoLength frames, on escape, or when either side triggers any of inputs 4
  // to 8. Its counter is then set to 9999.
  if (system->demo) {
    ++demoCounter_;
    bool end = demoCounter_ >= kDemoLength || escape;
    for (int in = 4; in <= 8; ++in) end = end || triggered(in);
    if (end && phase != kPhaseBattleOver) {
      if (FAILED(Abandon())) return E_FAIL;
      demoCounter_ = 9999;
    }
  } else {
    if (escape && phase != kPhaseBattleOver && FAILED(Abandon())) return E_FAIL;
    // The pause menu opens only outside the battle-over phase and only if no menu is already open.
    // While one is open, no battle frame runs.
    if (triggered(kInputPause) && phase != kPhaseBattleOver && !menu_) {
      menu_ = new (std::nothrow) CBattleMenu;
      if (!menu_ || FAILED(menu_->Init(env, system->battleOptions, input))) {
        delete menu_;
        menu_ = nullptr;
        Silent("バトル：バトルメニューの初期化に失敗\n");
        return E_FAIL;
      }
    }
  }
  if (menu_) return S_OK;

  // The free camera is available only in watch mode and in playback. While it is off, a press
  // turns it on. While it is on, up and down change its speed within -3 to 3, and the same press
  // turns it off.
  if ((gameType_ == kBattleWatch || playback_) && input) {
    for (int p = 0; p < 2; ++p) {
      if (!freeCamera_) {
        if (input->IsTriggered(p, kInputFreeCamera)) {
          freeCamera_ = 1;
          input->SetRepeatDelay(p, kInputFreeCamera);
        }
        continue;
      }
      if (input->IsTriggered(p, kInputUp)) {
        if (freeCameraSpeed_ < 3) ++freeCameraSpeed_;
        input->SetRepeatDelay(p, kInputUp);
      }
      if (input->IsTriggered(p, kInputDown)) {
        if (freeCameraSpeed_ > -3) --freeCameraSpeed_;
        input->SetRepeatDelay(p, kInputDown);
      }
      if (input->IsTriggered(p, kInputFreeCamera)) {
        freeCamera_ = 0;
        input->SetRepeatDelay(p, kInputFreeCamera);
      }
    }
  }
  if (playback_ && input) {
    // 100, 150, 200 and 250 percent: the battle runs at most three frames a step.
    if (triggered(kInputFaster) && speedPercent_ <= 200) speedPercent_ += 50;
    if (triggered(kInputSlower) && speedPercent_ >= 150) speedPercent_ -= 50;
  }

  // The percentage accumulates. At 125 the step counts are 1, 1, 1, 2 and repeat with a carry of
  // 25, 50, 75, 0. At 114, seven single steps bring the carry to 98, and the eighth gives 212, so
  // 2 steps with a carry of 12.
  int steps = (speedCarry_ + speedPercent_) / 100;
  speedCarry_ = (speedCarry_ + speedPercent_) % 100;
  // Outside playback, a character in a scene action forces exactly one battle frame, even though
  // the carry still advanced. Playback keeps the viewer's speed.
  if (!playback_)
    for (CCharacter* c : characters_)
      if (c->currentAction >= kSceneActions) steps = 1;
  for (int i = 0; i < steps; ++i) {
    ++lastSteps_;
    const HRESULT hr = StepBattle();
    // The observer also sees the frame that returned 1, because SUCCEEDED counts 1 as success.
    if (frameObserver_ && SUCCEEDED(hr)) frameObserver_(*this);
    // Any result other than S_OK, including 1 from FinishBattle, stops the remaining steps of this
    // call.
    if (hr != S_OK) return hr;
  }
  // The status display is updated once per call, after all of its battle frames.
  if (status_ && FAILED(status_->Update(StatusFrame()))) return E_FAIL;
  return S_OK;
}

// ---- StepBattle ----------------------------------------------------------------

void CModeBattle::ChangePhase(int next) {
  // Each phase change restarts frameCounter, so every phase's waits count from the frame it was
  // entered.
  phase = next;
  frameCounter = 0;
}

HRESULT CModeBattle::StepBattle() {
  // pulseRate_ is in thousandths of a cycle per frame, and the phase wraps at 1. The sine runs
  // through two full cycles per wrap, mapped to 0 to 1. A rate of 10 gives 100 frames per wrap.
  pulsePhase_ += static_cast<float>(pulseRate_) * 0.001f;
  if (pulsePhase_ > 1.0f) pulsePhase_ -= 1.0f;
  pulseValue_ = (std::sin(pulsePhase_ * 4.0f * kPi) + 1.0f) * 0.5f;
  if (freeCamera_) freeCameraAngle_ += freeCameraSpeed_;

  // The settings word belongs to the battle frame, so that replays keep one
  // word per frame whatever the game speed.
  SettingsForFrame();

  // Both 1 (the battle finished) and a failure end the frame before input, actions or the replay
  // frame.
  const HRESULT phaseResult = StepPhase();
  if (phaseResult != S_OK) return phaseResult;

  CCharacter& c0 = *characters_[0];
  CCharacter& c1 = *characters_[1];
  // A character may act only while its opponent's lockCounter is 0. On a frozen frame neither may
  // act.
  int mayAct[2] = {0, 0};
  if (freeze_ == 0) {
    mayAct[0] = c1.lockCounter == 0 ? 1 : 0;
    mayAct[1] = c0.lockCounter == 0 ? 1 : 0;
    SetSituationFlags();
  }
  // Input runs even on frozen frames, with ProcessInput told through its second argument that its
  // character may not act.
  if (FAILED(StepInput(mayAct))) return E_FAIL;

  if (freeze_ == 0) {
    // Every character's actions are processed before either is updated.
    for (int p = 0; p < 2; ++p)
      if (mayAct[p] && FAILED(characters_[p]->ProcessAction(system, characters_[1 - p]))) {
        Silent("バトル：フレームシフト：行動予約の処理に失敗しました。\n");
        return E_FAIL;
      }
    for (int p = 0; p < 2; ++p)
      if (mayAct[p] && FAILED(characters_[p]->Update())) {
        Silent("バトル：フレームシフト：キャラクターの更新に失敗しました。\n");
        return E_FAIL;
      }
    // Each character gets AddSpirit(8000 - sum/2). For 10000 and 9000 that is -1500 each, 3000 in
    // all: the amount by which the sum exceeds 16000.
    const float sum = c0.spirit + c1.spirit;
    if (sum > 16000.0f) {
      c0.AddSpirit(8000.0f - sum / 2.0f);
      c1.AddSpirit(8000.0f - sum / 2.0f);
    }
  }

  // Bodies are separated and coordinates adjusted even on frozen frames.
  CollideBodies();

  for (CCharacter* c : characters_)
    if (FAILED(c->AdjustCoordinates())) {
      Silent("バトル：フレームシフト：キャラクターの座標調整に失敗しました。\n");
      return E_FAIL;
    }

  if (freeze_ > 0) --freeze_;
  // mayAct stays 0 when the frame began frozen, so this block is skipped even if freeze_ has just
  // reached 0. The background effects and field below check only freeze_, so they already run on
  // the frame the freeze ends.
  if (freeze_ == 0 && mayAct[0] && mayAct[1]) {
    for (CManageAttack* a : attacks_)
      if (FAILED(a->Update())) {
        Silent("バトル：フレームシフト：攻撃オブジェクトの更新に失敗しました。\n");
        return E_FAIL;
      }
    // Clashes are judged after both attack managers update and before any hurt judgement.
    // stepResult is cleared just before that judgement.
    if (FAILED(JudgeAttackClash(attacks_[0], attacks_[1], systemEffects, system->sound))) return E_FAIL;
    for (CCharacter* c : characters_) c->stepResult = 0;
    if (FAILED(HurtAndHits())) return E_FAIL;
    for (CManageEffect* e : playerEffects_)
      if (FAILED(e->Update())) {
        Silent("バトル：フレームシフト：エフェクトの更新に失敗しました。\n");
        return E_FAIL;
      }
    if (fieldEffects_ && FAILED(fieldEffects_->Update())) {
      Silent("バトル：フレームシフト：フィールドエフェクトの更新に失敗しました。\n");
      return E_FAIL;
    }
  }
  if (freeze_ == 0 && FAILED(backgroundEffects_->Update())) {
    Silent("バトル：フレームシフト：背景エフェクトの更新に失敗しました。\n");
    return E_FAIL;
  }
  if (FAILED(systemEffects->Update())) {
    Silent("バトル：フレームシフト：システムエフェクトの更新に失敗しました。\n");
    return E_FAIL;
  }
  if (FAILED(PlaceCamera())) {
    Silent("バトル：フレームシフト：カメラの更新に失敗しました。\n");
    return E_FAIL;
  }
  if (freeze_ == 0) {
    // The field follows the midpoint of the fighters at ground height.
    const D3DXVECTOR3 middle((c0.position.x + c1.position.x) * 0.5f, 0.0f, (c0.position.z + c1.position.z) * 0.5f);
    field_->Update(&middle);
    if (FAILED(field_->Step())) return E_FAIL;
  }
  // One replay frame per battle frame, not counting the battle-over phase. This matches the
  // per-frame settings word and input words.
  if ((recording_ || playback_) && phase != kPhaseBattleOver) replay_->NextFrame();
  return S_OK;
}

// Hurt judgement, then hit processing, for each character against the other.
HRESULT CModeBattle::HurtAndHits() {
  // Every hurt judgement runs before any hit processing, so both judgements see the state from
  // before either hit is processed.
  for (int p = 0; p < 2; ++p)
    if (FAILED(JudgeHurt(characters_[p], system, characters_[1 - p]))) {
      Silent("バトル：フレームシフト：喰らい判定に失敗しました。\n");
      return E_FAIL;
    }
  for (int p = 0; p < 2; ++p)
    if (FAILED(ProcessHit(characters_[p], system, characters_[1 - p]))) {
      Silent("バトル：フレームシフト：命中処理に失敗しました。\n");
      return E_FAIL;
    }
  return S_OK;
}

// The bits written are outside 0x30, so the first character's update does not change what the
// second one's loop reads from it. The attacking bit also needs the two descriptors' index values
// to differ.
void CModeBattle::SetSituationFlags() {
  for (int p = 0; p < 2; ++p) {
    CCharacter& self = *characters_[p];
    const CCharacter& other = *characters_[1 - p];
    DWORD* flags = &self.actionFlags;
    SetFlag(flags, kFlagOpponentAttacking,
            self.descriptor.index != other.descriptor.index && attacks_[1 - p]->IsAnyActive());
    SetFlag(flags, kFlagOpponentFinishing, other.finish != 0 && other.powerUpMode == 0);
    SetFlag(flags, kFlagOpponentNeither, (other.actionFlags & 0x30) == 0);
    SetFlag(flags, kFlagOpponentLow, (other.actionFlags & 0x10) != 0);
    SetFlag(flags, kFlagOpponentNoPowerUp, other.powerUpMode == 0);
  }
}

// Projects a point 10 units along the character's rotated forward vector and asks whether it lies
// to the right of the body on screen. activeCamera_ & 1 keeps the camera index at 0 or 1.
int CModeBattle::FacesRight(const CCharacter& c) const {
  // The camera's own view and projection, not the device's: the answer must
  // not depend on the window, full screen or a headless run.
  const D3DXVECTOR3 ahead(0.0f, 0.0f, -10.0f);
  D3DXVECTOR3 turned;
  RotateVector(&turned, &ahead, &c.rotation);
  return vq::LiesRightOnScreen(vq::CameraViewProjection(cameras_[activeCamera_ & 1]), c.position, c.position + turned);
}

HRESULT CModeBattle::StepInput(const int mayAct[2]) {
  for (int p = 0; p < 2; ++p) {
    CCharacter& c = *characters_[p];
    // A character with no vitality skips the screen side, input and the replay read or write for
    // the whole frame, the same way in recording and in playback.
    if (c.vitality <= 0) continue;
    c.screenSide = FacesRight(c);
    int word = system->input ? system->input->GetInputWord(p) : 0;
    // The word is made relative to the facing before it is recorded, so replays hold relative
    // words and playback replaces this word with one.
    word = RelativeInputWord(word, c.screenSide);
    if (phase != kPhaseBattleOver) {
      if (playback_) {
        // Once the next frame would pass the recording's end, the battle is abandoned, and this
        // frame keeps the live word.
        if (replay_->GetFrameIndex() + 1 < replay_->GetFrameCount()) {
          word = replay_->GetInput(p);
        } else {
          if (FAILED(Abandon())) return E_FAIL;
        }
      } else if (recording_) {
        replay_->SetInput(p, static_cast<WORD>(word));
      }
    }
    if (phase != kPhaseFight) {
      // Outside the fight phase, while both actions are below kReadyActions, 0x0035 becomes
      // 0x0005. Otherwise the whole word is dropped.
      if (characters_[0]->currentAction < kReadyActions && characters_[1]->currentAction < kReadyActions)
        word &= 0xFF0F;
      else
        word = 0;
    }
    if (mayAct[p] && FAILED(c.CheckRecovery())) return E_FAIL;
    if (c.controlType == 0) {
      if (FAILED(c.ProcessInput(word, mayAct[p] ? 0 : 1))) return E_FAIL;
    } else if (c.controlType == 1 && phase == kPhaseFight) {
      if (FAILED(c.ChooseComputerAction(characters_[1 - p], mayAct[p] ? 0 : 1))) return E_FAIL;
    }
  }
  return S_OK;
}

void CModeBattle::CollideBodies() {
  CCharacter& c0 = *characters_[0];
  CCharacter& c1 = *characters_[1];
  // How close the bodies are is measured between their centre points; they
  // are moved along the line between their positions.
  const D3DXVECTOR3& a = CentrePoint(c0);
  const D3DXVECTOR3& b = CentrePoint(c1);
  const float cx = b.x - a.x;
  const float cz = b.z - a.z;
  const float d = std::sqrt(cx * cx + cz * cz);
  const float px = c1.position.x - c0.position.x;
  const float pz = c1.position.z - c0.position.z;
  const float line = std::sqrt(px * px + pz * pz);
  // The unit line from character 0 toward character 1.
  const float ux = line > 0.0f ? px / line : 1.0f;
  // When the two positions coincide, the line falls back to +x.
  const float uz = line > 0.0f ? pz / line : 0.0f;
  auto move = [](CCharacter& c, float x, float z) {
    const D3DXVECTOR3 to(c.position.x + x, c.position.y, c.position.z + z);
    c.SetPosition(&to);
  };
  const float reach = c0.bodyRadius + c1.bodyRadius;
  // The bodies are pushed apart only if both have gravityFlag set and their centre points are
  // closer than the sum of the radii. Radii of 4 and 4 at a distance of 6 move each body 1 away
  // along the line.
  if (c0.gravityFlag && c1.gravityFlag && d < reach) {
    const float dy = c1.position.y - c0.position.y;
    // The bodies push when they are level, or when the higher one is above the lower one by less
    // than the lower one's motion height minus 5. With a height of 20, a gap of 12 pushes and a
    // gap of 16 does not.
    const bool push = dy == 0.0f || (dy > 0.0f && dy < MotionHeight(c0) - 5.0f) ||
                      (dy < 0.0f && dy > 5.0f - MotionHeight(c1));
    if (push) {
      const float half = (reach - d) * 0.5f;
      move(c0, -ux * half, -uz * half);
      move(c1, ux * half, uz * half);
      if (c0.stance) c0.TurnToward(&c1.position, 1.0f);
      if (c1.stance) c1.TurnToward(&c0.position, 1.0f);
    }
  }
  // Beyond kPullDistance, each body moves by the whole excess toward the other. An excess of 3
  // moves each one 3.
  if (d > kPullDistance) {
    const float pull = d - kPullDistance;
    move(c0, ux * pull, uz * pull);
    move(c1, -ux * pull, -uz * pull);
  }
}

HRESULT CModeBattle::PlaceCamera() {
  const CCharacter& c0 = *characters_[0];
  const CCharacter& c1 = *characters_[1];
  const D3DXVECTOR3 between = c1.position - c0.position;
  const float d = D3DXVec3Length(&between);
  // The distance is clamped to 20 to 60 for the eye's offset. Lift starts above 45, and the view
  // widens by 0.2 per unit above 60. At a distance of 80: k 60, lift 8.75, field of view 34, and
  // the eye 180 units from the midpoint.
  const float k = d < 20.0f ? 20.0f : (d > 60.0f ? 60.0f : d);
  const float lift = d > 45.0f ? (d - 45.0f) * 0.25f : 0.0f;
  const float fov = d > 60.0f ? 30.0f + (d - 60.0f) * 0.2f : 30.0f;
  const D3DXVECTOR3 m = (c0.position + c1.position) * 0.5f;
  D3DXVECTOR3 u(c0.position.x - m.x, 0.0f, c0.position.z - m.z);
  const float ul = std::sqrt(u.x * u.x + u.z * u.z);
  // When the fighters stand at the same place, the offset defaults to -3k along x.
  u = ul > 0.0f ? u * (3.0f * k / ul) : D3DXVECTOR3(-3.0f * k, 0.0f, 0.0f);
  // u turned by -90 and by +90 degrees about the vertical axis: from the
  // first eye character 0 stands on the left of the screen, from the second
  // on the right.
  const D3DXVECTOR3 firstOnLeft = m + D3DXVECTOR3(-u.z, 0.0f, u.x);
  const D3DXVECTOR3 firstOnRight = m + D3DXVECTOR3(u.z, 0.0f, -u.x);
  const D3DXVECTOR3 toLeft = firstOnLeft - cameras_[0].eye;
  const D3DXVECTOR3 toRight = firstOnRight - cameras_[0].eye;
  // The nearer eye keeps the picture steady; when both are as near (the
  // battle's first frame), character 0 goes to the left, the side of its
  // status display.
  const D3DXVECTOR3 chosen =
      D3DXVec3LengthSq(&toRight) < D3DXVec3LengthSq(&toLeft) ? firstOnRight : firstOnLeft;
  D3DXVECTOR3 eye = chosen + D3DXVECTOR3(0.0f, 2.0f * lift + 15.0f, 0.0f);
  const D3DXVECTOR3 target = m + D3DXVECTOR3(0.0f, lift + 10.0f, 0.0f);

  // A nonzero followFlag leaves camera 1 to its script and makes it the active camera. Camera 0
  // always follows the target and the field of view, and is given an eye position.
  const int scripted = cameras_[1].followFlag != 0;
  if (!scripted) {
    cameras_[1].MoveEye(&eye, 500);
    cameras_[1].MoveTarget(&target, 50);
    // Below a distance of 60 no ChangeFov is issued, so the camera keeps the field of view it last
    // had.
    if (fov > 30.0f) cameras_[1].ChangeFov(fov, 100);
  }
  cameras_[0].MoveTarget(&target, 50);
  if (fov > 30.0f) cameras_[0].ChangeFov(fov, 100);
  if (freeCamera_) {
    // The free camera circles the midpoint at 2.5k, at 0.4 degrees per angle unit, so an angle of
    // 225 gives 90 degrees. Its height swings 20 either way at 0.5 degrees per unit.
    const float a = D3DXToRadian(0.4f * static_cast<float>(freeCameraAngle_));
    const float r = 2.5f * k;
    const float rise = 2.0f * lift + 20.0f * std::sin(D3DXToRadian(0.5f * static_cast<float>(freeCameraAngle_))) + 23.0f;
    eye = D3DXVECTOR3(m.x + r * std::sin(a), m.y + rise, m.z + r * std::cos(a));
  }
  cameras_[0].MoveEye(&eye, 500);
  activeCamera_ = scripted ? 1 : 0;
  // Both cameras update on every frame; only the active one gets 1.
  for (int i = 0; i < 2; ++i)
    if (FAILED(cameras_[i].Update(activeCamera_ == i ? 1 : 0, 16))) return E_FAIL;
  return S_OK;
}

// ---- phases ----------------------------------------------------------------------

HRESULT CModeBattle::StepPhase() {
  CCharacter& c0 = *characters_[0];
  CCharacter& c1 = *characters_[1];
  // The counter is raised before the switch, so the first frame of a phase sees 1. The intro's
  // wait ends on frame 121.
  ++frameCounter;
  switch (phase) {
    case kPhaseIntro:
      if (frameCounter > 120) {
        // Training goes straight from the intro to the fight, with no round call and no time
        // limit.
        if (gameType_ == kBattleTraining) {
          ChangePhase(kPhaseFight);
          c0.powerGainEnabled = c1.powerGainEnabled = 1;
        } else {
          ChangePhase(kPhaseIntroWait);
        }
      }
      break;
    case kPhaseIntroWait:
      // After 60 frames, this waits until either character's action drops below kReadyActions.
      if (frameCounter > 60 && (c0.currentAction < kReadyActions || c1.currentAction < kReadyActions))
        ChangePhase(kPhaseRoundCall);
      break;
    case kPhaseRoundCall:
      // The characters are refilled on every round-call frame. The round number's effect is added
      // on frame 60, and the fight starts on frame 281.
      c0.Refill();
      c1.Refill();
      if (frameCounter == 60 &&
          FAILED(systemEffects->Add(-1, 101, nullptr, nullptr, roundNumber_, 0.0f, nullptr, nullptr, 0)))
        return E_FAIL;
      if (frameCounter > 280) {
        ChangePhase(kPhaseFight);
        c0.powerGainEnabled = c1.powerGainEnabled = 1;
      }
      break;
    case kPhaseFight:
      system->battleResult.roundFrames += 1;
      // A time of -1, when there is no limit, is never counted down, so the time-up branch of
      // EndRound never runs.
      if (gameType_ != kBattleTraining && timeLeft_ > 0) --timeLeft_;
      return EndRound();
    case kPhaseRoundOver: {
      // For the first 120 frames, every even frame is frozen.
      if (frameCounter % 2 == 0 && frameCounter < 120) freeze_ = 1;
      bool next = false;
      if (timeLeft_ != 0) {
        for (int p = 0; p < 2; ++p) {
          const CCharacter& c = *characters_[p];
          const CCharacter& o = *characters_[1 - p];
          // After a knockout, the next phase starts once a character in action 43 or 44 has a zero
          // regeneration-block timer while the other stands at height 0.
          if ((c.currentAction == 43 || c.currentAction == 44) &&
              c.stepTimers[CCharacter::kTimerRegenerationBlock] == 0 && o.position.y == 0.0f)
            next = true;
        }
      } else {
        next = c0.currentAction < kSettledActions && c1.currentAction < kSettledActions;
      }
      if (next) ChangePhase(kPhaseBetweenRounds);
      break;
    }
    case kPhaseBetweenRounds:
      // After 120 frames the round call starts again, with a new round number, the round frames
      // reset and the clock refilled.
      if (frameCounter > 120) {
        ChangePhase(kPhaseRoundCall);
        system->battleResult.roundFrames = 0;
        ++roundNumber_;
        if (FAILED(c0.StartRoundTransition()) || FAILED(c1.StartRoundTransition())) return E_FAIL;
        timeLeft_ = roundTime_;
      }
      break;
    case kPhaseBattleOver: {
      const bool abandoned = system->battleResult.winner == -1;
      // An abandoned battle has no freezes and finishes on frame 59; any other battle finishes on
      // frame 119.
      if (!abandoned && frameCounter % 2 == 0) freeze_ = 1;
      if (frameCounter > (abandoned ? 58u : 118u)) return FinishBattle();
      break;
    }
    default:
      break;
  }
  return S_OK;
}

// Runs on every fight frame and returns S_OK until the round ends. At time-up, more vitality wins,
// and equal vitality is a draw kept with character 1 as the loser. Otherwise a side loses only
// when its vitality is 0 or below and its opponent's launch is set. When both qualify, the later
// side, 1, is the loser, and the round is a draw.
HRESULT CModeBattle::EndRound() {
  CCharacter* c[2] = {characters_[0], characters_[1]};
  int loser = -1;
  bool draw = false;
  if (timeLeft_ == 0) {
    if (c[0]->vitality > c[1]->vitality)
      loser = 1;
    else if (c[0]->vitality < c[1]->vitality)
      loser = 0;
    else {
      loser = 1;
      draw = true;
    }
  } else {
    for (int p = 0; p < 2; ++p)
      if (c[p]->vitality <= 0 && c[1 - p]->launch) loser = p;
    if (loser < 0) return S_OK;
    draw = c[0]->vitality <= 0 && c[1]->vitality <= 0;
  }
  const int winner = 1 - loser;
  for (int p = 0; p < 2; ++p) {
    // A draw gives neither side the win.
    c[p]->EndRound(p == winner && !draw ? 1 : 0);
    c[p]->powerGainEnabled = 0;
  }
  BattleResult& result = system->battleResult;
  result.battleFrames += result.roundFrames;
  result.winner = winner;
  // The result statistics are written only when the round has a winner.
  if (!draw) {
    const RoundStats& w = c[winner]->stats;
    const RoundStats& l = c[loser]->stats;
    int* s = system->battleStats;
    s[kStatWinnerSummedMaxVitality] = w.summedMaxVitality;
    s[kStatWinnerSummedVitality] = w.summedRemainingVitality;
    s[kStatWinnerLastMaxVitality] = w.lastMaxVitality;
    s[kStatWinnerLastVitality] = w.lastRemainingVitality;
    s[kStatLoserComboCount] = l.comboCount;
    s[kStatLoserBestComboCount] = l.bestComboCount;
    s[kStatLoserComboDamage] = l.comboDamage;
    s[kStatLoserBestComboDamage] = l.bestComboDamage;
  }
  // roundsWon is read after both characters' EndRound calls.
  const bool matchOver = c[0]->stats.roundsWon >= winsNeeded_ || c[1]->stats.roundsWon >= winsNeeded_;
  if (matchOver) {
    ChangePhase(kPhaseBattleOver);
    if (timeLeft_ != 0) c[loser]->PlayWinVoice();
    if (FAILED(AddScreenFade(11, 120, kWhite))) return E_FAIL;
  } else {
    ChangePhase(kPhaseRoundOver);
    int banner = 102;
    // A knockout with a winner, a knockout draw, a time-up win and a time-up draw each add their
    // own banner effect.
    if (timeLeft_ == 0)
      banner = draw ? 105 : 104;
    else if (draw)
      banner = 103;
    if (FAILED(systemEffects->Add(-1, banner, nullptr, nullptr, 0, 0.0f, nullptr, nullptr, 0))) return E_FAIL;
  }
  float red[4] = {kRed[0], kRed[1], kRed[2], kRed[3]};
  // Every round end, whether or not the match is over, adds the same red background effect.
  if (FAILED(backgroundEffects_->Add(-1, 503, nullptr, nullptr, 20, 0.0f, red, nullptr, 0))) return E_FAIL;
  return S_OK;
}

// Returns 1, which FrameShift passes up to end the mode. The header is written only while
// recording.
HRESULT CModeBattle::FinishBattle() {
  if (recording_ && replay_) {
    ReplayHeader& h = replay_->Header();
    const BattleResult& r = system->battleResult;
    h.winner = r.winner;
    auto best = [](const CCharacter* c) {
      // A combo's value is the larger of its best damage and the current damage.
      return c->stats.bestComboDamage > c->stats.comboDamage ? c->stats.bestComboDamage : c->stats.comboDamage;
    };
    h.bestComboOfPlayer2 = best(characters_[1]);
    h.bestComboOfPlayer1 = best(characters_[0]);
    // An abandoned battle adds the unfinished round's frames, which EndRound never added. 5000
    // frames plus 300 gives 5300.
    if (gameType_ == kBattleTraining)
      h.battleTime = r.roundFrames;
    else
      h.battleTime = r.battleFrames + (r.winner == -1 ? r.roundFrames : 0);
  }
  return 1;
}

// ---- Draw ------------------------------------------------------------------------

BattleStatusFrame CModeBattle::StatusFrame() const {
  BattleStatusFrame f;
  FillFromSystem(system, &f);
  f.characters[0] = characters_[0];
  f.characters[1] = characters_[1];
  f.pulsePhase = pulsePhase_;
  f.pulseValue = pulseValue_;
  f.timeLeft = timeLeft_;
  f.winsNeeded = winsNeeded_;
  f.phase = phase;
  f.phaseFrame = static_cast<int>(frameCounter);
  f.training = gameType_ == kBattleTraining ? 1 : 0;
  // The frame rate is read through an optional pointer; without one it is 0.
  f.frameRate = frameRate_ ? static_cast<int>(*frameRate_) : 0;
  return f;
}

// Draws from back to front: field, background effects, characters, hurt ranges, attacks, field
// effects while the field's flag is set, each side's effects then its trail, system effects,
// status, and the menu last. The first failure ends the frame.
HRESULT CModeBattle::Draw() {
  auto fail = [](const char* text) {
    Silent(text);
    return E_FAIL;
  };
  if (FAILED(field_->ClearBackground())) return fail("バトル：描画：ビューポートのクリアに失敗しました。\n");
  if (FAILED(field_->Draw())) return fail("バトル：描画：フィールドの描画に失敗しました。\n");
  if (FAILED(backgroundEffects_->Draw())) return fail("バトル：描画：背景エフェクトの描画に失敗しました。\n");
  for (CCharacter* c : characters_)
    if (FAILED(c->Draw())) return fail("バトル：描画：キャラクターの描画に失敗しました。\n");
  for (CCharacter* c : characters_)
    if (FAILED(c->DrawHurtRange())) return fail("バトル：描画：キャラクターの喰らい範囲の描画に失敗しました。\n");
  for (CManageAttack* a : attacks_)
    if (FAILED(a->Draw())) return fail("バトル：描画：キャラクターの攻撃の描画に失敗しました。\n");
  if (fieldEffects_ && field_->fieldEffectFlag && FAILED(fieldEffects_->Draw()))
    return fail("バトル：描画：フィールドエフェクトの描画に失敗しました。\n");
  for (int p = 0; p < 2; ++p) {
    if (FAILED(playerEffects_[p]->Draw())) return fail("バトル：描画：エフェクトの描画に失敗しました。\n");
    if (FAILED(characters_[p]->DrawTrail())) return fail("バトル：描画：軌跡用エフェクトの描画に失敗しました。\n");
  }
  if (FAILED(systemEffects->Draw())) return fail("バトル：描画：システムエフェクトの描画に失敗しました。\n");
  if (phase != kPhaseBattleOver && status_ && FAILED(status_->Draw(StatusFrame()))) return E_FAIL;
  if (menu_ && FAILED(menu_->Draw())) return E_FAIL;
  return S_OK;
}

HRESULT CModeBattle::Restore() {
  // Only the two cameras' field of view is put back to 30.
  for (CManageCamera& c : cameras_) c.ChangeFov(30.0f, 1);
  return S_OK;
}

void CModeBattle::TellOutcome(ModeOutcome* outcome) const {
  if (!outcome) return;
  // The outcome holds pointers into the characters' stats, which stay valid only until Release
  // deletes the characters.
  for (int p = 0; p < 2; ++p) outcome->battleStats[p] = characters_[p] ? &characters_[p]->stats : nullptr;
}

}  // namespace vq4

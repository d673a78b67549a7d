// The transition table of the application: NextMode reads what the finished
// mode left, moves the game state on and chooses the next mode; ChangeMode
// prepares the state for that mode and builds it from its factory row.
#include <cstdio>
#include <cstring>

#include "platform/win/winuser.h"
#include "virelquand4/battle/mode/battle_setup.h"
#include "common/replay/manage_replay.h"
#include "common/core/log.h"
#include "common/files/manage_random.h"
#include "virelquand4/game/app/main_app.h"
#include "virelquand4/game/modes/mode_base.h"
#include "virelquand4/game/modes/mode_outcome.h"
#include "virelquand4/game/modes/mode_title_menu.h"
#include "virelquand4/game/net/manage_net.h"
#include "virelquand4/game/system/manage_sound.h"
#include "virelquand4/game/system/manage_system.h"

namespace vq4 {

namespace {

void Silent(const char* text) { WriteLog(0, 1, text); }

// Game types of the title menu's items.
enum GameType {
  kGameArcade = 0,
  kGameVersusComputer = 1,
  kGameVersusHuman = 2,
  kGameNetwork = 3,
  kGameTraining = 4,
  kGameWatch = 5,
  kGameOptions = 6,
  kGameRecords = 7,
};

enum Controller { kPlayer = 0, kComputerChosen = 1, kComputerAuto = 2 };

constexpr int kReplayRecording = 1;
constexpr int kReplayPlayback = 2;

// The random table's next value as a 16-bit number (0 without a table).
int TableNext() { return g_pManageRandom ? static_cast<int>(g_pManageRandom->Next()) : 0; }

bool IsSide(int value) { return value == 0 || value == 1; }

// The roster's size, as a count the tables can hold.
int RosterSize(const BattleRules& rules) {
  return rules.characterCount > 0 && rules.characterCount <= kCharacterCount ? rules.characterCount : kCharacterCount;
}

// The first selectable character from `start` on, cyclically over `count`.
int FirstSelectable(const BattleRules& rules, int start, int count) {
  if (count <= 0 || count > kCharacterCount) count = kCharacterCount;
  start %= count;
  if (start < 0) start += count;
  for (int i = 0; i < count; ++i) {
    const int c = (start + i) % count;
    if (rules.selectable[c]) return c;
  }
  return start;
}

}  // namespace

HRESULT CMainApp::NextMode(int finished) {
  if (!system) return E_FAIL;
  // The network battle has lost its peer: whatever mode ran, the title menu.
  if (system->netBattle && !(system->net && system->net->battleActive)) {
    system->netBattle = 0;
    delete mode;
    mode = nullptr;
    return ChangeMode(kModeTitleMenu);
  }
  ModeOutcome outcome;
  if (mode) mode->TellOutcome(&outcome);
  int m = 0;
  // The outcome may point into the finished mode: it is read before the
  // mode is deleted.
  if (FAILED(ChooseNextMode(finished, outcome, &m))) return E_FAIL;
  delete mode;
  mode = nullptr;
  return ChangeMode(m);
}

HRESULT CMainApp::ChooseNextMode(int n, const ModeOutcome& outcome, int* next) {
  CManageSystem& sys = *system;
  int m = 0;
  switch (n) {
    case kModeTitleMenu: {
      sys.gameType = outcome.titleItem;
      sys.demo = 0;
      sys.chooserSide = outcome.titleResult;
      if (outcome.titleResult == CModeTitleMenu::kDemoResult) {
        sys.demo = 1;
        sys.gameType = kGameWatch;
        sys.chooserSide = 0;
        m = kModeBattleReady;
        break;
      }
      const int c = sys.chooserSide & 1;
      const int o = 1 - c;
      switch (sys.gameType) {
        case kGameArcade:
          sys.sides[c].controller = kPlayer;
          sys.sides[o].controller = kComputerAuto;
          m = kModeCharacterSelect;
          break;
        case kGameVersusComputer:
        case kGameTraining:
        case kGameWatch:
          sys.sides[c].controller = kPlayer;
          sys.sides[o].controller = kComputerChosen;
          m = kModeCharacterSelect;
          break;
        case kGameVersusHuman:
          sys.sides[0].controller = kPlayer;
          sys.sides[1].controller = kPlayer;
          m = kModeCharacterSelect;
          break;
        case kGameNetwork:
          sys.sides[0].controller = kPlayer;
          sys.sides[1].controller = kPlayer;
          m = kModeNetBattle;
          break;
        case kGameOptions:
          m = kModeOption;
          break;
        case kGameRecords:
          m = kModeRecord;
          break;
        default:
          PostMessageA(window, WM_CLOSE, 0, 0);
          m = kModeClose;
          break;
      }
      break;
    }

    case kModeCharacterSelect: {
      const SelectSideRecord* chosen = outcome.selectSides;
      if (chosen[0].state == 1 || chosen[1].state == 1) {
        m = kModeTitleMenu;
        break;
      }
      const int cursor = outcome.stageCursor;
      const bool stageChosen = cursor >= 0 && cursor < kStageCount;
      sys.stage = stageChosen ? cursor : TableNext() % kStageCount;
      sys.musicSetting = outcome.musicSetting;
      for (int s = 0; s < 2; ++s) {
        sys.sides[s].index = s;
        sys.sides[s].character = chosen[s].cursor;
        sys.sides[s].variant = chosen[s].variant;
        sys.sides[s].colour = chosen[s].colour;
        sys.sides[s].spare = 0;
      }
      if (sys.musicSetting != 2) {
        for (int s = 0; s < 2; ++s) {
          sys.records.lastSelection[s][0] = chosen[s].cursor;
          sys.records.lastSelection[s][1] = chosen[s].variant;
          sys.records.lastSelection[s][2] = chosen[s].colour;
        }
        sys.records.lastStage = stageChosen ? cursor : 3;
      }
      sys.continueCount = 0;
      sys.battleResult.courseFrames = 0;
      m = kModeBattleReady;
      break;
    }

    case kModeBattleReady:
      m = kModeBattle;
      break;

    case kModeBattle: {
      if (sys.demo) {
        m = kModeTitleMenu;
        break;
      }
      // Logged there when it fails; the change goes on.
      sys.UpdateRecord(outcome.battleStats);
      if (sys.battleOptions[kBattleOptionSaveReplay] && sys.replay && FAILED(sys.replay->Save())) {
        // A replay that cannot be written is lost, not the game.
        Silent("メイン：モード移行：リプレイの保存に失敗しました。\n");
      }
      const int winner = sys.battleResult.winner;
      if (sys.replayState == kReplayPlayback) {
        sys.replayState = kReplayRecording;
        m = kModeRecord;
      } else if (sys.battleOptions[kBattleOptionFightAgain]) {
        m = kModeBattle;
      } else if (sys.storyFlag) {
        m = winner != sys.chooserSide ? 12 : 13;
      } else if (!IsSide(winner)) {
        // Nobody won (a draw or an abandoned battle): there is no winner to
        // show, so the battle end is skipped.
        if (sys.gameType == kGameArcade) sys.courseStage = 0;
        m = kModeCharacterSelect;
      } else {
        m = kModeBattleEnd;
      }
      break;
    }

    case kModeBattleEnd:
      if (sys.gameType != kGameArcade) {
        sys.courseStage += 1;
        m = kModeCharacterSelect;
      } else {
        sys.battleResult.courseFrames += sys.battleResult.battleFrames;
        if (sys.battleResult.winner == sys.chooserSide) {
          sys.courseStage += 1;
          m = kModeBattleReady;
        } else if (outcome.continueAnswer == 0) {
          sys.continueCount += 1;
          m = kModeBattle;
        } else {
          sys.courseStage = 0;
          m = kModeCharacterSelect;
        }
      }
      break;

    case kModeOption: {
      sys.settings = outcome.settings;
      const std::int32_t* w = sys.settings.word;
      sys.computerLevel = w[kConfigComputerLevel];
      sys.rules.gameSpeed = w[kConfigGameSpeed];
      sys.winsNeeded = w[kConfigWinsNeeded];
      sys.roundTime = w[kConfigRoundTime];
      sys.rules.effectFlags = w[kConfigEffectFlags];
      sys.battleResult.carryOver = 0;
      SetDrawRate(static_cast<unsigned>(w[kConfigFrameRate]));
      if (FAILED(SaveConfig())) return E_FAIL;
      m = kModeTitleMenu;
      break;
    }

    case kModeRecord:
      if (outcome.playbackStarted) {
        sys.replayState = kReplayPlayback;
        sys.continueCount = 0;
        m = kModeBattleReady;
      } else {
        std::memcpy(sys.battleOptions, sys.savedBattleOptions, sizeof sys.battleOptions);
        m = kModeTitleMenu;
      }
      break;

    case kModeNetBattle:
      if (sys.net && sys.net->battleActive) {
        for (SideSelection& side : sys.sides) {
          side.controller = 0;
          side.character = 0;
          side.variant = 0;
          side.colour = 0;
          side.spare = 0;
        }
        sys.records.lastStage = 0;
        sys.netBattle = 1;
        // Both machines start the table at the same place.
        if (g_pManageRandom) g_pManageRandom->Seed(0);
        char text[96];
        std::snprintf(text, sizeof text, "・ネット対戦を開始します（プレイヤー%d）\n",
                      sys.net->linkState == CManageNet::kLinkChallenged ? 1 : 2);
        WriteLog(0, 0, text);
        m = kModeCharacterSelect;
      } else {
        m = kModeTitleMenu;
      }
      break;

    default:
      m = 0;
      break;
  }
  *next = m;
  return S_OK;
}

HRESULT CMainApp::PrepareMode(int m) {
  CManageSystem& sys = *system;
  CManageSound* sound = sys.sound;
  auto stopMusicAndVoices = [sound]() {
    return !sound || (SUCCEEDED(sound->StopBgm()) && SUCCEEDED(sound->RemoveVoices()));
  };
  switch (m) {
    case kModeTitleMenu:
      sys.netBattle = 0;
      if (sys.net && FAILED(sys.net->StopSync())) return E_FAIL;
      if (!stopMusicAndVoices()) return E_FAIL;
      sys.courseStage = 0;
      break;
    case kModeCharacterSelect:
      if (!stopMusicAndVoices()) return E_FAIL;
      if (sys.gameType == kGameWatch) {
        const int c = sys.chooserSide & 1;
        sys.sides[c].controller = kPlayer;
        sys.sides[1 - c].controller = kComputerChosen;
      }
      sys.stage = sys.records.lastStage;
      break;
    case kModeBattleReady:
      SetUpSides();
      break;
    case kModeBattleEnd:
      if (sound && FAILED(sound->StopBgm())) return E_FAIL;
      break;
    case kModeRecord:
      // Coming back from a replay the options saved on the way in stay.
      if (sys.recordCursor < 0) std::memcpy(sys.savedBattleOptions, sys.battleOptions, sizeof sys.battleOptions);
      if (!stopMusicAndVoices()) return E_FAIL;
      break;
    case kModeNetBattle:
      if (!stopMusicAndVoices()) return E_FAIL;
      break;
    default:
      break;
  }
  return S_OK;
}

void CMainApp::SetUpSides() {
  CManageSystem& sys = *system;
  if (sys.replayState == kReplayPlayback) {
    // The record viewer has checked the replay's characters against the roster.
    if (sys.replay)
      for (int p = 0; p < 2; ++p) sys.sides[p].character = sys.replay->Header().setup[kReplayCharacter][p];
    return;
  }
  if (sys.gameType == kGameArcade) {
    const int o = 1 - (sys.chooserSide & 1);
    SideSelection& opponent = sys.sides[o];
    const int start = sys.courseStage == 0 ? TableNext() % kCharacterCount : opponent.character + 1;
    opponent.character = FirstSelectable(sys.rules, start, kCharacterCount);
    opponent.variant = TableNext() % 2;
    opponent.colour = 0;
    opponent.spare = 0;
    sys.stage = TableNext() % kStageCount;
  } else if (sys.gameType == kGameWatch) {
    sys.sides[0].controller = kComputerAuto;
    sys.sides[1].controller = kComputerAuto;
    if (sys.demo) {
      sys.stage = TableNext() % kStageCount;
      sys.musicSetting = 2;
      for (SideSelection& side : sys.sides) {
        const int roster = RosterSize(sys.rules);
        side.character = FirstSelectable(sys.rules, TableNext() % roster, roster);
        side.variant = TableNext() % 2;
        side.colour = TableNext() % 2;
        side.spare = 0;
      }
    }
  }
}

HRESULT CMainApp::FallBackToTitle(int m) {
  char text[128];
  std::snprintf(text, sizeof text, "・モード %d はまだありません：タイトルメニューに戻ります\n", m);
  WriteLog(0, 0, text);
  // What the missing mode would have ended: no replay is being played, no
  // demo runs, and the record viewer opens afresh.
  system->replayState = kReplayRecording;
  system->demo = 0;
  system->recordCursor = -1;
  return ChangeMode(kModeTitleMenu);
}

HRESULT CMainApp::ChangeMode(int m) {
  if (!system) return E_FAIL;
  const ModeFactoryRow* row = factory.Find(m);
  if (!row) {
    // No mode of that number: the program closes.
    PostMessageA(window, WM_CLOSE, 0, 0);
    modeNumber = m;
    return S_OK;
  }
  if (!row->create) return FallBackToTitle(m);
  if (FAILED(PrepareMode(m))) return E_FAIL;
  CModeBase* built = row->create();
  if (!built || FAILED(built->Init(env, system))) {
    delete built;
    Silent(row->initFailureText);
    return E_FAIL;
  }
  if (row->afterInit) row->afterInit(built, &fps);
  mode = built;
  modeNumber = m;
  return S_OK;
}

}  // namespace vq4

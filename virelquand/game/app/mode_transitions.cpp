// The transition table of the application: NextMode reads what the finished
// mode left, ChooseNextMode moves BattleInfo, the records and the settings
// on and picks the next mode, and ChangeMode prepares BattleInfo for that
// mode and builds it from its factory row.
#include <cstdio>

#include "common/core/log.h"
#include "common/files/ext_file.h"
#include "common/files/manage_random.h"
#include "common/replay/manage_replay.h"
#include "platform/core/heap.h"
#include "platform/win/winuser.h"
#include "virelquand/battle/system/manage_game_system.h"
#include "virelquand/engine/draw/manage_d3d.h"
#include "virelquand/engine/sound/manage_music.h"
#include "virelquand/game/app/main_app.h"
#include "virelquand/game/modes/mode_base.h"
#include "virelquand/game/modes/mode_outcome.h"
#include "virelquand/game/system/fighter_data.h"

namespace vq3 {

namespace {

// Every failure line in this file goes through this one WriteLog form, so a mode change's messages
// all share the same log flags.
void Silent(const char* text) { WriteLog(0, 1, text); }

// The title menu's items.
enum TitleItem {
  // Item 5 has no entry. An outcome naming it, or any other unlisted value, falls to the default
  // branch of ChooseNextMode and reopens the title menu.
  kItemArcade = 0,
  kItemVersusComputer = 1,
  kItemVersusHuman = 2,
  kItemTraining = 3,
  kItemWatch = 4,
  kItemRecord = 6,
  kItemStory = 7,
  kItemQuit = 8,
};

// Matches the 13-word opponent and stage orders in BattleInfo (words 59..71 and 72..84). Each
// kOpponents row ends with kCourseEnd at step 12.
constexpr int kCourseSteps = 13;

// Per human character: the opponents of course steps 0..12 and their stages.
constexpr std::int32_t kOpponents[kCharacterCount][kCourseSteps] = {
    {2, 3, 4, 5, 6, 8, 9, 10, 12, 7, 1, 11, 9999},  {2, 3, 4, 5, 6, 8, 9, 10, 12, 7, 0, 11, 9999},
    {0, 1, 3, 4, 5, 6, 8, 10, 12, 7, 9, 11, 9999},  {0, 1, 2, 5, 6, 8, 9, 10, 7, 12, 4, 11, 9999},
    {0, 1, 2, 5, 6, 8, 9, 12, 7, 10, 3, 11, 9999},  {0, 1, 2, 3, 4, 8, 9, 10, 12, 6, 7, 11, 9999},
    {0, 1, 2, 3, 4, 5, 9, 10, 12, 7, 8, 11, 9999},  {0, 1, 2, 3, 4, 8, 9, 10, 12, 6, 5, 11, 9999},
    {0, 1, 2, 3, 4, 5, 9, 10, 7, 12, 6, 11, 9999},  {0, 1, 3, 4, 5, 6, 8, 10, 12, 7, 2, 11, 9999},
    {0, 1, 2, 3, 4, 6, 8, 9, 12, 5, 7, 11, 9999},   {0, 1, 3, 4, 5, 6, 8, 10, 12, 7, 9, 2, 9999},
    {0, 1, 2, 4, 5, 6, 10, 9, 7, 3, 8, 11, 9999},
};
// The stages of steps 9..12; steps 0..8 are all 9 (random).
constexpr std::int32_t kLastStages[kCharacterCount][4] = {
    {5, 1, 8, 9}, {5, 1, 8, 9}, {5, 4, 8, 9}, {3, 8, 9, 0}, {7, 3, 8, 9}, {7, 7, 8, 9}, {7, 7, 8, 9},
    {7, 7, 8, 9}, {5, 7, 8, 9}, {4, 1, 8, 9}, {7, 7, 8, 9}, {7, 7, 8, 9}, {3, 5, 8, 9},
};

// Whether both fighters of a loaded replay can be fielded; a shown line
// names the first that cannot.
bool ReplayFighters(const CManageReplay& replay) {
  // Only setup row 0 (the characters) is checked. The first side without data logs its line and
  // stops the loop, so at most one line is written.
  for (int p = 0; p < 2; ++p) {
    // PrepareMode reads the same row 0 into kInfoCharacter when the replay is played back, so this
    // checks exactly the fighters that will be fielded.
    const int c = replay.Header().setup[0][p];
    if (HasFighterData(c)) continue;
    char text[160];
    std::snprintf(text, sizeof text, "メイン：リプレイ再生：キャラクター %d のデータがありません。\n", c);
    WriteLog(1, 1, text);
    return false;
  }
  return true;
}

// A character number brought into the cast (0 for anything else).
int CastMember(std::int32_t c) { return c >= 0 && c < kCharacterCount ? c : 0; }

}  // namespace

// Copies character c's row into the opponent order and gives steps 0..8 stage 9, which PrepareMode
// later turns into a random stage 0..6; steps 9..12 take their stages from kLastStages. For
// example, character 3 at step 10 meets opponent 4 on stage kLastStages[3][1] = 8. The result is
// always S_OK.
HRESULT CMainApp::MakeArcadeOrder(int character) {
  const int c = CastMember(character);
  std::int32_t* opponents = &battleInfo.word[kInfoOpponentOrder];
  std::int32_t* stages = &battleInfo.word[kInfoStageOrder];
  for (int step = 0; step < kCourseSteps; ++step) {
    opponents[step] = kOpponents[c][step];
    stages[step] = step < 9 ? 9 : kLastStages[c][step - 9];
  }
  // Twenty random swaps within indices 0..8 only, so steps 9..12 keep their fixed opponents and
  // the end marker. Opponent and stage move together so each pair stays matched; when i equals j
  // the swap changes nothing.
  for (int k = 0; k < 20; ++k) {
    const int i = RandomNext() % 9;
    const int j = RandomNext() % 9;
    std::swap(opponents[i], opponents[j]);
    std::swap(stages[i], stages[j]);
  }
  return S_OK;
}

HRESULT CMainApp::NextMode(int n) {
  // The outcome starts as a copy of the current BattleInfo and TrainingState. A mode that reports
  // only some fields therefore leaves the rest at their present values, and with no mode at all
  // the copies pass through unchanged.
  ModeOutcome outcome;
  outcome.battleInfo = battleInfo;
  outcome.training = training;
  if (mode) mode->TellOutcome(&outcome);
  int next = kModeQuit;
  // The outcome may point into the finished mode: it is read before the mode
  // is deleted (the battle's figures are counted while it still exists).
  const HRESULT result = ChooseNextMode(n, outcome, &next);
  DeleteMode();
  // The finished mode's data is gone and the next mode's is not loaded yet:
  // the pages it held go back to the system rather than stay with the heap.
  platform::ReturnFreeHeapToSystem();
  // A failed choice still deletes the finished mode first. The application then has no mode and no
  // next one is built.
  if (FAILED(result)) return E_FAIL;
  if (FAILED(ChangeMode(next))) {
    // Only a change away from the title menu adds this line; the maker's own failure line has
    // already been written by ChangeMode.
    if (n == kModeTitleMenu) Silent("メイン：フレームシフト：各モードへの移行に失敗\n");
    return E_FAIL;
  }
  return S_OK;
}

// Mirrors the rule words into BattleInfo and clears the second-win limit. Sound is recreated only
// once a window exists, and the game system then reloads its effects and music with the new
// choices. The result is SaveConfig's; any earlier failure returns before saving.
HRESULT CMainApp::ApplyChangedSettings(const ConfigBlock& changed) {
  settings = changed;
  std::int32_t* w = battleInfo.word;
  w[kInfoRounds] = settings.word[kConfigRounds];
  w[kInfoSecondWinLimit] = 0;
  w[kInfoLevel] = settings.word[kConfigLevel];
  w[kInfoEffectFlags] = settings.word[kConfigEffectFlags];
  w[kInfoLife] = settings.word[kConfigLife];
  w[kInfoSpeed] = settings.word[kConfigSpeed];
  drawRate = DrawRateOf(settings);
  colourDepth = settings.word[kConfigColourDepth];
  if (environment) ApplyFilter(true);
  if (window && FAILED(CreateSound())) return E_FAIL;
  if (gameSystem) {
    gameSystem->SetSoundBank(soundBank, settings.word[kConfigSound]);
    gameSystem->LoadAllSe();
    gameSystem->SetMusic(music, settings.word[kConfigMusic]);
  }
  return SaveConfig();
}

// Updates BattleInfo, the records and the settings for finished mode n and puts the next mode
// number in *next. The result is S_OK unless applying settings or saving a replay fails, in which
// case *next is left untouched.
HRESULT CMainApp::ChooseNextMode(int n, const ModeOutcome& outcome, int* next) {
  std::int32_t* w = battleInfo.word;
  int m = kModeQuit;
  switch (n) {
    case kModeTitleMenu: {
      w[kInfoGameType] = outcome.titleItem;
      w[kInfoHumanSide] = outcome.choosingSide;
      w[kInfoDemo] = 0;
      // A timed-out menu starts a demonstration: a watch game that skips character select. Because
      // kInfoDemo is set, PrepareMode then draws both characters, colours and the stage at random.
      if (outcome.choosingSide == kTitleTimedOut) {
        w[kInfoDemo] = 1;
        w[kInfoGameType] = kGameWatch;
        w[kInfoHumanSide] = 0;
        m = kModeBattleReady;
      } else {
        // Any choosing side other than 1 counts as side 0; o is always the other side.
        const int s = outcome.choosingSide == 1 ? 1 : 0;
        w[kInfoHumanSide] = s;
        const int o = 1 - s;
        switch (outcome.titleItem) {
          case kItemArcade:
            w[kInfoKind + s] = kKindPlayer;
            w[kInfoKind + o] = kKindComputer;
            m = kModeCharacterSelect;
            break;
          // The player also picks the other side's character (kKindChosen). For watch, PrepareMode
          // sets both kinds to computer when the battle is readied.
          case kItemVersusComputer:
          case kItemTraining:
          case kItemWatch:
            w[kInfoKind + s] = kKindPlayer;
            w[kInfoKind + o] = kKindChosen;
            m = kModeCharacterSelect;
            break;
          case kItemVersusHuman:
            w[kInfoKind] = kKindPlayer;
            w[kInfoKind + 1] = kKindPlayer;
            m = kModeCharacterSelect;
            break;
          case kItemRecord:
            m = kModeRecord;
            break;
          case kItemStory:
            w[kInfoKind + s] = kKindPlayer;
            w[kInfoKind + o] = kKindComputer;
            m = kModeStory;
            break;
          // Records are saved before WM_CLOSE is posted. kModeQuit has no factory row, so
          // ChangeMode builds nothing and the loop ends on the close message.
          case kItemQuit:
            SaveRecord();
            if (window) PostMessageA(window, WM_CLOSE, 0, 0);
            m = kModeQuit;
            break;
          default:
            // No other item ends the menu; the title menu again.
            m = kModeTitleMenu;
            break;
        }
      }
      // Settings changed in the menu are applied whatever item was chosen, quit included; a
      // failure here aborts the change.
      if (outcome.settingsChanged && FAILED(ApplyChangedSettings(outcome.settings))) return E_FAIL;
      break;
    }
    case kModeCharacterSelect: {
      std::int32_t stage = outcome.stage;
      const std::int32_t chosenStage = stage;
      // Any stage outside 0..8 becomes a random 0..6. Only the raw value is remembered, and only
      // when it is not negative: for example, -1 gives a random stage and leaves the records' last
      // stage as it was.
      if (stage < 0 || stage > 8) stage = RandomNext() % 7;
      w[kInfoStage] = stage;
      w[kInfoMusic] = outcome.music;
      // Stage and music are already written when a state of 1 on either side sends the game back
      // to the title menu.
      if (outcome.selection[0].word[kSelectState] == 1 || outcome.selection[1].word[kSelectState] == 1) {
        m = kModeTitleMenu;
        break;
      }
      const int human = w[kInfoHumanSide] == 1 ? 1 : 0;
      // The course is built from the human side's pick for every game type, but PrepareMode reads
      // it only for arcade games.
      MakeArcadeOrder(outcome.selection[human].word[kSelectCharacter]);
      for (int p = 0; p < 2; ++p) {
        const SelectionRecord& r = outcome.selection[p];
        w[kInfoCharacter + p] = r.word[kSelectCharacter];
        w[kInfoColour + p] = r.word[kSelectColour];
        w[kInfoVariant + p] = r.word[kSelectVariant];
        // Computer-controlled sides do not overwrite the remembered last selection.
        if (w[kInfoKind + p] != kKindComputer)
          KeepLastSelection(records, p, r.word[kSelectCharacter], r.word[kSelectColour], r.word[kSelectVariant]);
        w[kInfoStrength + p] = kStrengthOrdinary;
      }
      // An unlocked stronger version: the character was beaten as the extra
      // opponent at level 2 or 3.
      auto stronger = [&](int p) {
        // The rows at kRowExtraBeaten + 2 and + 3 are the ones the battle end counts up after
        // beating the extra opponent at levels 2 and 3.
        const std::int32_t c = w[kInfoCharacter + p];
        return outcome.selection[p].word[kSelectStronger] != 0 && c >= 0 && c < kRecordCharacters &&
               (records.Row(c, kRowExtraBeaten + 2) > 0 || records.Row(c, kRowExtraBeaten + 3) > 0);
      };
      // Only the computer side in versus computer, and both sides in watch, may become stronger;
      // arcade and versus human keep ordinary strength here.
      if (w[kInfoGameType] == kGameVersusComputer) {
        const int computer = 1 - human;
        if (stronger(computer)) w[kInfoStrength + computer] = kStrengthExtra;
      } else if (w[kInfoGameType] == kGameWatch) {
        for (int p = 0; p < 2; ++p)
          if (stronger(p)) w[kInfoStrength + p] = kStrengthExtra;
      }
      if (chosenStage >= 0) records.word[kRecordLastStage] = chosenStage;
      w[kInfoContinues] = 0;
      w[kInfoCourseFrames] = 0;
      m = kModeBattleReady;
      break;
    }
    case kModeBattleReady:
      m = kModeBattle;
      break;
    case kModeBattle: {
      // BattleInfo is replaced as a whole. w still points at the same member array, so the reads
      // below see the battle's values.
      battleInfo = outcome.battleInfo;
      if (w[kInfoGameType] == kGameTraining) training = outcome.training;
      // Demonstration battles update no record and save no replay; they return straight to the
      // title menu.
      if (!w[kInfoDemo]) UpdateRecord(outcome.combo);
      if (w[kInfoDemo]) {
        m = kModeTitleMenu;
        break;
      }
      if (outcome.saveReplay && replay && FAILED(replay->Save())) return E_FAIL;
      // The order of checks matters. Playback ends first and returns to the viewer with the state
      // set back to recording; then a training restart; then a story battle, which branches on
      // whether the human side won; then a drawn battle (winner -1); and otherwise the battle end.
      if (w[kInfoReplayState] == kReplayPlayBack) {
        w[kInfoReplayState] = kReplayRecord;
        m = kModeRecord;
      } else if (training.word[kTrainingRestart]) {
        m = kModeBattleReady;
      } else if (w[kInfoStoryScenario] != 0) {
        m = w[kInfoWinner] == w[kInfoHumanSide] ? kModeStory : kModeStoryDefeat;
      } else if (w[kInfoWinner] == -1) {
        // A drawn arcade battle restarts the course at step 0 and goes back to character select.
        if (w[kInfoGameType] == kGameArcade) w[kInfoCourseStep] = 0;
        m = kModeCharacterSelect;
      } else {
        m = kModeBattleEnd;
      }
      break;
    }
    case kModeBattleEnd: {
      if (outcome.saveReplay && replay && FAILED(replay->Save())) return E_FAIL;
      const int human = w[kInfoHumanSide] == 1 ? 1 : 0;
      if (w[kInfoGameType] == kGameArcade) {
        // Course time grows by every arcade battle, won or lost, before the branch below.
        w[kInfoCourseFrames] += w[kInfoBattleFrames];
        if (w[kInfoWinner] == human) {
          const std::int32_t step = w[kInfoCourseStep];
          // Winning step 9 moves the course to step 10 and shows the staff roll. The staff roll
          // case below continues to step 10's battle only with no continues and a level of at
          // least 1.
          if (step == 9) {
            w[kInfoCourseStep] = 10;
            m = kModeStaffRoll;
          } else if (step == 10) {
            const std::int32_t level = w[kInfoLevel];
            // A win at step 10 is counted only with at least two rounds and a level from 0 to 4.
            // The course then reaches step 11, and a further battle follows only when no continue
            // was used and the level is 2 or more.
            if (w[kInfoRounds] >= 2 && level >= 0 && level <= 4) {
              const std::int32_t opponent = w[kInfoCharacter + 1 - human];
              const std::int32_t own = w[kInfoCharacter + human];
              if (opponent >= 0 && opponent < kRecordCharacters) CountUp(records.Row(opponent, kRowExtraBeaten + level));
              if (own >= 0 && own < kRecordCharacters) CountUp(records.Row(own, kRowExtraWon + level));
              LoadNovelRecord();
              SaveRecord();
            }
            w[kInfoCourseStep] = 11;
            m = w[kInfoContinues] == 0 && level >= 2 ? kModeBattleReady : kModeTitleMenu;
          } else {
            // Any other step advances by one; for example, winning step 4 readies step 5. Winning
            // step 11 ends the course at the title menu.
            w[kInfoCourseStep] = step + 1;
            m = step == 11 ? kModeTitleMenu : kModeBattleReady;
          }
        } else if (!outcome.declinedContinue) {
          // An accepted continue goes straight back to kModeBattle, skipping battle ready, so the
          // characters and stage stay the same. A declined continue restarts the course at
          // character select.
          w[kInfoContinues] += 1;
          m = kModeBattle;
        } else {
          w[kInfoCourseStep] = 0;
          m = kModeCharacterSelect;
        }
      } else if (w[kInfoGameType] == kGameVersusHuman) {
        // In versus human the course step word counts the battles played.
        w[kInfoCourseStep] += 1;
        m = kModeCharacterSelect;
      } else {
        m = kModeCharacterSelect;
      }
      break;
    }
    case kModeRecord:
      // A chosen replay whose fighter is missing gets its line from ReplayFighters and reopens the
      // viewer; any other chosen replay is played back from battle ready.
      if (outcome.replayChosen && replay && !ReplayFighters(*replay)) {
        // A replay of a fighter this data set does not hold cannot be played
        // back: said, and the record viewer again.
        m = kModeRecord;
      } else if (outcome.replayChosen) {
        w[kInfoReplayState] = kReplayPlayBack;
        w[kInfoContinues] = 0;
        m = kModeBattleReady;
      } else {
        m = kModeTitleMenu;
      }
      break;
    case kModeStaffRoll:
      // For example, a finished course at step 10 with 0 continues and level 1 goes on to the
      // extra battle; with 1 continue it goes back to the title menu.
      m = w[kInfoCourseStep] == 10 && w[kInfoContinues] == 0 && w[kInfoLevel] >= 1 ? kModeBattleReady
                                                                                      : kModeTitleMenu;
      break;
    case kModeTitleLogo:
      m = kModeTitleMenu;
      break;
    case kModeStory: {
      const StoryBattleRequest& s = outcome.story;
      if (s.ask) {
        // A request with zero rounds means two rounds with second-win limit 1; any other value
        // sets the rounds as given with no limit.
        w[kInfoRounds] = s.rounds != 0 ? s.rounds : 2;
        w[kInfoSecondWinLimit] = s.rounds != 0 ? 0 : 1;
        w[kInfoStage] = s.stage;
        w[kInfoMusic] = s.music;
        const int human = w[kInfoHumanSide] == 1 ? 1 : 0;
        for (int k = 0; k < 2; ++k) {
          // Index 0 of the request is always the human side, whichever side that is.
          const int p = k == 0 ? human : 1 - human;
          w[kInfoCharacter + p] = s.character[k];
          w[kInfoVariant + p] = s.variant[k];
          w[kInfoColour + p] = s.colour[k];
          w[kInfoStrength + p] = s.strength[k];
        }
        w[kInfoStoryScenario] = s.scenario;
        w[kInfoStoryLabel] = s.label;
        m = kModeBattleReady;
      } else {
        // When the story ends, the rules come back from the settings, the scenario and label are
        // cleared and the story record is reloaded.
        w[kInfoRounds] = settings.word[kConfigRounds];
        w[kInfoSecondWinLimit] = 0;
        w[kInfoStoryScenario] = 0;
        w[kInfoStoryLabel] = 0;
        LoadNovelRecord();
        m = kModeTitleMenu;
      }
      break;
    }
    case kModeStoryDefeat:
      // Continuing a lost story battle replays it directly with the same set-up. Giving up
      // restores the rules exactly as the story's end does.
      if (!outcome.giveUp) {
        w[kInfoContinues] += 1;
        m = kModeBattle;
      } else {
        w[kInfoCourseStep] = 0;
        w[kInfoRounds] = settings.word[kConfigRounds];
        w[kInfoSecondWinLimit] = 0;
        w[kInfoStoryScenario] = 0;
        w[kInfoStoryLabel] = 0;
        m = kModeTitleMenu;
      }
      break;
    default:
      m = kModeQuit;
      break;
  }
  *next = m;
  return S_OK;
}

// nvdac.dat is added first; if it fails, the line is logged and nvobj.dat is not tried. Otherwise
// the result is nvobj.dat's.
HRESULT AddStoryArchives(CExtFile* files) {
  // The archives name their entries with their folder: asking for the bare
  // name would never find the definitions, and every story start would add
  // the two archives again until the reader's ten places ran out.
  if (files->Exists("dat/nv_def.dat")) return S_OK;
  if (FAILED(files->AddArchive("nvdac.dat"))) {
    Silent("メイン：nvdac.datの読込に失敗\n");
    return E_FAIL;
  }
  return files->AddArchive("nvobj.dat");
}

// Runs from ChangeMode after modeNumber is set and before the maker, so every mode starts from
// BattleInfo words already fitted to it. It also stops music and voices where the next mode needs
// silence.
HRESULT CMainApp::PrepareMode(int m) {
  std::int32_t* w = battleInfo.word;
  auto stopMusic = [this]() { return gameSystem ? gameSystem->StopBgm() : S_OK; };
  auto removeVoices = [this]() { return gameSystem ? gameSystem->RemoveVoices() : S_OK; };
  const RosterLimits& roster = Roster();
  // A colour drawn from the table for character c: never its last one.
  auto drawColour = [&](std::int32_t c) { return RandomNext() % roster.highestColour[CastMember(c)]; };
  switch (m) {
    case kModeTitleMenu:
    case kModeRecord:
    case kModeStaffRoll:
    case kModeTitleLogo:
      if (FAILED(stopMusic()) || FAILED(removeVoices())) return E_FAIL;
      // Returning to the title menu always resets the course step.
      if (m == kModeTitleMenu) w[kInfoCourseStep] = 0;
      break;
    case kModeCharacterSelect:
      if (FAILED(stopMusic()) || FAILED(removeVoices())) return E_FAIL;
      // Battle ready made both watch sides computer, so a new watch selection restores player and
      // chosen.
      if (w[kInfoGameType] == kGameWatch) {
        w[kInfoKind] = kKindPlayer;
        w[kInfoKind + 1] = kKindChosen;
      }
      for (int p = 0; p < 2; ++p)
        if (w[kInfoCharacter + p] < 0 || w[kInfoCharacter + p] >= roster.selectableCount) w[kInfoCharacter + p] = 0;
      w[kInfoStage] = RememberedStage(records);
      break;
    case kModeBattleReady:
      // Characters, colours and strengths come from setup rows 0, 2 and 5. Without a replay
      // manager the words stay as they are.
      if (w[kInfoReplayState] == kReplayPlayBack) {
        if (replay) {
          const ReplayHeader& h = replay->Header();
          for (int p = 0; p < 2; ++p) {
            w[kInfoCharacter + p] = CastMember(h.setup[0][p]);
            w[kInfoColour + p] = h.setup[2][p];
            w[kInfoStrength + p] = h.setup[5][p];
          }
        }
      } else if (w[kInfoGameType] == kGameArcade) {
        w[kInfoStrength] = kStrengthOrdinary;
        w[kInfoStrength + 1] = kStrengthOrdinary;
        const std::int32_t step = w[kInfoCourseStep];
        // A course step outside 0..12 leaves both sides unchanged. Numbers at or above
        // kCharacterCount are reduced by it once, and CastMember maps anything still out of range,
        // the end marker included, to 0.
        if (step >= 0 && step < kCourseSteps) {
          const int opponent = w[kInfoHumanSide] == 1 ? 0 : 1;
          std::int32_t c = w[kInfoOpponentOrder + step];
          if (c >= kCharacterCount) c -= kCharacterCount;
          c = CastMember(c);
          w[kInfoCharacter + opponent] = c;
          w[kInfoVariant + opponent] = RandomNext() & 1;
          w[kInfoColour + opponent] = drawColour(c);
          std::int32_t stage = w[kInfoStageOrder + step];
          // Stage 9 in the order means a random stage from 0 to 6.
          if (stage == 9) stage = RandomNext() % 7;
          w[kInfoStage] = stage;
          // Step 9 gets the tenth-opponent strength; steps 10 and later get the extra strength.
          if (step == 9) w[kInfoStrength + opponent] = kStrengthTenth;
          if (step >= 10) w[kInfoStrength + opponent] = kStrengthExtra;
        }
      } else if (w[kInfoGameType] == kGameWatch) {
        w[kInfoKind] = kKindComputer;
        w[kInfoKind + 1] = kKindComputer;
        if (w[kInfoDemo]) {
          w[kInfoStage] = RandomNext() % 7;
          for (int p = 0; p < 2; ++p) {
            const std::int32_t c = RandomNext() % roster.selectableCount;
            w[kInfoCharacter + p] = c;
            w[kInfoVariant + p] = RandomNext() & 1;
            w[kInfoColour + p] = drawColour(c);
            w[kInfoStrength + p] = kStrengthOrdinary;
          }
        }
      }
      // Playback is excluded because the record viewer already refused replays with missing
      // fighters. A colour is kept if it lies within 0..highestColour of the fielded character.
      if (w[kInfoReplayState] != kReplayPlayBack) {
        // An opponent the course, the demonstration or a story names but the
        // data set cannot field: the next character that it can, in a colour
        // of that character's.
        for (int p = 0; p < 2; ++p) {
          const std::int32_t c = w[kInfoCharacter + p];
          if (HasFighterData(c)) continue;
          const int fielded = FighterWithData(c);
          if (fielded == c) continue;
          w[kInfoCharacter + p] = fielded;
          if (w[kInfoColour + p] < 0 || w[kInfoColour + p] > roster.highestColour[fielded]) w[kInfoColour + p] = 0;
        }
      }
      break;
    case kModeBattleEnd:
      if (FAILED(stopMusic())) return E_FAIL;
      break;
    case kModeStory:
      if (FAILED(removeVoices())) return E_FAIL;
      if (environment) environment->ClearKeepTextures();
      if (g_pExtFile && FAILED(AddStoryArchives(g_pExtFile))) return -1;
      break;
    default:
      break;
  }
  return S_OK;
}

// Goes back to the title menu when this is not the title menu and the title menu has a maker.
// Otherwise the result is S_OK with no mode, so the title menu's own fallback cannot recurse.
HRESULT CMainApp::FallBack(int m) {
  char text[128];
  std::snprintf(text, sizeof text, "・モード %d はまだありません\n", m);
  WriteLog(0, 0, text);
  const ModeFactoryRow* title = factory.Find(kModeTitleMenu);
  if (m != kModeTitleMenu && title && title->make) return ChangeMode(kModeTitleMenu);
  // Nothing to go back to: no mode object, a black screen.
  return S_OK;
}

HRESULT CMainApp::ChangeMode(int m) {
  // The number is set even when no object is built or building fails.
  modeNumber = m;
  const ModeFactoryRow* row = factory.Find(m);
  if (!row) return S_OK;  // 8 and 99 build no object
  // Preparation runs even for rows without a maker, before the fallback.
  if (FAILED(PrepareMode(m))) return E_FAIL;
  if (!row->make) return FallBack(m);

  ModeContext context;
  context.environment = environment;
  context.gameSystem = gameSystem;
  context.battleInfo = &battleInfo;
  context.training = &training;
  context.settings = &settings;
  context.records = &records;
  context.replay = replay;
  context.framesPerSecond = &fps;
  context.clientWidth = width;
  context.clientHeight = height;
  CModeBase* made = nullptr;
  // A failed maker's partial object is deleted and its row's line logged; mode keeps its previous
  // value, which NextMode has already deleted.
  if (FAILED(row->make(context, &made))) {
    delete made;
    Silent(row->initFailureText);
    return E_FAIL;
  }
  mode = made;
  // The staff roll reloads and saves the records only after its mode was built.
  if (m == kModeStaffRoll) {
    LoadNovelRecord();
    SaveRecord();
  }
  return S_OK;
}

}  // namespace vq3

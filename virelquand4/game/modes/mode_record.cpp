/*
 * Runs the record viewer, showing one of three pages over a shared background and a replay list
 * rebuilt from the replay folder. Init loads the planes, the font and one text texture per list
 * line, and sums the play counts. When system->recordCursor is zero or more, Init opens straight
 * onto the replay list at that file. FrameShift sends menu input to the current page's step
 * function only while the phase is kPhaseRun, then eases the slide counters back to zero every
 * frame. ChooseReplay sets playbackStarted and recordCursor before fading out, while Leave clears
 * recordCursor; TellOutcome passes playbackStarted on to the transition table.
 */
#include "virelquand4/game/modes/mode_record.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "common/replay/manage_replay.h"
#include "virelquand4/battle/status/draw_number.h"
#include "virelquand4/effect/core/manage_effect.h"
#include "common/core/log.h"
#include "virelquand4/engine/draw/d3d_square.h"
#include "common/font/d3d_text_font.h"
#include "virelquand4/engine/draw/manage_d3d.h"
#include "virelquand4/game/modes/mode_helpers.h"
#include "virelquand4/game/modes/mode_outcome.h"
#include "virelquand4/game/modes/mode_sheets.h"
#include "virelquand4/game/system/manage_system.h"
#include "virelquand4/game/system/roster.h"

namespace vq4 {

namespace {

// Logs a failure with 0 as the first argument, where the checks on null arguments in Init pass 1.
void Silent(const char* text) { WriteLog(0, 1, text); }

// Where the replays are saved, beside the program.
constexpr const char* kReplayFolder = "replay";

// Colour of every fade this mode starts.
constexpr float kBlack[4] = {0.0f, 0.0f, 0.0f, 1.0f};
constexpr int kFadeInLife = 30;
constexpr int kLeaveLife = 60;
constexpr int kPlaybackLife = 30;
// Start value of each slide counter: it falls by one per frame, and alpha = 1 - 0.05 * slide runs
// from 0 at 20 up to 1 at 0.
constexpr int kSlide = 20;
constexpr int kFontSize = 24;
// Game types with a name cell; any other value below 10 shows the name of type 0.
constexpr int kGameTypes = 6;

// Number drawer glyph kinds.
constexpr int kGlyphCombo = 16;
constexpr int kGlyphDamage = 17;
constexpr int kGlyphPercent = 19;
constexpr int kGlyphMinutes = 21;
constexpr int kGlyphSeconds = 22;
constexpr int kGlyphColon = 26;

// Small-digit styles: 1 even, 2 ahead, 3 behind.
constexpr int kStyleEven = 1;
// Styles picked in DrawVersusPage by comparing wins with losses.
constexpr int kStyleAhead = 2;
constexpr int kStyleBehind = 3;

// Shows the rectangle r of a sheet of the given size on the plane.
void ShowRegion(CD3DSquare* plane, const sheets::Rect& r, float width, float height) {
  SetSheetRegion(plane, r.x0, r.y0, r.x1, r.y1, width, height);
}

}  // namespace

// playedTotal starts at 1 so that the share division can never divide by zero, even before Init
// has summed the plays.
CModeRecord::CModeRecord()
    : numbers(nullptr),
      portrait(nullptr),
      nameStrip(nullptr),
      background(nullptr),
      items(nullptr),
      names(nullptr),
      iconPlane(nullptr),
      font(nullptr),
      linePlanes{},
      lineTextures{},
      page(kPageCharacter),
      character(0),
      playedTotal(1),
      portraitSlide(0),
      versusSlide(0),
      replaySlide(0),
      dialog(kDialogNone),
      linesOnPage(0),
      listPage(0),
      line(0),
      summaries{},
      playbackStarted(0) {}

// Frees whatever Init managed to create, since Init can stop part way; the line textures are COM
// objects and are released rather than deleted.
CModeRecord::~CModeRecord() {
  delete portrait;
  delete nameStrip;
  delete background;
  delete items;
  delete names;
  delete iconPlane;
  for (int i = 0; i < kLines; ++i) {
    delete linePlanes[i];
    if (lineTextures[i]) lineTextures[i]->Release();
  }
  delete font;
  delete numbers;
}

// Uses the rules' character count only when it is 1 to kCharacterCount; 0, a negative count or a
// larger one gives kCharacterCount.
int CModeRecord::CharacterCount() const {
  const int count = system->rules.characterCount;
  return count > 0 && count <= kCharacterCount ? count : kCharacterCount;
}

HRESULT CModeRecord::Init(CManageD3D* environment, CManageSystem* manageSystem) {
  if (!environment) {
    WriteLog(1, 1, "レコード閲覧：デバイス依存オブジェクトの初期化：Direct3D 環境管理クラスに NULL を指定しました。\n");
    return E_POINTER;
  }
  if (!manageSystem) {
    WriteLog(1, 1, "レコード閲覧：デバイス依存オブジェクトの初期化：システム管理クラスに NULL を指定しました。\n");
    return E_POINTER;
  }
  env = environment;
  system = manageSystem;
  page = kPageCharacter;
  character = 0;
  dialog = kDialogNone;
  // Sums in 64 bits over all kCharacterCount rows, and falls back to 1 when the sum is zero or
  // does not fit an int, so the share on the character page divides safely (no plays show 0%).
  long long total = 0;
  for (int c = 0; c < kCharacterCount; ++c) total += system->records.rows[c][kRowPlayed];
  playedTotal = total > 0 && total <= INT32_MAX ? static_cast<int>(total) : 1;

  if (FAILED(env->ClearKeepTextures())) return E_FAIL;
  if (FAILED(CreateSystemEffects())) {
    Silent("レコード閲覧：デバイス依存オブジェクトの初期化：システム用エフェクト管理クラスの初期化に失敗\n");
    return E_FAIL;
  }
  // The nothrow new gives null on failure, which the check below treats like a failed Create.
  numbers = new (std::nothrow) CDrawNumber;
  if (!numbers || FAILED(numbers->Create(env))) {
    Silent("レコード閲覧：デバイス依存オブジェクトの初期化：数字描画クラスの初期化に失敗\n");
    return E_FAIL;
  }
  if (FAILED(LoadCharacterImages(0))) return E_FAIL;
  // The first portrait starts 20 steps to the right: x = 550 + 20 * 20 = 950, the position it was
  // created at, and it slides in as FrameShift counts the slide down.
  portraitSlide = kSlide;

  names = CreateScreenPlane(env, 256.0f, 32.0f, 0.0f, 0.0f, BLEND_ALPHA, "obj/tex_sys25.bmt");
  if (!names) {
    Silent("レコード閲覧：デバイス依存オブジェクトの初期化：キャラクター名一覧の画像の読み込みに失敗しました。\n");
    return E_FAIL;
  }
  items = CreateScreenPlane(env, 256.0f, 32.0f, 0.0f, 0.0f, BLEND_ALPHA, "obj/tex_sys26.bmt");
  if (!items) {
    Silent("レコード閲覧：デバイス依存オブジェクトの初期化：レコードアイテム画像の読み込みに失敗しました。\n");
    return E_FAIL;
  }
  iconPlane = CreateScreenPlane(env, 128.0f, 32.0f, 0.0f, 0.0f, BLEND_ALPHA, "obj/tex_sys31.bmt");
  if (!iconPlane) {
    Silent("レコード閲覧：デバイス依存オブジェクトの初期化：タイトルメニュー画像の読み込みに失敗しました。\n");
    return E_FAIL;
  }
  background = CreateScreenPlane(env, 800.0f, 600.0f, 400.0f, 300.0f, BLEND_ALPHA, "obj/tex_sys19.bmt");
  if (!background) {
    Silent("レコード閲覧：デバイス依存オブジェクトの初期化：フィールド画像の読み込みに失敗しました。\n");
    return E_FAIL;
  }
  font = new (std::nothrow) CD3DTextFont;
  if (!font || FAILED(font->Create(kFontSize))) {
    Silent("レコード閲覧：クラス生成：フォントクラスの生成に失敗しました。\n");
    return E_FAIL;
  }
  // Each list line gets a plane at y = 135 + 30 * i and its own 512 by 32 text texture, which
  // MakeFileList fills with one file name.
  for (int i = 0; i < kLines; ++i) {
    linePlanes[i] = CreateScreenPlane(env, 512.0f, 32.0f, 298.0f, 135.0f + 30.0f * i, BLEND_ALPHA, nullptr);
    if (!linePlanes[i]) {
      Silent("レコード閲覧：デバイス依存オブジェクトの初期化：リプレイ表示用画像の作成に失敗しました。\n");
      return E_FAIL;
    }
    // Drawn with the line's own texture.
    linePlanes[i]->ReleaseTextures();
    lineTextures[i] = CreateTextTexture(env, 512, 32);
    if (!lineTextures[i]) {
      Silent("ノベル：クラス生成：テキスト用テクスチャの生成に失敗しました。\n");
      return E_FAIL;
    }
  }

  // Opens by fading from black over 30 frames.
  if (FAILED(AddScreenFade(kEffectFadeFrom, kFadeInLife, kBlack))) return E_FAIL;
  phase = kPhaseFadeIn;
  frameCounter = 0;
  fadeLength = kFadeInLength;
  playbackStarted = 0;

  if (system->recordCursor >= 0) {
    // Back from watching a replay: the list at that file.
    page = kPageReplays;
    listPage = system->recordCursor / kLines;
    line = system->recordCursor % kLines;
    if (FAILED(FindReplays()) || FAILED(MakeFileList())) return E_FAIL;
    replaySlide = kSlide;
    dialog = kDialogNone;
  }
  return S_OK;
}

// Deletes the old planes first and leaves each pointer null until its replacement loads, so a
// failure leaves no dangling plane; FrameShift skips null planes.
HRESULT CModeRecord::LoadCharacterImages(int c) {
  delete portrait;
  portrait = nullptr;
  delete nameStrip;
  nameStrip = nullptr;
  const std::string picture = PictureName(sheets::kPortraitStem, c);
  portrait = CreateScreenPlane(env, 512.0f, 480.0f, 950.0f, 300.0f, BLEND_ALPHA, picture.c_str());
  if (!portrait) {
    Silent("レコード閲覧：デバイス依存オブジェクトの初期化：キャラクター画像の読み込みに失敗しました。\n");
    return E_FAIL;
  }
  // The portrait and the name strip come from one 1024 by 1024 picture: the portrait is the top
  // part down to 961, and the name is the 64-unit band below it.
  SetSheetRegion(portrait, 1.0f, 1.0f, 1025.0f, 961.0f, 1024.0f, 1024.0f);
  // A character that is out of range or not selectable is drawn as a black shape.
  if (!(c >= 0 && c < kCharacterCount && system->rules.selectable[c])) ColourPlane(portrait, 0.0f, 0.0f, 0.0f, 1.0f);
  nameStrip = CreateScreenPlane(env, 512.0f, 32.0f, 160.0f, 220.0f, BLEND_ALPHA, picture.c_str());
  if (!nameStrip) {
    Silent("レコード閲覧：デバイス依存オブジェクトの初期化：キャラクターの名前の画像の読み込みに失敗しました。\n");
    return E_FAIL;
  }
  SetSheetRegion(nameStrip, 0.0f, 961.0f, 1024.0f, 1025.0f, 1024.0f, 1024.0f);
  return S_OK;
}

// Returns S_OK in every case, so callers that check FAILED on it never stop here.
HRESULT CModeRecord::FindReplays() {
  if (!replays.Scan(kReplayFolder)) {
    // The list keeps the files found so far.
    WriteLog(1, 1, "リプレイファイル数が許容数を超えました。\n");
  }
  return S_OK;
}

// index must be below replays.Count(); it is not checked here.
std::string CModeRecord::ReplayPath(int index) const {
  return std::string(kReplayFolder) + "/" + replays.Names()[index];
}

HRESULT CModeRecord::MakeFileList() {
  const int count = static_cast<int>(replays.Count());
  if (count == 0) {
    listPage = 0;
    line = 0;
  } else if (kLines * listPage + line >= count || listPage < 0 || line < 0) {
    // Past the end of the list: back to its last file.
    listPage = (count - 1) / kLines;
    line = (count - 1) % kLines;
  }
  linesOnPage = std::min(kLines, count - kLines * listPage);
  if (linesOnPage < 0) linesOnPage = 0;
  const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  const float origin[2] = {0.0f, 0.0f};
  // Every line is cleared and its summary reset, so lines past linesOnPage show nothing and keep
  // no stale header from an earlier page.
  for (int i = 0; i < kLines; ++i) {
    summaries[i] = ForeignReplaySummary();
    if (!ClearTextTexture(lineTextures[i])) {
      Silent("レコード閲覧：ファイルリスト生成：テキストの追加に失敗しました。\n");
      return E_FAIL;
    }
    if (i >= linesOnPage) continue;
    const int index = kLines * listPage + i;
    if (FAILED(font->AddText(replays.Names()[index].c_str(), lineTextures[i], origin, white))) {
      Silent("レコード閲覧：ファイルリスト生成：テキストの追加に失敗しました。\n");
      return E_FAIL;
    }
    const std::string path = ReplayPath(index);
    if (!system->replay || FAILED(system->replay->ReadHeader(&summaries[i], path.c_str()))) {
      // A file that cannot be read is listed, but cannot be chosen.
      summaries[i] = ForeignReplaySummary();
      Silent("レコード閲覧：ファイルリスト生成：リプレイヘッダの読み込みに失敗しました。\n");
    }
  }
  return S_OK;
}

// Zeroes only the kRecordCharacters wins-against columns of each row; play counts and best combos
// stay.
void CModeRecord::ResetVersusRecords() {
  for (auto& row : system->records.rows)
    for (int w = kRowWinsAgainst; w < kRowWinsAgainst + kRecordCharacters; ++w) row[w] = 0;
}

// True when any side has the menu input, so either controller drives this mode.
bool CModeRecord::Pressed(int input) const { return MenuTriggeredByAny(system, input); }

HRESULT CModeRecord::Leave() {
  if (FAILED(PlayMenuSe(system, kSeCancel))) return E_FAIL;
  // A cursor of -1 makes the next Init open on the character page.
  system->recordCursor = -1;
  return BeginFadeOut(kLeaveLength, kLeaveLife, kBlack);
}

HRESULT CModeRecord::StepCharacterPage() {
  const int count = CharacterCount();
  // Left wins when both left and right are held; the index wraps, so left at 0 goes to count - 1
  // and right at count - 1 goes to 0.
  if (Pressed(kInputLeft) || Pressed(kInputRight)) {
    const bool left = Pressed(kInputLeft);
    ConsumeMenuInput(system, left ? kInputLeft : kInputRight);
    if (FAILED(PlayMenuSe(system, kSeCursor))) return E_FAIL;
    character = left ? (character == 0 ? count - 1 : character - 1) : (character + 1 >= count ? 0 : character + 1);
    if (FAILED(LoadCharacterImages(character))) return E_FAIL;
    // The sign sets the side the new portrait enters from: +20 starts it at x 950, and -20 starts
    // it at x 150.
    portraitSlide = left ? -kSlide : kSlide;
  } else if (Pressed(kInputUp)) {
    ConsumeMenuInput(system, kInputUp);
    if (FAILED(PlayMenuSe(system, kSeCursor))) return E_FAIL;
    page = kPageVersus;
    versusSlide = kSlide;
    dialog = kDialogNone;
  } else if (Pressed(kInputDown)) {
    ConsumeMenuInput(system, kInputDown);
    if (FAILED(PlayMenuSe(system, kSeCursor))) return E_FAIL;
    // Entering the list rescans the folder, so files added or removed since the last visit show
    // up.
    page = kPageReplays;
    if (FAILED(FindReplays()) || FAILED(MakeFileList())) return E_FAIL;
    replaySlide = kSlide;
    dialog = kDialogNone;
  }
  return S_OK;
}

// Left only moves No to Yes and right only Yes to No. Button 1 closes and confirms when Yes is
// chosen; button 2 closes without confirming. Both set dialog back to kDialogNone.
HRESULT CModeRecord::StepDialog(bool* confirmed, bool* closed) {
  *confirmed = false;
  *closed = false;
  if (dialog == kDialogNo && Pressed(kInputLeft)) {
    ConsumeMenuInput(system, kInputLeft);
    if (FAILED(PlayMenuSe(system, kSeCursor))) return E_FAIL;
    dialog = kDialogYes;
  } else if (dialog == kDialogYes && Pressed(kInputRight)) {
    ConsumeMenuInput(system, kInputRight);
    if (FAILED(PlayMenuSe(system, kSeCursor))) return E_FAIL;
    dialog = kDialogNo;
  } else if (Pressed(kInputButton1)) {
    ConsumeMenuInput(system, kInputButton1);
    if (FAILED(PlayMenuSe(system, kSeDecide))) return E_FAIL;
    *confirmed = dialog == kDialogYes;
    *closed = true;
    dialog = kDialogNone;
  } else if (Pressed(kInputButton2)) {
    ConsumeMenuInput(system, kInputButton2);
    if (FAILED(PlayMenuSe(system, kSeCancel))) return E_FAIL;
    *closed = true;
    dialog = kDialogNone;
  }
  return S_OK;
}

HRESULT CModeRecord::StepVersusPage() {
  // While the reset question is open it takes all input, and the page cannot be left.
  if (dialog != kDialogNone) {
    bool confirmed = false, closed = false;
    if (FAILED(StepDialog(&confirmed, &closed))) return E_FAIL;
    if (confirmed) ResetVersusRecords();
    return S_OK;
  }
  if (Pressed(kInputDown)) {
    ConsumeMenuInput(system, kInputDown);
    if (FAILED(PlayMenuSe(system, kSeCursor))) return E_FAIL;
    page = kPageCharacter;
    portraitSlide = kSlide;
  } else if (Pressed(kInputButton4)) {
    ConsumeMenuInput(system, kInputButton4);
    if (FAILED(PlayMenuSe(system, kSeDecide))) return E_FAIL;
    // The question opens with Yes chosen.
    dialog = kDialogYes;
  }
  return S_OK;
}

HRESULT CModeRecord::ChooseReplay() {
  // line is below kLines, so this read stays in the array even when the line is past the page's
  // files.
  const ReplaySummary& summary = summaries[line];
  // Returns before consuming button 1 on an unreadable line (gameType 10 or more) or an empty
  // line, so nothing is played.
  if (summary.gameType >= 10 || line >= linesOnPage) return S_OK;
  ConsumeMenuInput(system, kInputButton1);
  if (FAILED(PlayMenuSe(system, kSeDecide))) return E_FAIL;
  const std::string path = ReplayPath(kLines * listPage + line);
  if (!system->replay || FAILED(system->replay->Load(path.c_str()))) {
    // The replay manager has said what is wrong with the file; the list stays.
    Silent("バトル：デバイス依存オブジェクトの初期化：リプレイデータの読み込みに失敗しました。\n");
    return S_OK;
  }
  // The file names the fighters: only ones this roster can field are played.
  const ReplayHeader& header = system->replay->Header();
  // Both sides' character, variant and colour from the header must form a roster selection, or the
  // list stays and nothing starts.
  for (int p = 0; p < 2; ++p)
    if (!IsRosterSelection(system->rules, header.setup[kReplayCharacter][p], header.setup[kReplayVariant][p],
                           header.setup[kReplayColour][p])) {
      WriteLog(1, 1, "レコード閲覧：リプレイ再生：リプレイのキャラクター指定が不正です。\n");
      return S_OK;
    }
  playbackStarted = 1;
  // Stored so that the Init after playback reopens the list at this file.
  system->recordCursor = kLines * listPage + line;
  return BeginFadeOut(kPlaybackLength, kPlaybackLife, kBlack);
}

HRESULT CModeRecord::DeleteReplay() {
  const int index = kLines * listPage + line;
  if (index < static_cast<int>(replays.Count())) {
    const std::string path = ReplayPath(index);
    if (std::remove(path.c_str()) != 0) Silent("レコード閲覧：リプレイの削除：ファイルの削除に失敗しました。\n");
  }
  if (FAILED(FindReplays())) return E_FAIL;
  return MakeFileList();
}

HRESULT CModeRecord::StepReplayPage() {
  if (dialog != kDialogNone) {
    bool confirmed = false, closed = false;
    if (FAILED(StepDialog(&confirmed, &closed))) return E_FAIL;
    if (confirmed) return DeleteReplay();
    return S_OK;
  }
  const int count = static_cast<int>(replays.Count());
  // pages is the count rounded up to whole pages of 10: 23 files give 3, no files give 0.
  const int pages = count > 0 ? (count - 1) / kLines + 1 : 0;
  if (count > kLines && (Pressed(kInputLeft) || Pressed(kInputRight))) {
    const bool left = Pressed(kInputLeft);
    ConsumeMenuInput(system, left ? kInputLeft : kInputRight);
    if (FAILED(PlayMenuSe(system, kSeCursor))) return E_FAIL;
    listPage = left ? (listPage == 0 ? pages - 1 : listPage - 1) : (listPage + 1 >= pages ? 0 : listPage + 1);
    return MakeFileList();
  }
  if (Pressed(kInputUp)) {
    ConsumeMenuInput(system, kInputUp);
    if (FAILED(PlayMenuSe(system, kSeCursor))) return E_FAIL;
    // At the top of page 0, up goes back to the character page; at the top of a later page it
    // shows the previous page with the cursor on its last line.
    if (line > 0) {
      --line;
    } else if (listPage == 0) {
      page = kPageCharacter;
      versusSlide = kSlide;
    } else {
      --listPage;
      line = kLines - 1;
      return MakeFileList();
    }
    return S_OK;
  }
  if (Pressed(kInputDown)) {
    ConsumeMenuInput(system, kInputDown);
    if (FAILED(PlayMenuSe(system, kSeCursor))) return E_FAIL;
    if (line + 1 < linesOnPage) {
      ++line;
      return S_OK;
    }
    line = 0;
    if (count > kLines) {
      listPage = listPage + 1 >= pages ? 0 : listPage + 1;
      return MakeFileList();
    }
    return S_OK;
  }
  if (Pressed(kInputButton1)) return ChooseReplay();
  // The delete question only opens on a page with files, and it starts on Yes.
  if (linesOnPage > 0 && Pressed(kInputButton4)) {
    ConsumeMenuInput(system, kInputButton4);
    if (FAILED(PlayMenuSe(system, kSeDecide))) return E_FAIL;
    dialog = kDialogYes;
  }
  return S_OK;
}

HRESULT CModeRecord::FrameShift() {
  if (!system || !systemEffects) return E_FAIL;
  if (phase == kPhaseRun) {
    HRESULT result = S_OK;
    // Button 2 leaves only when no dialog is open; inside a dialog it goes to StepDialog, which
    // closes the dialog.
    if (dialog == kDialogNone && Pressed(kInputButton2)) {
      ConsumeMenuInput(system, kInputButton2);
      result = Leave();
    } else if (page == kPageCharacter) {
      result = StepCharacterPage();
    } else if (page == kPageVersus) {
      result = StepVersusPage();
    } else {
      result = StepReplayPage();
    }
    if (FAILED(result)) return E_FAIL;
  }

  // Slides ease toward zero in every phase, including the fades, so a slide begun just before a
  // fade still finishes.
  if (portraitSlide != 0) portraitSlide += portraitSlide > 0 ? -1 : 1;
  const int d = portraitSlide < 0 ? -portraitSlide : portraitSlide;
  const float alpha = 1.0f - 0.05f * static_cast<float>(d);
  if (portrait) {
    // With slide 10: x = 550 + 200 = 750, scale = 1.25 + 0.3 = 1.55 and alpha = 0.5; at rest it
    // sits at 550 with scale 1.25.
    MovePlane(portrait, 550.0f + 20.0f * static_cast<float>(portraitSlide), 300.0f);
    portrait->SetScale(1.25f + 0.03f * static_cast<float>(d));
    portrait->SetAlpha(alpha);
  }
  if (nameStrip) {
    MovePlane(nameStrip, 160.0f + 4.0f * static_cast<float>(portraitSlide), 220.0f);
    nameStrip->SetAlpha(alpha);
  }
  if (versusSlide > 0) --versusSlide;
  if (replaySlide > 0) --replaySlide;
  return CModeBase::FrameShift();
}

// Only playbackStarted is left for the table; it is 1 just after ChooseReplay loaded a replay.
void CModeRecord::TellOutcome(ModeOutcome* outcome) const { outcome->playbackStarted = playbackStarted; }

// ---- drawing ----

HRESULT CModeRecord::DrawItem(int item, float x, float y, float alpha) {
  // Shows the item's cell of the items sheet, then moves and fades the one shared plane before
  // drawing, so each call sets all three again.
  ShowRegion(items, sheets::RecordItemCell(item), sheets::kRecordItemSheetWidth, sheets::kRecordItemSheetHeight);
  MovePlane(items, x, y);
  items->SetAlpha(alpha);
  return DrawPlane(items);
}

// A thin wrapper that packs the position into the array the number drawer takes.
HRESULT CModeRecord::DrawNumber(int value, int digits, int style, float x, float y, float alpha, float scale) {
  const float at[2] = {x, y};
  return numbers->DrawNumber(value, digits, style, at, alpha, scale, 0);
}

void CModeRecord::TwoDigitsOf(int value, int digits[2]) {
  // Negative values give 0 and 0; values of 100 or more keep their last two digits, so 123 gives 2
  // and 3.
  const int v = value < 0 ? 0 : value % 100;
  digits[0] = v / 10;
  digits[1] = v % 10;
}

// Each digit is drawn as its own one-digit number, so a zero tens digit still shows: 7 is drawn as
// 0 and then 7.
HRESULT CModeRecord::DrawTwoDigits(int value, float x, float y, float alpha) {
  int digits[2];
  TwoDigitsOf(value, digits);
  // One cell of the small digits is 25 units, drawn at 0.8.
  if (FAILED(DrawNumber(digits[0], 1, 1, x, y, alpha))) return E_FAIL;
  return DrawNumber(digits[1], 1, 1, x + 20.0f, y, alpha);
}

HRESULT CModeRecord::DrawGlyph(int kind, float x, float y, float alpha) {
  const float at[2] = {x, y};
  return numbers->DrawChar(kind, at, alpha, 1.0f, 0);
}

HRESULT CModeRecord::DrawIcon(int c, float x, float y, float alpha, float scale) {
  // Ids out of range draw nothing and are not an error, so a header with an unknown character
  // leaves its icon blank.
  if (c < 0 || c >= kCharacterCount) return S_OK;
  ShowRegion(iconPlane, sheets::RecordIcon(c), sheets::kRecordIconSheetWidth, sheets::kRecordIconSheetHeight);
  MovePlane(iconPlane, x, y);
  iconPlane->SetScale(scale);
  iconPlane->SetAlpha(alpha);
  return DrawPlane(iconPlane);
}

HRESULT CModeRecord::DrawDialog(int question) {
  // The question sits in the middle; the chosen answer is fully opaque and the other is drawn at
  // half alpha.
  if (FAILED(DrawItem(question, 400.0f, 270.0f, 1.0f)) ||
      FAILED(DrawItem(sheets::kItemYes, 330.0f, 320.0f, dialog == kDialogYes ? 1.0f : 0.5f)) ||
      FAILED(DrawItem(sheets::kItemNo, 470.0f, 320.0f, dialog == kDialogNo ? 1.0f : 0.5f)))
    return E_FAIL;
  return S_OK;
}

HRESULT CModeRecord::DrawCharacterPage() {
  if (FAILED(DrawPlane(portrait))) {
    Silent("バトル終了：描画：キャラクターの描画に失敗しました。\n");
    return E_FAIL;
  }
  if (FAILED(DrawPlane(nameStrip))) {
    Silent("バトル終了：描画：キャラクターの名前の描画に失敗しました。\n");
    return E_FAIL;
  }
  const RecordData& r = system->records;
  const std::int32_t seconds = r.playTime < 0 ? 0 : r.playTime;
  // The play time is in seconds, shown as hours in three digits, then a colon, then minutes: 7384
  // s shows 2 : 3.
  if (FAILED(DrawItem(sheets::kItemCharacterPage, 138.0f, 25.0f, 1.0f)) ||
      FAILED(DrawItem(sheets::kItemPlayTime, 138.0f, 80.0f, 1.0f)) ||
      FAILED(DrawNumber(seconds / 3600, 3, 1, 160.0f, 67.0f, 1.0f)) ||
      FAILED(DrawGlyph(kGlyphColon, 220.0f, 65.0f, 1.0f)) ||
      FAILED(DrawNumber((seconds / 60) % 60, 2, 1, 235.0f, 67.0f, 1.0f)) ||
      FAILED(DrawItem(sheets::kItemBattles, 138.0f, 130.0f, 1.0f)) ||
      FAILED(DrawNumber(r.battles, 5, 1, 180.0f, 117.0f, 1.0f)))
    return E_FAIL;

  // The per-character block slides and fades with the portrait, at a fifth of its horizontal step.
  const int d = portraitSlide < 0 ? -portraitSlide : portraitSlide;
  const float alpha = 1.0f - 0.05f * static_cast<float>(d);
  const float x = 40.0f + 4.0f * static_cast<float>(portraitSlide);
  const std::int32_t* row = r.rows[character];
  if (FAILED(DrawItem(sheets::kItemPlayed, x + 98.0f, 270.0f, alpha)) ||
      FAILED(DrawNumber(row[kRowPlayed], 4, 1, x + 140.0f, 257.0f, alpha)) ||
      FAILED(DrawItem(sheets::kItemShare, x + 98.0f, 310.0f, alpha)) ||
      FAILED(DrawNumber(static_cast<int>(100LL * row[kRowPlayed] / playedTotal), 4, 1, x + 140.0f, 297.0f, alpha)) ||
      FAILED(DrawGlyph(kGlyphPercent, x + 220.0f, 300.0f, alpha)) || FAILED(DrawGlyph(kGlyphCombo, x, 350.0f, alpha)) ||
      FAILED(DrawNumber(row[kRowBestComboCount], 4, 1, x + 140.0f, 347.0f, alpha)) ||
      FAILED(DrawGlyph(kGlyphDamage, x, 400.0f, alpha)) ||
      FAILED(DrawNumber(row[kRowBestComboDamage], 5, 1, x + 120.0f, 397.0f, alpha)))
    return E_FAIL;
  return S_OK;
}

HRESULT CModeRecord::DrawVersusPage() {
  const int count = CharacterCount();
  // The page comes in from 40 units to the left and fades in as versusSlide counts down.
  const float shift = -2.0f * static_cast<float>(versusSlide);
  const float alpha = 1.0f - 0.05f * static_cast<float>(versusSlide);
  if (FAILED(DrawItem(sheets::kItemVersusPage, 138.0f + shift, 25.0f, alpha))) return E_FAIL;
  const auto& rows = system->records.rows;
  for (int f = 0; f < count; ++f) {
    const float y = 100.0f + 40.0f * static_cast<float>(f);
    if (FAILED(DrawIcon(f, 70.0f + shift, y, alpha, 0.75f))) return E_FAIL;
    // Column heads.
    if (f == 0)
      for (int c = 0; c < count; ++c)
        if (FAILED(DrawIcon(c, 180.0f + 48.0f * static_cast<float>(c) + shift, 65.0f, alpha, 0.35f))) return E_FAIL;
    long long won = 0, lost = 0;
    for (int c = 0; c < count; ++c) {
      if (c == f) continue;
      // w is row f's wins against c and l is row c's wins against f. The cell shows tenths of the
      // games won, 5 when none were played: w 3 and l 1 give 7 in the ahead style.
      const long long w = rows[f][kRowWinsAgainst + c];
      const long long l = rows[c][kRowWinsAgainst + f];
      won += w;
      lost += l;
      const int tenths = w + l == 0 ? 5 : static_cast<int>(10 * w / (w + l));
      const int style = w == l ? kStyleEven : w > l ? kStyleAhead : kStyleBehind;
      if (FAILED(DrawNumber(tenths, 3, style, 160.0f + 48.0f * static_cast<float>(c) + shift, y - 10.0f, alpha, 0.7f)))
        return E_FAIL;
    }
    // The row total is the percentage of all of f's games against the others that it won: 6 won
    // and 2 lost give 75, in the ahead style; exactly 50 or no games use the even style.
    const int percent = won + lost == 0 ? 0 : static_cast<int>(100 * won / (won + lost));
    const int style = won + lost == 0 || percent == 50 ? kStyleEven : percent > 50 ? kStyleAhead : kStyleBehind;
    if (FAILED(DrawNumber(percent, 3, style, 680.0f + shift, y - 10.0f, alpha)) ||
        FAILED(DrawGlyph(kGlyphPercent, 730.0f + shift, y - 10.0f, alpha)))
      return E_FAIL;
  }
  if (dialog != kDialogNone) return DrawDialog(sheets::kItemResetQuestion);
  return S_OK;
}

HRESULT CModeRecord::DrawReplayPage() {
  const float slide = static_cast<float>(replaySlide);
  const float alpha = 1.0f - 0.05f * slide;
  const int count = static_cast<int>(replays.Count());
  if (FAILED(DrawItem(sheets::kItemReplayPage, 138.0f, 25.0f, alpha))) return E_FAIL;
  // Shows "page / pages", with 0 / 0 for an empty list.
  if (FAILED(DrawNumber(count > 0 ? listPage + 1 : 0, 2, 1, kPageNumberX, 70.0f, alpha)) ||
      FAILED(DrawItem(sheets::kItemPageOf, kPageSeparatorX, 82.0f, alpha)) ||
      FAILED(DrawNumber(count > 0 ? (count - 1) / kLines + 1 : 0, 2, 1, kPageCountX, 70.0f, alpha)))
    return E_FAIL;
  IDirect3DDevice9* device = env->GetDevice();
  for (int i = 0; i < linesOnPage; ++i) {
    // Each line is drawn twice with its own texture: black two units lower as a shadow, then white
    // on top. The cursor's line is fully opaque and the rest are at half alpha.
    const float y = 135.0f + 2.0f * slide + 30.0f * static_cast<float>(i);
    const float lineAlpha = (i == line ? 1.0f : 0.5f) * alpha;
    device->SetTexture(0, lineTextures[i]);
    ColourPlane(linePlanes[i], 0.0f, 0.0f, 0.0f, lineAlpha);
    MovePlane(linePlanes[i], 298.0f, y + 2.0f);
    if (FAILED(DrawPlane(linePlanes[i]))) return E_FAIL;
    ColourPlane(linePlanes[i], 1.0f, 1.0f, 1.0f, lineAlpha);
    MovePlane(linePlanes[i], 298.0f, y);
    if (FAILED(DrawPlane(linePlanes[i]))) return E_FAIL;
  }
  if (linesOnPage > 0 && FAILED(DrawItem(sheets::kItemCursor, 30.0f, 135.0f + 2.0f * slide + 30.0f * line, alpha)))
    return E_FAIL;

  const ReplaySummary& s = summaries[line];
  // The summary only appears for a line with a file whose header was read, meaning gameType below
  // 10.
  if (line < linesOnPage && s.gameType < 10) {
    ShowRegion(names, sheets::GameTypeName(s.gameType < kGameTypes ? s.gameType : 0), sheets::kNameSheetWidth,
               sheets::kNameSheetHeight);
    MovePlane(names, 660.0f, 150.0f);
    names->SetAlpha(alpha);
    if (FAILED(DrawPlane(names))) return E_FAIL;
    for (int p = 0; p < 2; ++p)
      if (FAILED(DrawIcon(s.character[p], 600.0f + 120.0f * p, 200.0f, alpha, 0.85f))) return E_FAIL;
    // The winner mark goes under the icon of side 0 or 1; any other value draws no mark.
    if ((s.winner == 0 || s.winner == 1) &&
        FAILED(DrawItem(sheets::kItemWinner, 600.0f + 120.0f * s.winner, 232.0f, alpha)))
      return E_FAIL;
    // The date and the time of saving, a digit's width apart.
    const float dateX[6] = {480.0f, 520.0f, 560.0f, 620.0f, 665.0f, 710.0f};
    for (int k = 0; k < 6; ++k)
      if (FAILED(DrawTwoDigits(s.date[k], dateX[k], 270.0f, alpha))) return E_FAIL;
    if (FAILED(DrawGlyph(kGlyphColon, 655.0f, 270.0f, alpha)) || FAILED(DrawGlyph(kGlyphColon, 700.0f, 270.0f, alpha)))
      return E_FAIL;
    // The battle time is shown as time / 3600 before the minutes glyph and (time / 60) % 60 before
    // the seconds glyph, so 60 units make one second: 7384 gives 2 and 3.
    const std::int32_t time = s.battleTime < 0 ? 0 : s.battleTime;
    if (FAILED(DrawNumber(time / 3600, 2, 1, 600.0f, 310.0f, alpha)) ||
        FAILED(DrawGlyph(kGlyphMinutes, 645.0f, 310.0f, alpha)) ||
        FAILED(DrawNumber((time / 60) % 60, 2, 1, 655.0f, 310.0f, alpha)) ||
        FAILED(DrawGlyph(kGlyphSeconds, 700.0f, 310.0f, alpha)) ||
        FAILED(DrawGlyph(kGlyphDamage, 480.0f, 350.0f, alpha)) ||
        FAILED(DrawNumber(s.bestComboOfPlayer2, 5, 1, 620.0f, 350.0f, alpha)) ||
        FAILED(DrawGlyph(kGlyphDamage, 480.0f, 390.0f, alpha)) ||
        FAILED(DrawNumber(s.bestComboOfPlayer1, 5, 1, 620.0f, 390.0f, alpha)))
      return E_FAIL;
  }
  if (dialog != kDialogNone) return DrawDialog(sheets::kItemDeleteQuestion);
  return S_OK;
}

// The system effects are drawn last, so the fades cover the page.
HRESULT CModeRecord::Draw() {
  if (!env || !background) return E_FAIL;
  BeginScreen();
  if (FAILED(DrawPlane(background))) {
    Silent("レコード閲覧：描画：背景の描画に失敗しました。\n");
    return E_FAIL;
  }
  HRESULT result = S_OK;
  switch (page) {
    case kPageCharacter:
      result = DrawCharacterPage();
      break;
    case kPageVersus:
      result = DrawVersusPage();
      break;
    default:
      result = DrawReplayPage();
      break;
  }
  if (FAILED(result)) return E_FAIL;
  if (FAILED(systemEffects->Draw())) {
    Silent("レコード閲覧：描画：システムエフェクトの描画に失敗しました。\n");
    return E_FAIL;
  }
  return S_OK;
}

}  // namespace vq4

/*
 * Runs the record viewer screen. Init builds the planes, the number drawer and one font per list
 * line. Each frame, FrameShift sends input to one of three page handlers (character record, versus
 * table, replay list) and counts down the slide timers, and Draw paints the background, the
 * current page and the system effects. The replay page keeps a page/line place over the scanned
 * folder, and MakeFileList refills the shown lines' texts and header summaries whenever that page
 * changes or a file is deleted. The versus and replay pages share one yes/no question state that
 * guards clearing versus records and deleting a file. Choosing a playable replay loads it, stores
 * its list index in the game system so the next Init reopens the list there, and starts a fade-out
 * that TellOutcome reports.
 */
#include "virelquand/game/modes/mode_record.h"

#include <cstdio>
#include <new>

#include "virelquand/battle/replay/replay_manager.h"
#include "virelquand/battle/status/draw_number.h"
#include "virelquand/battle/system/manage_game_system.h"
#include "virelquand/effect/core/manage_effect.h"
#include "virelquand/engine/draw/d3d_square.h"
#include "virelquand/engine/draw/d3d_texture_font.h"
#include "virelquand/engine/draw/manage_d3d.h"
#include "virelquand/engine/draw/manage_texture.h"
#include "virelquand/game/modes/mode_outcome.h"
#include "virelquand/game/modes/mode_screen.h"
#include "virelquand/game/modes/rules/mode_sheets.h"
#include "common/replay/manage_replay.h"
#include "common/core/log.h"
#include "common/core/vertex_types.h"

namespace vq3 {

namespace {

// Failures logged through here pass 0 as WriteLog's first argument, while ShownNull and the
// replay-count and delete messages pass 1.
void Silent(const char* text) { WriteLog(0, 1, text); }

void ShownNull(const char* what) {
  // snprintf truncates the message to the 256-byte buffer, so a long subject cannot overrun it.
  char text[256];
  std::snprintf(text, sizeof text, "レコード閲覧：デバイス依存オブジェクトの初期化：%sに NULL を指定しました。\n", what);
  WriteLog(1, 1, text);
}

// Shared by Init and LoadCharacterImages, which both build the portrait and name plate from the
// same sheet.
constexpr char kPortraitFailed[] =
    "レコード閲覧：デバイス依存オブジェクトの初期化：キャラクター画像の読み込みに失敗しました。\n";
constexpr char kNamePlateFailed[] =
    "レコード閲覧：デバイス依存オブジェクトの初期化：キャラクターの名前の画像の読み込みに失敗しました。\n";

// Number drawer glyphs.
constexpr int kGlyphHits = 16;
constexpr int kGlyphDamage = 17;
constexpr int kGlyphPercent = 19;
constexpr int kGlyphMinutes = 21;
constexpr int kGlyphSeconds = 22;
constexpr int kGlyphColon = 26;

// Summaries of game types from 9 on (255 for a file that is no replay of
// this edition) cannot be played.
constexpr int kPlayableTypes = 9;

}  // namespace

// Frees everything Init and LoadCharacterImages allocate; after a partly failed Init some of these
// members are still null when they reach DeleteAndClear.
CModeRecord::~CModeRecord() {
  DeleteAndClear(numbers);
  DeleteAndClear(portrait);
  DeleteAndClear(namePlate);
  DeleteAndClear(background);
  DeleteAndClear(nameList);
  DeleteAndClear(items);
  DeleteAndClear(gameTypes);
  for (CD3DTextureFont*& font : fonts) DeleteAndClear(font);
}

// Clamps the roster's count into 1..kCharacterCount: 0 gives 1, so the left/right wrap in
// StepRecordPage always has a choice, and a count above kCharacterCount is cut to it, so the
// versus table never grows past that many rows.
int CModeRecord::SelectableCount() const {
  const int n = Roster().selectableCount;
  return n < 1 ? 1 : n > kCharacterCount ? kCharacterCount : n;
}

// The index counts across the whole scanned list, not within the shown page, and the name is
// joined to kReplayFolder with a forward slash.
std::string CModeRecord::ReplayPath(int index) const {
  return std::string(kReplayFolder) + "/" + replays.Names()[static_cast<std::size_t>(index)];
}

HRESULT CModeRecord::Init(CManageD3D* env, CManageGameSystem* system, RecordFile* recordFile,
                          CManageReplay* replayManager) {
  // All four pointers are checked before any member is written, so a null argument logs which one
  // it was and leaves the object untouched.
  if (!env) {
    ShownNull("Direct3D 環境管理クラス");
    return E_POINTER;
  }
  if (!system) {
    ShownNull("システム管理クラス");
    return E_POINTER;
  }
  if (!recordFile) {
    ShownNull("レコード情報");
    return E_POINTER;
  }
  if (!replayManager) {
    ShownNull("リプレイ管理クラス");
    return E_POINTER;
  }
  records = recordFile;
  replay = replayManager;
  page = kPageRecord;
  character = 0;
  // Counted once here; DrawRecordPage divides each character's plays by it for the percentage.
  totalPlays = TotalPlays(*records);
  // All slides start at 0, so the first page appears without sliding in, unless the
  // return-from-replay path below sets listSlide.
  recordSlide = versusSlide = listSlide = 0;
  replays.Clear();
  if (FAILED(env->ClearKeepTextures())) return E_FAIL;
  // From here on an E_FAIL return leaves whatever was already allocated in the members, for the
  // destructor to free.
  if (FAILED(InitBase(env, system, 0xFFFF))) {
    Silent("レコード閲覧：デバイス依存オブジェクトの初期化：システム用エフェクト管理クラスの初期化に失敗\n");
    return E_FAIL;
  }
  numbers = new (std::nothrow) CDrawNumber;
  if (!numbers || FAILED(numbers->Create(env))) {
    Silent("レコード閲覧：デバイス依存オブジェクトの初期化：数字描画クラスの初期化に失敗\n");
    return E_FAIL;
  }
  // The portrait and the name plate are two planes over one sheet, each showing its own UV region
  // of it.
  const std::string picture = PictureName(sheets::kPortraitStem, 0);
  // At x 550 and scale 1.25 the portrait matches what PlacePortrait gives at slide 0, so Init
  // needs no PlacePortrait call.
  portrait = CreateScreenPlane(env, 512.0f, 480.0f, 550.0f, 300.0f, BLEND_ALPHA, picture.c_str());
  if (!portrait) {
    Silent(kPortraitFailed);
    return E_FAIL;
  }
  ShowUV(portrait, sheets::kPortraitUV.x0, sheets::kPortraitUV.y0, sheets::kPortraitUV.x1, sheets::kPortraitUV.y1);
  portrait->SetScale(1.25f);
  namePlate = CreateScreenPlane(env, 512.0f, 32.0f, 160.0f, 220.0f, BLEND_ALPHA, picture.c_str());
  if (!namePlate) {
    Silent(kNamePlateFailed);
    return E_FAIL;
  }
  ShowUV(namePlate, sheets::kNamePlateUV.x0, sheets::kNamePlateUV.y0, sheets::kNamePlateUV.x1,
         sheets::kNamePlateUV.y1);
  nameList = CreateScreenPlane(env, 256.0f, 32.0f, 0.0f, 0.0f, BLEND_ALPHA, sheets::kNameList);
  if (!nameList) {
    Silent("レコード閲覧：デバイス依存オブジェクトの初期化：キャラクター名一覧の画像の読み込みに失敗しました。\n");
    return E_FAIL;
  }
  // Created at 1×1 because DrawItem resizes this shared plane to each cell before drawing it.
  items = CreateScreenPlane(env, 1.0f, 1.0f, 0.0f, 0.0f, BLEND_ALPHA, sheets::kRecordItems);
  if (!items) {
    Silent("レコード閲覧：デバイス依存オブジェクトの初期化：レコードアイテム画像の読み込みに失敗しました。\n");
    return E_FAIL;
  }
  gameTypes = CreateScreenPlane(env, 256.0f, 30.0f, 0.0f, 0.0f, BLEND_ALPHA, sheets::kGameTypeLabels);
  if (!gameTypes) {
    Silent("レコード閲覧：デバイス依存オブジェクトの初期化：タイトルメニュー画像の読み込みに失敗しました。\n");
    return E_FAIL;
  }
  background = CreateScreenPlane(env, 800.0f, 600.0f, 400.0f, 300.0f, BLEND_ALPHA, sheets::kFieldBackground);
  if (!background) {
    Silent("レコード閲覧：デバイス依存オブジェクトの初期化：フィールド画像の読み込みに失敗しました。\n");
    return E_FAIL;
  }
  // One font per list line, all with the same face and size; MakeFileList later gives each its
  // file name.
  for (CD3DTextureFont*& font : fonts) {
    font = new (std::nothrow) CD3DTextureFont;
    if (!font || FAILED(font->Create(env, "ＭＳ ゴシック", 20, 0, 64))) {
      Silent("レコード閲覧：デバイス依存オブジェクトの初期化：フォントクラスの生成に失敗しました。\n");
      return E_FAIL;
    }
  }
  linesOnPage = 0;
  place = ListPlace{};
  question = kQuestionClosed;
  replayChosen = 0;
  if (FAILED(StartFadeIn(kFadeBlack))) return E_FAIL;
  // Input is only handled once the phase becomes kPhaseRun; until then FrameShift only counts down
  // slides.
  phase = kPhaseFadeIn;
  frameCounter = 0;
  length = kFadeInLength;
  // Back from a played replay: the list at that file.
  if (gameSystem->replayListPosition >= 0) {
    page = kPageReplays;
    place.page = gameSystem->replayListPosition / kListLines;
    place.line = gameSystem->replayListPosition % kListLines;
    if (FAILED(FindReplays()) || FAILED(MakeFileList())) return E_FAIL;
    listSlide = kSlideSteps;
    question = kQuestionClosed;
  }
  return S_OK;
}

// Replaces the portrait and name plate with character c's sheet. Each old plane is deleted before
// its replacement is created, so on failure that member is left null.
HRESULT CModeRecord::LoadCharacterImages(int c) {
  const std::string picture = PictureName(sheets::kPortraitStem, c);
  DeleteAndClear(portrait);
  // x 950 matches PlacePortrait at slide 20 (550 + 20 × 20), which the call at the end reapplies
  // anyway.
  portrait = CreateScreenPlane(environment, 512.0f, 480.0f, 950.0f, 300.0f, BLEND_ALPHA, picture.c_str());
  if (!portrait) {
    Silent(kPortraitFailed);
    return E_FAIL;
  }
  ShowUV(portrait, sheets::kPortraitUV.x0, sheets::kPortraitUV.y0, sheets::kPortraitUV.x1, sheets::kPortraitUV.y1);
  DeleteAndClear(namePlate);
  namePlate = CreateScreenPlane(environment, 512.0f, 32.0f, 160.0f, 220.0f, BLEND_ALPHA, picture.c_str());
  if (!namePlate) {
    Silent(kNamePlateFailed);
    return E_FAIL;
  }
  ShowUV(namePlate, sheets::kNamePlateUV.x0, sheets::kNamePlateUV.y0, sheets::kNamePlateUV.x1,
         sheets::kNamePlateUV.y1);
  // Starts the slide-in: at 20 the portrait sits at x 950, scale 1.85 and alpha 0, and each frame
  // FrameShift steps it back towards x 550, scale 1.25 and alpha 1.
  recordSlide = kSlideSteps;
  PlacePortrait();
  return S_OK;
}

// Always returns S_OK; a Scan that reports too many files is only logged.
HRESULT CModeRecord::FindReplays() {
  if (!replays.Scan(kReplayFolder)) {
    // The list keeps the files found up to the limit.
    WriteLog(1, 1, "リプレイファイル数が許容数を超えました。\n");
  }
  return S_OK;
}

HRESULT CModeRecord::MakeFileList() {
  const int count = static_cast<int>(replays.Count());
  // The place is fitted before anything is read, so a place kept from an earlier, longer listing
  // cannot index past the end.
  place = FitToList(place, count);
  linesOnPage = LinesOnPage(count, place.page);
  for (int i = 0; i < kListLines; ++i) {
    // Every line is reset first, including those past linesOnPage, so a short last page keeps no
    // text or summary from the page shown before it.
    summaries[i] = ForeignReplaySummary();
    lineTexts[i].clear();
  }
  for (int i = 0; i < linesOnPage; ++i) {
    // Line i of page p is file p × kListLines + i of the whole list.
    const int index = place.page * kListLines + i;
    lineTexts[i] = replays.Names()[static_cast<std::size_t>(index)];
    // A failing SetText aborts with the remaining lines still cleared.
    if (FAILED(fonts[i]->SetText(lineTexts[i].c_str()))) {
      Silent("レコード閲覧：ファイルリスト生成：テキストの追加に失敗しました。\n");
      return E_FAIL;
    }
    const std::string path = ReplayPath(index);
    if (FAILED(replay->ReadHeader(&summaries[i], path.c_str()))) {
      // A file gone or unreadable since the listing stays on its line and
      // cannot be chosen.
      summaries[i] = ForeignReplaySummary();
      Silent("レコード閲覧：ファイルリスト生成：リプレイヘッダの読み込みに失敗しました。\n");
    }
  }
  return S_OK;
}

// Starts the exit fade: the mode runs kLeaveLength frames in kPhaseFadeOut under a 60-frame fade
// effect. The stored list position is set to -1, so the next Init opens on the record page.
HRESULT CModeRecord::Leave() {
  if (FAILED(PlayMenuSe(gameSystem, kSeBack))) return E_FAIL;
  phase = kPhaseFadeOut;
  frameCounter = 0;
  length = kLeaveLength;
  if (FAILED(systemEffects->AddBasic(0, kEffectFadeOut, nullptr, 60, kFadeBlack))) return E_FAIL;
  gameSystem->replayListPosition = -1;
  return S_OK;
}

// The folder is rescanned on every entry to the page, so files added or removed meanwhile show up.
HRESULT CModeRecord::OpenReplayPage() {
  page = kPageReplays;
  if (FAILED(FindReplays()) || FAILED(MakeFileList())) return E_FAIL;
  listSlide = kSlideSteps;
  question = kQuestionClosed;
  return S_OK;
}

// Left and right are tested in turn and can both act in one frame. With 5 selectable characters,
// left from 0 gives 4 and right from 4 gives 0.
HRESULT CModeRecord::StepRecordPage(CManageInput* input) {
  for (int side : {kInputLeft, kInputRight}) {
    if (!TriggeredByAny(input, side)) continue;
    Consume(input, side);
    if (FAILED(PlayMenuSe(gameSystem, kSeMove))) return E_FAIL;
    const int n = SelectableCount();
    character = side == kInputLeft ? (character <= 0 ? n - 1 : character - 1) : (character + 1 >= n ? 0 : character + 1);
    LoadCharacterImages(character);  // a missing picture leaves the page without it
  }
  // Up takes priority over down when both are triggered in the same frame.
  if (TriggeredByAny(input, kInputUp)) {
    Consume(input, kInputUp);
    if (FAILED(PlayMenuSe(gameSystem, kSeMove))) return E_FAIL;
    page = kPageVersus;
    versusSlide = kSlideSteps;
    question = kQuestionClosed;
  } else if (TriggeredByAny(input, kInputDown)) {
    Consume(input, kInputDown);
    if (FAILED(PlayMenuSe(gameSystem, kSeMove))) return E_FAIL;
    return OpenReplayPage();
  }
  return S_OK;
}

// Button 1 closes the question and confirms only when Yes is highlighted, and button 2 closes it
// with no effect. Left and right move the highlight, playing the move sound only when the
// highlight actually changes.
HRESULT CModeRecord::StepQuestion(CManageInput* input, bool* confirmed) {
  *confirmed = false;
  if (TriggeredByAny(input, kInputButton1)) {
    Consume(input, kInputButton1);
    if (FAILED(PlayMenuSe(gameSystem, kSeConfirm))) return E_FAIL;
    *confirmed = question == kQuestionYes;
    question = kQuestionClosed;
    return S_OK;
  }
  if (TriggeredByAny(input, kInputButton2)) {
    Consume(input, kInputButton2);
    if (FAILED(PlayMenuSe(gameSystem, kSeBack))) return E_FAIL;
    question = kQuestionClosed;
    return S_OK;
  }
  if (TriggeredByAny(input, kInputLeft)) {
    Consume(input, kInputLeft);
    if (question == kQuestionNo) {
      if (FAILED(PlayMenuSe(gameSystem, kSeMove))) return E_FAIL;
      question = kQuestionYes;
    }
  }
  if (TriggeredByAny(input, kInputRight)) {
    Consume(input, kInputRight);
    if (question == kQuestionYes) {
      if (FAILED(PlayMenuSe(gameSystem, kSeMove))) return E_FAIL;
      question = kQuestionNo;
    }
  }
  return S_OK;
}

HRESULT CModeRecord::StepVersusPage(CManageInput* input) {
  // While the question is open, only the question's keys are handled on this page.
  if (question != kQuestionClosed) {
    bool confirmed = false;
    if (FAILED(StepQuestion(input, &confirmed))) return E_FAIL;
    // A yes answer clears the versus records in the in-memory record data.
    if (confirmed) ClearVersusRecords(*records);
    return S_OK;
  }
  if (TriggeredByAny(input, kInputDown)) {
    Consume(input, kInputDown);
    if (FAILED(PlayMenuSe(gameSystem, kSeMove))) return E_FAIL;
    page = kPageRecord;
    recordSlide = kSlideSteps;
  } else if (TriggeredByAny(input, kInputButton4)) {
    Consume(input, kInputButton4);
    if (FAILED(PlayMenuSe(gameSystem, kSeConfirm))) return E_FAIL;
    // The clear question opens with Yes highlighted.
    question = kQuestionYes;
  }
  return S_OK;
}

HRESULT CModeRecord::DeleteReplay() {
  // The index is checked against the current count, so a file already gone from the list is not
  // removed.
  const int index = place.Index();
  if (index < static_cast<int>(replays.Count())) {
    const std::string path = ReplayPath(index);
    // A failed remove is only logged, and the list is rebuilt either way.
    if (std::remove(path.c_str()) != 0) WriteLog(1, 1, "レコード閲覧：リプレイの削除：ファイルの削除に失敗しました。\n");
  }
  // The rescan and rebuild let MakeFileList pull the place back inside the list when the deleted
  // file was the last one.
  if (FAILED(FindReplays())) return E_FAIL;
  return MakeFileList();
}

HRESULT CModeRecord::ChooseReplay() {
  const std::string path = ReplayPath(place.Index());
  // A load failure returns S_OK, so the viewer keeps running on the list.
  if (FAILED(LoadReplay(replay, path.c_str()))) {
    // A damaged or vanished file, or another edition's: the manager has said
    // why; the list stays.
    Silent("レコード閲覧：フレームシフト：リプレイの読み込みに失敗しました。\n");
    return S_OK;
  }
  // replayChosen is what TellOutcome reports. The mode then runs kPlaybackLength frames in
  // fade-out under a 30-frame effect, and the stored index brings the next Init back to this file.
  replayChosen = 1;
  phase = kPhaseFadeOut;
  frameCounter = 0;
  length = kPlaybackLength;
  if (FAILED(systemEffects->AddBasic(0, kEffectFadeOut, nullptr, 30, kFadeBlack))) return E_FAIL;
  gameSystem->replayListPosition = place.Index();
  return S_OK;
}

HRESULT CModeRecord::StepReplayPage(CManageInput* input) {
  // The count is read once, before any deletion below can change the list.
  const int count = static_cast<int>(replays.Count());
  if (question != kQuestionClosed) {
    bool confirmed = false;
    if (FAILED(StepQuestion(input, &confirmed))) return E_FAIL;
    // A confirmed delete ends the frame's handling, since the list has just been rebuilt.
    if (confirmed) return DeleteReplay();
    return S_OK;
  }
  for (int side : {kInputLeft, kInputRight}) {
    // Page turning is skipped while everything fits on one page.
    if (count <= kListLines || !TriggeredByAny(input, side)) continue;
    Consume(input, side);
    if (FAILED(PlayMenuSe(gameSystem, kSeMove))) return E_FAIL;
    place = TurnPage(place, side == kInputLeft ? -1 : 1, count);
    if (FAILED(MakeFileList())) return E_FAIL;
  }
  if (TriggeredByAny(input, kInputUp)) {
    Consume(input, kInputUp);
    if (FAILED(PlayMenuSe(gameSystem, kSeMove))) return E_FAIL;
    bool leave = false;
    const ListPlace before = place;
    // LineUp may ask to leave the list, in which case the record page opens with its slide-in.
    place = LineUp(place, count, &leave);
    if (leave) {
      page = kPageRecord;
      recordSlide = kSlideSteps;
      return S_OK;
    }
    // The lines are rebuilt only when moving the line crossed onto another page.
    if (place.page != before.page && FAILED(MakeFileList())) return E_FAIL;
  }
  if (TriggeredByAny(input, kInputDown)) {
    Consume(input, kInputDown);
    if (FAILED(PlayMenuSe(gameSystem, kSeMove))) return E_FAIL;
    bool turned = false;
    place = LineDown(place, count, &turned);
    if (turned && FAILED(MakeFileList())) return E_FAIL;
  }
  // A line whose summary has game type 9 or more is consumed with no sound and cannot be chosen.
  if (linesOnPage > 0 && TriggeredByAny(input, kInputButton1)) {
    Consume(input, kInputButton1);
    if (summaries[place.line].gameType < kPlayableTypes) {
      if (FAILED(PlayMenuSe(gameSystem, kSeConfirm))) return E_FAIL;
      return ChooseReplay();
    }
  }
  if (linesOnPage > 0 && TriggeredByAny(input, kInputButton4)) {
    Consume(input, kInputButton4);
    if (FAILED(PlayMenuSe(gameSystem, kSeConfirm))) return E_FAIL;
    // The delete question also opens with Yes highlighted.
    question = kQuestionYes;
  }
  return S_OK;
}

// Derives the portrait's position, scale and alpha from recordSlide: at slide 10 it sits at x 750
// with scale 1.55 and alpha 0.5, and the name plate fades with the same alpha.
void CModeRecord::PlacePortrait() {
  const float s = static_cast<float>(recordSlide);
  MovePlane(portrait, 550.0f + 20.0f * s, 300.0f);
  if (portrait) {
    portrait->SetScale(1.25f + 0.03f * s);
    portrait->SetAlpha(1.0f - 0.05f * s);
  }
  if (namePlate) namePlate->SetAlpha(1.0f - 0.05f * s);
}

HRESULT CModeRecord::FrameShift(CManageInput* input) {
  // Input is handled only in the run phase.
  if (phase == kPhaseRun) {
    HRESULT result = S_OK;
    // With no question open, button 2 leaves from any page. With a question open, it reaches the
    // page handler, which closes the question.
    if (question == kQuestionClosed && TriggeredByAny(input, kInputButton2)) {
      result = Leave();
    } else {
      switch (page) {
        case kPageRecord:
          result = StepRecordPage(input);
          break;
        case kPageVersus:
          result = StepVersusPage(input);
          break;
        case kPageReplays:
          result = StepReplayPage(input);
          break;
        default:
          break;
      }
    }
    if (FAILED(result)) return E_FAIL;
  }
  // The slides count down every frame in every phase, each by one step per frame.
  if (recordSlide > 0) {
    --recordSlide;
    PlacePortrait();
  }
  if (versusSlide > 0) --versusSlide;
  if (listSlide > 0) --listSlide;
  return CModeBase::FrameShift(input);
}

void CModeRecord::TellOutcome(ModeOutcome* outcome) const { outcome->replayChosen = replayChosen; }

// ---- drawing ----

HRESULT CModeRecord::DrawItem(int item, float x, float y, float alpha) {
  const sheets::Rect& r = sheets::kRecordItemCells[item];
  ShowTexels(items, r.x0, r.y0, r.x1, r.y1, sheets::kRecordItemsSize, sheets::kRecordItemsSize);
  SizePlane(items, r.x1 - r.x0, r.y1 - r.y0);
  MovePlane(items, x, y);
  items->SetAlpha(alpha);
  return DrawPlane(environment, items);
}

// Called before every number or glyph draw, because planes drawn in between rebind the texture
// stage and the blend mode.
HRESULT CModeRecord::BindNumbers() {
  int texture = 0;
  if (FAILED(numbers->GetTexture(&texture)) || FAILED(environment->GetTextureManager()->SetTexture(texture, 0)))
    return E_FAIL;
  environment->ChangeBlendMode(BLEND_ALPHA);
  return S_OK;
}

HRESULT CModeRecord::DrawNumber(int value, int digits, float x, float y, float alpha, float scale, int style) {
  if (FAILED(BindNumbers())) return E_FAIL;
  const float at[2] = {x, y};
  return numbers->DrawNumber(value, digits, style, at, alpha, scale, 0);
}

HRESULT CModeRecord::DrawTwoDigits(int value, float x, float y, float alpha) {
  // A date field keeps its leading zero: a third digit gives the field both.
  return DrawNumber(value % 100 + 100, 2, x, y, alpha, 0.75f);
}

HRESULT CModeRecord::DrawGlyph(int kind, float x, float y, float alpha, float scale) {
  if (FAILED(BindNumbers())) return E_FAIL;
  const float at[2] = {x, y};
  return numbers->DrawChar(kind, at, alpha, scale, 0);
}

// The one name-list plane is reused for every name, so its UV, size, angle, position and alpha are
// all set again on each call.
HRESULT CModeRecord::DrawName(int c, float x, float y, float w, float h, float angle, float alpha) {
  const sheets::Rect r = sheets::NameListUV(c);
  ShowUV(nameList, r.x0, r.y0, r.x1, r.y1);
  SizePlane(nameList, w, h);
  nameList->SetAngle(angle);
  MovePlane(nameList, x, y);
  nameList->SetAlpha(alpha);
  return DrawPlane(environment, nameList);
}

HRESULT CModeRecord::DrawRecordPage() {
  if (FAILED(DrawPlane(environment, portrait))) {
    Silent("レコード閲覧：描画：キャラクターの描画に失敗しました。\n");
    return E_FAIL;
  }
  if (FAILED(DrawPlane(environment, namePlate))) {
    Silent("レコード閲覧：描画：キャラクターの名前の描画に失敗しました。\n");
    return E_FAIL;
  }
  // At slide 20, o is 1, giving x0 = -40 and alpha 0; at slide 0, x0 = 40 and alpha 1. Only the
  // character block slides; the headings stay put.
  const float o = 0.05f * static_cast<float>(recordSlide);
  const float x0 = 40.0f - 80.0f * o;
  const float a = 1.0f - o;
  const std::int32_t* w = records->word;
  const int c = character;
  if (FAILED(DrawItem(sheets::kItemRecordTitle, 148.0f, 40.0f, 1.0f)) ||
      FAILED(DrawItem(sheets::kItemPlayTime, 90.0f, 83.0f, 1.0f)) ||
      FAILED(DrawItem(sheets::kItemBattles, 95.0f, 133.0f, 1.0f)) ||
      FAILED(DrawItem(sheets::kItemCharacter, x0 + 65.0f, 273.0f, a)))
    return E_FAIL;
  const int played = records->Row(c, kRowPlayed);
  // The play-time word is split into word / 3600 and word / 60 % 60, so 7384 shows as 2 : 03.
  if (FAILED(DrawNumber(w[kRecordPlayTime] / 3600, 3, 160.0f, 67.0f, 1.0f)) ||
      FAILED(DrawGlyph(kGlyphColon, 220.0f, 65.0f, 1.0f)) ||
      FAILED(DrawNumber(w[kRecordPlayTime] / 60 % 60, 2, 235.0f, 67.0f, 1.0f)) ||
      FAILED(DrawNumber(w[kRecordBattles], 5, 180.0f, 117.0f, 1.0f)) ||
      FAILED(DrawNumber(played, 4, x0 + 140.0f, 257.0f, a)) ||
      FAILED(DrawNumber(static_cast<int>(100LL * played / totalPlays), 4, x0 + 140.0f, 297.0f, a)) ||
      FAILED(DrawGlyph(kGlyphPercent, x0 + 220.0f, 300.0f, a)) || FAILED(DrawGlyph(kGlyphHits, x0, 350.0f, a)) ||
      FAILED(DrawNumber(records->Row(c, kRowComboHits), 4, x0 + 140.0f, 347.0f, a)) ||
      FAILED(DrawGlyph(kGlyphDamage, x0, 400.0f, a)) ||
      FAILED(DrawNumber(records->Row(c, kRowComboDamage), 5, x0 + 120.0f, 397.0f, a)))
    return E_FAIL;
  return S_OK;
}

// The highlighted answer draws at full alpha and the other at half.
HRESULT CModeRecord::DrawQuestion(int item, float y) {
  if (FAILED(DrawItem(item, 650.0f, y, 1.0f)) ||
      FAILED(DrawItem(sheets::kItemYes, 620.0f, y + 34.0f, question == kQuestionYes ? 1.0f : 0.5f)) ||
      FAILED(DrawItem(sheets::kItemNo, 690.0f, y + 34.0f, question == kQuestionNo ? 1.0f : 0.5f)))
    return E_FAIL;
  return S_OK;
}

HRESULT CModeRecord::DrawVersusPage() {
  const int n = SelectableCount();
  const float columnStep = VersusColumnStep(n);
  const float rowStep = VersusRowStep(n);
  // The slide lifts the table by up to 40 pixels and fades it in as versusSlide counts down from
  // 20.
  const float y0 = -2.0f * static_cast<float>(versusSlide);
  const float a = 1.0f - 0.05f * static_cast<float>(versusSlide);
  if (FAILED(DrawItem(sheets::kItemVersusTitle, 148.0f, 40.0f, 1.0f))) return E_FAIL;
  if (question == kQuestionClosed) {
    if (FAILED(DrawItem(sheets::kItemHintMove, 680.0f, 24.0f, 1.0f)) ||
        FAILED(DrawItem(sheets::kItemHintClear, 680.0f, 56.0f, 1.0f)))
      return E_FAIL;
  } else if (FAILED(DrawQuestion(sheets::kItemClearQuestion, 24.0f))) {
    return E_FAIL;
  }
  for (int i = 0; i < n; ++i) {
    const float fi = static_cast<float>(i);
    // Each name is drawn twice: as a row label on the left, and rotated by 65 as a column heading
    // along the top.
    if (FAILED(DrawName(i, 84.0f, 150.0f + y0 + fi * rowStep, 128.0f, 32.0f, 0.0f, a)) ||
        FAILED(DrawName(i, 170.0f + fi * columnStep, 80.0f + y0, 96.0f, 32.0f, 65.0f, a)))
      return E_FAIL;
  }
  for (int r = 0; r < n; ++r) {
    const float y = 140.0f + y0 + static_cast<float>(r) * rowStep;
    for (int c = 0; c < n; ++c) {
      // The diagonal, a character against itself, gets no figure.
      if (c == r) continue;
      const VersusFigure cell = VersusCell(*records, r, c);
      if (FAILED(DrawNumber(cell.value, 3, 130.0f + static_cast<float>(c) * columnStep, y, a, 0.75f, cell.style)))
        return E_FAIL;
    }
    const VersusFigure total = VersusRowTotal(*records, r, n);
    if (FAILED(DrawNumber(total.value, 3, 680.0f, y, a, 0.75f, total.style)) ||
        FAILED(DrawGlyph(kGlyphPercent, 732.0f, y, a)))
      return E_FAIL;
  }
  return S_OK;
}

HRESULT CModeRecord::DrawReplayPage() {
  // The list drops in from 40 pixels below, fading in as listSlide counts down.
  const float top = 120.0f + 2.0f * static_cast<float>(listSlide);
  const float a = 1.0f - 0.05f * static_cast<float>(listSlide);
  const int count = static_cast<int>(replays.Count());
  for (int i = 0; i < linesOnPage; ++i) {
    const float at[2] = {40.0f, top + 30.0f * static_cast<float>(i)};
    // The selected line draws at full alpha and the others at half.
    if (FAILED(fonts[i]->Draw(0, at, 1.0f, i == place.line ? 1.0f : 0.5f))) return E_FAIL;
  }
  if (FAILED(DrawItem(sheets::kItemReplayTitle, 148.0f, 40.0f, 1.0f)) ||
      FAILED(DrawItem(sheets::kItemHintReplays, 600.0f, 40.0f, count > 0 ? 1.0f : 0.5f)))
    return E_FAIL;
  const int pages = ListPageCount(count);
  // An empty folder shows page 0 rather than page 1.
  if (FAILED(DrawNumber(count > 0 ? place.page + 1 : 0, 2, 100.0f, 70.0f, 1.0f, 0.75f)) ||
      FAILED(DrawNumber(pages, 2, 160.0f, 70.0f, 1.0f, 0.75f)))
    return E_FAIL;
  // Details are drawn only for a selected line whose summary is playable, the same test that
  // allows choosing it.
  if (linesOnPage > 0 && summaries[place.line].gameType < kPlayableTypes) {
    const ReplaySummary& s = summaries[place.line];
    if (FAILED(DrawItem(sheets::kItemDate, 420.0f, top + 10.0f, a)) ||
        FAILED(DrawTwoDigits(s.date[0], 480.0f, top, a)) || FAILED(DrawTwoDigits(s.date[1], 528.0f, top, a)) ||
        FAILED(DrawTwoDigits(s.date[2], 572.0f, top, a)) ||
        FAILED(DrawNumber(s.date[3], 2, 620.0f, top, a, 0.75f)) ||
        FAILED(DrawGlyph(kGlyphColon, 650.0f, top, a, 0.75f)) ||
        FAILED(DrawNumber(s.date[4], 2, 665.0f, top, a, 0.75f)) ||
        FAILED(DrawGlyph(kGlyphColon, 695.0f, top, a, 0.75f)) ||
        FAILED(DrawNumber(s.date[5], 2, 710.0f, top, a, 0.75f)))
      return E_FAIL;
    const sheets::Rect type = sheets::GameTypeUV(s.gameType);
    ShowUV(gameTypes, type.x0, type.y0, type.x1, type.y1);
    MovePlane(gameTypes, 608.0f, top + 50.0f);
    gameTypes->SetAlpha(a);
    if (FAILED(DrawItem(sheets::kItemGameType, 440.0f, top + 50.0f, a)) ||
        FAILED(DrawPlane(environment, gameTypes)))
      return E_FAIL;
    // The stored character numbers are reduced modulo kCharacterCount, so DrawName only ever gets
    // an index below kCharacterCount.
    const int names[2] = {s.character[0] % kCharacterCount, s.character[1] % kCharacterCount};
    if (FAILED(DrawItem(sheets::kItemPlayers, 440.0f, top + 90.0f, a)) ||
        FAILED(DrawName(names[0], 544.0f, top + 90.0f, 128.0f, 32.0f, 0.0f, a)) ||
        FAILED(DrawName(names[1], 704.0f, top + 90.0f, 128.0f, 32.0f, 0.0f, a)))
      return E_FAIL;
    // Any winner value other than 0 or 1 leaves the winner line out.
    if (s.winner == 0 || s.winner == 1) {
      if (FAILED(DrawItem(sheets::kItemWinner, 560.0f, top + 190.0f, a)) ||
          FAILED(DrawName(names[s.winner], 664.0f, top + 190.0f, 128.0f, 32.0f, 0.0f, a)))
        return E_FAIL;
    }
    // A negative battleTime counts as 0. 7500 gives 7500 / 60 / 60 = 2 and 7500 / 60 % 60 = 5.
    const int steps = s.battleTime < 0 ? 0 : s.battleTime;
    if (FAILED(DrawItem(sheets::kItemLength, 450.0f, top + 130.0f, a)) ||
        FAILED(DrawTwoDigits(steps / 60 / 60, 580.0f, top + 130.0f, a)) ||
        FAILED(DrawGlyph(kGlyphMinutes, 630.0f, top + 130.0f, a, 0.75f)) ||
        FAILED(DrawTwoDigits(steps / 60 % 60, 650.0f, top + 130.0f, a)) ||
        FAILED(DrawGlyph(kGlyphSeconds, 700.0f, top + 130.0f, a, 0.75f)) ||
        FAILED(DrawGlyph(kGlyphDamage, 500.0f, top + 220.0f, a)) ||
        FAILED(DrawName(names[0], 584.0f, top + 270.0f, 128.0f, 32.0f, 0.0f, a)) ||
        FAILED(DrawNumber(s.bestComboOfPlayer2, 5, 666.0f, top + 260.0f, a)) ||
        FAILED(DrawName(names[1], 584.0f, top + 310.0f, 128.0f, 32.0f, 0.0f, a)) ||
        FAILED(DrawNumber(s.bestComboOfPlayer1, 5, 666.0f, top + 300.0f, a)))
      return E_FAIL;
  }
  // Drawn last so the question sits above the details.
  if (question != kQuestionClosed && FAILED(DrawQuestion(sheets::kItemDeleteQuestion, 24.0f))) return E_FAIL;
  return S_OK;
}

HRESULT CModeRecord::Draw() {
  // Clears to opaque black and resets depth each frame; FlatDrawing then turns depth off, so
  // everything draws in call order.
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
  FlatDrawing(environment);
  if (FAILED(DrawPlane(environment, background))) {
    Silent("レコード閲覧：描画：背景の描画に失敗しました。\n");
    return E_FAIL;
  }
  HRESULT result = S_OK;
  // Any page value other than record or versus draws the replay page.
  if (page == kPageRecord)
    result = DrawRecordPage();
  else if (page == kPageVersus)
    result = DrawVersusPage();
  else
    result = DrawReplayPage();
  if (FAILED(result)) {
    Silent("レコード閲覧：描画：ページの描画に失敗しました。\n");
    return E_FAIL;
  }
  // The system effects draw last, so the fades cover the whole screen.
  if (FAILED(systemEffects->Draw())) {
    Silent("レコード閲覧：描画：システムエフェクトの描画に失敗しました。\n");
    return E_FAIL;
  }
  return S_OK;
}

}  // namespace vq3

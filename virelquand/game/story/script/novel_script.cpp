/*
 * Runs a scenario's word stream a frame at a time. A word that is not the marker is a text glyph
 * for the text service. A marker starts an opcode with a fixed number of signed 16-bit operands
 * after it. RunScript works within a word budget and returns when the text waits, an opcode stops
 * or ends the run, or the budget runs out. RunOpcode handles the text, sound, flow and battle
 * opcodes and hands the rest to LayerOpcode and Picture, which drive the layers. Labels give jump
 * targets and the text kept for saves, and readPosition keeps the furthest point read in each
 * scenario, with -1 meaning finished.
 */
#include "virelquand/game/story/script/novel_script.h"

#include <cstring>

#include "platform/core/crt_rand.h"
#include "virelquand/game/story/text/novel_text.h"
#include "common/core/log.h"

namespace vq3 {

namespace {

// Matches the largest count in OperandCount (13, for 101 and 102), so RunOpcode's operand array
// always fits.
constexpr int kMaxOperands = 13;
constexpr int kCommentOpcode = 998;
// The layer that opcode 301 always uses, the last in drawing order.
constexpr int kScreenLayer = 19;

constexpr const char* kLogEndOfStream = "ノベル：スクリプト：終了命令の前にイベントデータが終わりました。\n";
constexpr const char* kLogBadLayer = "ノベル：スクリプト：レイヤー番号が範囲外です。\n";
constexpr const char* kLogBadLabel = "ノベル：スクリプト：ラベル番号が範囲外です。\n";
constexpr const char* kLogBadScenario = "ノベル：スクリプト：シナリオ番号が範囲外です。\n";
constexpr const char* kLogLongRun = "ノベル：スクリプト：待ちのない繰り返しを次のフレームへ送りました。\n";

// Operands each opcode reads; opcodes not listed read none (the comment, 998,
// reads its own way).
// clang-format off
int OperandCount(int opcode) {
  // RunScript uses this count to check that every operand is present and to charge the budget, and
  // RunOpcode uses it to read and skip the operands. A wrong entry therefore puts every later word
  // out of step.
  switch (opcode) {
    case 1: case 9: case 13: case 14: case 16: case 17: case 103: case 152: case 502: case 602: case 996: case 997:
      return 1;
    case 121: case 151: case 221: case 501: case 601: case 980:
      return 2;
    case 12: case 108: case 112: case 113: case 201: case 202:
      return 3;
    case 11: case 104: case 105: case 106: case 107: case 161:
      return 4;
    case 110: case 111: case 114: case 153: case 154: case 301: case 311:
      return 6;
    case 109:
      return 7;
    case 211:
      return 8;
    case 981:
      return 12;
    case 101: case 102:
      return 13;
    default:
      return 0;
  }
}
// clang-format on

float Percent(int v) { return static_cast<float>(v) * 0.01f; }

// Start and end mask rectangles of a wipe by its direction.
void WipeRects(int direction, LayerRect& start, LayerRect& end) {
  // Unknown directions keep start equal to end, so the mask does not move. Directions 2, 4, 6 and
  // 8 move only the end rectangle. Direction 5 changes the whole rectangle on both ends.
  const LayerRect corner{0.001953125f, 0.001953125f, 0.248046875f, 0.248046875f};
  start = end = corner;
  switch (direction) {
    case 2:
      end = {0.001953125f, 0.501953125f, 0.248046875f, 0.748046875f};
      break;
    case 4:
      end = {-0.498046875f, 0.001953125f, -0.251953125f, 0.248046875f};
      break;
    case 5:
      start = {-0.251953125f, -0.251953125f, 1.251953125f, 1.251953125f};
      end = {0.439453125f, 0.439453125f, 0.564453125f, 0.564453125f};
      break;
    case 6:
      end = {0.501953125f, 0.001953125f, 0.748046875f, 0.248046875f};
      break;
    case 8:
      end = {0.001953125f, -0.498046875f, 0.248046875f, -0.251953125f};
      break;
    default:
      break;
  }
}

// Turns pixel corners into texture coordinates at texel centres. For example, {0, 0, 63, 31} on a
// 256 by 128 picture gives (0.5/256, 0.5/128, 63.5/256, 31.5/128).
LayerRect TexelRect(const int* o, float W, float H) {
  return {(static_cast<float>(o[0]) + 0.5f) / W, (static_cast<float>(o[1]) + 0.5f) / H,
          (static_cast<float>(o[2]) + 0.5f) / W, (static_cast<float>(o[3]) + 0.5f) / H};
}

// Corners given in percent, plus half a texel: 50 on a 256-wide picture gives 0.5 + 0.5/256.
LayerRect PercentRect(const int* o, float W, float H) {
  return {Percent(o[0]) + 0.5f / W, Percent(o[1]) + 0.5f / H, Percent(o[2]) + 0.5f / W, Percent(o[3]) + 0.5f / H};
}

bool IsLayer(int layer) { return layer >= 0 && layer < kNovelLayerCount; }

}  // namespace

CNovelScript::CNovelScript() = default;

// Returns the word at position and moves past it. At the end of the stream it returns
// kNovelEndOpcode and leaves position where it is.
WORD CNovelScript::NextWord() {
  const WORD w = PeekWordAt(1);
  if (position < events.words.size()) ++position;
  return w;
}

// k counts from 1 at the current word, and zero or below is treated as 1. For example,
// PeekWordAt(3) at position 5 reads words[7]. Anything past the end reads as kNovelEndOpcode.
WORD CNovelScript::PeekWordAt(int k) const {
  const std::uint64_t at = static_cast<std::uint64_t>(position) + static_cast<std::uint64_t>(k > 0 ? k - 1 : 0);
  return at < events.words.size() ? events.words[at] : kNovelEndOpcode;
}

// Operand 0 is the word at position, just after the opcode that NextWord consumed. The 16-bit cast
// makes 0xFFFF read as -1.
int CNovelScript::Operand(int w) const { return static_cast<std::int16_t>(PeekWordAt(w + 1)); }

bool CNovelScript::LabelPosition(int index, std::uint32_t& at) const {
  if (index < 0 || static_cast<std::size_t>(index) >= events.labels.size()) return false;
  at = static_cast<std::uint32_t>(events.labels[static_cast<std::size_t>(index)].position);
  return true;
}

// The scenario is loaded into a local first, so a failed load leaves the current events, scenario
// and position as they were. On success the label, its text and the position start over at 0.
HRESULT CNovelScript::LoadEvents(int n) {
  if (n < 0 || n >= kNovelScenarioCount || !files) {
    WriteLog(0, 1, kLogBadScenario);
    return E_FAIL;
  }
  NovelScenario loaded;
  if (FAILED(files->LoadScenario(n, loaded))) return E_FAIL;
  events = std::move(loaded);
  scenario = n;
  position = 0;
  label = 0;
  std::memset(labelText, 0, sizeof labelText);
  return S_OK;
}

// Index 0 only rewinds, keeping the label and text that LoadEvents cleared. A bad index logs and
// also leaves the script at the start. Label text is copied only when the label has some.
void CNovelScript::StartAtLabel(int index) {
  position = 0;
  if (index == 0) return;
  std::uint32_t at = 0;
  if (!LabelPosition(index, at)) {
    WriteLog(0, 1, kLogBadLabel);
    return;
  }
  label = index;
  position = at;
  const NovelLabel& l = events.labels[static_cast<std::size_t>(index)];
  if (l.hasText) std::memcpy(labelText, l.text, sizeof labelText);
}

// A bad label logs and leaves the script at the start of the scenario. The label text is always
// replaced by the saved text. strncpy copies at most size - 1 bytes over the zeroed buffer, so the
// text stays terminated, and a null text leaves it empty.
HRESULT CNovelScript::SeekSavedPosition(int n, int index, const char* text) {
  if (FAILED(LoadEvents(n))) return E_FAIL;
  std::uint32_t at = 0;
  if (LabelPosition(index, at)) {
    label = index;
    position = at;
  } else {
    WriteLog(0, 1, kLogBadLabel);
  }
  std::memset(labelText, 0, sizeof labelText);
  if (text) std::strncpy(labelText, text, sizeof labelText - 1);
  return S_OK;
}

// The cast makes a finished scenario's -1 read as 4294967295, so no position can lower it back
// below finished.
void CNovelScript::RaiseReadPosition() {
  std::int32_t& furthest = readPosition[scenario];
  if (static_cast<std::uint32_t>(furthest) < position) furthest = static_cast<std::int32_t>(position);
}

// Marks the scenario as fully read, saves the story record and clears any stored battle request.
// It returns kNovelRunEnds, which callers pass straight out.
HRESULT CNovelScript::EndScenario() {
  readPosition[scenario] = -1;
  if (files) files->SaveStoryRecord();
  request = NovelBattleRequest{};
  return kNovelRunEnds;
}

HRESULT CNovelScript::EndOfStream() {
  WriteLog(0, 1, kLogEndOfStream);
  return EndScenario();
}

// Fails at once unless all four services are set. With no events loaded, the first check already
// ends the scenario as an early end of stream.
HRESULT CNovelScript::RunScript() {
  if (!text || !pictures || !sounds || !files) return E_FAIL;
  // Lets PutGlyph look at the words after the glyph without moving position.
  const NovelPeek peek = [this](int k) { return PeekWordAt(k); };
  // A glyph costs one word, a marker and opcode two, and each operand or comment word one more.
  // When the budget is spent the run pauses with kNovelRunStops and the next call goes on from the
  // same position.
  for (int budget = kWordsPerRun; budget > 0;) {
    if (position >= events.words.size()) return EndOfStream();
    if (PeekWord() != kNovelMarker) {
      const WORD glyph = NextWord();
      text->PutGlyph(glyph, peek);  // a glyph that cannot be drawn does not stop the story
      text->AppendHistory(glyph);
      // The check uses the position after the glyph. When skip-read is on and NovelAlreadyRead
      // accepts that position against the scenario's furthest read, the glyph's wait is dropped
      // and the text runs on.
      if (menu && menu->skipRead && NovelAlreadyRead(readPosition[scenario], static_cast<std::int32_t>(position)))
        text->ClearWait();
      if (text->WaitCounter() != 0) return kNovelRunStops;
      --budget;
      continue;
    }
    // A marker needs an opcode word after it; a marker that is the last word ends the stream.
    if (position + 1 >= events.words.size()) return EndOfStream();
    NextWord();
    // The cast makes the opcode signed. A negative or unlisted opcode has no operands and is
    // skipped with S_OK.
    const int opcode = static_cast<std::int16_t>(NextWord());
    budget -= 2;
    if (opcode == kCommentOpcode) {
      // At least one word, then up to the next marker.
      if (position >= events.words.size()) return EndOfStream();
      NextWord();
      while (position < events.words.size() && PeekWord() != kNovelMarker) {
        NextWord();
        --budget;
      }
      continue;
    }
    const int count = OperandCount(opcode);
    // Missing operands end the stream, instead of being read as kNovelEndOpcode from past the end.
    if (static_cast<std::size_t>(position) + static_cast<std::size_t>(count) > events.words.size())
      return EndOfStream();
    bool stop = false, ends = false;
    const HRESULT result = RunOpcode(opcode, stop, ends);
    budget -= count;
    if (FAILED(result)) return E_FAIL;
    // Ends is checked before stop, so the result of 980, 981 or 999 (normally kNovelRunEnds) is
    // returned as it is.
    if (ends) return result;
    if (stop) return kNovelRunStops;
  }
  WriteLog(0, 1, kLogLongRun);
  return kNovelRunStops;
}

// Position moves past the operands before the opcode runs, so a jump set by 980 or 997 replaces
// that advance rather than being added to it.
HRESULT CNovelScript::RunOpcode(int opcode, bool& stop, bool& ends) {
  int o[kMaxOperands] = {};
  const int count = OperandCount(opcode);
  for (int i = 0; i < count; ++i) o[i] = Operand(i);
  position += static_cast<std::uint32_t>(count);
  // clang-format off
  switch (opcode) {
    case 1: text->WaitFrames(o[0]); stop = true; return S_OK;
    case 2: text->LineWait(); stop = true; return S_OK;
    case 3: text->PageWait(); stop = true; return S_OK;
    case 9: interaction = o[0] != 0; return S_OK;
    case 11:
      text->SetBox(static_cast<float>(o[0]), static_cast<float>(o[1]), static_cast<float>(o[2]),
                   static_cast<float>(o[3]));
      stop = true;
      return S_OK;
    case 12: text->SetColour(Percent(o[0]), Percent(o[1]), Percent(o[2])); return S_OK;
    case 13: text->SetScale(Percent(o[0])); return S_OK;
    case 14: text->SetGlyphWaitFactor(Percent(o[0])); return S_OK;
    case 15: text->FadeOutText(); stop = true; return S_OK;
    case 16: text->NewLines(o[0]); return S_OK;
    case 17: text->ShowWindowAndWait(o[0] != 0); stop = true; return S_OK;
    case 501:
      musicTrack = o[0];
      musicRepeats = o[1];
      // The track is recorded even while restoring, so it stays known. Only the playing is
      // skipped.
      if (!restoring) sounds->PlayBgm(o[0], o[1]);
      return S_OK;
    case 502:
      // Stopping is not skipped while restoring, unlike 501 and 601.
      sounds->StopBgm();
      ForgetMusic();
      stop = true;
      return S_OK;
    case 601:
      if (!restoring) sounds->PlaySe(o[0]);
      return S_OK;
    case 602: return S_OK;
    case 801: text->WaitFrames(30); stop = true; return S_OK;
    // The old scenario is marked finished and saved before the new one loads. A failed load then
    // returns E_FAIL, and a bad label logs and starts the new scenario at its beginning.
    case 980: {
      readPosition[scenario] = -1;
      files->SaveStoryRecord();
      if (o[0] < 0 || o[0] >= kNovelScenarioCount) {
        // No scenario to go on with: the story ends here, as at its end.
        WriteLog(0, 1, kLogBadScenario);
        ends = true;
        return EndScenario();
      }
      if (FAILED(LoadEvents(o[0]))) return E_FAIL;
      std::uint32_t at = 0;
      if (LabelPosition(o[1], at))
        position = at;
      else
        WriteLog(0, 1, kLogBadLabel);
      return S_OK;
    }
    case 981:
      request.ask = 1;
      request.stage = o[0];
      request.music = o[1];
      request.rounds = o[2];
      request.ownCharacter = o[3];
      request.otherCharacter = o[4];
      // A negative own variant takes the menu's battle variant, or 0 without a menu. A negative
      // other variant is 0 or 1 at random.
      request.ownVariant = o[5] < 0 ? (menu ? menu->battleVariant : 0) : o[5];
      request.otherVariant = o[6] < 0 ? vq::Rand() % 2 : o[6];
      request.ownColour = o[7];
      request.otherColour = o[8];
      request.ownStrength = o[9];
      request.otherStrength = o[10];
      request.resumeLabel = o[11];
      request.scenario = scenario;
      // The listener is called at once. The request stays stored until EndScenario clears it.
      if (battleListener) battleListener(request);
      ends = true;
      return kNovelRunEnds;
    case 996:
      // Changes only the current label and its text, not the position. A label without text keeps
      // the previous text.
      if (o[0] >= 0 && static_cast<std::size_t>(o[0]) < events.labels.size()) {
        label = o[0];
        const NovelLabel& l = events.labels[static_cast<std::size_t>(o[0])];
        if (l.hasText) std::memcpy(labelText, l.text, sizeof labelText);
      } else {
        WriteLog(0, 1, kLogBadLabel);
      }
      return S_OK;
    case 997: {
      std::uint32_t at = 0;
      if (LabelPosition(o[0], at))
        position = at;
      else
        WriteLog(0, 1, kLogBadLabel);
      return S_OK;
    }
    case 999: ends = true; return EndScenario();
    default: break;
  }
  // clang-format on
  bool known = true;
  // The opcodes not matched here go to the layer code. Any it does not know either return S_OK,
  // with their operands (none for unlisted opcodes) already skipped.
  const HRESULT result = LayerOpcode(opcode, o, known);
  return known ? result : S_OK;
}

// A bad layer number is logged and skipped with S_OK, so the story goes on. A failing layer call
// returns E_FAIL, which ends RunScript with E_FAIL.
HRESULT CNovelScript::LayerOpcode(int opcode, const int* o, bool& known) {
  NovelPictures& p = *pictures;
  // 103 and 311 take a layer outside 0 to 19 for all twenty; 301 always
  // draws on the top layer; 121 names two layers.
  if (opcode == 103 || opcode == 311) {
    // For example, 103 with layer 25 clears layers 0 to kNovelLayerCount - 1 in turn, stopping at
    // the first failure.
    const int first = IsLayer(o[0]) ? o[0] : 0, last = IsLayer(o[0]) ? o[0] : kNovelLayerCount - 1;
    for (int l = first; l <= last; ++l) {
      const HRESULT r = opcode == 103
                            ? p.Clear(l)
                            : p.SetShake(l, o[1], static_cast<float>(o[2]), static_cast<float>(o[3]), o[4], o[5]);
      if (FAILED(r)) return E_FAIL;
    }
    return S_OK;
  }
  if (opcode == 301) {
    const int l = kScreenLayer;
    // Picture 0 fills the top layer, and its colour is set twice. The first call sets alpha o[3]
    // at once; the second moves to alpha o[4] over o[5] frames. For example, {0, 0, 0, 0, 100, 30}
    // goes from alpha 0 to 1.0 over 30 frames.
    if (FAILED(p.LoadPicture(l, 0)) || FAILED(p.SetSizeTo(l, 800.0f, 600.0f, 0)) ||
        FAILED(p.SetPositionTo(l, 400.0f, 300.0f, 0.0f, 0)) || FAILED(p.SetBlendMode(l, 2)) ||
        FAILED(p.SetColourTo(l, Percent(o[0]), Percent(o[1]), Percent(o[2]), Percent(o[3]), 0)) ||
        FAILED(p.SetColourTo(l, Percent(o[0]), Percent(o[1]), Percent(o[2]), Percent(o[4]), o[5])))
      return E_FAIL;
    return S_OK;
  }
  if (opcode == 121) {
    if (!IsLayer(o[0]) || !IsLayer(o[1])) {
      WriteLog(0, 1, kLogBadLayer);
      return S_OK;
    }
    return p.Swap(o[0], o[1]);
  }
  // clang-format off
  switch (opcode) {
    case 101: case 102: case 104: case 105: case 106: case 107: case 108: case 109: case 110: case 111: case 112:
    case 113: case 114: case 151: case 152: case 153: case 154: case 161: case 201: case 202: case 211: case 221:
      break;
    default:
      known = false;
      return S_OK;
  }
  // clang-format on
  if (!IsLayer(o[0])) {
    WriteLog(0, 1, kLogBadLayer);
    return S_OK;
  }
  return Picture(opcode, o);
}

// The steps are chained with && on good, so the first failing call skips the rest, and any failure
// makes the opcode E_FAIL.
HRESULT CNovelScript::Picture(int opcode, const int* o) {
  NovelPictures& p = *pictures;
  const int l = o[0];
  const int* a = o + 1;  // the operands after the layer
  float W = 0.0f, H = 0.0f;
  auto sizes = [&] { p.PictureSize(l, W, H); };
  auto ok = [](HRESULT r) { return SUCCEEDED(r); };
  bool good = true;
  switch (opcode) {
    case 101:
    case 102: {
      good = ok(p.LoadPicture(l, a[0]));
      if (!good) break;
      float w = static_cast<float>(a[1]), h = static_cast<float>(a[2]);
      float x = static_cast<float>(a[3]), y = static_cast<float>(a[4]);
      // Opcode 102 measures the size after the load, so it is relative to the new picture. For
      // example, a[1] = 50 and a[2] = 100 on a 640 by 480 picture give 320 by 480. Its position is
      // scaled by 8 and 6, so (50, 50) becomes (400, 300).
      if (opcode == 102) {
        sizes();
        w = Percent(a[1]) * W;
        h = Percent(a[2]) * H;
        x *= 8.0f;
        y *= 6.0f;
      }
      good = ok(p.SetSizeTo(l, w, h, 0)) && ok(p.SetPositionTo(l, x, y, 0.0f, 0)) &&
             ok(p.SetAngleTo(l, static_cast<float>(a[5]), 0)) && ok(p.SetBlendMode(l, a[6])) &&
             ok(p.SetColourTo(l, Percent(a[7]), Percent(a[8]), Percent(a[9]), Percent(a[10]), a[11]));
      break;
    }
    case 104:
      good = ok(p.SetPositionTo(l, static_cast<float>(a[0]), static_cast<float>(a[1]), 0.0f, a[2]));
      break;
    case 105:
      // Same position scaling as 102: 25 and 100 give 200 and 600.
      good = ok(p.SetPositionTo(l, a[0] * 8.0f, a[1] * 6.0f, 0.0f, a[2]));
      break;
    case 106:
      good = ok(p.SetSizeTo(l, static_cast<float>(a[0]), static_cast<float>(a[1]), a[2]));
      break;
    case 107:
      sizes();
      good = ok(p.SetSizeTo(l, Percent(a[0]) * W, Percent(a[1]) * H, a[2]));
      break;
    case 108:
      good = ok(p.SetAngleTo(l, static_cast<float>(a[0]), a[1]));
      break;
    case 109:
      good = ok(p.SetBlendMode(l, a[0])) &&
             ok(p.SetColourTo(l, Percent(a[1]), Percent(a[2]), Percent(a[3]), Percent(a[4]), a[5]));
      break;
    case 110:
      sizes();
      // Both UV opcodes read their rectangle from a[0] to a[3] and their frame count from a[4].
      good = ok(p.SetUVTo(l, TexelRect(a, W, H), a[4]));
      break;
    case 111:
      sizes();
      good = ok(p.SetUVTo(l, PercentRect(a, W, H), a[4]));
      break;
    case 112:
      good = ok(p.SetAlphaTo(l, Percent(a[0]), a[1]));
      break;
    case 113:
      good = ok(p.SetScaleTo(l, Percent(a[0]), a[1]));
      break;
    case 114:
      good = ok(p.SetExtent(l, Percent(a[0]), Percent(a[1]), Percent(a[2]), Percent(a[3]), a[4]));
      break;
    case 151:
      good = ok(p.LoadMask(l, a[0]));
      break;
    case 152:
      good = ok(p.LoadMask(l, 0));
      break;
    case 153:
      sizes();
      good = ok(p.SetMaskUVTo(l, TexelRect(a, W, H), a[4]));
      break;
    case 154:
      sizes();
      good = ok(p.SetMaskUVTo(l, PercentRect(a, W, H), a[4]));
      break;
    case 161: {
      LayerRect start, end;
      WipeRects(a[1], start, end);
      // The mask jumps to the start rectangle, then moves to the end one over a[2] frames.
      good = ok(p.LoadMask(l, a[0])) && ok(p.SetMaskUVTo(l, start, 0)) && ok(p.SetMaskUVTo(l, end, a[2]));
      break;
    }
    case 201:
    case 202: {
      const bool wide = opcode == 201;
      // The wide picture's width is the float one step above 960.
      const float width = wide ? 960.00006f : 800.0f;
      const LayerRect rect = wide ? LayerRect{0.14375f, 0.0009765625f, 0.85625f, 0.8916015625f}
                                  : LayerRect{0.00048828125f, 0.00048828125f, 0.78173828125f, 0.58642578125f};
      good = ok(p.LoadPicture(l, a[0])) && ok(p.SetSizeTo(l, width, 600.0f, 0)) && ok(p.SetUVTo(l, rect, 0)) &&
             ok(p.SetPositionTo(l, 400.0f, 300.0f, 0.0f, 0)) && ok(p.SetAngleTo(l, 0.0f, 0));
      // Only a[1] of 0 or 1 sets the colour, at once or over 60 frames; any other value leaves the
      // blend mode and colour as they were.
      if (good && (a[1] == 0 || a[1] == 1))
        good = ok(p.SetBlendMode(l, 2)) && ok(p.SetColourTo(l, 1.0f, 1.0f, 1.0f, 1.0f, a[1] == 0 ? 0 : 60));
      break;
    }
    case 211: {
      good = ok(p.LoadPicture(l, a[0]));
      if (!good) break;
      sizes();
      // Sizes are percent of the newly loaded picture: 50 and 50 on 640 by 480 give 320 by 240.
      const float w = W * Percent(a[1]), h = H * Percent(a[2]);
      good = ok(p.SetSizeTo(l, w, h, 0)) && ok(p.SetPositionTo(l, a[3] * 8.0f, a[4] * 6.0f, 0.0f, 0)) &&
             ok(p.SetScaleTo(l, Percent(a[5]), 0));
      if (good && a[6] != 0) {
        good = ok(p.LoadOverlay(l, a[6])) && ok(p.SetOverlayFollows(l, true));
        float OW = 0.0f, OH = 0.0f;
        p.OverlaySize(l, OW, OH);
        LayerRect centred;
        // The overlay rectangle is set only when CentredOverlayRect gives one; otherwise the
        // overlay keeps its current UVs.
        if (good && CentredOverlayRect(W, H, OW, OH, centred)) good = ok(p.SetOverlayUVTo(l, centred, 0));
      } else if (good) {
        good = ok(p.SetOverlayFollows(l, false));
      }
      LayerRect crop;
      // The crop uses the new size against the picture's own size, and is applied only when
      // CentredCrop produces a rectangle.
      if (good && CentredCrop(w, h, W, H, crop)) good = ok(p.SetUVTo(l, crop, 0));
      good = good && ok(p.SetAngleTo(l, 0.0f, 0)) && ok(p.SetBlendMode(l, 2)) &&
             ok(p.SetColourTo(l, 1.0f, 1.0f, 1.0f, 1.0f, 15));
      break;
    }
    case 221: {
      good = ok(p.LoadOverlay(l, a[0]));
      if (!good) break;
      // Overlay 0 is still loaded before following is turned off, so the load's failure also fails
      // the opcode.
      if (a[0] == 0) {
        good = ok(p.SetOverlayFollows(l, false));
        break;
      }
      good = ok(p.SetOverlayFollows(l, true));
      sizes();
      float OW = 0.0f, OH = 0.0f;
      p.OverlaySize(l, OW, OH);
      LayerRect centred;
      if (good && CentredOverlayRect(W, H, OW, OH, centred)) good = ok(p.SetOverlayUVTo(l, centred, 0));
      break;
    }
    default:
      break;
  }
  // Unknown opcodes never reach here, because LayerOpcode filters them, so the default case only
  // leaves good true.
  return good ? S_OK : E_FAIL;
}

}  // namespace vq3

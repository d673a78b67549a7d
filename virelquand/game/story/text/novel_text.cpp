/*
 * Places and draws the script's glyphs in the story window and replays the history's pages in the
 * backlog, both through PlaceGlyph, each with its own pen and canvas. Each glyph adds its pace to
 * a wait counter held in tenths of a frame, and ConsumeWaitFrame takes 10 from it each frame. Line
 * and page waits add their marks to the history and place the wait icon. Ending a wait moves the
 * pen; a page wait's end also fades the text out, and the next glyph then clears the canvas.
 */
#include "virelquand/game/story/text/novel_text.h"

#include <cmath>

namespace vq3 {

namespace {

constexpr float kIconLineRect[4] = {0.001953125f, 0.001953125f, 0.126953125f, 0.126953125f};
constexpr float kIconPageRect[4] = {0.001953125f, 0.126953125f, 0.126953125f, 0.251953125f};
constexpr float kWindowShownAlpha = 0.5f;
// The wait counter is in tenths of a frame, so this waits kFadeFrames whole frames.
constexpr std::uint32_t kFadeWait = CNovelText::kFadeFrames * 10;

void SetRect(float (&out)[4], const float (&in)[4]) {
  for (int i = 0; i < 4; ++i) out[i] = in[i];
}

}  // namespace

void NovelGlyphText(WORD word, char (&text)[3]) {
  // Each byte of the word is bit-complemented to give the two bytes drawn; the third byte ends the
  // string.
  text[0] = static_cast<char>(static_cast<BYTE>(~(word >> 8)));
  text[1] = static_cast<char>(static_cast<BYTE>(~(word & 0xFF)));
  text[2] = '\0';
}

std::uint32_t NovelGlyphWait(float textSpeed, float glyphWaitFactor) {
  // Example: speed 7 and factor 1 give (10 - 7) * 1 * 4 = 12 tenths, about 1.2 frames per glyph;
  // speed 10 gives no wait.
  const float wait = std::trunc((10.0f - textSpeed) * glyphWaitFactor * 4.0f);
  // The negated comparison also turns a result that is no number into no wait.
  if (!(wait > 0.0f)) return 0;
  // A script's largest factor gives about 12,000; far beyond that is no pace at all.
  return wait < 1.0e9f ? static_cast<std::uint32_t>(wait) : 1000000000u;
}

void NovelFade::Update() {
  // The sign of the step decides which side of the target ends the fade, and the value is then set
  // exactly to the target so it does not overshoot.
  if (step == 0.0f) return;
  current += step;
  if ((step > 0.0f && current >= target) || (step < 0.0f && current <= target)) {
    current = target;
    step = 0.0f;
  }
}

CNovelText::CNovelText() { Reset(); }

void CNovelText::Reset() {
  pen = NovelPen{};
  colour[0] = colour[1] = colour[2] = colour[3] = 1.0f;
  glyphWaitFactor = 1.0f;
  textAlpha = NovelFade{0.0f, 1.0f, 0.0f};
  windowAlpha = NovelFade{};
  windowShown = false;
  waitCounter = 0;
  waitKind = kNovelNoWait;
  history.Restart();
  backlogPen = NovelPen{};
  iconAlpha = 0.0f;
}

// Unlike Reset, this keeps the box edges, the history and the backlog; only the pen's place,
// nesting and scale go back to their defaults.
HRESULT CNovelText::ResetForRestore() {
  waitCounter = 0;
  waitKind = kNovelNoWait;
  windowAlpha = NovelFade{};
  windowShown = false;
  colour[0] = colour[1] = colour[2] = colour[3] = 1.0f;
  textAlpha = NovelFade{0.0f, 1.0f, 0.0f};
  pen.nesting = 0;
  pen.scale = 1.0f;
  pen.ToTopLeft();
  return textCanvas ? textCanvas->Clear() : S_OK;
}

HRESULT CNovelText::PutGlyph(WORD word, const NovelPeek& peek) {
  // Once the text has faded fully out (after a page wait), the old page is cleared before the
  // first new glyph is drawn.
  if (textAlpha.current == 0.0f && textCanvas && FAILED(textCanvas->Clear())) return E_FAIL;
  ShowTextWindow(true);
  float x, y;
  PlaceGlyph(pen, word, marks, peek, x, y);
  char text[3];
  NovelGlyphText(word, text);
  HRESULT drawn = S_OK;
  if (textCanvas) drawn = textCanvas->DrawGlyph(text, x, y, colour);
  textAlpha = NovelFade{1.0f, 1.0f, 0.0f};
  waitCounter += NovelGlyphWait(textSpeed, glyphWaitFactor);
  return FAILED(drawn) ? E_FAIL : S_OK;
}

// Frames are turned into tenths. Zero or a negative count drops any wait still pending instead of
// adding to it.
void CNovelText::WaitFrames(int frames) { waitCounter = frames > 0 ? static_cast<std::uint32_t>(frames) * 10u : 0u; }

void CNovelText::PlaceIcon(float top) {
  iconAlpha = 1.0f;
  iconX = pen.x + 7.0f;
  iconY = pen.y + top;
}

void CNovelText::LineWait() {
  waitKind = kNovelLineWait;
  history.AppendMark(kHistoryLineWait);
  SetRect(iconRect, kIconLineRect);
  PlaceIcon(14.0f);
}

void CNovelText::PageWait() {
  waitKind = kNovelPageWait;
  history.AppendMark(kHistoryPageWait);
  SetRect(iconRect, kIconPageRect);
  PlaceIcon(14.0f);
}

void CNovelText::SetBox(float left, float top, float right, float bottom) {
  pen.left = left;
  pen.top = top;
  pen.right = right;
  pen.bottom = bottom;
  pen.ToTopLeft();
  waitCounter = kFadeWait;
}

void CNovelText::SetColour(float r, float g, float b) {
  colour[0] = r;
  colour[1] = g;
  colour[2] = b;
  colour[3] = 1.0f;
}

void CNovelText::FadeOutText() {
  FadeTextTo(0.0f, true);
  waitCounter = kFadeWait;
}

void CNovelText::ShowWindowAndWait(bool shown) {
  ShowTextWindow(shown);
  waitCounter = kFadeWait;
}

void CNovelText::FadeTextTo(float target, bool over) {
  textAlpha.target = target;
  // Without `over`, the step is the whole difference, so the next Update reaches the target.
  textAlpha.step = over ? (target - textAlpha.current) / static_cast<float>(kFadeFrames) : target - textAlpha.current;
}

void CNovelText::ShowTextWindow(bool shown) {
  windowShown = shown;
  windowAlpha.target = shown ? kWindowShownAlpha : 0.0f;
  windowAlpha.step = (windowAlpha.target - windowAlpha.current) / static_cast<float>(kFadeFrames);
}

void CNovelText::UpdateFades() {
  windowAlpha.Update();
  textAlpha.Update();
}

bool CNovelText::ConsumeWaitFrame() {
  // Only whole frames are taken. Example: a counter of 12 allows one frame, and the 2 left over
  // wait until more is added.
  if (waitCounter < 10) return false;
  waitCounter -= 10;
  return true;
}

void CNovelText::EndLineWait() {
  waitKind = kNovelNoWait;
  // Unlike NovelPen::NewLines, this leaves the nesting as it is, so a bracketed line goes on
  // indented.
  pen.x = pen.left;
  pen.y += pen.scale * kLineStep;
}

void CNovelText::EndPageWait() {
  waitKind = kNovelNoWait;
  pen.ToTopLeft();
  FadeTextTo(0.0f, true);
  waitCounter = kFadeWait;
}

bool CNovelText::EndWait() {
  if (waitKind == kNovelLineWait) {
    EndLineWait();
    return true;
  }
  if (waitKind == kNovelPageWait) {
    EndPageWait();
    return true;
  }
  return false;
}

void CNovelText::AnimateWaitIcon(unsigned frameCounter) {
  if (waitKind == kNovelLineWait) {
    // Steps through eight 32-texel columns of a 256-texel sheet, one column every second frame.
    // Example: frame 6 gives k = 3 and a left edge of 96.5 / 256.
    const unsigned k = (frameCounter / 2) % 8;
    iconRect[0] = (32.0f * static_cast<float>(k) + 0.5f) / 256.0f;
    iconRect[2] = iconRect[0] + 0.125f;
    iconRect[1] = 0.001953125f;
    iconRect[3] = 0.126953125f;
  } else if (waitKind == kNovelPageWait) {
    // Over 30 frames at 6 degrees each, the sine covers half a turn, so the icon's alpha rises
    // from 0 to 1 and falls back.
    iconAlpha = std::sin(static_cast<float>(frameCounter % 30) * 6.0f * 3.14159265358979323846f / 180.0f);
  }
}

HRESULT CNovelText::ShowBacklogPage(int page) {
  std::size_t begin = 0, end = 0;
  // 1 rather than S_OK means there is no such page; OpenBacklog tests for this value.
  if (!history.FindPage(page, begin, end)) return 1;
  backlogPen = NovelPen{};
  if (backlogCanvas && FAILED(backlogCanvas->Clear())) return E_FAIL;
  for (std::size_t i = begin; i < end;) {
    if (history.At(i) == kNovelMarker) {
      // A line wait starts a new line; a stray marker is skipped.
      if (history.At(i + 1) == kHistoryLineWait) {
        backlogPen.x = backlogPen.left;
        backlogPen.y += backlogPen.scale * kLineStep;
      }
      // Skipping both words also passes over page-wait marks, which start no new line here.
      i += 2;
      continue;
    }
    if (FAILED(PutBacklogGlyph(i))) return E_FAIL;
    ++i;
  }
  return S_OK;
}

HRESULT CNovelText::OpenBacklog() {
  // When the history holds no earlier page, the backlog opens on a blank canvas.
  const HRESULT r = ShowBacklogPage(1);
  if (r != 1) return r;
  backlogPen = NovelPen{};
  return backlogCanvas ? backlogCanvas->Clear() : S_OK;
}

HRESULT CNovelText::PutBacklogGlyph(std::size_t at) {
  const WORD word = history.At(at);
  float x, y;
  // The look-ahead reads history words that follow this glyph, so the backlog breaks lines by the
  // same rules the screen used on the script's words.
  PlaceGlyph(
      backlogPen, word, marks, [this, at](int k) { return history.At(at + static_cast<std::size_t>(k)); }, x, y);
  char text[3];
  NovelGlyphText(word, text);
  return backlogCanvas ? backlogCanvas->DrawGlyph(text, x, y, colour) : S_OK;
}

}  // namespace vq3

#pragma once
// The story's text engine, steppable without the mode: glyphs placed with the
// line-breaking rules and drawn on a canvas (the text texture), the text's
// colour, scale and fade, the text window's fade, the waits (a counter in
// tenths of a frame, paced by the text speed; line and page waits with their
// icon), the history and the backlog pages drawn on a canvas of their own.
#include <cstdint>

#include "platform/core/win32_types.h"
#include "virelquand/game/story/files/story_data.h"
#include "virelquand/game/story/text/line_breaking.h"
#include "virelquand/game/story/text/novel_history.h"

namespace vq3 {

// Where glyphs are drawn: the text texture, the backlog texture, or a test's record.
class NovelGlyphCanvas {
 public:
  virtual ~NovelGlyphCanvas() = default;
  virtual HRESULT Clear() = 0;
  // `text` is one character and its terminator, drawn with its top left at (x, y).
  virtual HRESULT DrawGlyph(const char* text, float x, float y, const float* colour) = 0;
};

enum NovelWaitKind {
  kNovelNoWait = 0,
  kNovelLineWait = 1,
  kNovelPageWait = 2,
};

// The character of a glyph word: its two bytes inverted back, and a zero.
void NovelGlyphText(WORD word, char (&text)[3]);
// The wait after a glyph, in tenths of a frame: (10 - speed) x factor x 4,
// truncated; a negative result (a factor below 0) or no number waits 0.
std::uint32_t NovelGlyphWait(float textSpeed, float glyphWaitFactor);
// Whether a scenario read up to `furthest` (-1 completed; unsigned) has
// already shown the word at `position`.
inline bool NovelAlreadyRead(std::int32_t furthest, std::int32_t position) {
  return static_cast<std::uint32_t>(furthest) > static_cast<std::uint32_t>(position);
}

// A value that fades toward a target by a step per frame.
struct NovelFade {
  float current = 0.0f;
  float target = 0.0f;
  float step = 0.0f;
  void Update();
};

class CNovelText {
 public:
  static constexpr int kFadeFrames = 15;

  CNovelText();

  void SetCanvases(NovelGlyphCanvas* text, NovelGlyphCanvas* backlog) {
    textCanvas = text;
    backlogCanvas = backlog;
  }
  NovelDefinitions& Marks() { return marks; }
  const NovelDefinitions& Marks() const { return marks; }
  // The menu's text speed (1 to 10).
  void SetTextSpeed(float speed) { textSpeed = speed; }

  // Text, window, waits and the history back to how a story starts (the box
  // and the glyph wait factor included).
  void Reset();
  // What restoring a saved position puts back: waits, window, colour, fade,
  // nesting, scale, pen at the box's top left (the box and the glyph wait
  // factor stay); the text canvas cleared.
  HRESULT ResetForRestore();

  // Places, draws and paces one glyph; `peek` reads the words after it.
  HRESULT PutGlyph(WORD word, const NovelPeek& peek);
  void AppendHistory(WORD word) { history.Append(word); }

  // The script's text operations.
  void WaitFrames(int frames);  // n frames; below 0 waits none
  void LineWait();
  void PageWait();
  void SetBox(float left, float top, float right, float bottom);
  void SetColour(float r, float g, float b);
  void SetScale(float scale) { pen.scale = scale; }
  void SetGlyphWaitFactor(float factor) { glyphWaitFactor = factor; }
  void FadeOutText();  // over the fade length, then waits it
  void NewLines(int lines) { pen.NewLines(lines); }
  void ShowWindowAndWait(bool shown);
  void ClearWait() { waitCounter = 0; }

  void FadeTextTo(float target, bool over);
  void ShowTextWindow(bool shown);
  // One frame of the window and text fades.
  void UpdateFades();
  // A wait counter of 10 or more is lowered by 10: true (the frame ends there).
  bool ConsumeWaitFrame();
  // Ends a line or page wait as the player's input does: true when one ended.
  bool EndWait();
  void EndLineWait();
  void EndPageWait();

  // 0 shown; 1 when the history holds no such page (nothing changes).
  HRESULT ShowBacklogPage(int page);
  // Opening the backlog: its newest page, or an empty backlog while the page
  // on the screen is the first (never an older opening's page).
  HRESULT OpenBacklog();

  // The wait icon: texture rectangle, alpha and centre for the current wait,
  // animated by the mode's frame counter.
  void AnimateWaitIcon(unsigned frameCounter);
  const float* IconRect() const { return iconRect; }
  float IconAlpha() const { return iconAlpha; }
  float IconX() const { return iconX; }
  float IconY() const { return iconY; }

  const NovelPen& Pen() const { return pen; }
  NovelPen& Pen() { return pen; }
  const NovelPen& BacklogPen() const { return backlogPen; }
  const float* Colour() const { return colour; }
  float GlyphWaitFactor() const { return glyphWaitFactor; }
  const NovelFade& TextAlpha() const { return textAlpha; }
  const NovelFade& WindowAlpha() const { return windowAlpha; }
  bool WindowShown() const { return windowShown; }
  std::uint32_t WaitCounter() const { return waitCounter; }
  int WaitKind() const { return waitKind; }
  NovelHistory& History() { return history; }
  const NovelHistory& History() const { return history; }

 private:
  HRESULT PutBacklogGlyph(std::size_t at);
  void PlaceIcon(float top);

  NovelGlyphCanvas* textCanvas = nullptr;
  NovelGlyphCanvas* backlogCanvas = nullptr;
  NovelDefinitions marks;
  float textSpeed = 7.0f;

  NovelPen pen;
  float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  float glyphWaitFactor = 1.0f;
  NovelFade textAlpha;
  NovelFade windowAlpha;
  bool windowShown = false;
  std::uint32_t waitCounter = 0;
  int waitKind = kNovelNoWait;

  NovelHistory history;
  NovelPen backlogPen;

  float iconRect[4] = {};
  float iconAlpha = 0.0f;
  float iconX = 0.0f;
  float iconY = 0.0f;
};

}  // namespace vq3

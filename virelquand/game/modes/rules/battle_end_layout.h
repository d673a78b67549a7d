#pragma once
// The battle end's figures apart from the number drawer: which BattleInfo
// word each row of the two blocks shows and where. The figures stand in the
// column on the winner's side; they tell how much life the winner kept and
// the largest combo the loser received, in the last round (only when more
// than one round was needed to win) and over the whole battle.
#include <vector>

#include "virelquand/game/modes/battle_info.h"

namespace vq3 {

// Glyphs of the number sheet the figures use.
enum EndGlyph {
  kEndGlyphHits = 16,     // the hits row
  kEndGlyphDamage = 17,   // the damage row
  kEndGlyphLife = 18,     // the life row
  kEndGlyphPercent = 19,  // after the life figure
  kEndGlyphLast = 23,     // heading of the last round's block
  kEndGlyphTotal = 24,    // heading of the battle's block
};

// One call of the number drawer: a glyph (its top left at x, y) or, with
// glyph 0, a number of `digits` digits, small, 3 pixels above its glyph's line.
struct EndFigure {
  int glyph = 0;
  int value = 0;
  int digits = 0;
  float x = 0.0f;
  float y = 0.0f;
};

// The left edge of the figures' column and the centre of the save hint, on
// the winner's side (0 or 1).
float EndStatisticsX(int winner);
float EndSaveHintX(int winner);

// Every figure of the battle end for this result, in drawing order.
std::vector<EndFigure> EndStatistics(const BattleInfo& info, int winner);

}  // namespace vq3

#pragma once
// The battle's status display as pure arithmetic: what the fighters' life,
// gauges, counters and the battle's round state make of each render of the
// display's planes (sheet, centre, size, texture rectangle, colour, blend
// mode) and of each number or word the number drawer writes. The status
// display (battle_status.h) replays these lists on its planes; nothing here
// draws, so every position can be checked without a device.
//
// Screen positions are pixels of the 800 x 600 screen, y downwards; texture
// rectangles are (u0, v0, u1, v1). Every value that becomes a length or a
// texture coordinate is kept inside its gauge's range first: a life below 0
// after a knock-out, an overfull or negative gauge or a runaway countdown
// never draws outside the gauge's frame.
#include <vector>

#include "platform/d3dx/d3dx_math.h"

namespace vq3 {

class CCharacter;

namespace status_layout {

// The sheet a piece shows: the plane it is drawn with and the texture set first.
enum Sheet {
  kIcon0,     // side 0's icon plane, "obj/tex_ic%02d.bmt"
  kIcon1,     // side 1's
  kGauge,     // the gauge plane, "obj/tex_sys46.bmt" (256 x 512)
  kFrame,     // the gauge frame plane, "obj/tex_sys45.bmt" (1024 x 512)
  kNumber,    // the number drawer's plane showing the frame sheet (the replay speed marks)
  kBackdrop,  // the super-move backdrop, "obj/tex_sys23.bmt"
};

// One render of a plane.
struct Piece {
  int sheet = kGauge;
  float x = 0.0f, y = 0.0f;  // centre
  float width = 0.0f, height = 0.0f;
  float uv[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  int blend = 2;
  float angle = 0.0f;  // degrees, the backdrop only
};

// One call of the number drawer: a number (kind 0) or a word glyph (10 to 36).
struct Text {
  int kind = 0;
  int value = 0;  // numbers
  int digits = 0;
  int style = 0;
  float x = 0.0f, y = 0.0f;
  float scale = 1.0f;
  int centred = 1;
};

// What the display reads of one fighter.
struct SideView {
  int life = 0, maxLife = 0;
  int appliedComboDamage = 0;  // after the life-band factor
  int regenPause = 0;
  float gaugeP = 0.0f;
  float gaugePSpendAmount = 0.0f;
  int gaugePSpendFrames = 0;
  int levelUpFlash = 0;
  int gaugeB = 0, gaugeBMax = 8000;
  float gaugeBSpendAmount = 0.0f;
  int gaugeBSpendFrames = 0;
  int variant = 0;
  int screenFacing = 1;
  int roundsWon = 0;
  int powerUp = 0;
  int powerUpTimer = 0;
  int guardRuleA = 0;
  int darkening = 0;
  D3DXVECTOR3 darkeningVector{0, 0, 0};
  float darkeningColour[4] = {0, 0, 0, 0};
  int attributes = 0;
  int comboHits = 0;
  int comboDamage = 0;  // before the life-band factor
  float comboScaleShown = 1.0f;
  int juggleDisplay = 0, guardBreakDisplay = 0, gaugeBlock = 0;
  // The spend displays in the character's order: opcodes 263, 264, 262, 261, 260, 265, 270.
  int spendDisplay[7] = {};
  int lastJuggleLevel = 0;
  int autoFollowUp = 0;
};

// The fighter's values as the display reads them.
SideView ViewOf(const CCharacter& character);

// What the display reads of the battle.
struct BattleView {
  SideView sides[2];
  float phase = 0.0f;  // 0..1, scrolls the bars
  float pulse = 0.0f;  // 0..1
  int state = 1;       // 1..7
  int roundsToWin = 2;
  int training = 0;
  int playback = 0;
  int stepPercent = 100;
  // BattleInfo words: 86 (course step), 91 (winner), 95 (its life left in
  // the last round), 97 (the loser's longest combo of the round in hits),
  // 99 (in damage).
  int courseStep = 0;
  int winner = 0;
  int winnerLifeLeft = 0;
  int comboHitsRound = 0;
  int comboDamageRound = 0;
};

// Sizes of the gauges' pictures: the longest a bar can grow (gauge P's
// maximum reaches 1.2 x 10000, gauge B's 12000 = 1.5 x 8000).
constexpr float kMaxGaugeP = 1.2f;
constexpr float kMaxGaugeB = 1.5f;
// Round slots drawn at most on a side (the settings allow far fewer).
constexpr int kMaxRoundSlots = 9;

float Clamp(float v, float lo, float hi);

// The growth of a remark: (c/120 - t) x 20 + 1 while c/120 is above t, else 1.
float Growth(int countdown, float threshold);

// Step 1: icon and name strip of a side.
void IconPieces(int side, std::vector<Piece>* out);
// Step 2: the life bars with their backgrounds and the combo damage shown.
void LifePieces(const BattleView& view, std::vector<Piece>* out);
// Step 2: gauge P of a side (background, bar, its level pass, spend display, level-up flash).
void GaugePPieces(const BattleView& view, int side, std::vector<Piece>* out);
// Step 2: gauge B of both sides (backgrounds, bars, power-up pass, spend display).
void GaugeBPieces(const BattleView& view, std::vector<Piece>* out);
// Step 4: frames, round slots and marks, variant labels, power-up timers.
void FramePieces(const BattleView& view, std::vector<Piece>* out);
// Round slot and mark x: 400 + (31m + 78)(2s - 1).
float RoundMarkX(int side, int m);
// Step 6: the replay speed marks (playback only).
void SpeedMarkPieces(const BattleView& view, std::vector<Piece>* out);
// Step 7: the combo counters and remarks of both sides and the gauge B percentages.
void CounterTexts(const BattleView& view, std::vector<Text>* out);
// Step 8: the round result (states 5 and 6 while someone stands).
void RoundResultTexts(const BattleView& view, std::vector<Text>* out);
// Step 9: the stage number of the opening (state 1 outside training).
void OpeningTexts(const BattleView& view, std::vector<Text>* out);
// The super-move backdrop; false when neither side darkens the screen.
bool BackdropPiece(const BattleView& view, Piece* out);

}  // namespace status_layout

}  // namespace vq3

#pragma once

namespace vq4 {

// The layout of the battle's status display as pure arithmetic: what each
// gauge value makes of a plane's centre, size, texture rectangle and alpha,
// where the round marks go, how the timer is written, how labels pop. The
// status display applies these to its planes; nothing here draws.
//
// Side sign s: -1 for player 0 (left half of the screen), +1 for player 1.
// Every value that becomes a size or a texture coordinate is kept inside its
// gauge's range first, so an overfull gauge or damaged data cannot draw
// outside the gauge's frame.
namespace status_layout {

// Logical screen positions are pixels of the 800 x 600 screen.
struct Quad {
  bool shown = false;
  float x = 0.0f, y = 0.0f;  // centre
  float width = 0.0f, height = 0.0f;
  float uv[4] = {0.0f, 0.0f, 0.0f, 0.0f};  // left u, top v, right u, bottom v
  float alpha = 1.0f;
  int row = -1;  // the row of the gauge picture, where the plane shows one
  float grey = 1.0f;  // colour of the red, green and blue channels
};

// Largest gauge fractions a character can reach: the power cap is at most
// 1.2 x 10000 and the spirit cap at most 1.5 x 8000; the backgrounds are
// painted for those lengths.
constexpr float kMaxPowerFraction = 1.2f;
constexpr float kMaxSpiritFraction = 1.5f;
// Round marks have three slots a side (the options allow 1 to 3 wins).
constexpr int kMarkSlots = 3;

inline float SideSign(int player) { return player == 0 ? -1.0f : 1.0f; }
float Clamp(float v, float lo, float hi);

// Texture rectangles of the two gauge pictures: a 20-texel row of the
// 256 x 256 gauge picture, and a texel region of the 1024 x 256 frame picture.
void GaugeRow(int row, float uv[4]);
void FrameRegion(float x, float y, float w, float h, float uv[4]);

// The gauges. The *_ fractions come from the character's fields as named.
Quad VitalityBar(int player, int vitality, int maxVitality);
Quad ComboDamagePart(int player, int vitality, int maxVitality, int comboDamage2, int regenerationBlockTimer);
// opponentPowerUp / opponentFinish: the other character's power-up mode and finish flag.
Quad PowerGauge(int player, float power, float pulsePhase, int opponentPowerUp, int opponentFinish);
Quad PowerLevelFlash(int player, int powerLevelTimer);
Quad PowerLossBar(int player, float power, float powerLost, int powerLossTimer);
Quad SpiritGauge(int player, float spirit, float spiritCap, int powerUp, float pulsePhase);
Quad SpiritLossOverlay(int player, float spirit, float pulsePhase, int spiritLossTimer);
// Plane A (the time left), B (the red rest) and C (the pulse over A).
struct PowerUpPlanes {
  Quad a, b, c;
};
PowerUpPlanes PowerUpDisplay(int player, int powerUpMode, int powerUpTimer, float pulseValue);

// Round marks: the x of slot k (the row is at y kMarkY), and how many slots
// show empty (from slot 1) and filled (from slot 0).
constexpr float kMarkY = 75.0f;
float MarkX(int player, int slot);
int EmptyMarkLast(int winsNeeded);  // empty marks in slots 1 .. this (inclusive); 0: none
int FilledMarkCount(int roundsWon);  // filled marks in slots 0 .. this - 1

// The round timer.
struct Timer {
  bool noLimit = false;  // time left below 0: the no-time-limit picture
  int seconds = 0;
  int digits = 2;
  int style = 2;
};
Timer TimerDisplay(int timeLeft);

// Decimal digits of the absolute value of v (1 for 0), as the number drawer counts them.
int DigitCount(int v);

// The pop scale of a display timer (120 steps long) over threshold h.
float PopScale(int timer, float threshold);

// The animation frame of the network marker at a phase frame.
int NetworkFrame(int phaseFrame);

// The round result panel's left x and alpha at a phase frame; false when the
// panel is not shown (outside phases 5 and 6, or a winner that is no side).
struct Panel {
  bool shown = false;
  float x0 = 0.0f;
  float alpha = 1.0f;
};
Panel ResultPanel(int phase, int phaseFrame, int winner, bool anyoneStanding);

}  // namespace status_layout

}  // namespace vq4

#pragma once
// The demo fighter who throws every attack of character sets 11, 13, 14, 16
// and 17: one move a set, each started by button 4 with a direction (input
// bits: 0x1 forward, 0x2 down, 0x4 back, 0x8 up, 0x80 button 4).
namespace demo::earlier {

constexpr int kSetsFighter = 7;  // a character number without a class of its own

struct SetMove {
  int action;
  int input;  // the input word that starts it from standing
  int set;    // its attacks are numbered set × 100 + 1 and up
};

inline constexpr SetMove kSetMoves[] = {
    {80, 0x80, 11}, {81, 0x81, 13}, {82, 0x84, 14}, {83, 0x82, 16}, {84, 0x88, 17},
};

}  // namespace demo::earlier

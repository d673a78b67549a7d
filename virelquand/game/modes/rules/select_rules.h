#pragma once
// Character select's rules apart from its pictures: the icon grid of four
// columns and how the cursor walks it, the side states, and where a side's
// portrait and name plate come in.
namespace vq3 {

// A side's state on the select screen (word 2 of its selection record).
enum SelectState {
  kSelectWaiting = 0,   // a computer side the other player will choose
  kSelectChoosing = 1,  // the character
  kSelectDressing = 2,  // colour and variant
  kSelectDecided = 3,
  kSelectComputer = 4,  // not chosen here
  kSelectStage = 5,     // stage and music, both sides together
};

constexpr int kIconColumns = 4;
constexpr int kStageItems = 8;   // stages 0 to 6 and random
constexpr int kRandomStageItem = 7;
constexpr int kRandomStage = 9;  // what the random item hands on

struct ScreenPoint {
  float x;
  float y;
};

// The centre of icon i among `count` selectable characters.
ScreenPoint IconPosition(int i, int count);

// The cursor after a move (input 0 left, 1 right, 2 up, 3 down) over `count`
// icons: left and right step through all of them, wrapping; down goes one
// row on and from past the last icon to the top of the same column; up goes
// one row back and from above the first row to the last icon of the column.
int GridMove(int cursor, int input, int count);

// Where side s's portrait starts its slide, where it arrives after 20 steps
// of 13 pixels, and where its name plate is.
ScreenPoint PortraitStart(int side);
ScreenPoint NamePlatePosition(int side);
constexpr int kSlideInSteps = 20;
constexpr float kSlideInStep = 13.0f;

// The music choices: 0 side 1's theme, 1 side 0's, 2 random, 3 + n character n's.
inline int MusicChoices(int selectableCount) { return selectableCount + 3; }

}  // namespace vq3

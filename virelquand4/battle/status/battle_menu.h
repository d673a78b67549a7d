#pragma once
// The pause menu ("バトルメニュー") that input 8 opens during a battle. While
// it is open the battle does not step. It dims the screen to half black,
// lists its items from one picture, lets either player move the cursor and
// change the training settings, and reports which item was confirmed.
//
// The battle creates one when input 8 is triggered (not in the battle-over
// phase, none open), Init with its environment, the system manager's
// battleOptions and the input manager; steps it with Update in place of the
// battle step; draws it last; and when Update returns 1 copies GetParams()
// back into battleOptions, deletes it and acts on the result words.
#include <memory>

#include "platform/core/win32_types.h"

class CManageInput;

namespace vq4 {

class CD3DSquare;
class CManageD3D;

// The parameter block and the cursor rules, apart from any device.
namespace battle_menu {

// The menu's parameter block (the system manager's battleOptions).
enum Option {
  kOptionTraining = 0,   // set by the battle for training
  kOptionDummy = 1,      // item 0: dummy behaviour 0 to 7
  kOptionGuard = 2,      // item 1: guard setting 0 to 3
  kOptionRecovery = 3,   // item 2: recovery choice 0 to 3
  kOptionCounter = 4,    // item 3: counter setting 0 to 3
  kOptionFlagE = 5,      // items 4 to 7: flags E, F, G, H
  kOptionFlagH = 8,
  kOptionFightAgain = 9,  // result: item 8 confirmed
  kOptionPlayback = 10,   // set by the battle in replay playback
  kOptionSaveReplay = 11,  // result: item 9 confirmed
  kOptionEndBattle = 12,   // result: item 9 or 10 confirmed
  kOptionCount = 13
};

constexpr int kFadingIn = 98;
constexpr int kFadingOut = 99;
constexpr int kFadeSteps = 20;
constexpr int kItemFightAgain = 8;
constexpr int kItemSaveReplay = 9;
constexpr int kItemEnd = 10;
constexpr int kItemReturn = 11;

// The inputs of one step, as triggered by either player.
enum MenuInput { kLeft = 1 << 0, kRight = 1 << 1, kUp = 1 << 2, kDown = 1 << 3, kConfirm = 1 << 4 };

// The first item the cursor reaches and the menu lists.
int FirstItem(const int* params);
// The item the cursor wraps to going down from the last.
int WrapDownItem(const int* params);
// The largest value of a training item (0 to 7), and whether it wraps.
int ItemMaximum(int item);
bool ItemWraps(int item);
// A training item's value kept in its range (what is shown for it).
int ItemValue(const int* params, int item);
// One step of a running menu (cursor 0 to 11): moves the cursor, changes
// values, confirms (cursor becomes kFadingOut). Returns the inputs it used.
int Step(int* cursor, int* params, int inputs);

}  // namespace battle_menu

class CBattleMenu {
 public:
  CBattleMenu();
  ~CBattleMenu();
  CBattleMenu(const CBattleMenu&) = delete;
  CBattleMenu& operator=(const CBattleMenu&) = delete;

  // Copies the 13-word block and keeps the input manager (not owned).
  // E_POINTER for a null environment or block, E_FAIL when a plane cannot be made.
  HRESULT Init(CManageD3D* environment, const int* params, CManageInput* input);
  // One step: 1 once the menu has closed, else 0.
  HRESULT Update();
  HRESULT Draw();

  const int* GetParams() const { return params; }
  int GetCursor() const { return cursor; }
  int GetCounter() const { return counter; }
  float GetFadeAlpha() const;
  CD3DSquare* GetMenuPlane() const { return menuPlane.get(); }

 private:
  // One 256 x 30 row of the picture's left (0) or right (1) half, `top` texels down.
  HRESULT DrawRow(float x, float y, int half, float top, float alpha);

  std::unique_ptr<CD3DSquare> menuPlane;
  std::unique_ptr<CD3DSquare> fadePlane;
  CManageD3D* environment;
  CManageInput* input;
  int params[battle_menu::kOptionCount];
  int cursor;
  int counter;
};

}  // namespace vq4

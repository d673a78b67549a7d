#pragma once
// The battle's pause menu of this edition ("バトルメニュー"). While it exists the
// battle does not step. It darkens the scene, lists its rows from the picture
// "obj/tex_sys21.bmt", lets either player move the cursor and change the
// training settings (TrainingState words 1 to 8), and closes on a select with
// its result in its copy of TrainingState: word 9 restart, word 11 save the
// replay, word 12 leave; none of them: back to the battle.
//
// The battle creates one on the pause button, Init with its TrainingState;
// calls Update in place of its step, and on 1 reads GetState(), deletes the
// menu and acts on the words; draws it after everything else.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/win32_types.h"

class CManageInput;

namespace vq3 {

class CD3DSquare;
class CManageD3D;

// The cursor rules and the picture's layout, apart from any device.
namespace battle_menu {

constexpr int kWords = 13;
// TrainingState words the menu reads and writes.
enum Word {
  kWordTraining = 0,
  kWordBehaviour = 1,  // row 0: 0..7
  kWordGuard = 2,      // row 1: 0..3
  kWordAuto = 3,       // row 2: 0..3
  kWordJuggle = 4,     // row 3: 0..3, stops at the ends
  kWordGaugeOwn = 5,   // rows 4..7: words 5..8, 0/1
  kWordRestart = 9,
  kWordPlayback = 10,
  kWordSave = 11,
  kWordLeave = 12,
};

constexpr int kOpening = 98;
constexpr int kClosing = 99;
constexpr int kFadeSteps = 20;
constexpr int kRowRestart = 8;
constexpr int kRowSave = 9;
constexpr int kRowLeave = 10;
constexpr int kRowBack = 11;

// The triggered inputs of one step, as either player gave them.
enum Input { kLeft = 1 << 0, kRight = 1 << 1, kUp = 1 << 2, kDown = 1 << 3, kSelect = 1 << 4 };

// The first row shown: outside training 9 (10 in playback); in training 0 (10 in playback).
int FirstRow(const std::int32_t* state);
// One step of an open menu (cursor 0..11): up, down, right then left, select
// (the cursor becomes kClosing). Returns the inputs it acted on.
int Step(int* cursor, std::int32_t* state, int inputs);
// The fade factor a: counter x 0.05 while opening, 1 - counter x 0.05 while closing, else 1.
float Fade(int cursor, int counter);

// One render of the menu plane.
struct Cell {
  float x = 0.0f, y = 0.0f;
  float width = 256.0f, height = 30.0f;
  float uv[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  float alpha = 1.0f;
};
// The rows and, in training outside playback, the value cells, in drawing order.
std::vector<Cell> Cells(const std::int32_t* state, int cursor, int counter);

}  // namespace battle_menu

class CBattleMenu {
 public:
  CBattleMenu();
  ~CBattleMenu();
  CBattleMenu(const CBattleMenu&) = delete;
  CBattleMenu& operator=(const CBattleMenu&) = delete;

  // Copies the 13 words. E_POINTER (shown) for a null environment or state;
  // E_FAIL when a plane cannot be made.
  HRESULT Init(CManageD3D* environment, const std::int32_t* state);
  // One step: 1 once the menu has closed (read GetState()), else 0.
  HRESULT Update(CManageInput* input);
  HRESULT Draw();

  const std::int32_t* GetState() const { return state; }
  int GetCursor() const { return cursor; }
  int GetCounter() const { return counter; }
  CD3DSquare* GetMenuPlane() const { return menuPlane.get(); }
  CD3DSquare* GetFadePlane() const { return fadePlane.get(); }

 private:
  CManageD3D* environment;
  std::unique_ptr<CD3DSquare> menuPlane;
  std::unique_ptr<CD3DSquare> fadePlane;
  std::int32_t state[battle_menu::kWords];
  int cursor;
  int counter;
  int texture;
};

}  // namespace vq3

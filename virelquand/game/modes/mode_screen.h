#pragma once
// What the mode screens of this edition share: the menu way of reading the
// players' inputs (either player, an acted-on input then waits out its
// repeat delay for both), the menu sounds, the keys read outside
// DirectInput, and screen planes cut from picture sheets.
#include <string>

#include "platform/core/win32_types.h"

class CManageInput;

namespace vq3 {

class CD3DSquare;
class CManageD3D;
class CManageGameSystem;

// Inputs of the input manager.
enum MenuInput {
  kInputLeft = 0,
  kInputRight = 1,
  kInputUp = 2,
  kInputDown = 3,
  kInputButton1 = 4,  // confirm
  kInputButton2 = 5,  // back
  kInputButton3 = 6,
  kInputButton4 = 7,
};

// Menu sounds.
enum MenuSound { kSeConfirm = 1, kSeMove = 2, kSeBack = 3 };

// The system effects of the mode screens and their colours.
constexpr int kEffectLogo = 1;
constexpr int kEffectFadeIn = 10;   // from a colour into the picture
constexpr int kEffectFadeOut = 11;  // from the picture into a colour
constexpr int kFadeBlack = 0;
constexpr int kFadeWhite = 0xFFFFFF;

// True when either player triggered the input; *player (when given) says
// who, player 0 first.
bool TriggeredByAny(CManageInput* input, int which, int* player = nullptr);
bool HeldByAny(CManageInput* input, int which);
// Starts the input's repeat delay for both players, so one press acts once.
void Consume(CManageInput* input, int which);
// Plays a menu sound; E_FAIL when the sound failed.
HRESULT PlayMenuSe(CManageGameSystem* gameSystem, int n);

// True while a network battle runs: the two machines step their menus in
// lock-step from the exchanged inputs.
bool InNetworkBattle();
// Escape as the menus read it: only while the game's window has the focus
// (keys pressed for another program never count), and never during a
// network battle, where the other machine would not hear it and would be
// left alone in the lock-step (there the players leave with the buttons
// both machines see).
bool EscapePressed();

// A plane on the logical screen (vertex type 5) with the picture (none: a
// plane the mode binds its own texture for), or null when it could not be
// made; the picture's failure is logged by the plane.
CD3DSquare* CreateScreenPlane(CManageD3D* environment, float width, float height, float x, float y, int blendMode,
                              const char* picture);
// Shows the texel rectangle (x0, y0)-(x1, y1) of a sheet of the given size.
void ShowTexels(CD3DSquare* plane, float x0, float y0, float x1, float y1, float sheetWidth, float sheetHeight);
void ShowUV(CD3DSquare* plane, float u0, float v0, float u1, float v1);
void MovePlane(CD3DSquare* plane, float x, float y);
void SizePlane(CD3DSquare* plane, float width, float height);
void TintPlane(CD3DSquare* plane, float r, float g, float b, float a);
// Binds the plane's picture on stage 0 and sets its blend mode, then draws it.
HRESULT DrawPlane(CManageD3D* environment, CD3DSquare* plane);
// Depth writing and the depth test off, for the screens' flat pictures.
void FlatDrawing(CManageD3D* environment);

// "<stem>.bmt" of a number, or "<stem>.bma" when the archives hold no such
// ".bmt" ("obj/tex_sell%02d" gives "obj/tex_sell04.bmt").
std::string PictureName(const char* stemFormat, int number);

// Deletes and clears.
template <class T>
void DeleteAndClear(T*& p) {
  delete p;
  p = nullptr;
}

}  // namespace vq3

#pragma once
// What the menu modes share: reading the players' inputs the menu way (any
// side, consumed by starting the repeat timer of both players), the menu
// sounds, screen planes cut from a picture sheet, and the 16-bit textures
// the modes write text into.
#include <string>

#include "platform/d3d9/d3d9.h"

namespace vq4 {

class CManageD3D;
class CManageSystem;
class CD3DSquare;

// Inputs of the input manager.
enum MenuInput {
  kInputLeft = 0,
  kInputRight = 1,
  kInputUp = 2,
  kInputDown = 3,
  kInputButton1 = 4,  // decide
  kInputButton2 = 5,  // cancel
  kInputButton3 = 6,
  kInputButton4 = 7,
  kInputFunction1 = 8,
};

// Menu sounds.
enum MenuSound { kSeDecide = 1, kSeCursor = 2, kSeCancel = 3 };

// The system effects of the mode screens.
constexpr int kEffectFadeFrom = 10;  // from a colour into the picture
constexpr int kEffectFadeInto = 11;  // from the picture into a colour

// True when the player triggered the input (and its repeat timer has run out).
bool MenuTriggered(const CManageSystem* system, int player, int input);
// True when either player triggered it; *player (when given) says who, 0 first.
bool MenuTriggeredByAny(const CManageSystem* system, int input, int* player = nullptr);
// Starts the input's repeat timer for both players, so one press acts once.
void ConsumeMenuInput(const CManageSystem* system, int input);
// Plays a sound effect through the game's sound manager (none: nothing, 0).
HRESULT PlayMenuSe(const CManageSystem* system, int n);

// A plane on the logical screen (vertex type TLV_T) with the picture, or null
// when it could not be made.
CD3DSquare* CreateScreenPlane(CManageD3D* environment, float width, float height, float x, float y, int blendMode,
                              const char* picture);
// Shows the texel rectangle (x0, y0)-(x1, y1) of a sheet of the given size.
void SetSheetRegion(CD3DSquare* plane, float x0, float y0, float x1, float y1, float sheetWidth, float sheetHeight);
void MovePlane(CD3DSquare* plane, float x, float y);
void ResizePlane(CD3DSquare* plane, float width, float height);
void ColourPlane(CD3DSquare* plane, float r, float g, float b, float a);
// Update then Render.
HRESULT DrawPlane(CD3DSquare* plane);

// The picture "<stem>.bmt" of a number, or "<stem>.bma" when the archives hold
// no such ".bmt" ("obj/tex_sell%02d" gives "obj/tex_sell04.bmt").
std::string PictureName(const char* stemFormat, int number);

// A managed A4R4G4B4 texture for text, cleared to transparent; null on failure.
IDirect3DTexture9* CreateTextTexture(CManageD3D* environment, UINT width, UINT height);
// Clears every texel to transparent; false when the texture cannot be locked.
bool ClearTextTexture(IDirect3DTexture9* texture);

}  // namespace vq4

#pragma once
// How the battle turns a player's input word into the word a character
// takes each step: which way the character faces on the screen (from the
// camera's own eye, target and field of view, never from the device), then
// left and right made back and forward by that facing.
namespace vq3 {

class CCharacter;
class CManageCamera;

// 1 when a point ten units ahead of the character (its rotation applied to
// (0, 0, -10)) lies to the right of its position on the camera's screen.
int ScreenFacing(const CCharacter& c, const CManageCamera& camera);
// Up wins over down and left over right; facing left (0) swaps 0x1 and 0x4.
int ShapeInputWord(int word, int screenFacing);

}  // namespace vq3

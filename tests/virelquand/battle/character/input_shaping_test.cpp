// The screen facing and the input word a character takes: the facing from
// the camera's own eye, target and field of view (no device, no window),
// and left and right swapped for a character facing left on the screen.
#include "virelquand/battle/character/input_shaping.h"

#include <gtest/gtest.h>

#include "virelquand/battle/character/character.h"
#include "virelquand/engine/draw/manage_camera.h"

using namespace vq3;

namespace {

TEST(InputShaping, ScreenFacingFromTheCamera) {
  struct Case {
    float eyeZ;    // the camera looks from here along z at the origin
    float facing;  // the character's facing (y rotation)
    float x;       // and where it stands
    int expected;
  };
  // From +z the world's -x is the screen's right; from -z its +x. A facing
  // of 90 looks towards -x, -90 towards +x; 0 and 180 look along the view.
  const Case cases[] = {
      {60, 90, 0, 1},   {60, -90, 0, 0},  {-60, 90, 0, 0}, {-60, -90, 0, 1},
      {60, 90, -20, 1}, {60, -90, 25, 0}, {60, 0, 0, 0},   {60, 180, 0, 0},
  };
  for (const Case& k : cases) {
    CManageCamera camera;
    camera.eye = D3DXVECTOR3(0, 20, k.eyeZ);
    camera.target = D3DXVECTOR3(0, 10, 0);
    camera.fov = 30.0f;
    CCharacter c;
    c.position = D3DXVECTOR3(k.x, 0, 0);
    c.rotation = D3DXVECTOR3(0, k.facing, 0);
    EXPECT_EQ(ScreenFacing(c, camera), k.expected) << k.eyeZ << " " << k.facing << " " << k.x;
  }
}

TEST(InputShaping, LeftAndRightFollowTheFacing) {
  struct Case {
    int word, facing, expected;
  };
  const Case cases[] = {
      {0x1, 1, 0x1},  {0x1, 0, 0x4},  {0x4, 1, 0x4},  {0x4, 0, 0x1},
      {0x5, 1, 0x4},  {0x5, 0, 0x1},  // both: left wins, then the swap
      {0xA, 1, 0x8},  {0xA, 0, 0x8},  // up and down: up
      {0xF, 0, 0x9},  {0x2, 0, 0x2},  {0x0, 0, 0x0},
      {0xF0 | 0x4, 0, 0xF1},          // buttons are kept
      {0xC011, 1, 0xC011}, {0xC011, 0, 0xC014},
  };
  for (const Case& k : cases) EXPECT_EQ(ShapeInputWord(k.word, k.facing), k.expected) << std::hex << k.word;
}

}  // namespace

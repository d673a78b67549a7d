#pragma once
// Which way a fighter faces on the screen, and the input word as the fighter
// sees it: both editions turn a player's left and right into back and
// forward this way each step. The answer comes from the camera's own eye,
// target and field of view, computed on the CPU, never from the device, so
// that a window, full screen and a headless run agree.
#include "common/core/camera_motion.h"
#include "platform/d3dx/d3dx_math.h"

namespace vq {

// View × projection of the camera (its eye, target, field of view and
// planes; the 640 × 480 screen's width-to-height ratio).
D3DXMATRIX CameraViewProjection(const CameraMotion& camera);
// 1 when `ahead` lies to the right of `position` on the 640 × 480 screen of
// viewProjection (x compared after the division by w; w = 0 divides by 1),
// else 0.
int LiesRightOnScreen(const D3DXMATRIX& viewProjection, const D3DXVECTOR3& position, const D3DXVECTOR3& ahead);
// The player's input word as the fighter sees it: up wins over down, left
// over right, and facing left on the screen (facesRight 0) swaps left 0x4
// and right 0x1, so that 0x1 is always forward. Other bits are kept.
int RelativeInputWord(int word, int facesRight);

}  // namespace vq

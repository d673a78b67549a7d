/*
 * Builds the camera's view-projection on the CPU, projects two points to screen x to tell which
 * way a fighter faces, and remaps the input word so that 0x1 means forward.
 */
#include "common/core/screen_facing.h"

namespace vq {

D3DXMATRIX CameraViewProjection(const CameraMotion& camera) {
  D3DXMATRIX view, projection, both;
  const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
  D3DXMatrixLookAtLH(&view, &camera.eye, &camera.target, &up);
  D3DXMatrixPerspectiveFovLH(&projection, D3DXToRadian(camera.fov), 640.0f / 480.0f, camera.nearPlane,
                             camera.farPlane);
  D3DXMatrixMultiply(&both, &view, &projection);
  return both;
}

namespace {

// Only the x column and the w column of the matrix are used, and clip x from -1 to 1 becomes
// pixels 0 to 640: clip x 0.5 gives (0.5 + 1) * 640 * 0.5 = 480.
float ScreenX(const D3DXMATRIX& m, const D3DXVECTOR3& p) {
  const float w = p.x * m.m[0][3] + p.y * m.m[1][3] + p.z * m.m[2][3] + m.m[3][3];
  const float t = w != 0.0f ? 1.0f / w : 1.0f;
  const float cx = p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0];
  return (cx * t + 1.0f) * 640.0f * 0.5f;
}

}  // namespace

int LiesRightOnScreen(const D3DXMATRIX& viewProjection, const D3DXVECTOR3& position, const D3DXVECTOR3& ahead) {
  return ScreenX(viewProjection, ahead) > ScreenX(viewProjection, position) ? 1 : 0;
}

int RelativeInputWord(int word, int facesRight) {
  constexpr int kUp = 0x8, kDown = 0x2, kLeft = 0x4, kRight = 0x1;
  // Up 0x8 and down 0x2 held together leave only up, so at most one bit of each pair survives.
  if ((word & kUp) && (word & kDown)) word &= ~kDown;
  if ((word & kLeft) && (word & kRight)) word &= ~kRight;
  if (!facesRight) {
    // Both bits are read before they are cleared, so each one moves to the other's place instead
    // of being lost.
    const int right = word & kRight, left = word & kLeft;
    word &= ~(kRight | kLeft);
    if (right) word |= kLeft;
    if (left) word |= kRight;
  }
  return word;
}

}  // namespace vq

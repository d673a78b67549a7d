#pragma once
// The draw of an effect made of parts: depth states and parts in a fixed
// order. Parts that were not made (null) are passed over, so a class can list
// its detail parts whether they exist or not.
//
//   DrawOrder draw(g_pEffectD3D);
//   draw.Depth(0, 1).Render(meshM2);
//   if (frame <= 24) draw.Render(meshM1).ZTest(0).Render(planeC);
//   return draw.Result();
//
// By default the first part whose render fails stops the draw (the later
// parts are not rendered) and Result is E_FAIL; a draw made with
// kIgnoreFailures renders everything and returns 0.
#include "platform/core/win32_types.h"

namespace vq4 {

class CManageD3D;
class CD3DSquare;
class CD3DModel;

class DrawOrder {
 public:
  enum Failures { kStopAtFailure, kIgnoreFailures };
  explicit DrawOrder(CManageD3D* environment, Failures failures = kStopAtFailure)
      : environment_(environment), failures_(failures) {}

  // D3DRS_ZWRITEENABLE, then D3DRS_ZENABLE, through the environment's cache.
  DrawOrder& Depth(DWORD write, DWORD test);
  DrawOrder& ZWrite(DWORD write);
  DrawOrder& ZTest(DWORD test);

  DrawOrder& Render(CD3DSquare* plane);
  DrawOrder& Render(CD3DModel* mesh);  // without the ground shadow
  // Several parts in order.
  template <class First, class Second, class... Rest>
  DrawOrder& Render(First* first, Second* second, Rest*... rest) {
    Render(first);
    Render(second);
    if constexpr (sizeof...(Rest) > 0) Render(rest...);
    return *this;
  }

  // 0, or E_FAIL after a failed part (never with kIgnoreFailures).
  HRESULT Result() const { return failed_ == 0 ? 0 : E_FAIL; }
  // The failed part's own result, or 0: for draws that return their one
  // part's result.
  HRESULT PartResult() const { return failed_; }

 private:
  void Take(HRESULT result);

  CManageD3D* environment_;
  Failures failures_;
  HRESULT failed_ = 0;
};

}  // namespace vq4

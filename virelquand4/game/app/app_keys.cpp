/*
 * Key checks limited to the game's window. The window check is passed to the common helper, and
 * the application checks use the process-wide application's window, returning false when there is
 * none.
 */
#include "virelquand4/game/app/app_keys.h"

#include "platform/win/winuser.h"
#include "common/core/window_steps.h"
#include "virelquand4/engine/frame/app_window.h"

namespace vq4 {

bool IsKeyDownInWindow(HWND window, int virtualKey) { return vq::IsKeyDownInWindow(window, virtualKey); }

bool IsAppKeyDown(int virtualKey) {
  CAppWindow* app = CAppWindow::Application();
  return app && IsKeyDownInWindow(app->Window(), virtualKey);
}

bool IsAppEscapeDown() { return IsAppKeyDown(VK_ESCAPE); }

}  // namespace vq4

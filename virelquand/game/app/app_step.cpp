/*
 * Holds the process-wide network battle link and start hooks, and computes the input manager's
 * per-frame milliseconds and the play clock's one-second ticks.
 */
#include "virelquand/game/app/app_step.h"

#include "virelquand/game/app/net_link.h"
#include "virelquand/game/app/start_hooks.h"

namespace vq3 {

CNetLink* g_pNetBattle = nullptr;

StartHooks& GameStartHooks() {
  static StartHooks hooks;
  return hooks;
}

int InputElapsedMs(unsigned drawRate) { return static_cast<int>(16u * 60u / (drawRate ? drawRate : 1u)); }

bool PlayClock::Step() {
  value_ += 16.0f * 0.001f;
  if (value_ > 1.0f) {
    value_ -= 1.0f;
    return true;
  }
  return false;
}

}  // namespace vq3

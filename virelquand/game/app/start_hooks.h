#pragma once
// What the program hands the game before WinMain runs: the code points of a
// network-play controller and the maker of the network battle. Unset, the
// game runs alone and a command word finds no network battle to start.
#include "virelquand/game/app/net_link.h"
#include "virelquand/game/system/code_point_hooks.h"

namespace vq3 {

struct StartHooks {
  CodePointHooks codePoints;
  NetBattleStarter startNetBattle = nullptr;
};

// The process-wide hooks WinMain reads (main() fills them first).
StartHooks& GameStartHooks();

}  // namespace vq3

#pragma once
// The TCP network battle offered to the application as its network link:
// what main() hands the game for the command words "netvssv" and "netvscl".
#include "virelquand/game/app/net_link.h"

namespace vq3 {

// Makes the TCP battle for `side`, brings the selections it adopts into the
// roster's ranges, and completes its connection (the settings' frame rate,
// rules and the records' last selections may change). Null after a failure,
// which the battle has shown.
CNetLink* StartTcpNetBattle(int side, ConfigBlock* settings, RecordFile* records);

}  // namespace vq3

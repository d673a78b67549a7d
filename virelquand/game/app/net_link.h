#pragma once
// What the application needs of the network battle: the object WinMain makes
// for the command words "netvssv" (side 1, server) and "netvscl" (side 2,
// client), exchanged with on the first logic step of each drawn frame. The
// TCP battle (CNetBattle) is offered to the application through this
// interface; the program's start hooks make it (StartHooks::startNetBattle).
#include "platform/core/win32_types.h"

namespace vq3 {

struct ConfigBlock;
struct RecordFile;

// The sides of a network battle (NetBattleSide of the command line).
enum NetSide { kNetNone = 0, kNetServer = 1, kNetClient = 2 };

class CNetLink {
 public:
  virtual ~CNetLink() = default;
  // kNetServer or kNetClient.
  virtual int Side() const = 0;
  // Sends this side's input word and random index and waits for the peer's;
  // 0, or E_FAIL after its own log line (the game then closes).
  virtual HRESULT ExchangeInput(WORD input, DWORD randomIndex) = 0;
  // The peer's word and random index of the last exchange, the index reduced
  // to a table of `tableCount` values.
  virtual WORD PeerInput() const = 0;
  virtual DWORD PeerRandomIndex(DWORD tableCount) const = 0;
  virtual void Close() = 0;
};

// The process-wide network battle: null when the game runs locally.
extern CNetLink* g_pNetBattle;

// Makes the network battle for `side` and completes its connection before the
// window exists; it may change the settings' frame rate and rule words and the
// records' last selections. Null after a failure (it has shown why).
using NetBattleStarter = CNetLink* (*)(int side, ConfigBlock* settings, RecordFile* records);

}  // namespace vq3

#pragma once
// The network battle ("netvssv" / "netvscl"): two copies of the game on one
// TCP connection. Setup reads "netvs.dat" and makes the connection before the
// window exists: the server sends its settings message and waits for the
// client's acknowledgement, the client adopts the settings. Then, once per
// displayed frame, ExchangeInput sends this side's input word and random
// index and waits for the peer's of the same frame (lock-step). Every call
// blocks the calling thread, each wait bounded by a deadline; no thread of
// its own.
#include <cstdint>
#include <string>

#include "platform/core/mmtime.h"
#include "virelquand/game/net/net_messages.h"

namespace vq3 {

class CNetBattle {
 public:
  // The handshake gives up this long after it starts; a frame's exchange
  // when the peer's message has not come whole within kExchangeTimeoutMs.
  static constexpr DWORD kHandshakeTimeoutMs = 10000;
  static constexpr DWORD kExchangeTimeoutMs = 30000;
  static constexpr int kListenBacklog = 1024;

  CNetBattle() = default;
  ~CNetBattle();
  CNetBattle(const CNetBattle&) = delete;
  CNetBattle& operator=(const CNetBattle&) = delete;

  // Before Setup. The clock of the deadlines (null: timeGetTime and Sleep).
  void SetClock(platform::ClockSource* clock) { clock_ = clock; }
  // The ranges a client brings the adopted selections into.
  void SetMenuLimits(const NetMenuLimits& limits) { limits_ = limits; }
  // The settings file (default "netvs.dat" in the working folder).
  void SetInfoPath(const std::string& path) { infoPath_ = path; }
  // The address the server listens on, host byte order (default any).
  void SetBindAddress(std::uint32_t addressHost) { bindAddress_ = addressHost; }

  // side 1 server, 2 client (NetBattleSide of the command line); 0 does
  // nothing and returns 1. config: the 46 settings words, record: the 700
  // record words. The server sets config word 4 to the file's frame rate;
  // the client adopts the server's frame rate, rules and last selections.
  // 0, E_POINTER, E_INVALIDARG or E_FAIL (after a shown line).
  HRESULT Setup(std::int32_t* config, std::int32_t* record, int side);

  // One frame: sends this side's input word and random index, then waits for
  // the peer's message. 0, or E_FAIL after a log line (connection closed or
  // failed, deadline passed); the battle cannot go on after a failure.
  HRESULT ExchangeInput(WORD input, DWORD randomIndex);

  // The peer's message of the last exchange.
  const NetFrameMessage& PeerMessage() const { return peer_; }
  WORD PeerInput() const { return static_cast<WORD>(peer_.input); }
  // The peer's random index reduced to a table of `tableCount` values
  // (unsigned; 0 for an empty table). The client sets its table's index to it.
  DWORD PeerRandomIndex(DWORD tableCount) const { return tableCount ? peer_.randomIndex % tableCount : 0; }

  void Close();

  int IsReady() const { return ready_; }
  int Side() const { return side_; }
  int Port() const { return port_; }
  const std::uint8_t* ServerAddress() const { return address_; }
  std::int32_t FrameRate() const { return frameRate_; }
  int HandshakeState() const { return state_; }
  DWORD SendCount() const { return sendCount_; }
  // The message sent (server) or received (client).
  const NetConfigMessage& ConfigMessage() const { return configMessage_; }

  // The steps of Setup.
  HRESULT ReadNetVsInfo();
  HRESULT OpenServer();
  HRESULT OpenClient();
  void CloseServer();
  void CloseClient();

 private:
  HRESULT RunServer(std::int32_t* config, std::int32_t* record);
  HRESULT RunClient(std::int32_t* config, std::int32_t* record);

  int ready_ = 0;
  int side_ = 0;
  int port_ = 0;
  std::uint8_t address_[4]{};
  int connection_ = -1;
  int listener_ = -1;
  std::int32_t frameRate_ = 60;
  // 0 none; server 1 waiting for the connection, 2 for the acknowledgement;
  // client 3 connecting, 4 waiting for the settings; 9 done.
  int state_ = 0;
  NetConfigMessage configMessage_;
  DWORD sendCount_ = 0;
  NetFrameMessage peer_;

  platform::ClockSource* clock_ = nullptr;
  NetMenuLimits limits_;
  std::string infoPath_ = "netvs.dat";
  std::uint32_t bindAddress_ = 0;
};

}  // namespace vq3

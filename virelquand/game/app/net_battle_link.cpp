/*
 * Wraps the TCP battle in the CNetLink interface and builds it. StartTcpNetBattle allocates the
 * wrapper, gives the battle the roster's menu limits and an optional loopback bind address, then
 * runs its set-up with the settings and record words. Each interface call forwards to the held
 * CNetBattle, which lives and dies with the wrapper.
 */
#include "virelquand/game/app/net_battle_link.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "virelquand/game/net/net_battle.h"
#include "virelquand/game/system/config_file.h"
#include "virelquand/game/system/record_file.h"

namespace vq3 {

namespace {

class CNetBattleLink : public CNetLink {
 public:
  int Side() const override { return battle_.Side(); }
  HRESULT ExchangeInput(WORD input, DWORD randomIndex) override { return battle_.ExchangeInput(input, randomIndex); }
  WORD PeerInput() const override { return battle_.PeerInput(); }
  DWORD PeerRandomIndex(DWORD tableCount) const override { return battle_.PeerRandomIndex(tableCount); }
  void Close() override { battle_.Close(); }

  CNetBattle& Battle() { return battle_; }

 private:
  CNetBattle battle_;
};

}  // namespace

CNetLink* StartTcpNetBattle(int side, ConfigBlock* settings, RecordFile* records) {
  if (!settings || !records) return nullptr;
  auto* link = new (std::nothrow) CNetBattleLink;
  if (!link) return nullptr;

  // A client keeps the server's selections within what its own menus offer.
  NetMenuLimits limits;
  const RosterLimits& roster = Roster();
  limits.selectableCount = roster.selectableCount;
  // Only the first kNetCast characters, and no more than kCharacterCount, get a colour limit.
  for (int c = 0; c < kNetCast && c < kCharacterCount; ++c) limits.highestColour[c] = roster.highestColour[c];
  link->Battle().SetMenuLimits(limits);
  // Two copies on one machine (the tests) may keep the server to 127.0.0.1.
  if (const char* loopback = std::getenv("VQ_NET_LOOPBACK"); loopback && std::strcmp(loopback, "1") == 0)
    link->Battle().SetBindAddress(0x7F000001u);

  // Any non-zero set-up result deletes the link, so the caller gets null and has nothing to close.
  if (link->Battle().Setup(settings->word, records->word, side) != 0) {
    delete link;
    return nullptr;
  }
  return link;
}

}  // namespace vq3

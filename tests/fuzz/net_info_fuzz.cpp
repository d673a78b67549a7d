// "net.txt": the own name, port and comment and the peer list, parsed and
// applied to the network manager.
#include <cstring>
#include <memory>

#include "tests/fuzz/fuzz_support.h"
#include "virelquand4/game/net/manage_net.h"
#include "virelquand4/game/net/net_info.h"

using namespace vq4;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Run run(size, 8, 1 << 20);
  NetInfo info;
  // The checks below run even when parsing fails, so a refused file must still leave terminated
  // texts and bounded peers.
  const NetInfoError error = ParseNetInfo(data, size, info);
  fuzz::Expect(std::memchr(info.name, 0, sizeof info.name) && std::memchr(info.comment, 0, sizeof info.comment),
               "the texts are terminated");
  fuzz::Expect(info.peers.size() <= static_cast<std::size_t>(kNetMaxPeers), "at most 100 peers");
  for (const NetInfoPeer& p : info.peers) {
    fuzz::Expect(std::memchr(p.label, 0, sizeof p.label) != nullptr, "a label is terminated");
    fuzz::Expect(p.port >= 1024 && p.port < 49152, "a peer's port is one the game sends to");
  }
  // Only a file parsed without error has its own port checked and is applied to the manager.
  if (error != NetInfoError::kNone) return 0;
  fuzz::Expect(info.port >= 1024 && info.port < 49152, "the own port is one the game binds");
  fuzz::Fresh<CManageNet> net;
  net->ApplyNetInfo(info);
  // The count must equal the parsed list exactly, with no peer dropped or added.
  fuzz::Expect(net->peerCount == info.peers.size(), "every peer is listed");
  return 0;
}

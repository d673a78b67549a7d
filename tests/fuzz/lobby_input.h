#pragma once
// The lobby target's input: one byte of state flags (what the manager is
// doing when the datagrams arrive), then datagrams, each a sender byte, a
// little-endian 16-bit length and that many bytes.
#include <cstdint>
#include <vector>

namespace fuzz {

enum LobbyStateFlag : std::uint8_t {
  kStateLobbyOpen = 1,      // the lobby answers queries and takes challenges
  kStateOwnWaiting = 2,     // own state 1 (free), else 2 (busy)
  kStateChallengeSent = 4,  // a challenge to the first peer awaits its answer
  kStateBattle = 8,         // a battle's lock-step waits for the remote input
};

enum LobbySender : std::uint8_t { kFromPeerB = 0, kFromPeerC = 1, kFromStranger = 2, kSenderCount = 3 };

struct LobbyInputWriter {
  explicit LobbyInputWriter(std::uint8_t flags) : bytes{flags} {}
  void Add(std::uint8_t sender, const std::vector<std::uint8_t>& datagram) {
    bytes.push_back(sender);
    bytes.push_back(static_cast<std::uint8_t>(datagram.size()));
    bytes.push_back(static_cast<std::uint8_t>(datagram.size() >> 8));
    bytes.insert(bytes.end(), datagram.begin(), datagram.end());
  }
  std::vector<std::uint8_t> bytes;
};

}  // namespace fuzz

#pragma once
// The two sides of the start of a match, as plain state machines over the
// datagrams received: the host waits for a guest's CONNECT and answers it,
// the guest waits for its host's answer.
#include <cstddef>
#include <cstdint>

#include "tools/netpilot/net_play_settings.h"
#include "tools/netpilot/transport.h"

namespace netpilot {

class HostHandshake {
 public:
  enum Action {
    kIgnore,  // no answer (a sender that cannot be answered)
    kReject,  // answer the sender with REJECT and go on listening
    kAccept,  // the sender is the guest: answer with ACCEPT, the match starts
  };
  // A CONNECT with the tag and this protocol's version from a sender with an
  // address and a port is accepted; every other datagram is rejected.
  Action OnDatagram(const uint8_t* data, size_t size, const PeerAddress& from) const;
};

class GuestHandshake {
 public:
  enum Result {
    kWait,             // not from the host asked: ignored
    kAccepted,         // the host's settings, side set to 2
    kRejected,         // "Remote host reject."
    kNoResponse,       // another type from the host: "Remote host no response."
    kInvalidSettings,  // an ACCEPT whose settings are out of range
  };
  explicit GuestHandshake(const PeerAddress& host) : host_(host) {}
  Result OnDatagram(const uint8_t* data, size_t size, const PeerAddress& from, NetPlaySettings* settings) const;

 private:
  PeerAddress host_;
};

}  // namespace netpilot

/*
 * Turns one received datagram into each side's next handshake step; neither side keeps state
 * beyond the guest's host address.
 */
#include "tools/netpilot/handshake.h"

#include "tools/netpilot/packet.h"

namespace netpilot {

HostHandshake::Action HostHandshake::OnDatagram(const uint8_t* data, size_t size, const PeerAddress& from) const {
  // A zero address or port cannot be answered, so nothing is sent.
  if (from.ip == 0 || from.port == 0) return kIgnore;
  return IsValidConnect(data, size) ? kAccept : kReject;
}

GuestHandshake::Result GuestHandshake::OnDatagram(const uint8_t* data, size_t size, const PeerAddress& from,
                                                  NetPlaySettings* settings) const {
  if (!(from == host_)) return kWait;
  const auto type = ReadPacketType(data, size);
  if (type == PKT_REJECT) return kRejected;
  const auto accepted = ReadAccept(data, size);
  if (!accepted) return kNoResponse;
  if (!IsAdoptable(*accepted)) return kInvalidSettings;
  *settings = *accepted;
  // Side 2 marks the guest; it overwrites the host's own side word, which AskHostSettings sets to
  // 1.
  settings->words[NetPlaySettings::kSide] = 2;
  return kAccepted;
}

}  // namespace netpilot

// Lobby messages: datagrams from listed peers and from strangers, fed to the
// network manager's dispatcher in a lobby, challenge or battle state (see
// lobby_input.h), and decoded one by one.
#include <cstring>
#include <memory>

#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/lobby_input.h"
#include "virelquand4/game/net/manage_net.h"

using namespace vq4;

namespace {

// A transport that sends nothing and only checks that each reply is between 1 and kNetPacketSize
// bytes long.
class Discard : public INetTransport {
 public:
  HRESULT Send(const NetPacket& packet) override {
    fuzz::Expect(packet.outLength > 0 && packet.outLength <= kNetPacketSize, "a reply fits its packet");
    return S_OK;
  }
};

// Builds 10.0.0.last with the port in network byte order, so last 2 and 3 match the two listed
// peers' addresses and ports.
sockaddr_in Address(BYTE last, int port) {
  sockaddr_in a;
  std::memset(&a, 0, sizeof a);
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<USHORT>(port));
  a.sin_addr.S_un.S_un_b = {10, 0, 0, last};
  return a;
}

// Runs every decoder on the same bytes, whatever kind of message they hold, and checks the texts
// only after a status decodes.
void Decode(const BYTE* d, int n) {
  LobbyStatus status;
  if (DecodeLobbyStatus(d, n, status)) {
    fuzz::Expect(std::memchr(status.name, 0, sizeof status.name) && std::memchr(status.comment, 0, sizeof status.comment),
                 "decoded texts are terminated");
  }
  LobbyChallenge challenge;
  DecodeLobbyChallenge(d, n, challenge);
  LobbySettings settings;
  DecodeLobbySettings(d, n, settings);
  LobbyInput input;
  DecodeLobbyInput(d, n, input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first byte holds the state flags, so an empty input has nothing to run.
  if (size < 1) return 0;
  fuzz::Run run(size, 4, 1 << 20);
  Discard transport;
  fuzz::Fresh<CManageNet> net;
  NetInfo info{};
  std::strcpy(info.name, "me");
  info.port = 12000;
  info.peers.push_back(NetInfoPeer{{10, 0, 0, 2}, 12001, " b"});
  info.peers.push_back(NetInfoPeer{{10, 0, 0, 3}, 12002, " c"});
  net->ApplyNetInfo(info);
  net->SetTransport(&transport);
  const sockaddr_in senders[fuzz::kSenderCount] = {Address(2, 12001), Address(3, 12002), Address(9, 40000)};

  const BYTE flags = data[0];
  if (flags & fuzz::kStateLobbyOpen) {
    const int settings[4] = {2, 1, 2, 0};
    net->OpenLobby(settings);
  }
  // Without kStateOwnWaiting the own state is set to busy after the lobby was opened.
  if (!(flags & fuzz::kStateOwnWaiting)) net->own.state = CManageNet::kPeerBusy;
  if (flags & fuzz::kStateChallengeSent) net->SendChallenge(0);
  if (flags & fuzz::kStateBattle) {
    // What StartSync leaves, without its sending thread: the frame step waits.
    net->opponent = net->peers[0];
    // Bits 4 to 7 choose the first setting from 1 to 5. For example, flags 0x38 give (3 % 5) + 1 =
    // 4.
    net->agreedSettings = LobbySettings{{1 + (flags >> 4) % 5, 1, 2, 0}};
    net->battleActive = 1;
    net->waiting = 1;
  }

  std::size_t pos = 1;
  // Each datagram needs a sender byte and two length bytes, so fewer than three remaining bytes
  // end the loop.
  while (size - pos >= 3) {
    const sockaddr_in& from = senders[data[pos] % fuzz::kSenderCount];
    std::size_t length = data[pos + 1] | (data[pos + 2] << 8);
    pos += 3;
    // A length beyond the rest of the input is cut to what is left. For example, 5 bytes left and
    // a length of 300 give 5.
    if (length > size - pos) length = size - pos;
    // A datagram is cut to the receive buffer.
    const int n = static_cast<int>(length < kNetPacketSize ? length : kNetPacketSize);
    // At least one byte is allocated, so a zero-length datagram still passes a real pointer.
    std::unique_ptr<BYTE[]> datagram(new BYTE[n > 0 ? n : 1]);
    if (n > 0) std::memcpy(datagram.get(), data + pos, static_cast<std::size_t>(n));
    // pos advances by the full length, not by n, so bytes cut past the packet size are skipped
    // rather than read as the next header.
    pos += length;
    Decode(datagram.get(), n);
    const DWORD frameBefore = net->remoteFrame;
    net->Dispatch(datagram.get(), n, from);
    if (net->battleActive) {
      fuzz::Expect(net->remoteFrame >= frameBefore, "the remote frame never goes back");
      if (!net->waiting) net->waiting = 1;  // the next step waits again
      net->DeliverNextInput();
    }
  }
  // StopSync runs before net's destructor runs at return.
  net->StopSync();
  return 0;
}

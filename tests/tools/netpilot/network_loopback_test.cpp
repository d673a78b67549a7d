// Two network objects on 127.0.0.1, host and guest, over real UDP sockets:
// the inputs of every frame arrive once and in order through lost and
// doubled datagrams, a stranger is answered and changes nothing, and the end
// of a match reaches the other side (QUIT, or silence past the time-out).
#include "tools/netpilot/network.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/free_ports.h"
#include "tools/netpilot/packet.h"

namespace netpilot {
namespace {

constexpr uint32_t kLoopback = 0x7F000001;

// A UDP socket whose INPUT datagrams can be lost or sent twice, and which can
// fall silent altogether.
class LossyTransport final : public DatagramTransport {
 public:
  std::atomic<int> dropEvery{0};       // every n-th INPUT is lost
  std::atomic<int> duplicateEvery{0};  // every n-th INPUT goes out twice
  std::atomic<bool> dropInputs{false};
  std::atomic<bool> silent{false};

  int Bind(const PeerAddress& local) override { return udp_.Bind(local); }
  int SendTo(const uint8_t* data, size_t size, const PeerAddress& to) override {
    if (silent) return 0;
    if (ReadPacketType(data, size) == PKT_INPUT) {
      const int n = ++inputs_;
      if (dropInputs || (dropEvery > 0 && n % dropEvery == 0)) return 0;
      if (duplicateEvery > 0 && n % duplicateEvery == 0) udp_.SendTo(data, size, to);
    }
    return udp_.SendTo(data, size, to);
  }
  long ReceiveFrom(uint8_t* buffer, size_t capacity, PeerAddress* from, int timeoutMs, int* error) override {
    return udp_.ReceiveFrom(buffer, capacity, from, timeoutMs, error);
  }

 private:
  UdpTransport udp_;
  std::atomic<int> inputs_{0};
};

class NetpilotLoopback : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::vector<int> ports = vq::test::ClaimFreePorts(1);
    ASSERT_EQ(ports.size(), 1u);
    options.bindAddress = kLoopback;
    options.port = static_cast<uint16_t>(ports[0]);
    options.receivePoll = std::chrono::milliseconds(20);
  }

  // Host and guest through the handshake, with frame skip `skip`.
  void Connect(int skip) {
    auto h = std::make_unique<LossyTransport>();
    auto g = std::make_unique<LossyTransport>();
    hostWire = h.get();
    guestWire = g.get();
    host = std::make_unique<network>(hostMessages, options, std::move(h));
    guest = std::make_unique<network>(guestMessages, options, std::move(g));
    NetPlaySettings settings;
    settings.words = {skip, 1, 60, 2, 0, 1, 1, 0, 1, 0, 0, 0, 0, 0};
    std::thread hosting([&] { host->HostSession(settings); });
    const NetPlaySettings got = guest->ConnectSession(kLoopback);
    hosting.join();
    ASSERT_EQ(got.FrameSkip(), skip);
    ASSERT_TRUE(host->InPlay());
    ASSERT_TRUE(guest->InPlay());
  }

  // The next `count` remote inputs posted to `queue`; stops early at a
  // failure (whose text goes to `failure`) or after the time.
  static std::vector<uint16_t> Remote(ThreadMessageQueue& queue, size_t count, std::string* failure = nullptr,
                                      std::chrono::milliseconds time = std::chrono::seconds(5)) {
    std::vector<uint16_t> words;
    const auto deadline = std::chrono::steady_clock::now() + time;
    while (words.size() < count && std::chrono::steady_clock::now() < deadline) {
      const auto m = queue.WaitFor(std::chrono::milliseconds(50));
      if (!m) continue;
      if (m->message == NPM_REMOTE_INPUT) words.push_back(static_cast<uint16_t>(m->first));
      if (m->message == NPM_ERROR || m->message == NPM_PEER_QUIT) {
        if (failure) *failure = m->message == NPM_ERROR ? m->text : "peer quit";
        break;
      }
    }
    return words;
  }

  // The first message other than a remote input within the time.
  static std::optional<ThreadMessage> Event(ThreadMessageQueue& queue, std::chrono::milliseconds time) {
    const auto deadline = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < deadline) {
      const auto m = queue.WaitFor(std::chrono::milliseconds(20));
      if (m && m->message != NPM_REMOTE_INPUT) return m;
    }
    return std::nullopt;
  }

  NetworkOptions options;
  ThreadMessageQueue hostMessages, guestMessages;
  LossyTransport* hostWire = nullptr;
  LossyTransport* guestWire = nullptr;
  std::unique_ptr<network> host, guest;
};

TEST_F(NetpilotLoopback, EveryInputArrivesOnceAndInOrderThroughLossAndDuplicates) {
  Connect(4);  // a window of 10: room for a lost packet or two whatever the threads' pace
  hostWire->dropEvery = 2;
  hostWire->duplicateEvery = 3;
  guestWire->dropEvery = 3;
  std::vector<uint16_t> sentByHost, sentByGuest, takenByHost, takenByGuest;
  std::string failure;
  // Takes what has come, at most up to `frame`.
  auto take = [&](ThreadMessageQueue& queue, std::vector<uint16_t>& taken, size_t frame,
                  std::chrono::milliseconds time) {
    if (taken.size() >= frame) return;
    const std::vector<uint16_t> words = Remote(queue, frame - taken.size(), &failure, time);
    taken.insert(taken.end(), words.begin(), words.end());
  };
  for (uint16_t frame = 1; frame <= 30; ++frame) {
    sentByHost.push_back(static_cast<uint16_t>(0x100 + frame));
    sentByGuest.push_back(static_cast<uint16_t>(0x200 + frame));
    host->SendInputs(sentByHost.back());
    guest->SendInputs(sentByGuest.back());
    // As a game, a side goes on only while the other has its inputs to
    // within three frames, sending its window again while it waits: on a
    // busy machine the threads' pace could otherwise carry a side past the
    // window, which the protocol rightly takes for lost inputs.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do {
      take(guestMessages, takenByGuest, frame, std::chrono::milliseconds(4));
      take(hostMessages, takenByHost, frame, std::chrono::milliseconds(4));
      if (takenByGuest.size() + 3 >= frame && takenByHost.size() + 3 >= frame) break;
      host->ResendInputs();
      guest->ResendInputs();
    } while (failure.empty() && std::chrono::steady_clock::now() < deadline);
    ASSERT_TRUE(failure.empty()) << failure << " at frame " << frame;
  }
  // A side that waits sends its window again, as the game thread has it do.
  hostWire->dropEvery = 0;
  guestWire->dropEvery = 0;
  host->ResendInputs();
  guest->ResendInputs();
  take(guestMessages, takenByGuest, 30, std::chrono::seconds(5));
  take(hostMessages, takenByHost, 30, std::chrono::seconds(5));
  EXPECT_EQ(takenByGuest, sentByHost) << failure;
  EXPECT_EQ(takenByHost, sentByGuest) << failure;
  EXPECT_FALSE(Event(guestMessages, std::chrono::milliseconds(100))) << "nothing more, no error";
}

TEST_F(NetpilotLoopback, QueuedInputGoesOutWithTheNextPacketBuilt) {
  Connect(0);
  host->SendInputs(1);
  ASSERT_EQ(Remote(guestMessages, 1), (std::vector<uint16_t>{1}));
  host->QueueInput(2);  // the old packet again: a repeat, nothing new
  EXPECT_TRUE(Remote(guestMessages, 1, nullptr, std::chrono::milliseconds(200)).empty());
  host->SendInputs(3);
  EXPECT_EQ(Remote(guestMessages, 2), (std::vector<uint16_t>{2, 3}));
}

TEST_F(NetpilotLoopback, StrangerIsRejectedAndChangesNothing) {
  Connect(1);
  const int stranger = ::socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(stranger, 0);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(kLoopback);
  ASSERT_EQ(::bind(stranger, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);
  timeval wait{2, 0};
  ::setsockopt(stranger, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);

  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(options.port);
  to.sin_addr.s_addr = htonl(kLoopback);
  // An INPUT far ahead and a QUIT, from an address that is not the guest's.
  SendBuffer forged = {};
  PutInput(forged, 500, std::vector<uint16_t>(4, 0x3FF));
  ASSERT_EQ(::sendto(stranger, forged, sizeof forged, 0, reinterpret_cast<sockaddr*>(&to), sizeof to), 64);
  int rejects = 0;
  uint8_t reply[256];
  for (ssize_t n; rejects < 3 && (n = ::recv(stranger, reply, sizeof reply, 0)) > 0;)
    if (n == static_cast<ssize_t>(kRejectSize) && reply[0] == PKT_REJECT) ++rejects;
  EXPECT_EQ(rejects, 3);
  PutQuit(forged);
  ASSERT_EQ(::sendto(stranger, forged, sizeof forged, 0, reinterpret_cast<sockaddr*>(&to), sizeof to), 64);
  ::close(stranger);

  EXPECT_FALSE(Event(hostMessages, std::chrono::milliseconds(300))) << "no error, no quit";
  guest->SendInputs(0x42);
  EXPECT_EQ(Remote(hostMessages, 1), (std::vector<uint16_t>{0x42}));
}

TEST_F(NetpilotLoopback, QuitReachesThePeer) {
  Connect(0);
  guest.reset();
  const auto m = Event(hostMessages, std::chrono::seconds(3));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->message, NPM_PEER_QUIT);
}

TEST_F(NetpilotLoopback, SilencePastTheTimeOutEndsTheMatchButKeepAliveDoesNot) {
  options.peerTimeout = std::chrono::milliseconds(600);
  options.keepAlive = std::chrono::milliseconds(100);
  Connect(0);
  // No inputs at all for twice the time-out: the keep-alive answers for both.
  EXPECT_FALSE(Event(hostMessages, std::chrono::milliseconds(1200)));
  guestWire->silent = true;  // the guest's machine vanishes
  const auto m = Event(hostMessages, std::chrono::seconds(3));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->message, NPM_ERROR);
  EXPECT_EQ(m->text, "Your opponent does not answer.\n");
}

TEST_F(NetpilotLoopback, InputsLostBeyondTheWindowEndTheMatch) {
  Connect(0);  // a window of 2
  hostWire->dropInputs = true;
  for (uint16_t frame = 1; frame <= 3; ++frame) {
    host->SendInputs(frame);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  hostWire->dropInputs = false;
  host->ResendInputs();
  const auto m = Event(guestMessages, std::chrono::seconds(3));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->message, NPM_ERROR);
  EXPECT_EQ(m->text, "remote input data error.\n");
}

}  // namespace
}  // namespace netpilot

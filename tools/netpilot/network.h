#pragma once
// The UDP link between two netpilot programs: the handshake (the guest's
// CONNECT, the host's ACCEPT or REJECT), then on every drawn frame the newest
// inputs in a sliding window, resent while a side waits, and QUIT from the
// side that ends. A send thread and a receive thread run beside the main
// thread; what they learn reaches the main thread as messages.
//
// The peer is one address and port: the host's, or the guest's as its
// CONNECT came. Datagrams from anyone else are answered with REJECT (at most
// one answer per `rejectInterval`) and change nothing.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/netpilot/handshake.h"
#include "tools/netpilot/input_window.h"
#include "tools/netpilot/net_play_settings.h"
#include "tools/netpilot/packet.h"
#include "tools/netpilot/sync_event.h"
#include "tools/netpilot/thread_messages.h"
#include "tools/netpilot/transport.h"

namespace netpilot {

struct NetworkOptions {
  uint32_t bindAddress = 0;  // the local address to bind (0: any)
  uint16_t port = kDefaultPort;
  std::chrono::milliseconds connectWait{5000};      // the guest's wait for its host's answer
  std::chrono::milliseconds peerTimeout{10000};     // in play, silence that ends the match
  std::chrono::milliseconds keepAlive{1000};        // the last packet again after this long without a send
  std::chrono::milliseconds rejectInterval{250};    // at most one REJECT answer in this time
  std::chrono::milliseconds receivePoll{100};       // the receive thread looks at its flags this often
};

class network {
 public:
  // Throws "create socket failed.\n" when no socket can be had. Without a
  // transport, a UDP socket.
  network(ThreadMessageQueue& mainThread, NetworkOptions options = {},
          std::unique_ptr<DatagramTransport> transport = nullptr);
  // When in play, tells the peer (QUIT); then ends the threads.
  ~network();
  network(const network&) = delete;
  network& operator=(const network&) = delete;

  // Host: binds the port ("bind port error."), listens, and returns once a
  // guest's CONNECT has been answered with ACCEPT (`settings`) and the ACCEPT
  // has left.
  void HostSession(const NetPlaySettings& settings);
  // Guest: asks the host at `hostIp` and the port, and returns the host's
  // settings with the side word 2. Throws "Remote host no response.",
  // "Remote host reject." or "Remote host settings invalid.".
  NetPlaySettings ConnectSession(uint32_t hostIp);

  // In play (main thread): the next local input, sent with the window.
  void SendInputs(uint16_t word);
  // The next local input, only queued: the packet last built goes out again.
  void QueueInput(uint16_t word);
  // The current counter and window again.
  void ResendInputs();

  bool InPlay() const { return state_.load(std::memory_order_acquire) == kInPlay; }
  PeerAddress Peer() const;

 private:
  enum { kHandshake = 0, kInPlay = 2 };
  struct Datagram {
    std::vector<uint8_t> bytes;
    PeerAddress from;
  };

  void BindOrThrow(const PeerAddress& local);
  void StartThreads();
  void BeginPlay(int frameSkip);
  void SendLoop();
  void ReceiveLoop();
  void OnPlayDatagram(const uint8_t* data, size_t size, const PeerAddress& from, RemoteCounter& counter,
                      bool* stop);
  void SendReject(const PeerAddress& to);
  // The datagrams of the handshake, copied by the receive thread; empty after
  // `wait` without one. Throws a failure a thread has met.
  std::vector<Datagram> TakeHandshakeDatagrams(std::chrono::milliseconds wait);
  void Fail(std::string text);

  ThreadMessageQueue& main_;
  NetworkOptions options_;
  std::unique_ptr<DatagramTransport> transport_;
  std::atomic<int> state_{kHandshake};
  std::atomic<bool> quit_{false};
  size_t windowWords_ = 2;  // set before play starts, read by the receive thread after

  mutable std::mutex lock_;  // the send buffer, the window, the counter, the peer
  SendBuffer sendBuffer_ = {};
  bool prepared_ = false;  // the send buffer holds a packet
  uint64_t sends_ = 0;     // packets the send thread has sent from the buffer
  std::condition_variable sent_;
  SendWindow window_;
  uint32_t counter_ = 0;
  PeerAddress peer_;

  std::mutex handshakeLock_;
  std::deque<Datagram> handshakeDatagrams_;
  std::string failure_;
  SyncEvent handshakeEvent_{false};

  std::mutex rejectLock_;
  std::chrono::steady_clock::time_point lastReject_{};
  bool rejected_ = false;

  SyncEvent sendEvent_{false};
  std::thread sendThread_;
  std::thread receiveThread_;
};

}  // namespace netpilot

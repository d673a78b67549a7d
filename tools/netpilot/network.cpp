/*
 * Runs the UDP link between the two programs. A host binds its port and waits for a CONNECT, while
 * a guest binds any port and sends one. During this handshake the receive thread only queues
 * datagrams, at most 16, and the main thread takes them through TakeHandshakeDatagrams. BeginPlay
 * then switches state_ to in play; from then on the receive thread handles INPUT and QUIT itself
 * and posts new remote inputs to the main thread. The send thread sends the one send buffer
 * guarded by lock_ when sendEvent_ is set or keepAlive passes. A failing thread records its text
 * for the handshake and posts NPM_ERROR.
 */
#include "tools/netpilot/network.h"

#include <cstdio>

#include "tools/netpilot/failure.h"

namespace netpilot {

namespace {

using Clock = std::chrono::steady_clock;
// The receive thread drops handshake datagrams beyond this many until the main thread takes the
// queue.
constexpr size_t kHandshakeBacklog = 16;

}  // namespace

// A transport passed in is used as it is. Only without one is a UDP socket made, and one that did
// not open throws here.
network::network(ThreadMessageQueue& mainThread, NetworkOptions options, std::unique_ptr<DatagramTransport> transport)
    : main_(mainThread), options_(options), transport_(std::move(transport)) {
  if (!transport_) {
    auto udp = std::make_unique<UdpTransport>();
    if (!udp->IsOpen()) throw Failure("create socket failed.\n");
    transport_ = std::move(udp);
  }
}

network::~network() {
  // In play the peer is told with QUIT. The packet is put in the send buffer and the send thread
  // woken, and the 50 ms pause gives that thread time to send it before quit_ stops it.
  if (InPlay()) {
    {
      std::lock_guard<std::mutex> hold(lock_);
      PutQuit(sendBuffer_);
      prepared_ = true;
    }
    sendEvent_.Set();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // quit_ is set before the send thread is woken, so its check after the wait ends the loop. The
  // receive thread sees quit_ within one receivePoll.
  quit_ = true;
  sendEvent_.Set();
  if (sendThread_.joinable()) sendThread_.join();
  if (receiveThread_.joinable()) receiveThread_.join();
}

PeerAddress network::Peer() const {
  std::lock_guard<std::mutex> hold(lock_);
  return peer_;
}

void network::BindOrThrow(const PeerAddress& local) {
  if (transport_->Bind(local) != 0) throw Failure("bind port error.");
}

void network::StartThreads() {
  // A second call does nothing once the threads run.
  if (sendThread_.joinable()) return;
  try {
    receiveThread_ = std::thread(&network::ReceiveLoop, this);
    sendThread_ = std::thread(&network::SendLoop, this);
  } catch (const std::system_error&) {
    quit_ = true;
    if (receiveThread_.joinable()) receiveThread_.join();
    throw Failure("network thread start faild.\n");
  }
}

void network::BeginPlay(int frameSkip) {
  // windowWords_ is written before state_ is stored with release. The receive thread reads it only
  // after seeing in play with acquire, so it gets the new size.
  windowWords_ = SendWindow::SizeFor(frameSkip);
  {
    std::lock_guard<std::mutex> hold(lock_);
    window_ = SendWindow(frameSkip);
    // The counter starts again at 0, so the first SendInputs sends counter 1.
    counter_ = 0;
  }
  state_.store(kInPlay, std::memory_order_release);
}

void network::HostSession(const NetPlaySettings& settings) {
  BindOrThrow(PeerAddress{options_.bindAddress, options_.port});
  StartThreads();
  std::printf("listening on UDP port %d...\n", options_.port);
  std::fflush(stdout);
  const HostHandshake host;
  for (;;) {
    // Each pass waits up to a second, and an empty pass just loops. The host listens until a guest
    // is accepted or a thread's failure is thrown.
    for (const Datagram& d : TakeHandshakeDatagrams(std::chrono::milliseconds(1000))) {
      switch (host.OnDatagram(d.bytes.data(), d.bytes.size(), d.from)) {
        case HostHandshake::kIgnore: break;
        // SendReject limits its own rate, so a flood of CONNECTs from others gets at most one
        // answer per rejectInterval.
        case HostHandshake::kReject: SendReject(d.from); break;
        case HostHandshake::kAccept: {
          uint64_t before = 0;
          {
            std::lock_guard<std::mutex> hold(lock_);
            peer_ = d.from;
            PutAccept(sendBuffer_, settings);
            prepared_ = true;
            // sends_ is noted under the same lock the ACCEPT is put in with. A count that has
            // moved therefore means the send thread has sent since the ACCEPT was prepared.
            before = sends_;
          }
          // Play begins before the ACCEPT is known to have left, so the receive thread treats the
          // guest's first inputs as play and not as handshake.
          BeginPlay(settings.FrameSkip());
          sendEvent_.Set();
          // The game's first inputs take the one send buffer: the ACCEPT must
          // have left by then, or the guest, which takes anything else from
          // its host for no answer, gives up. The send thread may come late
          // on a busy machine; a thread that failed has told the main thread.
          std::unique_lock<std::mutex> hold(lock_);
          // Returns once a send is counted, quit_ is set or connectWait has passed, whichever is
          // first; none of these throws.
          sent_.wait_for(hold, options_.connectWait, [&] { return sends_ != before || quit_; });
          return;
        }
      }
    }
  }
}

NetPlaySettings network::ConnectSession(uint32_t hostIp) {
  // Port 0 lets the system choose the guest's local port; the host takes it from the CONNECT's
  // source.
  BindOrThrow(PeerAddress{options_.bindAddress, 0});
  const PeerAddress host{hostIp, options_.port};
  {
    std::lock_guard<std::mutex> hold(lock_);
    peer_ = host;
    // The CONNECT is prepared and the event set before the threads start, so the send thread's
    // first wait returns at once and sends it. Without a reply, the keep-alive sends it again
    // every keepAlive.
    PutConnect(sendBuffer_);
    prepared_ = true;
  }
  sendEvent_.Set();
  StartThreads();
  std::printf("connecting to remote host...\n");
  std::fflush(stdout);
  const GuestHandshake guest(host);
  // One deadline covers the whole wait. Each pass waits only for the time left, so ignored
  // datagrams do not extend it.
  const auto deadline = Clock::now() + options_.connectWait;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) throw Failure("Remote host no response.");
    for (const Datagram& d : TakeHandshakeDatagrams(left)) {
      NetPlaySettings settings;
      switch (guest.OnDatagram(d.bytes.data(), d.bytes.size(), d.from, &settings)) {
        case GuestHandshake::kWait: break;
        case GuestHandshake::kRejected: throw Failure("Remote host reject.");
        case GuestHandshake::kNoResponse: throw Failure("Remote host no response.");
        case GuestHandshake::kInvalidSettings: throw Failure("Remote host settings invalid.");
        case GuestHandshake::kAccepted:
          BeginPlay(settings.FrameSkip());
          return settings;
      }
    }
  }
}

std::vector<network::Datagram> network::TakeHandshakeDatagrams(std::chrono::milliseconds wait) {
  // The event resets on a wait, so one wakeup covers every datagram queued so far. A timeout just
  // returns what is there, possibly nothing.
  handshakeEvent_.WaitFor(wait);
  std::lock_guard<std::mutex> hold(handshakeLock_);
  // A recorded failure is thrown before any queued datagram is handed out. It stays recorded, so
  // every later call throws it too.
  if (!failure_.empty()) throw Failure(failure_);
  std::vector<Datagram> taken(std::make_move_iterator(handshakeDatagrams_.begin()),
                              std::make_move_iterator(handshakeDatagrams_.end()));
  handshakeDatagrams_.clear();
  return taken;
}

void network::Fail(std::string text) {
  {
    std::lock_guard<std::mutex> hold(handshakeLock_);
    // Only the first failure is kept for the handshake, but every failure is still posted to the
    // main thread.
    if (failure_.empty()) failure_ = text;
  }
  handshakeEvent_.Set();
  main_.PostText(NPM_ERROR, std::move(text));
}

void network::SendInputs(uint16_t word) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    // The counter counts local inputs: after the third call it is 3, and the window's newest word
    // is that third input.
    ++counter_;
    window_.Push(word);
    PutInput(sendBuffer_, counter_, window_.Words());
    prepared_ = true;
  }
  sendEvent_.Set();
}

// Unlike SendInputs, this does not rewrite the send buffer. The woken send thread sends the packet
// last built, with its older counter and window.
void network::QueueInput(uint16_t word) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    ++counter_;
    window_.Push(word);
  }
  sendEvent_.Set();
}

// Rebuilds the packet from the present counter and window without adding an input.
void network::ResendInputs() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    PutInput(sendBuffer_, counter_, window_.Words());
    prepared_ = true;
  }
  sendEvent_.Set();
}

void network::SendLoop() {
  while (!quit_) {
    // Woken for each prepared packet; without one for a while the last packet
    // goes out again, which the peer takes as a repeat and as a sign of life.
    sendEvent_.WaitFor(options_.keepAlive);
    // quit_ is checked again after the wait, because the destructor sets it and then wakes this
    // thread.
    if (quit_) break;
    std::lock_guard<std::mutex> hold(lock_);
    // Until something is prepared, a wakeup or timeout sends nothing.
    if (!prepared_) continue;
    // The whole 64-byte buffer is sent whatever the packet. The send happens under lock_, so the
    // main thread cannot rewrite the buffer meanwhile.
    if (const int error = transport_->SendTo(sendBuffer_, kSendBufferSize, peer_); error != 0) {
      std::printf("send error: \t%d\n", error);
      std::fflush(stdout);
      Fail("socket send error.\n");
      return;
    }
    ++sends_;
    // Wakes HostSession, which waits for its ACCEPT to leave.
    sent_.notify_all();
  }
}

void network::SendReject(const PeerAddress& to) {
  {
    std::lock_guard<std::mutex> hold(rejectLock_);
    const auto now = Clock::now();
    // The first REJECT always goes out. After that, one goes out per rejectInterval across all
    // senders.
    if (rejected_ && now - lastReject_ < options_.rejectInterval) return;
    rejected_ = true;
    lastReject_ = now;
  }
  // A REJECT that cannot be sent ends nothing: it only answers someone else.
  const std::vector<uint8_t> reject = MakeReject();
  // Each REJECT is sent three times; the first error stops the rest.
  for (int i = 0; i < 3; ++i) {
    if (const int error = transport_->SendTo(reject.data(), reject.size(), to); error != 0) {
      std::printf("send error: \t%d\n", error);
      std::fflush(stdout);
      return;
    }
  }
}

void network::ReceiveLoop() {
  uint8_t buffer[kReceiveBufferSize];
  std::unique_ptr<RemoteCounter> counter;
  auto lastHeard = Clock::now();
  while (!quit_) {
    PeerAddress from;
    int error = 0;
    // ReceiveFrom waits up to receivePoll milliseconds. Here -2 is taken as an error and any other
    // negative result as nothing received.
    const long n = transport_->ReceiveFrom(buffer, sizeof buffer, &from,
                                           static_cast<int>(options_.receivePoll.count()), &error);
    if (n == -2) {
      std::printf("recv error: \t%d\n", error);
      std::fflush(stdout);
      Fail("socket recv error.\n");
      return;
    }
    // Before play, every datagram from any sender is queued, up to kHandshakeBacklog. Further ones
    // are dropped, but the event is still set.
    if (!InPlay()) {
      if (n < 0) continue;
      {
        std::lock_guard<std::mutex> hold(handshakeLock_);
        if (handshakeDatagrams_.size() < kHandshakeBacklog)
          handshakeDatagrams_.push_back(Datagram{std::vector<uint8_t>(buffer, buffer + n), from});
      }
      handshakeEvent_.Set();
      continue;
    }
    // The RemoteCounter is made on the first pass in play, when windowWords_ is already set.
    // lastHeard starts then, so handshake time does not count toward peerTimeout.
    if (!counter) {
      counter = std::make_unique<RemoteCounter>(windowWords_);
      lastHeard = Clock::now();
    }
    if (n >= 0) {
      bool stop = false;
      // Only datagrams from the peer count as signs of life. Others still go to OnPlayDatagram,
      // which rejects them.
      if (from == Peer()) lastHeard = Clock::now();
      OnPlayDatagram(buffer, static_cast<size_t>(n), from, *counter, &stop);
      if (stop) return;
    }
    // Checked on every pass, including after a poll timeout, so silence of peerTimeout ends the
    // match within about one receivePoll.
    if (Clock::now() - lastHeard > options_.peerTimeout) {
      Fail("Your opponent does not answer.\n");
      return;
    }
  }
}

void network::OnPlayDatagram(const uint8_t* data, size_t size, const PeerAddress& from, RemoteCounter& counter,
                             bool* stop) {
  // Anyone but the peer gets a REJECT and changes nothing.
  if (!(from == Peer())) {
    SendReject(from);
    return;
  }
  const auto type = ReadPacketType(data, size);
  // QUIT stops the receive thread without a failure; the main thread learns of it only from
  // NPM_PEER_QUIT.
  if (type == PKT_QUIT) {
    main_.Post(NPM_PEER_QUIT);
    *stop = true;
    return;
  }
  const auto packet = ReadInput(data, size, windowWords_);
  // An INPUT too short for the window, or a datagram of any other type, is dropped without a word.
  if (!packet) return;
  std::vector<uint16_t> fresh;
  // Only words the counter has not taken before come back in fresh, each posted as its own
  // NPM_REMOTE_INPUT.
  switch (counter.Take(*packet, &fresh)) {
    case RemoteCounter::kNothing: break;
    // kTooFar ends the receive thread with a failure.
    case RemoteCounter::kTooFar:
      Fail("remote input data error.\n");
      *stop = true;
      break;
    case RemoteCounter::kNew:
      for (uint16_t word : fresh) main_.Post(NPM_REMOTE_INPUT, word);
      break;
  }
}

}  // namespace netpilot

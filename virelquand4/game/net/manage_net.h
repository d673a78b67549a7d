#pragma once
// The network layer: the own record and the peers of "net.txt", one UDP socket
// on the own port, the status query round, the challenge exchange by which two
// players agree on a battle, and the lock-step input exchange of that battle.
//
// Threads: the main thread (lobby mode, frame step), a manager thread that
// joins finished workers, the receive thread, the status-query thread and the
// input-send thread. They meet only through the atomic flags and counters
// below; the order of writes is what makes each hand-over safe (see the
// receive and send routines).
//
// The dispatcher (Dispatch, DeliverNextInput) is plain code on the fields and
// sends through a transport, so it runs without threads or sockets.
#include <atomic>
#include <mutex>
#include <shared_mutex>
#include <string>

#include "platform/net/win_thread.h"
#include "platform/net/winsock.h"
#include "virelquand4/game/net/lobby_message.h"
#include "virelquand4/game/net/net_info.h"

namespace vq4 {

// The buffer of one send and one receive.
struct NetPacket {
  sockaddr_in address;
  BYTE outData[kNetPacketSize];
  int outLength;
  BYTE inData[kNetPacketSize];
  int inLength;
};

struct NetPeer {
  NetPeer();
  NetPeer(const NetPeer& other);
  NetPeer& operator=(const NetPeer& other);
  void Clear();

  char name[kNetNameSize];
  char comment[kNetCommentSize];
  char label[kNetLabelSize];
  int port;
  int editionCode;
  std::atomic<int> state;  // 0 unknown or offline, 1 waiting, 2 busy
  NetPacket packet;        // address part: the peer's address and port
};

// What the lobby screen shows of a peer: a copy taken under the lock the
// receive thread holds while it writes names and comments.
struct NetPeerView {
  char name[kNetNameSize];
  char comment[kNetCommentSize];
  char label[kNetLabelSize];
  BYTE address[4];
  int port;
  int state;
};

// The waits of the manager; tests shorten them.
struct NetTiming {
  DWORD queryIntervalMs = 4000;        // status query rounds
  DWORD ackWaitMs = 5000;              // AnswerChallenge waits for 17
  DWORD sendWaitMs = 5000;             // send thread's wait for its event; SendData's limit
  DWORD syncWaitMs = 5000;             // the frame step's wait for the remote input
  DWORD managerPollMs = 10;            // manager thread and query pause
  DWORD pollMs = 1;                    // receive loop, send retry, frame-step wait
  DWORD statusReplyIntervalMs = 1000;  // at most two status replies per sender in this time
  DWORD inputResendMs = 20;            // the latest input message again, while waiting for the peer's
};

// Where outgoing messages go. The default is the socket (SendData).
class INetTransport {
 public:
  virtual ~INetTransport() = default;
  virtual HRESULT Send(const NetPacket& packet) = 0;
};

struct NetThread {
  HANDLE handle = nullptr;
  std::atomic<int> run{0};
  // 1 while no thread of this record runs; a thread sets it as its last act.
  std::atomic<int> finished{1};
};

class CManageNet {
 public:
  enum { kPeerUnknown = 0, kPeerWaiting = 1, kPeerBusy = 2 };
  enum { kLinkNone = 0, kLinkChallenged = 1, kLinkChallenger = 2 };
  // Frames of remote input held ahead of the one the frame step needs.
  static constexpr DWORD kInputWindow = 16;
  // Re-send intervals a lost frame is waited for before a newer one stands in.
  static constexpr DWORD kRepairWaitResends = 3;

  CManageNet();
  ~CManageNet();
  CManageNet(const CManageNet&) = delete;
  CManageNet& operator=(const CManageNet&) = delete;

  // S_OK; S_FALSE when "net.txt" was read but its port could not be bound
  // (networking is off, the game goes on and the lobby says why); E_FAIL.
  HRESULT Init();
  HRESULT ReadNetInfo();
  HRESULT CreateSocket();
  HRESULT CloseSocket();
  HRESULT JoinThread(HANDLE* thread);
  HRESULT StopManagerThread();
  HRESULT OpenLobby(const int settings[4]);
  HRESULT CloseLobby();
  HRESULT StartQuery();
  HRESULT StopQuery();
  HRESULT SendChallenge(UINT peerIndex);
  // The player gave up waiting for an answer: a late accept is no longer
  // acknowledged, so the peer reports a failure instead of starting alone.
  void WithdrawChallenge();
  // 0 when the accept was acknowledged (or at once after a refuse), 1 when no
  // acknowledgement came in time.
  HRESULT AnswerChallenge(int accept);
  HRESULT StartSync();
  HRESULT StopSync();
  HRESULT SendData(NetPacket* packet);
  // One non-blocking receive: 0 with a datagram in the packet, 1 when nothing
  // is there, E_FAIL on another error.
  HRESULT ReceiveData(NetPacket* packet);

  // The lock-step step of the frame step: waits (polling) until the last
  // input message went out and the remote input of this step came, then
  // gives the words to apply (own word of d steps ago, remote word), stores
  // `own` and sends it. S_OK, 1 when the remote input did not come in time,
  // E_POINTER.
  HRESULT ExchangeInput(std::int32_t own, std::int32_t* ownWord, std::int32_t* remoteWord);

  // One received datagram from `from`.
  void Dispatch(const BYTE* data, int length, const sockaddr_in& from);
  // The input message the send thread sends now: the local frame and the
  // five local inputs, newest first, taken together.
  LobbyInput LatestInput();
  // False once the peer was seen to send 0 where an older word belongs (as a
  // peer that fills only the first d words does); its older words then
  // repair nothing.
  bool PeerSendsOlderWords() const { return olderWordsTrusted_; }
  // While the frame step waits: hands over the next remote frame when it is
  // already known; true when it did. From a peer whose older words cannot be
  // trusted a frame whose messages were all lost never comes: once a newer
  // frame has waited kRepairWaitResends re-send intervals, the newer frame's
  // word stands in for the lost one (logged with both frame numbers).
  bool DeliverNextInput();
  // Fills the own record and the peers from a parsed "net.txt".
  void ApplyNetInfo(const NetInfo& info);

  // Copies of a listed peer (false past the peer count) and of the opponent.
  bool GetPeerView(UINT index, NetPeerView* out) const;
  void GetOpponentView(NetPeerView* out) const;
  // True while a socket is bound to the own port.
  bool HasSocket() const;
  // The own port the last socket could not be bound to (0 when the last
  // one was bound), and whether another socket holds it.
  int UnboundPort() const { return unboundPort_; }
  bool PortInUse() const { return unboundInUse_ != 0; }

  // Safe while the threads run: each wait reads the timing as it is then.
  void SetTiming(const NetTiming& timing) {
    std::lock_guard<std::mutex> lock(timingMutex_);
    timing_ = timing;
  }
  NetTiming Timing() const {
    std::lock_guard<std::mutex> lock(timingMutex_);
    return timing_;
  }
  // The address the socket binds to, host byte order (INADDR_ANY by default).
  void SetBindAddress(ULONG addressHostOrder) { bindAddress_ = addressHostOrder; }
  void SetNetInfoPath(const std::string& path) { netInfoPath_ = path; }
  // nullptr: send through the socket.
  void SetTransport(INetTransport* transport) { transport_ = transport; }
  // The input delay the lock-step runs with, always 1 to 5.
  int InputDelay() const;
  // Set when the input-send thread ended by itself (a time-out or a failed
  // wait) during a battle; the frame step takes it as a lost synchronisation.
  // StopSync clears it.
  int TakeSyncLost() { return syncLost.exchange(0); }

  // The own record: name, comment, listening port, own state.
  NetPeer own;
  NetPeer peers[kNetMaxPeers];
  UINT peerCount = 0;
  int defaultPort = kNetDefaultPort;
  NetThread managerThread;
  NetThread receiveThread;
  NetThread queryThread;
  NetThread syncThread;
  std::atomic<int> battleActive{0};
  std::atomic<HANDLE> sendEvent{nullptr};
  std::atomic<int> sendCount{0};
  std::atomic<int> waiting{0};
  std::atomic<std::int32_t> localInputs[kNetInputWords];
  std::atomic<std::int32_t> remoteInput{0};
  std::atomic<DWORD> localFrame{0};
  std::atomic<DWORD> remoteFrame{0};
  std::atomic<int> framesWithoutWait{0};
  std::atomic<int> challengeReceived{0};
  std::atomic<int> linkState{kLinkNone};
  NetPeer opponent;
  LobbySettings agreedSettings;
  LobbySettings ownSettings;
  SOCKET socket_ = INVALID_SOCKET;
  WSAEVENT socketEvent = nullptr;
  std::atomic<int> lobbyOpen{0};
  std::atomic<int> listChanged{0};
  std::atomic<int> replyType{0};
  std::atomic<NetPeer*> challengedPeer{nullptr};
  std::atomic<int> syncLost{0};

 private:
  static unsigned ManagerThreadEntry(void* self);
  static unsigned ReceiveThreadEntry(void* self);
  static unsigned QueryThreadEntry(void* self);
  static unsigned SyncSendThreadEntry(void* self);
  void ManagerThread();
  void ReceiveThread();
  void QueryThread();
  void SyncSendThread();

  HRESULT StartThread(NetThread& thread, unsigned (*entry)(void*));
  // Clears the run flag, wakes the thread and waits until it has ended; the
  // one that takes the handle joins it.
  void StopAndJoin(NetThread& thread);
  void JoinIfFinished(NetThread& thread);

  HRESULT Post(NetPacket& packet);
  HRESULT SendInput(const LobbyInput& input);
  void Reply(const sockaddr_in& to, const BYTE* data, int length);
  bool StatusReplyAllowed(const sockaddr_in& to);
  bool ChallengeWaiting() const;
  void HandleInput(const BYTE* data, int length, const sockaddr_in& from);
  // Inputs of the opponent that come after the challenge exchange and before
  // the own StartSync are kept for the battle (receive thread).
  void BeginEarlyInputs();
  // True when the message was taken (or dropped) as an early input.
  bool KeepEarlyInput(const BYTE* data, int length, const sockaddr_in& from);
  // A datagram that fails its length test or has no known type.
  void LogDropped(const BYTE* data, int length, const sockaddr_in& from);
  // Makes a socket bound to `port` in *out; logs each failure.
  HRESULT OpenSocket(int port, SOCKET* out, WSAEVENT* event);

  mutable std::mutex timingMutex_;
  NetTiming timing_;
  ULONG bindAddress_ = INADDR_ANY;
  std::string netInfoPath_ = "net.txt";
  INetTransport* transport_ = nullptr;
  int wsaStarted_ = 0;
  std::atomic<int> awaitingAck_{0};
  std::mutex threadMutex_;
  std::mutex syncLostMutex_;
  // Held by the receive thread while it writes peer and opponent texts, and
  // by the readers of views.
  mutable std::mutex recordMutex_;
  // Keeps the local frame and the local inputs one message: the send thread
  // re-sends while the frame step may be moving on.
  std::mutex inputMutex_;
  std::atomic<int> unboundPort_{0};
  std::atomic<int> unboundInUse_{0};
  std::atomic<bool> olderWordsTrusted_{true};
  // The highest own frame the peer is known to hold: its message of frame G
  // was sent after it had taken our frame G - d. Until it holds our latest,
  // the send thread repeats that message.
  std::atomic<DWORD> peerHasFrame_{0};
  mutable std::shared_mutex socketMutex_;

  // Remote input words by frame, received ahead of the frame step or already
  // handed over (receive thread only).
  struct PendingInput {
    DWORD frame;
    std::int32_t word;
  };
  PendingInput pending_[kInputWindow];
  // A frame that cannot be repaired: which, and since when (receive thread only).
  bool StandInForLostFrame(DWORD expected);
  std::atomic<DWORD> lostFrame_{0};  // StartSync clears it
  DWORD lostSince_ = 0;
  std::mutex earlyMutex_;
  int earlyOpen_ = 0;                  // under earlyMutex_
  PendingInput early_[kInputWindow];  // under earlyMutex_

  struct StatusReplyTime {
    ULONG address;
    USHORT port;
    DWORD times[2];  // the last two answers, the newest first
    bool used;
  };
  static constexpr int kStatusSenders = 32;
  StatusReplyTime statusReplies_[kStatusSenders];
};

}  // namespace vq4

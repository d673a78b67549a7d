#include "virelquand4/game/net/manage_net.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/mmtime.h"
#include "common/core/log.h"

namespace vq4 {

namespace {

void Shown(const char* text) { WriteLog(1, 1, text); }
void Silent(const char* text) { WriteLog(0, 1, text); }

bool SameSender(const sockaddr_in& a, const sockaddr_in& b) {
  return a.sin_addr.S_un.S_addr == b.sin_addr.S_un.S_addr && a.sin_port == b.sin_port;
}

// At most N - 1 bytes of the text; the rest of the field is zero.
template <int N>
void CopyText(char (&field)[N], const char* text) {
  const std::size_t length = strnlen(text, N - 1);
  std::memcpy(field, text, length);
  std::memset(field + length, 0, N - length);
}

}  // namespace

NetPeer::NetPeer() { Clear(); }

NetPeer::NetPeer(const NetPeer& other) { *this = other; }

NetPeer& NetPeer::operator=(const NetPeer& other) {
  if (this == &other) return *this;
  std::memcpy(name, other.name, sizeof name);
  std::memcpy(comment, other.comment, sizeof comment);
  std::memcpy(label, other.label, sizeof label);
  port = other.port;
  editionCode = other.editionCode;
  state = other.state.load();
  packet = other.packet;
  return *this;
}

void NetPeer::Clear() {
  std::memset(name, 0, sizeof name);
  std::memset(comment, 0, sizeof comment);
  std::memset(label, 0, sizeof label);
  port = 0;
  editionCode = 0;
  state = 0;
  std::memset(&packet, 0, sizeof packet);
}

CManageNet::CManageNet() {
  for (auto& w : localInputs) w = 0;
  std::memset(&agreedSettings, 0, sizeof agreedSettings);
  ownSettings = LobbySettings{{1, 1, 2, 0}};
  std::memset(pending_, 0, sizeof pending_);
  std::memset(early_, 0, sizeof early_);
  std::memset(statusReplies_, 0, sizeof statusReplies_);
}

CManageNet::~CManageNet() {
  CloseLobby();
  StopSync();
  StopManagerThread();
  // Without Init there is no manager thread to have joined the others.
  StopAndJoin(queryThread);
  StopAndJoin(syncThread);
  CloseSocket();
  if (wsaStarted_) WSACleanup();
}

HRESULT CManageNet::Init() {
  WSADATA data;
  if (WSAStartup(MAKEWORD(2, 0), &data) != 0) {
    Shown("ネット管理クラス：初期化：WinSockの初期化に失敗しました。\n");
    return E_FAIL;
  }
  wsaStarted_ = 1;
  if (data.wVersion != MAKEWORD(2, 0)) {
    Shown("ネット管理クラス：初期化：該当バージョンのWinSockが存在しません。\n");
    WSACleanup();
    wsaStarted_ = 0;
    return E_FAIL;
  }
  if (FAILED(StartThread(managerThread, ManagerThreadEntry))) {
    Shown("ネット管理クラス：初期化：ネット関連スレッド管理用スレッドの作成に失敗しました。\n");
    return E_FAIL;
  }
  if (FAILED(ReadNetInfo())) {
    Silent("ネット管理クラス：初期化：環境情報の読み込みに失敗しました。\n");
    // A port held by another program (or another copy of the game) leaves
    // the game without networking, not without a game.
    if (!HasSocket() && unboundPort_ != 0) {
      char text[192];
      std::snprintf(text, sizeof text,
                    unboundInUse_ ? "ネット管理クラス：初期化：ポート %d が使用中のため、ネット対戦なしで始めます。\n"
                                  : "ネット管理クラス：初期化：ポート %d を開けないため、ネット対戦なしで始めます。\n",
                    unboundPort_.load());
      Silent(text);
      return S_FALSE;
    }
    return E_FAIL;
  }
  return S_OK;
}

HRESULT CManageNet::ReadNetInfo() {
  // A file that cannot be used leaves a working lobby as it was.
  auto keepOld = [this]() {
    if (HasSocket())
      Silent("ネット管理クラス：読み込み：ネット情報を読み直せなかったため、以前の設定のまま続けます。\n");
    return E_FAIL;
  };
  unboundPort_ = 0;
  unboundInUse_ = 0;
  std::vector<BYTE> text;
  if (!platform::ReadWholeFile(netInfoPath_, text)) {
    Shown("ネット管理クラス：読み込み：ファイルのオープンに失敗しました。\n");
    return keepOld();
  }
  NetInfo info;
  NetInfoError error = ParseNetInfo(text.data(), text.size(), info);
  for (int line : info.skippedLines) {
    char message[256];
    std::snprintf(message, sizeof message,
                  "ネット管理クラス：読み込み：対戦者の記述が正しくない行を読み飛ばしました（%d行目）。\n", line);
    Silent(message);
  }
  const char* errorText = nullptr;
  switch (error) {
    case NetInfoError::kNone:
      break;
    case NetInfoError::kName:
      errorText = "ネット管理クラス：読み込み：ネット情報ファイルの記述が正しくありません（自身名前）。\n";
      break;
    case NetInfoError::kPort:
      errorText = "ネット管理クラス：読み込み：ネット情報ファイルの記述が正しくありません（待ち受けポート）。\n";
      break;
    case NetInfoError::kComment:
      errorText = "ネット管理クラス：読み込み：ネット情報ファイルの記述が正しくありません（自身コメント）。\n";
      break;
    case NetInfoError::kBoost:
      errorText = "ネット管理クラス：読み込み：ネット情報ファイルの記述が正しくありません（ブースト）。\n";
      break;
    case NetInfoError::kAddress:
      errorText = "ネット管理クラス：読み込み：IPアドレスの記述が不正です。\n";
      break;
  }
  if (errorText) {
    Shown(errorText);
    return keepOld();
  }

  // The query and receive threads read the records that are about to change.
  StopAndJoin(queryThread);
  if (HasSocket() && own.port == info.port) {
    // The socket on this port stays; datagrams wait in it meanwhile.
    StopAndJoin(receiveThread);
  } else {
    // The new socket first: when it cannot be made the old one still works.
    SOCKET s = INVALID_SOCKET;
    WSAEVENT event = nullptr;
    if (FAILED(OpenSocket(info.port, &s, &event))) {
      Silent("ネット管理クラス：読み込み：ソケットの作成に失敗しました。\n");
      if (!HasSocket()) {
        // Nothing works to be kept: the lobby shows the file as read, with
        // networking off.
        StopAndJoin(queryThread);
        std::lock_guard<std::mutex> lock(recordMutex_);
        own.Clear();
        for (NetPeer& p : peers) p.Clear();
        peerCount = 0;
        challengedPeer = nullptr;
        ApplyNetInfo(info);
      }
      return keepOld();
    }
    CloseSocket();
    std::unique_lock<std::shared_mutex> lock(socketMutex_);
    socket_ = s;
    socketEvent = event;
  }
  {
    std::lock_guard<std::mutex> lock(recordMutex_);
    own.Clear();
    for (NetPeer& p : peers) p.Clear();
    peerCount = 0;
    challengedPeer = nullptr;
    ApplyNetInfo(info);
  }
  if (FAILED(StartThread(receiveThread, ReceiveThreadEntry))) {
    Shown("ネット管理クラス：初期化：受信スレッドの作成に失敗しました。\n");
    Silent("ネット管理クラス：読み込み：ソケットの作成に失敗しました。\n");
    return E_FAIL;
  }
  return S_OK;
}

void CManageNet::ApplyNetInfo(const NetInfo& info) {
  CopyText(own.name, info.name);
  CopyText(own.comment, info.comment);
  own.port = info.port;
  peerCount = 0;
  for (const NetInfoPeer& p : info.peers) {
    if (peerCount >= static_cast<UINT>(kNetMaxPeers)) break;
    NetPeer& peer = peers[peerCount++];
    peer.Clear();
    CopyText(peer.label, p.label);
    peer.port = p.port;
    peer.packet.address.sin_family = AF_INET;
    peer.packet.address.sin_port = htons(static_cast<USHORT>(p.port));
    peer.packet.address.sin_addr.S_un.S_un_b = {p.address[0], p.address[1], p.address[2], p.address[3]};
  }
}

HRESULT CManageNet::OpenLobby(const int settings[4]) {
  if (!settings) return E_POINTER;
  for (int i = 0; i < 4; ++i) ownSettings.word[i] = settings[i];
  own.state = kPeerWaiting;
  lobbyOpen = 1;
  return S_OK;
}

HRESULT CManageNet::CloseLobby() {
  own.state = kPeerUnknown;
  lobbyOpen = 0;
  return S_OK;
}

HRESULT CManageNet::SendChallenge(UINT peerIndex) {
  if (peerIndex >= peerCount) return E_FAIL;
  NetPeer& peer = peers[peerIndex];
  replyType = 0;
  challengedPeer = &peer;
  NetPacket packet;
  packet.address = peer.packet.address;
  packet.outLength = EncodeLobbyChallenge(packet.outData, own.state, kNetEditionCode, own.name, own.comment);
  Post(packet);
  return S_OK;
}

HRESULT CManageNet::AnswerChallenge(int accept) {
  challengeReceived = 0;
  NetPacket packet;
  packet.address = opponent.packet.address;
  if (!accept) {
    packet.outLength = EncodeLobbySettings(packet.outData, kLobbyRefuse, ownSettings);
    Post(packet);
    return S_OK;
  }
  // Cleared before the accept leaves, so an acknowledgement that comes back
  // at once is not wiped out.
  replyType = 0;
  awaitingAck_ = 1;
  packet.outLength = EncodeLobbySettings(packet.outData, kLobbyAccept, ownSettings);
  Post(packet);
  DWORD start = timeGetTime();
  while (replyType != kLobbyAck) {
    if (timeGetTime() - start >= Timing().ackWaitMs) {
      awaitingAck_ = 0;
      return 1;
    }
    // The receive thread delivers the acknowledgement; the main thread sleeps
    // between looks instead of spinning for up to the whole wait.
    Sleep(Timing().pollMs);
  }
  awaitingAck_ = 0;
  return S_OK;
}

int CManageNet::InputDelay() const {
  int d = agreedSettings.word[0];
  return d < 1 ? 1 : d > kNetInputWords ? kNetInputWords : d;
}

bool CManageNet::ChallengeWaiting() const {
  return challengedPeer.load() != nullptr && replyType == 0 && !awaitingAck_ && !battleActive;
}

HRESULT CManageNet::Post(NetPacket& packet) {
  return transport_ ? transport_->Send(packet) : SendData(&packet);
}

void CManageNet::Reply(const sockaddr_in& to, const BYTE* data, int length) {
  NetPacket packet;
  packet.address = to;
  std::memcpy(packet.outData, data, static_cast<std::size_t>(length));
  packet.outLength = length;
  Post(packet);
}

bool CManageNet::StatusReplyAllowed(const sockaddr_in& to) {
  DWORD now = timeGetTime();
  StatusReplyTime* slot = nullptr;
  for (StatusReplyTime& s : statusReplies_) {
    if (s.used && s.address == to.sin_addr.S_un.S_addr && s.port == to.sin_port) {
      // Two answers per interval: a peer asks on its round and again when it
      // enters its lobby, and neither may go unanswered; a flood gets no more.
      if (now - s.times[1] < Timing().statusReplyIntervalMs) return false;
      s.times[1] = s.times[0];
      s.times[0] = now;
      return true;
    }
  }
  // A free slot, or the one answered longest ago.
  slot = &statusReplies_[0];
  for (StatusReplyTime& s : statusReplies_) {
    if (!s.used) {
      slot = &s;
      break;
    }
    if (now - s.times[0] > now - slot->times[0]) slot = &s;
  }
  // The older answer counts as long past.
  *slot = StatusReplyTime{to.sin_addr.S_un.S_addr, to.sin_port, {now, now - Timing().statusReplyIntervalMs}, true};
  return true;
}

void CManageNet::Dispatch(const BYTE* data, int length, const sockaddr_in& from) {
  if (!data || length <= 0) return;
  switch (data[0]) {
    case kLobbyStatusQuery: {
      if (!lobbyOpen || !StatusReplyAllowed(from)) return;
      BYTE out[kNetPacketSize];
      int n = EncodeLobbyStatus(out, own.state, kNetEditionCode, own.port, own.name, own.comment);
      Reply(from, out, n);
      return;
    }
    case kLobbyStatus: {
      LobbyStatus status;
      if (!DecodeLobbyStatus(data, length, status)) return LogDropped(data, length, from);
      std::lock_guard<std::mutex> lock(recordMutex_);
      for (UINT i = 0; i < peerCount; ++i) {
        NetPeer& peer = peers[i];
        if (peer.packet.address.sin_addr.S_un.S_addr != from.sin_addr.S_un.S_addr || peer.port != status.port)
          continue;
        // Only the two states a lobby reports count; anything else reads as unknown.
        bool known = status.state == kPeerWaiting || status.state == kPeerBusy;
        peer.editionCode = status.editionCode;
        CopyText(peer.name, status.name);
        CopyText(peer.comment, status.comment);
        peer.state = status.editionCode == kNetEditionCode && known ? status.state : kPeerUnknown;
        listChanged = 1;
        return;
      }
      return;
    }
    case kLobbyChallenge: {
      if (!lobbyOpen) return;
      if (own.state != kPeerWaiting || challengeReceived) {
        BYTE busy = kLobbyBusy;
        Reply(from, &busy, 1);
        return;
      }
      LobbyChallenge challenge;
      if (!DecodeLobbyChallenge(data, length, challenge)) return LogDropped(data, length, from);
      std::lock_guard<std::mutex> lock(recordMutex_);
      opponent.editionCode = challenge.editionCode;
      opponent.state = challenge.state;
      CopyText(opponent.name, challenge.name);
      CopyText(opponent.comment, challenge.comment);
      opponent.packet.address = from;
      challengeReceived = 1;
      return;
    }
    case kLobbyResult:
    case kLobbyRefuse:
    case kLobbyBusy:
    case kLobbyFailure: {
      NetPeer* peer = challengedPeer;
      if (!ChallengeWaiting() || !SameSender(peer->packet.address, from)) return;
      if (data[0] == kLobbyBusy) peer->state = kPeerBusy;
      if (data[0] == kLobbyFailure) peer->state = kPeerUnknown;
      replyType = data[0];
      return;
    }
    case kLobbyAccept: {
      NetPeer* peer = challengedPeer;
      if (!ChallengeWaiting() || !SameSender(peer->packet.address, from)) return;
      LobbySettings settings;
      if (!DecodeLobbySettings(data, length, settings)) return LogDropped(data, length, from);
      if (!ValidLobbySettings(settings))
        Silent("ネット管理クラス：受信：対戦設定が範囲外のため、範囲内に収めて受け入れます。\n");
      agreedSettings = ClampLobbySettings(settings);
      BYTE ack = kLobbyAck;
      Reply(from, &ack, 1);
      {
        std::lock_guard<std::mutex> lock(recordMutex_);
        opponent = *peer;
        opponent.packet.address = from;
      }
      BeginEarlyInputs();
      linkState = kLinkChallenger;
      replyType = kLobbyAccept;
      return;
    }
    case kLobbyAck: {
      if (!awaitingAck_ || !SameSender(opponent.packet.address, from)) return;
      // Clamped as the challenger clamps them, so both run the same battle.
      agreedSettings = ClampLobbySettings(ownSettings);
      BeginEarlyInputs();
      linkState = kLinkChallenged;
      replyType = kLobbyAck;
      return;
    }
    case kLobbyInput:
      HandleInput(data, length, from);
      return;
    default:
      return LogDropped(data, length, from);
  }
}

void CManageNet::LogDropped(const BYTE* data, int length, const sockaddr_in& from) {
  const auto* a = reinterpret_cast<const BYTE*>(&from.sin_addr);  // the address bytes in network order
  char text[256];
  std::snprintf(text, sizeof text,
                "ネット管理クラス：受信：不正なメッセージを破棄しました（種別 %d、%d バイト、送信元 %d.%d.%d.%d:%d）。\n",
                data[0], length, a[0], a[1], a[2], a[3], ntohs(from.sin_port));
  Silent(text);
}

bool CManageNet::GetPeerView(UINT index, NetPeerView* out) const {
  if (!out) return false;
  std::lock_guard<std::mutex> lock(recordMutex_);
  if (index >= peerCount) return false;
  const NetPeer& p = peers[index];
  std::memcpy(out->name, p.name, sizeof out->name);
  std::memcpy(out->comment, p.comment, sizeof out->comment);
  std::memcpy(out->label, p.label, sizeof out->label);
  std::memcpy(out->address, &p.packet.address.sin_addr, sizeof out->address);
  out->port = p.port;
  out->state = p.state;
  return true;
}

void CManageNet::GetOpponentView(NetPeerView* out) const {
  if (!out) return;
  std::lock_guard<std::mutex> lock(recordMutex_);
  std::memcpy(out->name, opponent.name, sizeof out->name);
  std::memcpy(out->comment, opponent.comment, sizeof out->comment);
  std::memcpy(out->label, opponent.label, sizeof out->label);
  std::memcpy(out->address, &opponent.packet.address.sin_addr, sizeof out->address);
  out->port = ntohs(opponent.packet.address.sin_port);
  out->state = opponent.state;
}

void CManageNet::WithdrawChallenge() { challengedPeer = nullptr; }

void CManageNet::BeginEarlyInputs() {
  std::lock_guard<std::mutex> lock(earlyMutex_);
  std::memset(early_, 0, sizeof early_);
  earlyOpen_ = 1;
}

bool CManageNet::KeepEarlyInput(const BYTE* data, int length, const sockaddr_in& from) {
  std::lock_guard<std::mutex> lock(earlyMutex_);
  // StartSync may have run meanwhile: then the battle's own path takes it.
  if (battleActive) return false;
  if (!earlyOpen_ || !SameSender(opponent.packet.address, from)) return true;
  LobbyInput input;
  if (!DecodeLobbyInput(data, length, input)) {
    LogDropped(data, length, from);
    return true;
  }
  const int d = InputDelay();
  for (int i = 0; i < d; ++i) {
    if (input.frame <= static_cast<DWORD>(i)) break;
    const DWORD frame = input.frame - static_cast<DWORD>(i);
    if (frame <= kInputWindow) early_[frame % kInputWindow] = PendingInput{frame, input.words[i]};
  }
  return true;
}

void CManageNet::HandleInput(const BYTE* data, int length, const sockaddr_in& from) {
  // The peer may start its battle a little before this side does.
  if (!battleActive && KeepEarlyInput(data, length, from)) return;
  if (!SameSender(opponent.packet.address, from)) return;
  LobbyInput input;
  if (!DecodeLobbyInput(data, length, input)) return LogDropped(data, length, from);
  DWORD expected = remoteFrame + 1;
  const int d = InputDelay();
  // Only a frame within reach tells what the peer holds (a forged far frame
  // would stop the repeats).
  if (input.frame > static_cast<DWORD>(d) && input.frame - static_cast<DWORD>(d) > peerHasFrame_ &&
      input.frame - static_cast<DWORD>(d) <= localFrame)
    peerHasFrame_ = input.frame - static_cast<DWORD>(d);
  // Old and repeated frames, and frames no honest peer can be at yet.
  if (input.frame < expected || input.frame - expected >= kInputWindow) return;
  // Word i is the input of frame - i: the older words fill frames whose own
  // messages were lost. The first d words are inputs with every peer; the
  // rest only with a peer that fills them, which one that sends 0 there
  // instead of an input already known shows it does not.
  for (int i = 0; i < kNetInputWords && input.frame > static_cast<DWORD>(i); ++i) {
    const DWORD frame = input.frame - static_cast<DWORD>(i);
    PendingInput& slot = pending_[frame % kInputWindow];
    if (slot.frame == frame) {
      if (i >= d && slot.word != input.words[i]) olderWordsTrusted_ = false;
      continue;
    }
    if (frame < expected || (i >= d && !olderWordsTrusted_)) continue;
    slot = PendingInput{frame, input.words[i]};
  }
  DeliverNextInput();
}

bool CManageNet::StandInForLostFrame(DWORD expected) {
  // A peer that fills its older words repairs every lost frame itself.
  if (olderWordsTrusted_) return false;
  const PendingInput* newer = nullptr;
  for (DWORD f = expected + 1; f < expected + kInputWindow; ++f) {
    if (pending_[f % kInputWindow].frame == f) {
      newer = &pending_[f % kInputWindow];
      break;
    }
  }
  if (!newer) {
    lostFrame_ = 0;
    return false;
  }
  const DWORD now = timeGetTime();
  if (lostFrame_ != expected) {
    lostFrame_ = expected;
    lostSince_ = now;
    return false;
  }
  if (now - lostSince_ < kRepairWaitResends * Timing().inputResendMs) return false;
  char text[192];
  std::snprintf(text, sizeof text,
                "ネット管理クラス：受信：フレーム %lu の入力は失われたため、フレーム %lu の入力で代えます。\n",
                static_cast<unsigned long>(expected), static_cast<unsigned long>(newer->frame));
  Silent(text);
  pending_[expected % kInputWindow] = PendingInput{expected, newer->word};
  lostFrame_ = 0;
  return true;
}

bool CManageNet::DeliverNextInput() {
  if (!waiting) return false;
  DWORD expected = remoteFrame + 1;
  const PendingInput& slot = pending_[expected % kInputWindow];
  if (slot.frame != expected && !StandInForLostFrame(expected)) return false;
  // The word first, then the frame, and the flag last: the frame step reads
  // the word once it sees the flag cleared. The slot keeps the frame, so a
  // later message's older word for it can be compared.
  remoteInput = slot.word;
  remoteFrame = expected;
  waiting = 0;
  return true;
}

LobbyInput CManageNet::LatestInput() {
  std::lock_guard<std::mutex> lock(inputMutex_);
  LobbyInput input;
  input.frame = localFrame;
  for (int i = 0; i < kNetInputWords; ++i) input.words[i] = localInputs[i];
  return input;
}

HRESULT CManageNet::StartSync() {
  // A sender of an earlier battle must be gone before this one starts, or
  // its exit would end the new battle.
  StopAndJoin(syncThread);
  HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  if (!event) {
    Shown("ネット管理クラス：ネット対戦同期開始：同期用イベントの作成に失敗しました。\n");
    return E_FAIL;
  }
  sendEvent = event;
  waiting = 0;
  sendCount = 0;
  for (auto& w : localInputs) w = 0;
  remoteInput = 0;
  localFrame = 0;
  remoteFrame = 0;
  olderWordsTrusted_ = true;
  lostFrame_ = 0;
  peerHasFrame_ = 0;
  syncLost = 0;
  framesWithoutWait = InputDelay() - 1;
  {
    // The opponent's first inputs may already be here: they count for this
    // battle. The flag is set under the lock, so none falls between.
    std::lock_guard<std::mutex> lock(earlyMutex_);
    std::memset(pending_, 0, sizeof pending_);
    if (earlyOpen_) std::memcpy(pending_, early_, sizeof pending_);
    earlyOpen_ = 0;
    battleActive = 1;
  }
  if (FAILED(StartThread(syncThread, SyncSendThreadEntry))) {
    Shown("ネット管理クラス：ネット対戦同期開始：同期用スレッド（送信）の作成に失敗しました。\n");
    battleActive = 0;
    sendEvent = nullptr;
    CloseHandle(event);
    return E_FAIL;
  }
  return S_OK;
}

HRESULT CManageNet::StopSync() {
  battleActive = 0;
  sendCount = 0;
  waiting = 0;
  {
    std::lock_guard<std::mutex> lock(syncLostMutex_);
    syncThread.run = 0;
    syncLost = 0;
  }
  // Wake the sender at once instead of after its wait runs out.
  if (HANDLE event = sendEvent.load()) SetEvent(event);
  return S_OK;
}

HRESULT CManageNet::ExchangeInput(std::int32_t own, std::int32_t* ownWord, std::int32_t* remoteWord) {
  if (!ownWord || !remoteWord) return E_POINTER;
  int d = InputDelay();
  DWORD start = timeGetTime();
  while (sendCount != 0 || waiting != 0) {
    if (timeGetTime() - start >= Timing().syncWaitMs) return 1;
    Sleep(Timing().pollMs);
  }
  *ownWord = localInputs[d - 1];
  *remoteWord = remoteInput;
  {
    // All five words move at every delay, so each message carries the real
    // inputs of the four frames before its own.
    std::lock_guard<std::mutex> lock(inputMutex_);
    for (int i = kNetInputWords - 1; i > 0; --i) localInputs[i] = localInputs[i - 1].load();
    localInputs[0] = own;
    localFrame = localFrame + 1;
  }
  // The inputs and frame are written before the count and the signal, and
  // the waiting flag only after the count.
  sendCount = 3;
  if (HANDLE event = sendEvent.load()) SetEvent(event);
  if (framesWithoutWait > 0)
    framesWithoutWait = framesWithoutWait - 1;
  else
    waiting = 1;
  return S_OK;
}

}  // namespace vq4

// The socket and thread shell of the network manager.
#include <algorithm>
#include <cstring>
#include <thread>

#include "platform/core/mmtime.h"
#include "common/core/log.h"
#include "virelquand4/game/net/manage_net.h"

namespace vq4 {

namespace {

void Shown(const char* text) { WriteLog(1, 1, text); }
void Silent(const char* text) { WriteLog(0, 1, text); }

}  // namespace

HRESULT CManageNet::SendInput(const LobbyInput& input) {
  NetPacket packet;
  packet.address = opponent.packet.address;
  packet.outLength = EncodeLobbyInput(packet.outData, input);
  return Post(packet);
}

unsigned CManageNet::ManagerThreadEntry(void* self) {
  static_cast<CManageNet*>(self)->ManagerThread();
  return 0;
}
unsigned CManageNet::ReceiveThreadEntry(void* self) {
  static_cast<CManageNet*>(self)->ReceiveThread();
  return 0;
}
unsigned CManageNet::QueryThreadEntry(void* self) {
  static_cast<CManageNet*>(self)->QueryThread();
  return 0;
}
unsigned CManageNet::SyncSendThreadEntry(void* self) {
  static_cast<CManageNet*>(self)->SyncSendThread();
  return 0;
}

HRESULT CManageNet::StartThread(NetThread& thread, unsigned (*entry)(void*)) {
  std::lock_guard<std::mutex> lock(threadMutex_);
  thread.run = 1;
  thread.finished = 0;
  std::uintptr_t handle = _beginthreadex(nullptr, 0, entry, this, 0, nullptr);
  if (!handle) {
    thread.run = 0;
    thread.finished = 1;
    return E_FAIL;
  }
  thread.handle = reinterpret_cast<HANDLE>(handle);
  return S_OK;
}

HRESULT CManageNet::JoinThread(HANDLE* thread) {
  if (!thread) return E_FAIL;
  if (*thread) {
    WaitForSingleObject(*thread, INFINITE);
    CloseHandle(*thread);
    *thread = nullptr;
  }
  return S_OK;
}

void CManageNet::StopAndJoin(NetThread& thread) {
  thread.run = 0;
  if (&thread == &syncThread) {
    if (HANDLE event = sendEvent.load()) SetEvent(event);
  }
  HANDLE handle;
  {
    std::lock_guard<std::mutex> lock(threadMutex_);
    handle = thread.handle;
    thread.handle = nullptr;
  }
  if (handle) JoinThread(&handle);
  // When another joiner holds the handle, the thread's last act still tells
  // when it has let go of this object.
  while (!thread.finished) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void CManageNet::JoinIfFinished(NetThread& thread) {
  HANDLE handle = nullptr;
  {
    std::lock_guard<std::mutex> lock(threadMutex_);
    if (thread.handle && thread.finished) {
      handle = thread.handle;
      thread.handle = nullptr;
    }
  }
  if (handle) JoinThread(&handle);
}

HRESULT CManageNet::StopManagerThread() {
  StopAndJoin(managerThread);
  return S_OK;
}

HRESULT CManageNet::StartQuery() {
  {
    std::lock_guard<std::mutex> lock(threadMutex_);
    if (queryThread.handle && queryThread.run) return S_OK;
  }
  // A round that was asked to stop but has not been joined yet is finished
  // here, so that coming back to the lobby soon still starts the queries.
  StopAndJoin(queryThread);
  listChanged = 0;
  if (FAILED(StartThread(queryThread, QueryThreadEntry))) {
    Shown("ネット管理クラス：ネット対戦者リストの対象の状態チェック：問い合わせ用スレッドの作成に失敗しました。\n");
    return E_FAIL;
  }
  return S_OK;
}

HRESULT CManageNet::StopQuery() {
  queryThread.run = 0;
  return S_OK;
}

HRESULT CManageNet::OpenSocket(int port, SOCKET* out, WSAEVENT* outEvent) {
  SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
  if (s == INVALID_SOCKET) {
    Shown("ネット管理クラス：ソケットの作成：ソケットの生成に失敗しました。\n");
    return E_FAIL;
  }
  WSAEVENT event = WSACreateEvent();
  if (event == WSA_INVALID_EVENT) {
    Shown("ネット管理クラス：ソケットの作成：イベントハンドラの作成に失敗しました。\n");
    closesocket(s);
    return E_FAIL;
  }
  if (WSAEventSelect(s, event, FD_READ | FD_CLOSE) == SOCKET_ERROR) {
    Shown("ネット管理クラス：ソケットの作成：非同期型化に失敗しました。\n");
    closesocket(s);
    WSACloseEvent(event);
    return E_FAIL;
  }
  sockaddr_in address;
  std::memset(&address, 0, sizeof address);
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<USHORT>(port));
  address.sin_addr.S_un.S_addr = htonl(bindAddress_);
  if (bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == SOCKET_ERROR) {
    unboundInUse_ = WSAGetLastError() == WSAEADDRINUSE ? 1 : 0;
    unboundPort_ = port;
    Shown("ネット管理クラス：ソケットの作成：Bindに失敗しました。\n");
    // An unbound socket would only send from a port nobody listens on.
    WSAEventSelect(s, event, 0);
    WSACloseEvent(event);
    closesocket(s);
    return E_FAIL;
  }
  unboundPort_ = 0;
  unboundInUse_ = 0;
  *out = s;
  *outEvent = event;
  return S_OK;
}

HRESULT CManageNet::CreateSocket() {
  CloseSocket();
  SOCKET s = INVALID_SOCKET;
  WSAEVENT event = nullptr;
  if (FAILED(OpenSocket(own.port, &s, &event))) return E_FAIL;
  {
    std::unique_lock<std::shared_mutex> lock(socketMutex_);
    socket_ = s;
    socketEvent = event;
  }
  if (FAILED(StartThread(receiveThread, ReceiveThreadEntry))) {
    Shown("ネット管理クラス：初期化：受信スレッドの作成に失敗しました。\n");
    return E_FAIL;
  }
  return S_OK;
}

bool CManageNet::HasSocket() const {
  std::shared_lock<std::shared_mutex> lock(socketMutex_);
  return socket_ != INVALID_SOCKET;
}

HRESULT CManageNet::CloseSocket() {
  StopAndJoin(receiveThread);
  std::unique_lock<std::shared_mutex> lock(socketMutex_);
  if (socket_ != INVALID_SOCKET) {
    if (socketEvent) WSAEventSelect(socket_, socketEvent, 0);
    closesocket(socket_);
    socket_ = INVALID_SOCKET;
  }
  if (socketEvent) {
    WSACloseEvent(socketEvent);
    socketEvent = nullptr;
  }
  return S_OK;
}

HRESULT CManageNet::SendData(NetPacket* packet) {
  if (!packet) return E_POINTER;
  std::shared_lock<std::shared_mutex> lock(socketMutex_);
  if (socket_ == INVALID_SOCKET) {
    Silent("ネット管理クラス：送信：データの送信に失敗しました。\n");
    return E_FAIL;
  }
  DWORD start = timeGetTime();
  for (;;) {
    int sent = sendto(socket_, reinterpret_cast<const char*>(packet->outData), packet->outLength, 0,
                      reinterpret_cast<const sockaddr*>(&packet->address), sizeof packet->address);
    if (sent == packet->outLength) return S_OK;
    if (sent != SOCKET_ERROR) {
      Silent("ネット管理クラス：送信：データの送信サイズが不正です。\n");
      return E_FAIL;
    }
    if (WSAGetLastError() != WSAEWOULDBLOCK) {
      Silent("ネット管理クラス：送信：データの送信に失敗しました。\n");
      return E_FAIL;
    }
    if (timeGetTime() - start >= Timing().sendWaitMs) {
      Silent("ネット管理クラス：送信：データの送信がタイムアウトしました。\n");
      return E_FAIL;
    }
    Sleep(Timing().pollMs);
  }
}

HRESULT CManageNet::ReceiveData(NetPacket* packet) {
  if (!packet) return E_POINTER;
  int size = sizeof packet->address;
  int n = recvfrom(socket_, reinterpret_cast<char*>(packet->inData), kNetPacketSize, 0,
                   reinterpret_cast<sockaddr*>(&packet->address), &size);
  if (n == SOCKET_ERROR) {
    int error = WSAGetLastError();
    // Nothing there, a peer's port unreachable, or a datagram too long for
    // any message (it is dropped): all leave nothing to handle.
    if (error == WSAEWOULDBLOCK || error == WSAECONNRESET || error == WSAEMSGSIZE) return 1;
    Silent("ネット管理クラス：受信：データの受信に失敗しました。\n");
    return E_FAIL;
  }
  packet->inLength = n;
  return S_OK;
}

void CManageNet::ManagerThread() {
  while (managerThread.run) {
    JoinIfFinished(receiveThread);
    JoinIfFinished(queryThread);
    JoinIfFinished(syncThread);
    Sleep(Timing().managerPollMs);
  }
  StopAndJoin(receiveThread);
  StopAndJoin(queryThread);
  StopAndJoin(syncThread);
  managerThread.finished = 1;
}

void CManageNet::ReceiveThread() {
  NetPacket packet;
  std::memset(&packet, 0, sizeof packet);
  while (receiveThread.run) {
    // In a battle the socket is read only while the frame step waits, so the
    // word it reads is the one that cleared the flag.
    if (socket_ == INVALID_SOCKET || (battleActive && !waiting)) {
      Sleep(Timing().pollMs);
      continue;
    }
    if (battleActive && DeliverNextInput()) continue;
    HRESULT r = ReceiveData(&packet);
    if (r != S_OK) {
      // Nothing there, or an error: neither ends the thread.
      Sleep(Timing().pollMs);
      continue;
    }
    if (packet.inLength == 0) {
      Silent("ネット管理クラス：受信：接続が閉じられました。\n");
    } else {
      Dispatch(packet.inData, packet.inLength, packet.address);
    }
    Sleep(Timing().pollMs);
  }
  receiveThread.finished = 1;
}

void CManageNet::QueryThread() {
  while (queryThread.run) {
    listChanged = 1;
    for (UINT i = 0; i < peerCount && queryThread.run; ++i) {
      peers[i].state = kPeerUnknown;
      NetPacket packet;
      packet.address = peers[i].packet.address;
      packet.outLength = EncodeLobbyType(packet.outData, kLobbyStatusQuery);
      Post(packet);
    }
    DWORD start = timeGetTime();
    while (queryThread.run && timeGetTime() - start < Timing().queryIntervalMs) Sleep(Timing().managerPollMs);
  }
  queryThread.finished = 1;
}

void CManageNet::SyncSendThread() {
  HANDLE event = sendEvent;
  bool endedByItself = false;
  DWORD lastSignal = timeGetTime();
  DWORD lastSend = lastSignal;
  while (syncThread.run) {
    const DWORD quiet = timeGetTime() - lastSignal;
    const DWORD left = quiet < Timing().sendWaitMs ? Timing().sendWaitMs - quiet : 0;
    DWORD r = WaitForSingleObject(event, std::min(left, Timing().inputResendMs));
    if (r == WAIT_FAILED) {
      Silent("ネット対戦同期スレッド（送信）：シグナル待ち受けに失敗しました。\n");
      endedByItself = true;
      break;
    }
    if (r == WAIT_TIMEOUT) {
      if (timeGetTime() - lastSignal >= Timing().sendWaitMs) {
        Silent("ネット対戦同期スレッド（送信）：タイムアウトしました。\n");
        endedByItself = true;
        break;
      }
      // While the frame step waits for the peer, or the peer has not shown
      // that it holds our latest frame, that message goes out again every
      // little while: when both sides lost the other's last message, or a
      // side that is not stepping lost its only copies, nobody would send
      // anything until the time-out. A repeat the peer already has is
      // dropped there as old.
      const bool unsure = waiting || peerHasFrame_ < localFrame;
      if (unsure && localFrame != 0 && sendCount == 0 && timeGetTime() - lastSend >= Timing().inputResendMs) {
        SendInput(LatestInput());
        lastSend = timeGetTime();
      }
      continue;
    }
    lastSignal = timeGetTime();
    while (syncThread.run && sendCount > 0) {
      if (FAILED(SendInput(LatestInput()))) {
        Sleep(Timing().pollMs);
        continue;
      }
      lastSend = timeGetTime();
      // Never below 0, even when StopSync cleared the count meanwhile.
      int count = sendCount;
      while (count > 0 && !sendCount.compare_exchange_weak(count, count - 1)) {
      }
    }
  }
  {
    // Against StopSync: a stop that came first means nothing was lost.
    std::lock_guard<std::mutex> lock(syncLostMutex_);
    if (endedByItself && syncThread.run) syncLost = 1;
  }
  battleActive = 0;
  CloseHandle(event);
  syncThread.finished = 1;
}

}  // namespace vq4

/*
 * Sets up and runs a network battle between two machines over TCP. Setup clears all state and
 * reads the port, address and frame rate from the net-vs info file. It then runs the server
 * handshake for side 1 (listen, accept, send the config message, await the acknowledgement) or the
 * client handshake for side 2 (connect, receive and check the config, acknowledge it, adopt it).
 * state_ marks the step: 1 accepting, 2 awaiting the acknowledgement, 3 connecting, 4 receiving
 * the config, 9 done. ExchangeInput then trades one frame per call, and any failure clears ready_.
 */
#include "virelquand/game/net/net_battle.h"

#include <cstdio>
#include <vector>

#include "common/core/log.h"
#include "common/netvs/net_stream.h"
#include "common/netvs/net_vs_info.h"
#include "platform/core/files.h"

namespace vq3 {

CNetBattle::~CNetBattle() { Close(); }

HRESULT CNetBattle::ReadNetVsInfo() {
  std::vector<BYTE> bytes;
  // A missing or unreadable file, a file that does not decode, and a port outside 1 to 65535 all
  // end in E_FAIL with a log line. In each of these cases port_, address_ and frameRate_ keep
  // their earlier values.
  if (!platform::FileExists(infoPath_) || !platform::ReadWholeFile(infoPath_, bytes)) {
    WriteLog(1, 1, "ネット対戦情報ファイル（netvs.dat）が生成されていません。\n");
    return E_FAIL;
  }
  NetVsInfo info;
  // A port the connection cannot use is as wrong as a wrong magic.
  if (!DecodeNetVsInfo(bytes.data(), bytes.size(), &info) || info.port < 1 || info.port > 65535) {
    WriteLog(1, 1, "ネット対戦情報ファイルの情報が不正です。\n");
    return E_FAIL;
  }
  // The role field is not used: the command word decides the side.
  port_ = info.port;
  for (int i = 0; i < 4; ++i) address_[i] = info.address[i];
  frameRate_ = ClampFrameRate(info.frameRate);
  return S_OK;
}

HRESULT CNetBattle::Setup(std::int32_t* config, std::int32_t* record, int side) {
  // Closing first releases any sockets a previous Setup left open, and the resets below hold on
  // every return path, side 0 included.
  Close();
  ready_ = 0;
  side_ = 0;
  port_ = 0;
  for (std::uint8_t& b : address_) b = 0;
  frameRate_ = 60;
  state_ = 0;
  configMessage_ = NetConfigMessage{};
  // Side 0 means no network battle. It returns 1 before the pointers are checked, and 1 is a
  // success code because it is not negative.
  if (side == 0) return 1;
  if (!config || !record) {
    WriteLog(1, 1, "通信：初期化：設定またはレコードに NULL を指定しました。\n");
    return E_POINTER;
  }
  if (side != 1 && side != 2) return E_INVALIDARG;
  if (FAILED(ReadNetVsInfo())) {
    WriteLog(0, 1, "通信：ネット対戦情報の読み込みに失敗\n");
    return E_FAIL;
  }
  // With both counts at 0, the first ExchangeInput sends count 1 against a peer count of 0.
  sendCount_ = 0;
  peer_ = NetFrameMessage{};
  ready_ = 1;
  side_ = side;
  const HRESULT hr = side == 1 ? RunServer(config, record) : RunClient(config, record);
  if (FAILED(hr)) ready_ = 0;
  return hr;
}

HRESULT CNetBattle::OpenServer() {
  if ((listener_ = netio::OpenTcpSocket()) < 0) {
    WriteLog(0, 1, "メイン：サーバ側ソケット：ソケットの生成に失敗しました。\n");
    CloseServer();
    return E_FAIL;
  }
  if (!netio::BindTcp(listener_, bindAddress_, port_)) {
    WriteLog(0, 1, "メイン：サーバ側ソケット：Bindでエラーが発生しました。\n");
    CloseServer();
    return E_FAIL;
  }
  if (!netio::ListenTcp(listener_, kListenBacklog)) {
    WriteLog(0, 1, "メイン：サーバ側ソケット：キューの生成に失敗しました。\n");
    CloseServer();
    return E_FAIL;
  }
  WriteLog(0, 0, "メイン：サーバ側ソケット：クライアントからのコネクションを待機します。\n");
  state_ = 1;
  return S_OK;
}

HRESULT CNetBattle::RunServer(std::int32_t* config, std::int32_t* record) {
  configMessage_ = MakeNetConfig(frameRate_, config, record);
  config[kConfigFrameRate] = frameRate_;  // the server draws at the launcher's rate too
  if (FAILED(OpenServer())) {
    WriteLog(0, 1, "通信：ソケットのオープンに失敗\n");
    return E_FAIL;
  }
  // One deadline bounds the accept, the send and every acknowledgement read together.
  const NetDeadline deadline(clock_, kHandshakeTimeoutMs);
  auto sendFailed = [this] {
    CloseServer();
    WriteLog(1, 1, "サーバ側：コンフィグ送信：通信エラーのため終了します\n");
    return E_FAIL;
  };
  while (state_ != 9 && !deadline.Passed()) {
    if (state_ == 1) {
      if (netio::AcceptWithin(listener_, &connection_, deadline) != NetIo::kDone) break;
      const auto bytes = EncodeNetConfig(configMessage_);
      const NetIo sent = netio::SendExact(connection_, bytes.data(), bytes.size(), deadline);
      // A timeout falls through to the common failure below, while any other send or receive error
      // returns at once with its own log line. Both paths close the server.
      if (sent == NetIo::kTimedOut) break;
      if (sent != NetIo::kDone) return sendFailed();
      state_ = 2;
    } else {
      BYTE ack[kNetAckSize];
      const NetIo got = netio::ReceiveExact(connection_, ack, sizeof ack, deadline);
      if (got == NetIo::kTimedOut) break;
      if (got != NetIo::kDone) return sendFailed();
      // A reply that is not the acknowledgement leaves state 2, so another block of kNetAckSize
      // bytes is read until the deadline passes.
      if (IsNetAck(ack, sizeof ack)) state_ = 9;  // anything else: receive again
    }
  }
  if (state_ != 9) {
    CloseServer();
    WriteLog(1, 1, "サーバ側：通信エラーのため終了します\n");
    return E_FAIL;
  }
  return S_OK;
}

HRESULT CNetBattle::OpenClient() {
  if ((connection_ = netio::OpenTcpSocket()) < 0) {
    WriteLog(0, 1, "メイン：クライアント側ソケット：ソケットの生成に失敗しました。\n");
    CloseClient();
    return E_FAIL;
  }
  WriteLog(0, 0, "メイン：クライアント側ソケット：サーバの受理を待機します。\n");
  state_ = 3;
  return S_OK;
}

HRESULT CNetBattle::RunClient(std::int32_t* config, std::int32_t* record) {
  if (FAILED(OpenClient())) return E_FAIL;
  const NetDeadline deadline(clock_, kHandshakeTimeoutMs);
  auto fail = [this](const char* line) {
    CloseClient();
    WriteLog(1, 1, line);
    return E_FAIL;
  };
  while (state_ != 9 && !deadline.Passed()) {
    if (state_ == 3) {
      // A socket whose connection failed is not used again.
      if (connection_ < 0 && (connection_ = netio::OpenTcpSocket()) < 0) {
        WriteLog(0, 1, "メイン：クライアント側ソケット：ソケットの生成に失敗しました。\n");
        CloseClient();
        return E_FAIL;
      }
      // A failed connect logs a line, closes the socket and is tried again on a later pass; only a
      // timeout leaves the loop.
      const NetIo made = netio::ConnectWithin(connection_, address_, port_, deadline);
      if (made == NetIo::kTimedOut) break;
      if (made == NetIo::kDone) {
        state_ = 4;
      } else {
        WriteLog(0, 1, "メイン：クライアント側ソケット：ソケットのコネクトに失敗しました。\n");
        netio::CloseSocket(connection_);
      }
    } else {
      BYTE bytes[kNetConfigSize];
      if (netio::ReceiveExact(connection_, bytes, sizeof bytes, deadline) != NetIo::kDone)
        return fail("サーバからのコンフィグの取得に失敗しました。\n");
      const NetConfigMessage m = DecodeNetConfig(bytes);
      // A server of another edition gets no acknowledgement, and this side closes its socket.
      if (m.edition != kNetEditionCode) {
        char line[256];
        std::snprintf(line, sizeof line,
                      "サーバのゲームのエディション（%d）がこのゲーム（%d）と違うため、ネット対戦できません。\n",
                      static_cast<int>(m.edition), static_cast<int>(kNetEditionCode));
        return fail(line);
      }
      const auto ack = MakeNetAck();
      if (netio::SendExact(connection_, ack.data(), ack.size(), deadline) != NetIo::kDone)
        return fail("クライアント側：通信エラーのため終了します\n");
      configMessage_ = m;
      AdoptNetConfig(m, limits_, config, record);
      state_ = 9;
      break;
    }
    // Passes are 50 ms apart, so failed connects repeat at that pace until the deadline.
    NetSleepMs(clock_, 50);
  }
  if (state_ != 9) return fail("クライアント側：通信エラーのため終了します\n");
  return S_OK;
}

HRESULT CNetBattle::ExchangeInput(WORD input, DWORD randomIndex) {
  if (!ready_ || connection_ < 0) {
    WriteLog(0, 1, "データの送信に失敗しました。\n");
    return E_FAIL;
  }
  const NetDeadline deadline(clock_, kExchangeTimeoutMs);
  auto failed = [this](const char* line) {
    WriteLog(0, 1, line);
    ready_ = 0;  // the stream is out of step from here on
    return E_FAIL;
  };
  // The count rises on every call, whether or not the frame below is sent.
  ++sendCount_;
  // A side already a message ahead of what it took from the peer only receives.
  if (!(sendCount_ > peer_.count + 1)) {
    const auto bytes = EncodeNetFrame(NetFrameMessage{sendCount_, input, randomIndex});
    if (netio::SendExact(connection_, bytes.data(), bytes.size(), deadline) != NetIo::kDone)
      return failed("データの送信に失敗しました。\n");
  }
  BYTE bytes[kNetFrameSize];
  std::size_t got = 0;
  const NetIo received = netio::ReceiveExact(connection_, bytes, sizeof bytes, deadline, &got);
  if (received == NetIo::kDone) {
    peer_ = DecodeNetFrame(bytes);
    return S_OK;
  }
  // A partial frame fails, and the log line gives the side, the number of bytes received and both
  // counts.
  if (got > 0) {
    char line[256];
    std::snprintf(line, sizeof line, "受信データおかしくね？ Side=%d  Size=%d  SendCount=%d  ReceiveCount=%d\n", side_,
                  static_cast<int>(got), static_cast<int>(sendCount_), static_cast<int>(peer_.count));
    return failed(line);
  }
  // When nothing arrived, a timeout and any other error log different lines; both clear ready_.
  if (received == NetIo::kTimedOut) return failed("通信：相手からのデータが届かないため終了します。\n");
  return failed("データの受信に失敗しました。\n");
}

void CNetBattle::CloseServer() {
  netio::CloseSocket(connection_);
  netio::CloseSocket(listener_);
}

void CNetBattle::CloseClient() { netio::CloseSocket(connection_); }

void CNetBattle::Close() {
  // side_ 1 closes both sockets, and any other value closes only the connection.
  if (side_ == 1)
    CloseServer();
  else
    CloseClient();
  // A server that failed before its side was set may still hold its listener.
  netio::CloseSocket(listener_);
  ready_ = 0;
}

}  // namespace vq3

/*
 * Runs the launcher for a two-player network battle. It loads and saves the battle settings file,
 * keeps the dialog's control values and enabled states, and drives a TCP handshake through
 * numbered states polled each tick. On the server side, states 1, 2, 3 and 6 accept a connection,
 * check the greeting, swap player names and wait for Game Start. On the client side, states 4, 5
 * and 7 connect, greet, swap names and wait for the start message. When its handshake ends, each
 * side writes the settings, ends the dialog and spawns the game with "netvssv" or "netvscl".
 */
#include "tools/netvstool/launcher.h"

#include <spawn.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "common/netvs/net_stream.h"
#include "common/netvs/net_vs_info.h"
#include "platform/core/files.h"
#include "platform/core/messagebox.h"
#include "tools/netvstool/launcher_log.h"
#include "tools/netvstool/name_text.h"

extern char** environ;

namespace netvstool {
namespace {

constexpr const char* kSetWait = "Set information, and push \"Wait\".";
constexpr const char* kSetConnect = "Set information, and push \"Connect\".";
constexpr const char* kSetPort = "Set \"Port\" between from 1024 to 65535.";
constexpr const char* kSetName = "Set \"Player Name\".";
constexpr const char* kSetAddress = "Set \"Server IP Address\" as four numbers from 0 to 255.";
constexpr const char* kClosed = "Connection closed";
// A short message to a peer that reads it gets its whole way within this.
constexpr DWORD kSendWaitMs = 1000;

using vq3::NetIo;
namespace netio = vq3::netio;

}  // namespace

// The game is looked for as "virelquand" in the launcher's own folder, read from /proc/self/exe,
// or in "." when the link cannot be read. readlink writes no terminator, so its length n builds
// the string.
std::string GameBesideLauncher() {
  char self[4096];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  std::string folder = n > 0 ? std::string(self, static_cast<std::size_t>(n)) : std::string();
  const std::size_t slash = folder.rfind('/');
  folder = slash == std::string::npos ? std::string(".") : folder.substr(0, slash);
  return folder + "/virelquand";
}

bool SpawnProgram(const std::string& program, const std::string& argument) {
  // Only an absolute path to an executable file is spawned; the child is not waited for.
  if (program.empty() || program[0] != '/' || ::access(program.c_str(), X_OK) != 0) return false;
  std::string path = program, word = argument;
  char* argv[] = {path.data(), word.data(), nullptr};
  pid_t pid = 0;
  // posix_spawn (not posix_spawnp): the path as given, never a search of PATH.
  return ::posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ) == 0;
}

// Leading spaces and tabs are skipped and digits are read up to the first other character, so
// "8080x" gives 8080 and an empty text gives 0. Past 1000000 the value stops growing, so
// "99999999" stops at 9999999 without overflow and still fails the port range check.
int PortOfText(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = value > 1000000 ? value : value * 10 + (text[i] - '0');
  return static_cast<int>(value);
}

bool ParseAddress(const std::string& text, std::uint8_t out[4]) {
  std::size_t begin = text.find_first_not_of(' ');
  std::size_t end = text.find_last_not_of(' ');
  if (begin == std::string::npos) return false;
  // begin is not npos here, so end is not either, and the length end - begin + 1 is at least 1.
  const std::string s = text.substr(begin, end - begin + 1);
  std::uint8_t parts[4];
  std::size_t i = 0;
  for (int part = 0; part < 4; ++part) {
    if (part > 0) {
      if (i >= s.size() || s[i] != '.') return false;
      ++i;
    }
    int value = 0, digits = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9' && digits < 4; ++i, ++digits) value = value * 10 + (s[i] - '0');
    if (digits == 0 || digits > 3 || value > 255) return false;
    parts[part] = static_cast<std::uint8_t>(value);
  }
  if (i != s.size()) return false;
  std::memcpy(out, parts, 4);
  return true;
}

Launcher::Launcher() = default;

Launcher::~Launcher() {
  StopServer();
  StopClient();
}

// An id never passed to Enable counts as enabled.
bool Launcher::Enabled(int id) const {
  const auto it = enabled_.find(id);
  return it == enabled_.end() || it->second;
}

void Launcher::SetStatus(std::string& line, const std::string& text) { line = CutUtf8(text, kStatusLimit); }

// The group's Cancel button is disabled whatever enable is; StartServer, StartClient and
// PollClient enable it again.
void Launcher::EnableControlGroup(Group group, bool enable) {
  if (group == kServerGroup) {
    for (int id : {kIdServerRole, kIdRate60, kIdRate50, kIdRate40, kIdRate30, kIdRate20, kIdRate10, kIdServerPort,
                   kIdWait})
      Enable(id, enable);
    Enable(kIdServerCancel, false);
  } else {
    for (int id : {kIdClientRole, kIdAddress, kIdClientPort, kIdConnect}) Enable(id, enable);
    Enable(kIdClientCancel, false);
  }
}

void Launcher::Open() {
  ReadNetVsInfo();
  FillOptionControls();
}

// A missing or unreadable file gives defaults: empty values, both ports at the default port and
// the address 127.0.0.1. A file that fails to decode leaves values_ as they were and shows an
// error.
HRESULT Launcher::ReadNetVsInfo() {
  const std::string path = InFolder(folder_, vq3::kNetVsFileName);
  std::vector<BYTE> bytes;
  if (!platform::FileExists(path) || !platform::ReadWholeFile(path, bytes)) {
    values_ = Values{};
    values_.serverPort = values_.clientPort = vq3::kNetVsDefaultPort;
    const std::uint8_t loopback[4] = {127, 0, 0, 1};
    std::memcpy(values_.address, loopback, 4);
    return S_OK;
  }
  vq3::NetVsInfo info;
  if (!vq3::DecodeNetVsInfo(bytes.data(), bytes.size(), &info)) {
    MessageBoxA(nullptr, "ネット対戦情報ファイルの情報が不正です。", "Error!", MB_OK);
    return E_FAIL;
  }
  values_.name = info.name;
  values_.role = info.role;
  // The file holds a single port, which fills both port fields.
  values_.serverPort = values_.clientPort = info.port;
  std::memcpy(values_.address, info.address.data(), 4);
  values_.frameRate = info.frameRate;
  return S_OK;
}

// The controls are read first. The saved port is the server port when the role is 1 and the client
// port otherwise.
HRESULT Launcher::WriteNetVsInfo() {
  ReadOptionControls();
  vq3::NetVsInfo info;
  info.name = values_.name;
  info.role = values_.role;
  info.port = values_.role == 1 ? values_.serverPort : values_.clientPort;
  std::memcpy(info.address.data(), values_.address, 4);
  info.frameRate = values_.frameRate;
  const std::vector<std::uint8_t> bytes = vq3::EncodeNetVsInfo(info);
  // Written beside the old file and renamed over it: a failed write leaves
  // the old settings whole.
  if (!platform::WriteFileReplacing(InFolder(folder_, vq3::kNetVsFileName), bytes.data(), bytes.size())) {
    AppendLog(folder_, 1, 1, "ネット対戦情報ファイルのオープンに失敗しました。\n");
    return E_FAIL;
  }
  return S_OK;
}

void Launcher::ReadOptionControls() {
  // A role other than 1 or 2 is kept as 0, and a frame rate that matches no rate button falls back
  // to 10.
  values_.role = controls_.role == 1 ? 1 : controls_.role == 2 ? 2 : 0;
  values_.frameRate = 10;
  for (const RateButton& b : kRateButtons)
    if (controls_.frameRate == b.rate) {
      values_.frameRate = b.rate;
      break;
    }
  values_.name = NameBytes(controls_.name, kNameLimit);
  values_.serverPort = PortOfText(controls_.serverPort);
  values_.clientPort = PortOfText(controls_.clientPort);
  ParseAddress(controls_.address, values_.address);  // a wrong text keeps the last good address
}

// Whatever was read, both status lines and the role start empty. Game Start and both groups are
// disabled, leaving only the two role radios enabled.
void Launcher::FillOptionControls() {
  serverStatus_.clear();
  clientStatus_.clear();
  values_.role = 0;  // the dialog opens with neither role chosen
  controls_.name = NameText(values_.name, kNameLimit);
  controls_.role = 0;
  controls_.frameRate = values_.frameRate;
  controls_.serverPort = std::to_string(values_.serverPort);
  controls_.clientPort = std::to_string(values_.clientPort);
  controls_.address = std::to_string(values_.address[0]) + "." + std::to_string(values_.address[1]) + "." +
                      std::to_string(values_.address[2]) + "." + std::to_string(values_.address[3]);
  Enable(kIdGameStart, false);
  EnableControlGroup(kServerGroup, false);
  EnableControlGroup(kClientGroup, false);
  Enable(kIdServerRole, true);
  Enable(kIdClientRole, true);
}

// The first failed check writes its message into line, in the order port range, name, then address
// when withAddress is set; true only when all pass. The name is checked in values_, so
// ReadOptionControls must run first.
bool Launcher::CheckEntries(int port, std::string& line, bool withAddress) {
  std::uint8_t address[4];
  if (port < 1024 || port > 65535)
    SetStatus(line, kSetPort);
  else if (values_.name.empty())
    SetStatus(line, kSetName);
  else if (withAddress && !ParseAddress(controls_.address, address))
    SetStatus(line, kSetAddress);
  else
    return true;
  return false;
}

void Launcher::Command(int id) {
  // Clicks after the dialog ended or on a disabled control are ignored. A rate button only sets
  // frameRate here, since the switch has no case for it.
  if (ended_ || !Enabled(id)) return;
  for (const RateButton& b : kRateButtons)
    if (id == b.id) controls_.frameRate = b.rate;
  switch (id) {
    case kIdServerRole:
      controls_.role = 1;
      SetStatus(serverStatus_, kSetWait);
      clientStatus_.clear();
      EnableControlGroup(kServerGroup, true);
      EnableControlGroup(kClientGroup, false);
      Enable(kIdClientRole, true);
      break;
    case kIdClientRole:
      controls_.role = 2;
      SetStatus(clientStatus_, kSetConnect);
      serverStatus_.clear();
      EnableControlGroup(kClientGroup, true);
      EnableControlGroup(kServerGroup, false);
      Enable(kIdServerRole, true);
      break;
    case kIdWait:
      ReadOptionControls();
      if (CheckEntries(values_.serverPort, serverStatus_, false)) StartServer();
      break;
    case kIdConnect:
      ReadOptionControls();
      if (CheckEntries(values_.clientPort, clientStatus_, true)) StartClient();
      break;
    case kIdServerCancel:
      SetStatus(serverStatus_, kSetWait);
      EnableControlGroup(kServerGroup, true);
      Enable(kIdClientRole, true);
      Enable(kIdGameStart, false);
      StopServer();
      // State 0 makes PollServer do nothing until Wait starts the server again.
      serverState_ = 0;
      break;
    case kIdClientCancel:
      SetStatus(clientStatus_, kSetConnect);
      EnableControlGroup(kClientGroup, true);
      Enable(kIdServerRole, true);
      Enable(kIdGameStart, false);
      StopClient();
      clientState_ = 0;
      break;
    case kIdGameStart:
      GameStart();
      break;
    case kIdClose:
      WriteNetVsInfo();  // the settings are kept although no battle starts
      EndDialog();
      break;
    default:
      break;
  }
}

void Launcher::CloseBox() { EndDialog(); }

void Launcher::GameStart() {
  // Starting needs state 6, reached only after greeting and names, and an open accepted socket.
  if (serverState_ != 6 || accepted_ < 0) return;
  // The settings are written before the client is told to start, so that a
  // failed write starts neither game on stale settings.
  if (FAILED(WriteNetVsInfo())) return;
  if (!SendText(accepted_, kStartText)) {
    CloseServerConnection(kClosed);
    return;
  }
  EndDialog();
  // The game listens on this port next: the launcher lets it go first.
  StopServer();
  StartGame("netvssv");
}

void Launcher::StartGame(const char* word) {
  const std::string program = program_.empty() ? GameBesideLauncher() : program_;
  // A spawner set on the launcher takes the place of SpawnProgram.
  const bool started = spawner_ ? spawner_(program, word) : SpawnProgram(program, word);
  if (!started) MessageBoxA(nullptr, "Virelquandを起動できませんでした。", "Error!", MB_OK);
}

// Each failure sets its own status and closes what was opened. Success disables the server
// controls and the client role, enables Cancel, and state 1 makes PollServer try an accept each
// tick.
int Launcher::StartServer() {
  if ((listener_ = netio::OpenTcpSocket()) < 0) {
    SetStatus(serverStatus_, "Can't create socket");
    StopServer();
    return -1;
  }
  if (!netio::BindTcp(listener_, bindAddress_, values_.serverPort)) {
    SetStatus(serverStatus_, "Bind error");
    StopServer();
    return -1;
  }
  if (!netio::ListenTcp(listener_, 1024)) {
    SetStatus(serverStatus_, "Listen Error");
    StopServer();
    return -1;
  }
  SetStatus(serverStatus_, "Wait client connection...");
  EnableControlGroup(kServerGroup, false);
  Enable(kIdClientRole, false);
  Enable(kIdServerCancel, true);
  serverState_ = 1;
  return 0;
}

void Launcher::StopServer() {
  netio::CloseSocket(accepted_);
  netio::CloseSocket(listener_);
}

// Only the socket is opened here. With connecting_ cleared, the next PollClient in state 4 calls
// StartConnect.
int Launcher::StartClient() {
  if ((client_ = netio::OpenTcpSocket()) < 0) {
    SetStatus(clientStatus_, "Can't create socket");
    StopClient();
    return -1;
  }
  SetStatus(clientStatus_, "Wait server accept...");
  EnableControlGroup(kClientGroup, false);
  Enable(kIdServerRole, false);
  Enable(kIdClientCancel, true);
  connecting_ = false;
  clientState_ = 4;
  return 0;
}

void Launcher::StopClient() {
  netio::CloseSocket(client_);
  connecting_ = false;
}

bool Launcher::SendText(int fd, const std::string& bytes) {
  // The whole text must go within kSendWaitMs, or the send counts as failed.
  return netio::SendExact(fd, bytes.data(), bytes.size(), vq3::NetDeadline(nullptr, kSendWaitMs)) == NetIo::kDone;
}

// The client is polled only when the server part neither ended the tick nor returned nonzero, for
// instance when the server is in state 0.
int Launcher::PollConnection() {
  if (ended_) return 0;
  bool tickEnds = false;
  const int result = PollServer(tickEnds);
  if (tickEnds || result != 0) return result;
  return PollClient();
}

// Returns -1 so PollServer can hand it straight back as its result.
int Launcher::CloseServerConnection(const char* reason) {
  SetStatus(serverStatus_, reason);
  EnableControlGroup(kServerGroup, true);
  Enable(kIdClientRole, true);
  Enable(kIdGameStart, false);
  StopServer();
  serverState_ = 0;
  return -1;
}

int Launcher::CloseClientConnection(const char* reason) {
  SetStatus(clientStatus_, reason);
  EnableControlGroup(kClientGroup, true);
  Enable(kIdServerRole, true);
  Enable(kIdGameStart, false);
  StopClient();
  clientState_ = 0;
  return -1;
}

int Launcher::PollServer(bool& tickEnds) {
  char buffer[kReceiveSize];
  std::size_t got = 0;
  switch (serverState_) {
    case 1: {
      // State 1: each tick tries one accept, and an accepted connection moves on to wait for the
      // greeting.
      const NetIo r = netio::AcceptNow(listener_, &accepted_);
      if (r != NetIo::kDone) {  // nothing yet (or a queued connection that failed)
        tickEnds = true;
        return 0;
      }
      SetStatus(serverStatus_, "Connected");
      greeting_.clear();
      serverState_ = 2;
      return 0;
    }
    case 2: {
      const NetIo r = netio::ReceiveNow(accepted_, buffer, sizeof buffer, &got);
      if (r == NetIo::kWouldBlock) {
        tickEnds = true;
        return 0;
      }
      if (r != NetIo::kDone) return CloseServerConnection(kClosed);
      // The greeting may come in pieces; anything that cannot become it,
      // a longer text too, is refused.
      greeting_.append(buffer, got);
      // The pieces received so far must stay a prefix of kGreeting. A text that grows past its
      // length or differs at any byte closes the connection.
      if (greeting_.size() > kGreetingSize || std::string(kGreeting).compare(0, greeting_.size(), greeting_) != 0)
        return CloseServerConnection("Invalid connection");
      // A partial greeting waits for more at the next tick.
      if (greeting_.size() < kGreetingSize) return 0;
      // The server sends its name only after the whole greeting, then waits for the client's name.
      if (!SendText(accepted_, values_.name)) return CloseServerConnection(kClosed);
      serverState_ = 3;
      return 0;
    }
    case 3: {
      const NetIo r = netio::ReceiveNow(accepted_, buffer, sizeof buffer, &got);
      if (r == NetIo::kWouldBlock) {
        tickEnds = true;
        return 0;
      }
      if (r != NetIo::kDone) return CloseServerConnection(kClosed);
      // Whatever one receive brings is taken as the whole peer name, cut with CutCp932 to
      // kNameLimit.
      peerName_ = CutCp932(std::string(buffer, got), kNameLimit);
      SetStatus(serverStatus_, "Connected : " + NameText(peerName_, kNameLimit));
      // Only a peer that greeted and gave its name can be started.
      Enable(kIdGameStart, true);
      serverState_ = 6;
      [[fallthrough]];
    }
    case 6:
      for (;;) {  // whatever arrives now is not looked at
        const NetIo r = netio::ReceiveNow(accepted_, buffer, sizeof buffer, &got);
        if (r == NetIo::kWouldBlock) {
          tickEnds = true;
          return 0;
        }
        if (r != NetIo::kDone) return CloseServerConnection(kClosed);
      }
    default:
      return 0;
  }
}

int Launcher::PollClient() {
  char buffer[kReceiveSize];
  std::size_t got = 0;
  switch (clientState_) {
    // State 4: the first tick starts a non-blocking connect, and later ticks ask for its outcome
    // until it is done or fails.
    case 4: {
      NetIo r;
      if (!connecting_) {
        connecting_ = true;
        r = netio::StartConnect(client_, values_.address, values_.clientPort);
      } else {
        r = netio::ConnectResult(client_);
      }
      if (r == NetIo::kWouldBlock) return 0;  // asked again at the next tick
      if (r != NetIo::kDone) return CloseClientConnection("Connect error");
      SetStatus(clientStatus_, "Wait server response...");
      EnableControlGroup(kClientGroup, false);
      Enable(kIdServerRole, false);
      Enable(kIdClientCancel, true);
      // The state moves to 5 before the greeting is sent, and a failed send closes the connection
      // and resets it to 0.
      clientState_ = 5;
      if (!SendText(client_, std::string(kGreeting, kGreetingSize))) return CloseClientConnection(kClosed);
      return 0;
    }
    case 5: {
      const NetIo r = netio::ReceiveNow(client_, buffer, sizeof buffer, &got);
      if (r == NetIo::kWouldBlock) return 0;
      if (r != NetIo::kDone) return CloseClientConnection(kClosed);
      // The client takes the server's name from one receive, then answers with its own.
      peerName_ = CutCp932(std::string(buffer, got), kNameLimit);
      SetStatus(clientStatus_, "Connected : " + NameText(peerName_, kNameLimit));
      if (!SendText(client_, values_.name)) return CloseClientConnection(kClosed);
      startMessage_.clear();
      clientState_ = 7;
      [[fallthrough]];
    }
    case 7:
      for (;;) {
        // The start is one message of exactly kStartSize bytes, however the
        // stream splits it: no more is taken before it is whole, and a whole
        // message other than "start" is passed over.
        const NetIo r = netio::ReceiveNow(client_, buffer, kStartSize - startMessage_.size(), &got);
        if (r == NetIo::kWouldBlock) return 0;
        if (r != NetIo::kDone) return CloseClientConnection(kClosed);
        startMessage_.append(buffer, got);
        if (startMessage_.size() < kStartSize) continue;
        if (startMessage_ == kStartText) break;
        startMessage_.clear();
      }
      // The dialog ends and the game starts only once the settings are written; a failed write
      // closes the connection instead.
      if (FAILED(WriteNetVsInfo())) return CloseClientConnection("netvs.dat write error");
      EndDialog();
      // The client's socket is closed before the game is spawned.
      StopClient();
      StartGame("netvscl");
      return 0;
    default:
      return 0;
  }
}

}  // namespace netvstool

#pragma once
// The launcher of the earlier edition's network battle: the dialog's values
// and controls, the server's and the client's state machines on
// non-blocking sockets driven by the dialog's 20 ms timer, "netvs.dat", and
// the start of the game. No drawing here: the dialog (dialog_ui) shows what
// this object holds and hands it the user's commands, so that tests can
// drive two launchers in one process.
//
// The connection between two launchers carries, in order: the client's
// 10-byte greeting, the server's player name, the client's player name, and
// "start" when the server's player presses Game Start. After "start" both
// write "netvs.dat" and start the game, which makes its own connection.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/core/win32_types.h"

namespace netvstool {

// The dialog's controls.
enum ControlId : int {
  kIdClose = 1000,
  kIdGameStart = 1001,
  kIdServerRole = 1003,
  kIdClientRole = 1004,
  kIdAddress = 1005,
  kIdClientPort = 1007,
  kIdConnect = 1008,
  kIdClientCancel = 1009,
  kIdServerPort = 1011,
  kIdWait = 1012,
  kIdName = 1013,
  kIdRate60 = 1015,
  kIdServerCancel = 1017,
  kIdRate50 = 1018,
  kIdRate40 = 1019,
  kIdRate30 = 1021,
  kIdRate20 = 1022,
  kIdRate10 = 1023,
};

// The frame-rate buttons in their order and the rate each stands for.
struct RateButton {
  int id;
  int rate;
};
inline constexpr RateButton kRateButtons[6] = {{kIdRate60, 60}, {kIdRate50, 50}, {kIdRate40, 40},
                                               {kIdRate30, 30}, {kIdRate20, 20}, {kIdRate10, 10}};

// The fixed text every client sends first.
inline constexpr const char* kGreeting = "nvs_hello!";
inline constexpr std::size_t kGreetingSize = 10;
// The server's word to start, sent once as exactly its kStartSize bytes.
inline constexpr const char* kStartText = "start";
inline constexpr std::size_t kStartSize = 5;
static_assert(std::char_traits<char>::length(kStartText) == kStartSize);
// A receive takes at most this much.
inline constexpr std::size_t kReceiveSize = 1024;
// The longest player name kept (code page 932 bytes) and status line (bytes).
inline constexpr std::size_t kNameLimit = 255;
inline constexpr std::size_t kStatusLimit = 1023;

// What the controls hold, as the user edits them.
struct Controls {
  std::string name;         // 1013, UTF-8
  int role = 0;             // the role button selected: 0 none, 1 server (1003), 2 client (1004)
  int frameRate = 60;       // the rate of the selected rate button
  std::string serverPort;   // 1011
  std::string clientPort;   // 1007
  std::string address;      // 1005, "a.b.c.d"
};

// The launcher's values, read from the controls and kept in "netvs.dat".
struct Values {
  std::string name;  // code page 932, at most kNameLimit bytes
  int role = 0;
  int serverPort = 0;
  int clientPort = 0;
  std::uint8_t address[4]{};
  int frameRate = 60;
};

// Starts `program` with the one argument `argument` without waiting for it;
// false when it cannot be started.
using Spawner = std::function<bool(const std::string& program, const std::string& argument)>;

// The game the launcher starts: "virelquand" in the launcher's own folder.
std::string GameBesideLauncher();
// Starts a program by its path (never searched for) with one argument, in
// the working folder, without waiting.
bool SpawnProgram(const std::string& program, const std::string& argument);

// Port text as the dialog reads it: the leading decimal digits (none: 0),
// without overflowing.
int PortOfText(const std::string& text);
// "a.b.c.d" with each part 0 to 255 (and nothing else) into the four bytes.
bool ParseAddress(const std::string& text, std::uint8_t out[4]);

class Launcher {
 public:
  Launcher();
  ~Launcher();
  Launcher(const Launcher&) = delete;
  Launcher& operator=(const Launcher&) = delete;

  // Before Open. The folder of "netvs.dat" and "log.txt" ("" for the working
  // folder), how the game is started, which program that is, and the address
  // the server listens on (host byte order; default any).
  void SetFolder(const std::string& folder) { folder_ = folder; }
  void SetSpawner(Spawner spawner) { spawner_ = std::move(spawner); }
  void SetGameProgram(const std::string& program) { program_ = program; }
  void SetBindAddress(std::uint32_t addressHost) { bindAddress_ = addressHost; }

  // The dialog's start: ReadNetVsInfo, FillOptionControls.
  void Open();
  // A button or role button pressed (ignored while it is disabled).
  void Command(int id);
  // The dialog's close box: the dialog ends without saving.
  void CloseBox();
  // One timer tick: the server's machine, then the client's. -1 when a
  // machine went back to idle in this tick, else 0.
  int PollConnection();

  Controls& controls() { return controls_; }
  const Controls& controls() const { return controls_; }
  const Values& values() const { return values_; }
  bool Enabled(int id) const;
  const std::string& ServerStatus() const { return serverStatus_; }
  const std::string& ClientStatus() const { return clientStatus_; }
  int ServerState() const { return serverState_; }
  int ClientState() const { return clientState_; }
  // The dialog has ended (Game Start, "start" received, Close, close box).
  bool Ended() const { return ended_; }
  int DialogResult() const { return dialogResult_; }
  // The player name the peer sent (code page 932, at most kNameLimit bytes).
  const std::string& PeerName() const { return peerName_; }

  // The steps the commands are made of.
  HRESULT ReadNetVsInfo();
  HRESULT WriteNetVsInfo();
  void ReadOptionControls();
  void FillOptionControls();
  int StartServer();
  void StopServer();
  int StartClient();
  void StopClient();

 private:
  enum Group { kServerGroup, kClientGroup };
  void EnableControlGroup(Group group, bool enable);
  void Enable(int id, bool enable) { enabled_[id] = enable; }
  void SetStatus(std::string& line, const std::string& text);
  // The checks before Wait and Connect; false (with the line set) when wrong.
  bool CheckEntries(int port, std::string& line, bool withAddress);
  void GameStart();
  void EndDialog() {
    ended_ = true;
    dialogResult_ = 2;
  }
  void StartGame(const char* word);
  int PollServer(bool& tickEnds);
  int PollClient();
  int CloseServerConnection(const char* reason);
  int CloseClientConnection(const char* reason);
  bool SendText(int fd, const std::string& bytes);

  std::string folder_;
  Spawner spawner_;
  std::string program_;
  std::uint32_t bindAddress_ = 0;

  Controls controls_;
  Values values_;
  std::map<int, bool> enabled_;
  std::string serverStatus_, clientStatus_;
  int listener_ = -1, accepted_ = -1, client_ = -1;
  int serverState_ = 0, clientState_ = 0;
  bool connecting_ = false;  // the client's connection is on its way
  std::string greeting_;     // the greeting's bytes received so far
  std::string startMessage_;  // the bytes of the start message received so far
  std::string peerName_;
  bool ended_ = false;
  int dialogResult_ = 0;
};

}  // namespace netvstool

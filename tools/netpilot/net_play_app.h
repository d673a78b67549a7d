#pragma once
// CNetPlayApp: netpilot's session. It checks the game program, reads the
// game's settings and records files, agrees on the match's settings with the
// peer (the host's win), starts the game under control and then runs the main
// thread's message loop until a failure text ends it.
#include <memory>
#include <string>

#include "tools/netpilot/console.h"
#include "tools/netpilot/game_manage.h"
#include "tools/netpilot/net_play_settings.h"
#include "tools/netpilot/network.h"
#include "tools/netpilot/thread_messages.h"

namespace netpilot {

struct AppOptions {
  std::string gamePath;                // the game program
  std::string gameName = "virelquand";  // its name in the texts
  std::string folder = ".";            // where "config.dat" and "record2.dat" are
  NetworkOptions network;
};

class CNetPlayApp {
 public:
  CNetPlayApp(AppOptions options, Console& console);
  // The network object first (it tells the peer), then the game controller
  // (it ends the game).
  ~CNetPlayApp();
  CNetPlayApp(const CNetPlayApp&) = delete;
  CNetPlayApp& operator=(const CNetPlayApp&) = delete;

  // Checks, files, handshake, game start, message loop; ends only by
  // throwing a failure text.
  void SetUpSession();
  // Words 2 to 13 from the game's two files.
  void ReadGameFiles();
  // Frame rate and frame skip from the console; side 1.
  void AskHostSettings();
  void RunMessageLoop();

  const NetPlaySettings& Settings() const { return settings_; }

 private:
  ThreadMessageQueue messages_;  // outlives the objects that post to it
  AppOptions options_;
  Console& console_;
  NetPlaySettings settings_;
  std::unique_ptr<network> network_;
  std::unique_ptr<CGameManage> game_;
};

}  // namespace netpilot

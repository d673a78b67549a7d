/*
 * Drives one session in order: the program check, the game's files, the handshake as guest or
 * host, the settings handed to the game controller, then the main thread's message loop. The
 * network object and the game controller both post to messages_. The loop routes each message to
 * the other of the two or turns it into a failure text, and that failure is the only way out.
 */
#include "tools/netpilot/net_play_app.h"

#include <cstdio>

#include "tools/netpilot/failure.h"
#include "tools/netpilot/game_program.h"

namespace netpilot {

CNetPlayApp::CNetPlayApp(AppOptions options, Console& console) : options_(std::move(options)), console_(console) {}

CNetPlayApp::~CNetPlayApp() {
  // Explicit resets put the network first; left to member order, game_ would be destroyed before
  // network_.
  network_.reset();
  game_.reset();
}

void CNetPlayApp::SetUpSession() {
  // The program is checked before any file is read or socket opened, and is then moved into the
  // game controller.
  GameProgram program = CheckGameExe(options_.gamePath, options_.gameName);
  ReadGameFiles();
  network_ = std::make_unique<network>(messages_, options_.network);
  game_ = std::make_unique<CGameManage>(messages_, std::move(program));

  if (const auto host = console_.AskHostAddress()) {
    // As guest the whole of settings_ is replaced by what ConnectSession returns, including the
    // words just read from the local files.
    settings_ = network_->ConnectSession(*host);
  } else {
    AskHostSettings();
    NormalizeHostWords(settings_);
    network_->HostSession(settings_);
  }
  char line[128];
  std::snprintf(line, sizeof line, "freameskip:%d\nfps:%d\nplayerside:%d\n", settings_.FrameSkip(),
                settings_.FrameRate(), settings_.Side());
  console_.Print(line);
  // SetSettings comes before Start in RunMessageLoop, so the queues hold their frame skip + 1 zero
  // words before the game thread runs.
  game_->SetSettings(settings_);
  RunMessageLoop();
}

void CNetPlayApp::ReadGameFiles() {
  const std::vector<uint8_t> config =
      ReadGameFile(options_.folder + "/config.dat", "config.dat", "cfg_", "config", kConfigMinSize);
  TakeConfigWords(config, settings_);
  const std::vector<uint8_t> record =
      ReadGameFile(options_.folder + "/record2.dat", "record2.dat", "rcd_", "record", kRecordMinSize);
  TakeRecordWords(record, settings_);
}

void CNetPlayApp::AskHostSettings() {
  settings_.words[NetPlaySettings::kFrameRate] =
      console_.AskNumber("Type in FPS(0,60]:", "FPS invalid,Type in FPS:", 1, NetPlaySettings::kMaxFrameRate);
  settings_.words[NetPlaySettings::kFrameSkip] = console_.AskNumber(
      "Type in FrameSkip[0,4]:", "FrameSkip invalid,Type in FrameSkip:", 0, NetPlaySettings::kMaxFrameSkip);
  settings_.words[NetPlaySettings::kSide] = 1;
}

void CNetPlayApp::RunMessageLoop() {
  game_->Start();
  for (;;) {
    const ThreadMessage m = messages_.Wait();
    switch (m.message) {
      case NPM_ERROR: throw Failure(m.text);
      case NPM_GAME_EXIT: throw Failure("You have quitted the game.");
      case NPM_LOCAL_INPUT:
        // A second value of 0 sends at once; any other value hands the word to QueueInput instead.
        if (m.second == 0)
          network_->SendInputs(static_cast<uint16_t>(m.first));
        else
          network_->QueueInput(static_cast<uint16_t>(m.first));
        break;
      case NPM_REMOTE_INPUT: game_->PushRemoteInput(static_cast<uint16_t>(m.first)); break;
      case NPM_RESEND: network_->ResendInputs(); break;
      case NPM_PEER_QUIT: throw Failure("Your opponent has already quitted the game.");
      // Other messages are ignored.
      default: break;
    }
  }
}

}  // namespace netpilot

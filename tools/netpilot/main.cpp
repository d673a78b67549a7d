// netpilot: two players play virelquand over UDP, each game run under this
// program's control. See README.md ("Network play with netpilot").
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <thread>

#include "tools/netpilot/failure.h"
#include "tools/netpilot/net_play_app.h"
#include "tools/netpilot/packet.h"
#include "tools/netpilot/transport.h"

namespace {

using netpilot::Failure;

const char kUsage[] = "usage: netpilot [--game PROGRAM] [--port PORT] [--bind ADDRESS]";

// The game beside this program, unless named.
std::string ProgramFolder() {
  char link[4096];
  // readlink does not terminate its result, so the string is built from the returned length. A
  // failed call or a path without a slash gives the current folder, and /opt/np/netpilot gives
  // /opt/np.
  const ssize_t n = ::readlink("/proc/self/exe", link, sizeof link - 1);
  if (n <= 0) return ".";
  std::string path(link, static_cast<size_t>(n));
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

netpilot::AppOptions ParseOptions(int argc, char** argv) {
  netpilot::AppOptions options;
  options.gamePath = ProgramFolder() + "/virelquand";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Every option takes a value. An option in last place without one, or any unknown name, ends
    // with the usage text, and a repeated option keeps its last value.
    if (i + 1 >= argc) throw Failure(kUsage);
    const std::string value = argv[++i];
    if (arg == "--game") {
      options.gamePath = value;
    } else if (arg == "--port") {
      int port = 0;
      // Port 0 and values past 65535 are refused before the narrowing to uint16_t.
      if (!netpilot::ParseDecimal(value, &port) || port < 1 || port > 65535) throw Failure(kUsage);
      options.network.port = static_cast<uint16_t>(port);
    } else if (arg == "--bind") {
      if (!netpilot::ParseDottedAddress(value, &options.network.bindAddress)) throw Failure(kUsage);
    } else {
      throw Failure(kUsage);
    }
  }
  return options;
}

void PrintBanner() {
  const std::string rule(80, '=');
  std::printf("%s\n", rule.c_str());
  std::printf("netpilot: network play for virelquand 3.01a\n");
  std::printf("\tver alpha %x. Nov 27 2008.\n", netpilot::kProtocolVersion);
  std::printf("%s\n", rule.c_str());
  std::printf("Newer versions come with the game's own releases.\n");
  // Flushed so the banner is out before the console's first prompt.
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  PrintBanner();
  netpilot::Console console(stdin, stdout);
  std::unique_ptr<netpilot::CNetPlayApp> app;
  try {
    app = std::make_unique<netpilot::CNetPlayApp>(ParseOptions(argc, argv), console);
    // SetUpSession leaves only by throwing, so a session ends in a printed failure text; the
    // process returns 0 either way.
    app->SetUpSession();
  } catch (const Failure& failure) {
    std::printf("%s\n", failure.Text().c_str());
  } catch (const std::exception& e) {
    std::printf("%s\n", e.what());
  }
  std::fflush(stdout);
  // Destroys the session before the pause, which tells the peer and ends the game (see
  // ~CNetPlayApp); the printed text then stays up for three seconds before exit.
  app.reset();
  std::this_thread::sleep_for(std::chrono::milliseconds(3000));
  return 0;
}

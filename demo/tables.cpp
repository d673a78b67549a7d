// The game's data tables that every mode needs: the random table and the
// sound table, and the plain settings files beside the archives.
#include <string>

#include "demo/demo_set.h"
#include "demo/sounds.h"
#include "demo/writers/config_writer.h"
#include "demo/writers/dat1_writer.h"
#include "demo/writers/sound_writers.h"

namespace demo {
namespace {

// A fixed table: the same values on every machine, from a 32-bit LCG.
std::vector<std::uint16_t> RandomTable() {
  std::vector<std::uint16_t> values(10000);
  std::uint32_t s = 20040401u;
  for (auto& v : values) {
    s = s * 1103515245u + 12345u;
    v = static_cast<std::uint16_t>(s >> 16);
  }
  return values;
}

void AddTables(DemoSet& set) {
  set.AddDat("dat/random.dat", writers::BuildRandomDat(RandomTable()));
  set.AddDat("dat/system.dat", writers::BuildSystemDat(VoiceTable()));
}

void AddSettings(DemoSet& set) {
  const std::string net = "NAME=demo\nPORT=9999\nCOMMENT=Virelquand demo\nBOOST=0\n";
  set.AddPlain("net.txt", Bytes(net.begin(), net.end()));
  // The default settings, but in a window: the demo starts on a desktop.
  writers::ConfigFileWords config = writers::DefaultConfigFileWords();
  config[1] = 1;
  set.AddPlain("config.dat", writers::ConfigFileBytes(config));
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("settings", AddSettings);
VQ_DEMO_CONTRIBUTOR("tables", AddTables);

}  // namespace demo

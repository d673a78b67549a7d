// The tables the earlier edition reads at start: the random table
// "dat/random.dat" and "dat/system.dat" with the lengths of the demo voices.
#include "demo/earlier/earlier_set.h"
#include "demo/earlier/sounds.h"
#include "demo/writers/dat1_writer.h"
#include "demo/writers/sound_writers.h"

namespace demo::earlier {

namespace {

std::vector<std::uint16_t> RandomTable() {
  std::vector<std::uint16_t> values(4096);
  std::uint32_t state = 20011u;
  for (auto& v : values) {
    state = state * 1103515245u + 12345u;
    v = static_cast<std::uint16_t>(state >> 16);
  }
  return values;
}

void AddTables(DemoSet& set) {
  set.AddToArchive(kDat, "dat/random.dat", writers::BuildRandomDat(RandomTable()));
  std::vector<writers::SystemDatEntry> voices;
  for (const DemoVoice& v : DemoVoices()) voices.push_back({v.number, v.frames});
  set.AddToArchive(kDat, "dat/system.dat", writers::BuildEarlierSystemDat(voices, StaffRollSection()));
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("tables", AddTables);

}  // namespace demo::earlier


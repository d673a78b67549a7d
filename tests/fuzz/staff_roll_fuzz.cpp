// "dat/system.dat" of the earlier edition: the staff roll's section, and the
// roll paced by it from the first advance to its end, as the mode runs it.
#include <vector>

#include "tests/fuzz/fuzz_support.h"
#include "virelquand/game/modes/rules/staff_roll.h"

using namespace vq3;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Run run(size, 8, 4096);
  std::vector<RollEntry> entries;
  if (ReadStaffRoll(data, size, &entries) != StaffRollRead::kOk) return 0;
  const std::size_t count = entries.size();
  StaffRollPlan plan(std::move(entries));
  // Every advance but the last reaches a marker past the one before, so the
  // roll ends within as many advances as there are entries.
  std::size_t advances = 0;
  int pause = -1;
  while (plan.Advance(&pause)) {
    fuzz::Expect(++advances <= count, "the roll ends within its entries");
    fuzz::Expect(pause >= 0, "a pause lasts 0 steps or more");
    fuzz::Expect(plan.Index() < count && IsPauseMarker(plan.Entries()[plan.Index()]), "a pause stops at a marker");
    // The drawing of each entry shown, at the counters where its look changes.
    for (std::size_t i : plan.Visible()) {
      const RollEntry& e = plan.Entries()[i];
      fuzz::Expect(e.state >= kRollComingIn && e.state <= kRollLeaving, "a shown entry is coming, shown or leaving");
      fuzz::Expect(e.state != kRollShown || e.delay > 0, "an entry whose delay ran out leaves");
      fuzz::Expect(e.state != kRollComingIn || e.delay >= 0, "a delay is read as 0 or more");
      for (unsigned counter : {0u, 29u, 30u, static_cast<unsigned>(pause)}) {
        const RollLook look = LookOf(e, counter, counter % 2 == 1);
        fuzz::Expect(!look.drawn || (look.alpha >= 0.0f && look.alpha <= 1.0f), "an alpha within 0 and 1");
      }
    }
  }
  fuzz::Expect(plan.Index() == count, "the ended roll has passed every entry");
  return 0;
}

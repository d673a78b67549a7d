// Runs one battle on the demo data without a visible window and prints the
// gameplay digest after every logic step, one line per step:
//   battle_digest_tool [steps] [seed] [speed 0-2] [players|computers]
// Two builds (or two machines) that print the same lines compute the same
// battle. Exits 1 when the battle cannot be set up or a step fails.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/support/battle_runner.h"

int main(int argc, char** argv) {
  const int steps = argc > 1 ? std::atoi(argv[1]) : 600;
  vq::test::BattleSetup setup;
  setup.runtimeSeed = argc > 2 ? static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10)) : 1;
  setup.gameSpeed = argc > 3 ? std::atoi(argv[3]) : 0;
  const bool computers = argc > 4 && std::strcmp(argv[4], "computers") == 0;
  if (computers) {
    setup.gameType = kBattleWatch;
    setup.controllers[0] = setup.controllers[1] = 2;
  }
  vq::test::BattleRunner runner;
  if (!runner.ok() || runner.Start(setup) != S_OK) {
    std::fprintf(stderr, "battle_digest_tool: the battle could not be set up\n");
    return 1;
  }
  for (int i = 0; i < steps; ++i) {
    WORD words[2] = {0, 0};
    if (!computers) vq::test::SparringInputs(i, words);
    const HRESULT hr = runner.Step(words[0], words[1]);
    if (FAILED(hr)) {
      std::fprintf(stderr, "battle_digest_tool: step %d failed\n", i);
      return 1;
    }
    std::printf("%d %d %016llx\n", i, runner.battle().GetPhase(),
                static_cast<unsigned long long>(BattleDigest(runner.battle())));
    if (hr == 1) break;
  }
  return 0;
}

// The battle camera frames the demo fighters: in a fight between two
// computer players, every drawn frame in which they stand at a usual fighting
// distance shows both of them whole between the status display's top band
// (800 x 120 at the top) and its bottom band (800 x 80 at the bottom). The
// fighters' pixels are those that change when their meshes are drawn darker.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/d3d9/d3d9_test_surface.h"
#include "tests/support/battle_runner.h"
#include "virelquand4/battle/character/character.h"
#include "virelquand4/engine/draw/manage_d3d.h"

using namespace vq4;

namespace {

using vq::test::BattleRunner;
using vq::test::BattleSetup;

constexpr int kWidth = 800, kHeight = 600;
constexpr int kTopBand = 120;                // the status bars' band ends here
constexpr int kBottomBand = kHeight - 80;    // the lower gauges' band starts here
constexpr float kUsualDistance = 40.0f;      // fighters closer than this are fighting

// Every row, every second column (a fighter is wider than two pixels).
std::vector<DWORD> Screen(IDirect3DDevice9* device) {
  std::vector<DWORD> pixels(static_cast<std::size_t>(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; x += 2) pixels[static_cast<std::size_t>(y) * kWidth + x] = platform::d3d9::ReadPixel(device, x, y);
  return pixels;
}

// Every mesh of both fighters (bodies and weapons).
std::vector<CD3DModel*> FighterMeshes(CModeBattle& battle) {
  std::vector<CD3DModel*> meshes;
  for (int p = 0; p < 2; ++p) {
    CCharacter* c = battle.GetCharacter(p);
    if (c->GetSkinModel()) meshes.push_back(c->GetSkinModel());
    for (CharacterWeapon& w : c->weapons)
      if (w.mesh) meshes.push_back(w.mesh.get());
  }
  return meshes;
}

struct Rows {
  int top = kHeight, bottom = -1;
};

// The rows the fighters cover: where the screen changes when their meshes
// are drawn darker. (Hiding them would also take their ground shadows away,
// which fall in front of the feet; the shadows keep their alpha here.)
Rows FighterRows(CModeBattle& battle, IDirect3DDevice9* device) {
  EXPECT_EQ(battle.Draw(), S_OK);
  const std::vector<DWORD> plain = Screen(device);
  std::vector<std::pair<CD3DModel*, D3DXCOLOR>> kept;
  for (CD3DModel* mesh : FighterMeshes(battle)) {
    const D3DXCOLOR c = mesh->GetColor();
    kept.push_back({mesh, c});
    const float darker[4] = {c.r * 0.3f, c.g * 0.3f, c.b * 0.3f, c.a};
    mesh->SetColor(darker);
  }
  EXPECT_EQ(battle.Draw(), S_OK);
  const std::vector<DWORD> darkened = Screen(device);
  for (auto& [mesh, c] : kept) {
    const float back[4] = {c.r, c.g, c.b, c.a};
    mesh->SetColor(back);
  }
  Rows rows;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (plain[static_cast<std::size_t>(y) * kWidth + x] != darkened[static_cast<std::size_t>(y) * kWidth + x]) {
        rows.top = std::min(rows.top, y);
        rows.bottom = std::max(rows.bottom, y);
      }
  return rows;
}

float Distance(CModeBattle& battle) {
  const D3DXVECTOR3 a = battle.GetCharacter(0)->position, b = battle.GetCharacter(1)->position;
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z));
}

TEST(BattleFraming, FightersStandWholeBetweenTheStatusBands) {
  const std::pair<int, int> pairs[] = {{1, 4}, {0, 3}, {5, 1}};
  for (const auto& [a, b] : pairs) {
    SCOPED_TRACE("fighters " + std::to_string(a) + " and " + std::to_string(b));
    BattleRunner runner(kWidth, kHeight);
    ASSERT_TRUE(runner.ok());
    BattleSetup setup;
    setup.characters[0] = a;
    setup.characters[1] = b;
    setup.controllers[0] = setup.controllers[1] = 2;
    setup.runtimeSeed = 7;
    ASSERT_EQ(runner.Start(setup), S_OK);
    IDirect3DDevice9* device = runner.environment().GetDevice();
    int sampled = 0;
    HRESULT hr = S_OK;
    for (int step = 0; step < 1500 && hr == S_OK && sampled < 4; ++step) {
      hr = runner.Step(0, 0);
      if (runner.battle().GetPhase() != CModeBattle::kPhaseFight || step % 20 != 0) continue;
      if (Distance(runner.battle()) > kUsualDistance) continue;
      const CCharacter* f0 = runner.battle().GetCharacter(0);
      const CCharacter* f1 = runner.battle().GetCharacter(1);
      if (f0->position.y > 0.0f || f1->position.y > 0.0f) continue;  // standing on the ground
      const Rows rows = FighterRows(runner.battle(), device);
      ++sampled;
      std::printf("fighters %d and %d, step %d, distance %.1f: rows %d to %d\n", a, b, step, Distance(runner.battle()),
                  rows.top, rows.bottom);
      EXPECT_GE(rows.top, kTopBand) << "step " << step << ": a head reaches into the status bars";
      EXPECT_LE(rows.bottom, kBottomBand) << "step " << step << ": feet reach into the lower gauges";
      EXPECT_LT(rows.top, rows.bottom) << "step " << step << ": the fighters are on the screen";
    }
    EXPECT_GE(sampled, 3) << "too few frames at a fighting distance";
  }
}

}  // namespace

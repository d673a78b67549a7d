// The battle camera frames the demo fighters: in sparring battles, every
// sampled frame in which both stand on the ground at a fighting distance
// shows both whole between the status display's top band (800 x 120 at the
// top) and its bottom band (800 x 80 at the bottom), and a fighter at the
// top of a jump stays on the screen. The fighters' pixels
// are those that change when their meshes are drawn darker.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/d3d8/d3d8_test_surface.h"
#include "tests/support/vq3_battle_runner.h"

using namespace vq3;

namespace battle3 {
namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr int kTopBand = 120;              // the status bars' band ends here
constexpr int kBottomBand = kHeight - 80;  // the lower gauges' band starts here
constexpr float kFightingDistance = 30.0f;
constexpr int kCameraSettles = 40;  // steps into the fight

struct Rows {
  int top = kHeight, bottom = -1;
  bool steady = true;  // two plain draws gave the same picture
};

// Every row, every second column (a fighter is wider than two pixels).
std::vector<DWORD> Screen(IDirect3DDevice8* device) {
  std::vector<DWORD> pixels(static_cast<std::size_t>(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; x += 2)
      pixels[static_cast<std::size_t>(y) * kWidth + x] = platform::d3d8::ReadPixel(device, x, y);
  return pixels;
}

// Every mesh of both fighters (bodies and weapons).
std::vector<CD3DModel*> FighterMeshes(CModeBattle& battle) {
  std::vector<CD3DModel*> meshes;
  for (int side = 0; side < 2; ++side) {
    CCharacter* c = battle.GetCharacter(side);
    if (c->mesh) meshes.push_back(c->mesh.get());
    for (CharacterWeapon& w : c->weapons)
      if (w.mesh) meshes.push_back(w.mesh.get());
  }
  return meshes;
}

// The rows the fighters cover: where the screen changes when their meshes
// are drawn darker (their ground shadows keep their alpha).
Rows FighterRows(CModeBattle& battle, IDirect3DDevice8* device) {
  EXPECT_EQ(battle.Draw(), S_OK);
  const std::vector<DWORD> plain = Screen(device);
  // Some effects (a flash of the whole screen) change from draw to draw.
  Rows rows;
  EXPECT_EQ(battle.Draw(), S_OK);
  rows.steady = Screen(device) == plain;
  if (!rows.steady) return rows;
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
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; x += 2)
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

TEST(BattleFraming, FightersStandWholeBetweenTheStatusBandsAndJumpWithinTheScreen) {
  // The plain fighters, and the staff fighter (a weapon) against one.
  const std::pair<int, int> pairs[] = {{0, 1}, {5, 0}};
  for (const auto& [a, b] : pairs) {
    SCOPED_TRACE("fighters " + std::to_string(a) + " and " + std::to_string(b));
    test::Vq3BattleRunner runner(kWidth, kHeight);
    ASSERT_TRUE(runner.ok()) << runner.error();
    test::Vq3BattleSetup setup;
    setup.characters[0] = a;
    setup.characters[1] = b;
    setup.rounds = 1;
    setup.runtimeSeed = 7;
    ASSERT_EQ(runner.Start(setup), S_OK);
    IDirect3DDevice8* device = runner.environment().GetDevice();
    const test::Vq3InputScript sparring = runner.Sparring();
    int standing = 0, jumping = 0, fightFrom = -1;
    float before[2] = {0.0f, 0.0f};  // the heights a step before
    HRESULT hr = S_OK;
    for (int step = 0; step < 2400 && hr == S_OK && (standing < 3 || jumping < 2); ++step) {
      WORD words[2] = {0, 0};
      sparring(step, words);
      hr = runner.Step(words[0], words[1]);
      CModeBattle& battle = runner.battle();
      if (battle.GetPhase() != CModeBattle::kFight) continue;
      // The camera comes from the opening's views in its first half second.
      if (fightFrom < 0) fightFrom = step;
      if (step < fightFrom + kCameraSettles || Distance(battle) > kFightingDistance) continue;
      const float height0 = battle.GetCharacter(0)->position.y, height1 = battle.GetCharacter(1)->position.y;
      const bool onGround = height0 <= 0.0f && height1 <= 0.0f;
      // A jump is sampled at its top (the first step it no longer rises),
      // standing every 20 steps.
      const bool top = (before[0] > 0.0f && height0 <= before[0]) || (before[1] > 0.0f && height1 <= before[1]);
      const bool rising = height0 > before[0] || height1 > before[1];
      before[0] = height0;
      before[1] = height1;
      if (onGround ? (step % 20 != 0 || standing >= 3) : (!top || rising || jumping >= 2)) continue;
      const Rows rows = FighterRows(battle, device);
      if (!rows.steady) continue;
      std::printf("fighters %d and %d, step %d, distance %.1f, heights %.1f %.1f: rows %d to %d\n", a, b, step,
                  Distance(battle), height0, height1, rows.top, rows.bottom);
      EXPECT_LT(rows.top, rows.bottom) << "step " << step << ": the fighters are on the screen";
      if (onGround) {
        ++standing;
        EXPECT_GE(rows.top, kTopBand) << "step " << step << ": a head reaches into the status bars";
        EXPECT_LE(rows.bottom, kBottomBand) << "step " << step << ": feet reach into the lower gauges";
      } else {
        // The camera rises with the fighters' midpoint, so the jumping
        // fighter stays in the picture (the one on the ground may lose its
        // feet at the bottom for a moment when they stand close).
        ++jumping;
        EXPECT_GT(rows.top, 0) << "step " << step << ": a jump leaves the screen at the top";
      }
    }
    EXPECT_GE(standing, 3) << "too few frames at a fighting distance";
    EXPECT_GE(jumping, 1) << "no jump seen near its top";
  }
}

}  // namespace
}  // namespace battle3

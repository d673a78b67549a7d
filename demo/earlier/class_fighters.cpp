// The demo fighters of the character numbers with a class of their own
// (4, 5, 6, 8, 9, 10, 11, 12): the plain fighter with the weapons, points
// and scripts each class reads, so that its gauge fills and empties, its
// counters change, its weapons orbit and its glows show. Down with button 1
// is each one's own move (action 78), gated by the class's command
// conditions; the computer uses it too.
#include "demo/box_mesh.h"
#include "demo/earlier/earlier_set.h"
#include "demo/earlier/fighter_kit.h"
#include "demo/earlier/sounds.h"

namespace demo::earlier {

namespace {

// Condition flags of the commands (tested by the classes).
constexpr std::uint32_t kSense = 0x10000, kS0 = 0x20000, kS1 = 0x40000, kS2 = 0x80000, kS3 = 0x1000000,
                        kCountdowns = 0x8000000;
constexpr int kActOwn = 78;
// Down and button 1 together, exactly.
constexpr std::uint16_t kDownButton1 = 0x0012;

writers::NmdMesh WeaponMesh(const std::array<float, 3>& centre, const std::array<float, 3>& half) {
  writers::NmdMesh mesh;
  mesh.name = "weapon";
  AddBox(mesh, nullptr, Scaled(centre), Scaled(half), 0.5f);
  writers::NmdMaterial m;
  m.name = "weapon";
  m.texture = "tex_wpn.bmt";
  m.triangleCount = static_cast<std::int32_t>(mesh.indices.size() / 3);
  mesh.materials = {m};
  return mesh;
}

FighterLook Look(int number, std::uint32_t shirt, std::uint32_t trousers) {
  FighterLook look;
  look.number = number;
  look.colours = {0xFFE0B090u, shirt, trousers, 0xFFF0F0F0u, 0xFF402010u, 0xFF201008u};
  look.altColours = {0xFFE0B090u, trousers, shirt, 0xFF303030u, 0xFF402010u, 0xFF201008u};
  return look;
}

// The class's own move, from standing, crouching and walking.
void OwnMove(FighterMoves& moves, std::uint32_t flags, const std::string& script) {
  moves.commands.push_back(FighterCommand(kActOwn, kDownButton1, {kActStand, kActCrouch, kActWalk, kActBack}, flags));
  moves.computer.push_back(FighterChoice(kActOwn, 0, 60, 2, 15));
  moves.scripts[kActOwn] = "SetCommandMode 1; SetAttributes 0; Stop; Motion win; " + script + "; GoTo 1";
}

void AddClassFighters(DemoSet& set) {
  set.AddToArchive(kObj, "obj/wpn_staff.nmd", writers::BuildNmd(WeaponMesh({0, -5, 0}, {0.3f, 5, 0.3f})));
  set.AddToArchive(kObj, "obj/wpn_orb.nmd", writers::BuildNmd(WeaponMesh({0, 0, 0}, {0.8f, 0.8f, 0.8f})));
  Sheet metal(8, 8, 0xFFC0C8D0u);
  set.AddToArchive(kObj, "obj/tex_wpn.bmt", metal.Bmt());

  // 4: the class of its own that adds nothing.
  AddFighter(set, Look(4, 0xFF806040u, 0xFF404040u));

  // 5: a staff whose points 55 and 57 lie near its tip; the own move charges
  // S0 (gauge B and sparks along the staff) and starts countdown A, which
  // locks the move again; the entrance charges S1 (guard refill) and
  // countdown B.
  FighterLook staff = Look(5, 0xFF2040A0u, 0xFF202020u);
  FighterMoves staffMoves;
  staff.staffBones = 58 - kFighterBones;
  staff.weapons = {{"wpn_staff.nmd", kBoneFistR, 1.0f}};
  staffMoves.scripts[kActEntrance] = EntranceScript("SetVariable 1 300; Extra2 1 180 0; ");
  OwnMove(staffMoves, kCountdowns | kS1, "SetVariable 0 600; Extra2 0 240 0; Wait 20");
  AddFighter(set, staff, staffMoves);

  // 6: pips: S0 and S1 from the entrance, S2 stocking up by itself; the own
  // move spends one S2 pip and needs one.
  FighterLook pips = Look(6, 0xFFA02060u, 0xFF303030u);
  FighterMoves pipsMoves;
  pipsMoves.scripts[kActEntrance] = EntranceScript("SetVariable 0 2; SetVariable 1 3; ");
  OwnMove(pipsMoves, kSense | kS2, "AddVariable 2 -1; AddVariable 0 1; Wait 20");
  AddFighter(set, pips, pipsMoves);

  // 8: two orbs orbiting the body; the entrance widens and speeds the
  // orbit, the own move tilts it and brings it in (S2 shows its icon
  // meanwhile), standing tilts it back.
  FighterLook orbs = Look(8, 0xFF20A0A0u, 0xFF102040u);
  FighterMoves orbsMoves;
  orbs.weapons = {{"wpn_orb.nmd", kBoneBody, 1.0f}, {"wpn_orb.nmd", kBoneBody, 1.0f}};
  orbsMoves.scripts[kActEntrance] = EntranceScript("Extra3 4 14 60 0; Extra3 5 9 60 0; ");
  OwnMove(orbsMoves, kS2, "SetVariable 2 1; Extra5 10 1 0 0 40 20; Extra4 11 6 15 20 0; Wait 40; "
                     "Extra5 10 1 0 0 0 20; Extra4 11 14 9 20 0; SetVariable 2 0");
  AddFighter(set, orbs, orbsMoves);

  // 9: four weapons: weapon 0 on the left fist (sparks at the points below
  // it), weapon 3 on the right fist (its beam's two points).
  FighterLook beams = Look(9, 0xFF606060u, 0xFF602020u);
  FighterMoves beamsMoves;
  beams.weapons = {{"wpn_orb.nmd", kBoneFistL, 1.0f},
                   {"wpn_orb.nmd", kBoneShoulderR, 1.0f},
                   {"wpn_orb.nmd", kBoneShoulderL, 1.0f},
                   {"wpn_staff.nmd", kBoneFistR, 1.0f}};
  OwnMove(beamsMoves, kS0, "SetVariable 0 1; Wait 20; SetVariable 0 0");
  AddFighter(set, beams, beamsMoves);

  // 10: the halo; the own move needs S0, which it spends and standing
  // gives back.
  FighterLook halo = Look(10, 0xFFF0F0F0u, 0xFFC0A040u);
  FighterMoves haloMoves;
  haloMoves.scripts[kActStand] =
      "SetCommandMode 0; SetAttributes 0; Gravity 1; SetVariable 0 1; Motion stand; Mark 0; Wait 1; Repeat";
  OwnMove(haloMoves, kSense | kS0, "SetVariable 0 0; Wait 30");
  AddFighter(set, halo, haloMoves);

  // 11: the charge: each blow and the own move add to S4; at 1000 it
  // discharges.
  FighterLook charge = Look(11, 0xFFC04020u, 0xFF402010u);
  FighterMoves chargeMoves;
  chargeMoves.scripts[kActPunch] =
      "SetCommandMode 1; SetAttributes 0; Stop; Motion punch; AddVariable 4 60; Wait 3; " + SwingScript() +
      "Attack 1 1 1 3 25 -1 11 0 113 0 " + std::to_string(kPunchHitSound) + " 500 0 6 0; Wait 13; GoTo 1";
  OwnMove(chargeMoves, 0, "AddVariable 4 250; Wait 20");
  AddFighter(set, charge, chargeMoves);

  // 12: the stock of bars while S2 is up; the own move needs S0 down and
  // countdown 1 run out, and starts it.
  FighterLook stock = Look(12, 0xFF40A040u, 0xFF204020u);
  FighterMoves stockMoves;
  stockMoves.scripts[kActEntrance] = EntranceScript("SetVariable 2 1; SetVariable 3 30; ");
  OwnMove(stockMoves, kCountdowns | kS0,
          "SetVariable 0 1; Extra2 0 120 0; SetVariable 0 0; AddVariable 3 25; Wait 20");
  AddFighter(set, stock, stockMoves);
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("class_fighters", AddClassFighters);

}  // namespace demo::earlier

// The demo fighter of sets 11, 13, 14, 16 and 17: a plain fighter whose
// five moves throw every attack of those sets and drive them as their
// scripts do: steering and growing the shock wave and giving it a new live
// time, launching the volley, setting a bomb off, giving the spark its
// target, and charging and releasing the charge ball.
#include "demo/earlier/fighter_sets11_17.h"

#include <cstdio>
#include <string>

#include "demo/earlier/fighter_kit.h"
#include "demo/earlier/sounds.h"

namespace demo::earlier {

namespace {

// What every throw gives its hit: kind 1, the level code, proration by
// level, the punch's hit effect and sound, no shake, the damage and a short
// hit stop.
struct Hit {
  int frames = 30;
  int radius = 20;  // tenths
  int rehit = -1;
  int level = 11;
};

// The knock words of opcodes 116 and 121 (the classes read their speeds,
// sizes and forms from them).
struct Knock {
  int angle = 0;
  int horizontal = 0;
  int vertical = 0;
  int reactionFlags = 0;
};

// Where opcodes 120 and 121 place the attack: `distance` along the facing
// (negative is ahead), turned by `angle`, raised by `height`.
struct Place {
  int angle = 0;
  int distance = 0;
  int height = 0;
};

// Step 1: each throw takes a key of its own, which the setters that follow
// it address.
std::string Head(int number, const Hit& h) {
  char text[96];
  std::snprintf(text, sizeof text, "1 %d 1 %d %d %d %d 0 113 0 %d 300 4", number, h.frames - 1, h.radius, h.rehit,
                h.level, kPunchHitSound);
  return text;
}

std::string At(int number, int point, Hit h = {}) {
  return "Attack " + Head(number, h) + " " + std::to_string(point) + " 0; ";
}

std::string AtKnock(int number, int point, Knock k, Hit h = {}) {
  char text[64];
  std::snprintf(text, sizeof text, " %d %d %d %d %d; ", point, k.angle, k.horizontal, k.vertical, k.reactionFlags);
  return "AttackKnock " + Head(number, h) + text;
}

std::string Placed(int number, Place p, Hit h = {}) {
  char text[64];
  std::snprintf(text, sizeof text, " %d %d %d 0; ", p.angle, p.distance, p.height);
  return "AttackPlaced " + Head(number, h) + text;
}

std::string PlacedKnock(int number, Knock k, Place p, Hit h = {}) {
  char text[96];
  std::snprintf(text, sizeof text, " %d %d %d %d %d %d %d; ", k.angle, k.horizontal, k.vertical, k.reactionFlags,
                p.angle, p.distance, p.height);
  return "AttackPlacedKnock " + Head(number, h) + text;
}

// The start and the end every move shares.
const std::string kWindUp = "SetCommandMode 1; SetAttributes 0; Stop; Motion punch; Wait 3; " + SwingScript();
const std::string kBack = "Motion stand; Wait 10; GoTo 1";

// Shock waves and bursts: the wave is steered ahead, grown, and given a new
// live time once its first is over.
std::string Set11() {
  return kWindUp + At(1101, kBoneFistR, {40, 30}) + "KeyToVariable 0; AttackVector 0 -5 0; AttackValue 5; " +
         At(1102, kBoneFistR, {20, 40}) + At(1103, kBoneFistL, {20, 20, 4}) +
         Placed(1106, {0, -10, 12}, {30, 30}) + At(1104, kBoneFistR, {30, 10}) + At(1105, kBoneFistL, {30, 10}) +
         At(1107, kBoneBody, {20, 25, 5}) + "Wait 45; VariableToKey 0; AttackDuration 30; " + kBack;
}

// Blades: the three forms of the thrown blade, blades out of the ground, a
// diving blade, meteors, the ring that launches itself and the volley that
// the move launches.
std::string Set13() {
  Hit blade{40, 20, -1, 2};  // level 2: the rising blade's size
  return kWindUp + AtKnock(1301, kBoneFistR, {}, blade) + AtKnock(1301, kBoneFistR, {0, 0, -10, 3}, blade) +
         AtKnock(1301, kBoneFistR, {20, 0, 0, 5}, blade) + Placed(1302, {0, -15, 0}, blade) +
         Placed(1303, {0, -20, 0}, {30, 90}) + Placed(1303, {0, -20, 0}, {30, 25}) +
         Placed(1305, {0, -5, 30}, blade) + Placed(1306, {0, -30, 0}, {40, 20}) + Placed(1306, {0, -30, 0}, {40, 20}) +
         Placed(1307, {0, 0, 10}, {200, 20, 3}) + Placed(1304, {0, 0, 10}, {300, 30, 2}) +
         "KeyToVariable 0; Wait 60; VariableToKey 0; AttackDuration 0; Wait 20; " + kBack;
}

// Flames: one drifting ahead, two on the hands, one scattering sparks.
std::string Set14() {
  return kWindUp + AtKnock(1401, kBoneFistR, {0, 25, 0, 0}, {40, 30}) + At(1402, kBoneFistR, {30, 15, 5}) +
         At(1403, kBoneFistL, {30, 15, 5}) + AtKnock(1404, kBoneBody, {0, 10, 0, 0}, {40, 20}) + "Wait 30; " + kBack;
}

// Shots, the orb, two bombs (the second set off by the move) and the spark
// sent at the opponent.
std::string Set16() {
  return kWindUp + AtKnock(1601, kBoneFistR, {}, {30, 15}) + AtKnock(1601, kBoneFistR, {0, 0, -20, 1}, {30, 15}) +
         At(1602, kBoneFistR, {60, 20, 6}) + AtKnock(1603, kBoneFistR, {0, 30, 0, 0}, {20, 40}) +
         AtKnock(1605, kBoneFistL, {0, 45, 0, 0}, {20, 40}) + "KeyToVariable 0; " +
         Placed(1604, {0, 0, 15}, {40, 20}) + "AttackTargetOpponent; Wait 15; VariableToKey 0; AttackDuration 0; " +
         "Wait 15; " + kBack;
}

// The spiral, the rise, falling shards, the swelling spheres and the charge
// ball, steered ahead and released after 20 frames.
std::string Set17() {
  const Knock shard{-20, 30, 0, 0};
  return kWindUp + PlacedKnock(1701, {45, 30, 0, 0}, {0, -10, 8}) + PlacedKnock(1702, {10, 0, 0, 0}, {0, -10, 0}) +
         PlacedKnock(1704, shard, {0, -25, 40}) + PlacedKnock(1704, shard, {0, -25, 40}) +
         PlacedKnock(1704, shard, {0, -25, 40}) + At(1705, kBoneFistR, {20, 10}) + At(1706, kBoneFistL, {10, 10}) +
         Placed(1703, {0, -10, 10}, {60, 20}) + "AttackVector 0 -5 0; Wait 20; AttackVector 0 -10 -10; Wait 10; " +
         kBack;
}

writers::EarlierSklCommand MoveCommand(const SetMove& move) {
  writers::EarlierSklCommand c;
  c.action = move.action;
  c.pattern = {static_cast<std::uint16_t>(move.input)};  // exactly these directions and buttons
  c.window = 1;
  for (int from : {kActStand, kActCrouch, kActWalk, kActBack}) c.cancel[static_cast<std::size_t>(from)] = 1;
  return c;
}

void AddSetsFighter(DemoSet& set) {
  FighterLook look;
  look.number = kSetsFighter;
  look.colours = {0xFFD8A880u, 0xFF7030A0u, 0xFF302040u, 0xFFE0C040u, 0xFF303030u, 0xFFF0F0F0u};
  look.altColours = {0xFFD8A880u, 0xFF20A0A0u, 0xFF404040u, 0xFFE04040u, 0xFF303030u, 0xFF101010u};
  FighterMoves moves;
  const std::string scripts[] = {Set11(), Set13(), Set14(), Set16(), Set17()};
  int i = 0;
  for (const SetMove& move : kSetMoves) {
    moves.scripts[move.action] = scripts[i++];
    moves.commands.push_back(MoveCommand(move));
    writers::EarlierSklComputer choice;
    choice.action = move.action;
    choice.maxDistance = 200.0f;
    choice.priority = 2;
    choice.chance = 8;
    moves.computer.push_back(choice);
  }
  AddFighter(set, look, moves);
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("fighter_sets11_17", AddSetsFighter);

}  // namespace demo::earlier

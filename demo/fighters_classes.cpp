// The demo fighters whose characters have classes of their own: 0 (a glowing
// blade that scatters sparks), 3 (a focus that opens a move while it lasts)
// and 5 (two charged states, their cool-downs and an orbiting light). Their
// special moves between them throw every attack class there is, so that each
// class runs in a real battle:
//   0: 1 (the basic punch), 2, 1101, 1102, 1103, 1105, 1108, 1109, 1201
//   3: 1301, 1302, 1307, 1308, 1309, 1310, 1311, 1312, 1313
//   5: 1401, 1402, 1403, 1404, 1601, 1602, 1603
// Special moves are actions 71 to 79, started by button 2 (0x20) with a
// direction, or by the computer at its distances.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "demo/canvas.h"
#include "demo/demo_set.h"
#include "demo/fighter_kit.h"

namespace demo {
namespace {

using fighter::Choice;
using fighter::Command;
using fighter::kAnyButton;
using fighter::kButtonsOnly;
using fighter::kNoButton;

// Flags A bits that the classes of characters 3 and 5 test.
constexpr std::uint32_t kWithRunning = 0x10000;
constexpr std::uint32_t kStateA = 0x20000;
constexpr std::uint32_t kStateB = 0x40000;
constexpr std::uint32_t kOrbitRunning = 0x200000;

// Button 2 freshly pressed while the direction is held (0 for none).
writers::SklCommand Special(int action, std::uint16_t direction, std::uint32_t flagsA = 0) {
  std::vector<std::uint16_t> pattern;
  if (direction != 0) {
    pattern = {static_cast<std::uint16_t>(0x20 | direction), static_cast<std::uint16_t>(0x20 | kNoButton | kButtonsOnly)};
  } else {
    pattern = {static_cast<std::uint16_t>(0x20 | kAnyButton | kButtonsOnly),
               static_cast<std::uint16_t>(0x20 | kNoButton | kButtonsOnly)};
  }
  writers::SklCommand c = Command(action, pattern, 2, {1, 3, 4});
  c.flagsA = flagsA;
  return c;
}

writers::SklComputerEntry Wanted(int action, float near, float far, int priority, int chance, std::uint32_t flagsA = 0) {
  writers::SklComputerEntry e = Choice(action, near, far, priority, chance);
  e.flagsA = flagsA;
  return e;
}

// A special move's frame: the pose, the moves' own words, a recovery.
std::string Move(const std::string& body, int recovery = 20) {
  return "SetActionFlags 1\nMotion punch 3 0\nWait 3\nSound s_swing\nVoice v_attack 40 0\n" + body + "\nWait " +
         std::to_string(recovery) +
         "\nSetCancel 2\nWait 6\nGoTo 1";
}

fighter::Look Zero() {
  fighter::Look look;
  look.number = 0;
  look.colours[0] = {Argb(255, 230, 190, 160), Argb(255, 30, 30, 40), Argb(255, 50, 50, 60),
                     Argb(255, 20, 20, 20),    Argb(255, 200, 200, 220), Argb(255, 120, 200, 255)};
  look.colours[1] = {Argb(255, 230, 190, 160), Argb(255, 220, 220, 230), Argb(255, 80, 80, 100),
                     Argb(255, 60, 40, 30),    Argb(255, 40, 40, 40),    Argb(255, 255, 120, 80)};
  look.weapon = fighter::Weapon::kBlade;
  look.vitality = 9500.0f;
  // Words of AttackAt: step, number, flags, frames - 1, radius x 10, level,
  // effect flags, hit effect, hit sound, damage, hit-stop delay, then the
  // angle, distance (negative: ahead) and height.
  look.scripts = {
      // The blade's swing leaves a trail (160: 12 steps, 3 segments, white)
      // and a hit flashes (152) where it lands.
      {71, Move("Trail 0 160 p_grip p_tip 12 3 100 100 100\n"
                "AttackAtPoint 1 1103  0x3 11 30 2 0x8 152 s_hit2 700 0  p_tip\nWait 12")},
      {72, Move("AttackAt 1 1101  0x3 59 30 2 0x8 111 s_hit2 800 0  0 -8 6\nAttackVector 0 -8 0\nAttackValue 1")},
      {73, Move("AttackAt 1 1102  0x3 39 40 3 0x8 111 s_hit3 900 0  0 -14 0\nWait 10", 30)},
      {74, Move("AttackAt 1 1109  0x3 49 50 3 0x8 111 s_hit3 1000 0  0 -12 0\nWait 10", 30)},
      // Auras: effects only, they never hit.
      {75, Move("AttackAtPoint 1 1105  0x3 29 20 1 0 0 0 0 0  p_fist_l\nAttackAtPoint 1 1108  0x3 29 20 1 0 0 0 0 0  "
                "p_body\nWait 20")},
      // A short stationary blow ahead, then a trap that wakes after 30 frames.
      {76, Move("AttackAt 1 2  0x3 5 40 1 0x8 111 s_hit1 500 0  0 -8 8\nWait 6\nAttackAt 1 1201  0x3 89 40 2 0x8 111 s_hit2 "
                "300 0  0 -16 0")},
  };
  look.commands = {Special(71, 0x1), Special(72, 0x4), Special(73, 0x2), Special(74, 0x8), Special(75, 0),
                   Special(76, 0x5)};
  look.choices = {Wanted(71, 0, 20, 3, 30), Wanted(72, 20, 120, 2, 25), Wanted(73, 10, 30, 2, 20),
                  Wanted(74, 10, 30, 1, 20),  Wanted(75, 30, 200, 1, 10), Wanted(76, 0, 24, 2, 20)};
  return look;
}

fighter::Look Three() {
  fighter::Look look;
  look.number = 3;
  look.colours[0] = {Argb(255, 210, 170, 140), Argb(255, 120, 40, 140), Argb(255, 40, 30, 60),
                     Argb(255, 30, 20, 20),    Argb(255, 200, 60, 40),  Argb(255, 160, 160, 160)};
  look.colours[1] = {Argb(255, 210, 170, 140), Argb(255, 40, 120, 120), Argb(255, 200, 200, 180),
                     Argb(255, 90, 60, 40),    Argb(255, 250, 240, 200), Argb(255, 160, 160, 160)};
  look.radius = 7.5f;
  look.vitality = 10500.0f;
  look.hair = true;
  look.scripts = {
      // Shots that fly ahead and down, landing in sparks.
      {71, Move("AttackAt 1 1301  0x3 59 25 2 0x8 111 s_hit2 800 0  0 -6 12\nAttackVector 0 -12 -2")},
      {72, Move("AttackAt 1 1308  0x3 59 30 3 0x8 111 s_hit3 900 0  0 -6 14\nAttackVector 0 -10 -2")},
      // A pillar that rises from the floor ahead.
      {73, Move("AttackAt 1 1302  0x3 29 30 3 0x8 111 s_hit3 900 0  0 -16 0\nWait 10")},
      // A volley: twenty shots gather around a point ahead, then fire at once.
      {74, Move("AttackAt 1 1307  0x3 99 60 2 0 111 s_hit2 300 0  0 -20 10\nWait 30\nAttackDuration 1", 30)},
      // Three shots: one that speeds up, one that slows, one that homes in.
      {75, Move("AttackAt 1 1309  0x3 59 20 2 0x8 111 s_hit2 500 0  0 -6 8\nAttackVector 0 -15 0\n"
                "AttackAt 1 1310  0x3 59 20 2 0x8 111 s_hit2 500 0  20 -6 8\nAttackVector 20 -15 0\n"
                "AttackAt 1 1311  0x3 59 20 2 0x8 111 s_hit2 500 0  -20 -6 8\nAttackVector -20 -10 1\nAttackTarget")},
      // A charged shot: it gathers twice, then goes.
      {77, Move("AttackAt 1 1313  0x3 59 30 3 0x8 111 s_hit3 1200 0  0 -8 10\nAttackTarget\nSetCounter 1 1\n"
                "TriggerCounter 1\nWait 10\nSetCounter 1 2\nTriggerCounter 1\nWait 10\nTriggerAll -1",
                30)},
      // Focus: script counter 0 runs for four seconds and opens the rapid shot.
      {76, R"(SetActionFlags 1
              Motion intro 4 0
              SetCounter 0 240
              Wait 20
              GoTo 1)"},
      {78, Move("AttackAt 1 1312  0x3 59 25 2 0x8 111 s_hit2 600 0  0 -6 8\nAttackVector 0 -10 0")},
  };
  look.commands = {Special(78, 0x1, kStateA | kWithRunning),
                   Special(71, 0x1),
                   Special(72, 0x4),
                   Special(73, 0x2),
                   Special(74, 0x8),
                   Special(75, 0x5),
                   Special(77, 0x6),
                   Special(76, 0, kStateA)};
  look.choices = {Wanted(78, 0, 200, 4, 60, kStateA | kWithRunning),
                  Wanted(76, 40, 200, 3, 30, kStateA),
                  Wanted(71, 20, 120, 2, 20),
                  Wanted(72, 20, 120, 2, 20),
                  Wanted(73, 10, 30, 2, 20),
                  Wanted(74, 30, 200, 1, 10),
                  Wanted(75, 30, 200, 1, 15),
                  Wanted(77, 30, 200, 1, 15)};
  return look;
}

fighter::Look Five() {
  fighter::Look look;
  look.number = 5;
  look.colours[0] = {Argb(255, 240, 210, 180), Argb(255, 230, 230, 240), Argb(255, 40, 60, 120),
                     Argb(255, 60, 40, 20),    Argb(255, 250, 220, 120), Argb(255, 230, 200, 90)};
  look.colours[1] = {Argb(255, 240, 210, 180), Argb(255, 30, 30, 30),  Argb(255, 120, 20, 30),
                     Argb(255, 20, 20, 20),    Argb(255, 90, 50, 30),  Argb(255, 150, 230, 255)};
  look.weapon = fighter::Weapon::kBlade;
  look.weaponAlpha = 0.0f;  // the blade shows while a move draws it
  look.vitality = 9800.0f;
  const std::string draw = "WeaponAlpha 0 25\n";
  look.scripts = {
      // The charged states: spirit (counter 0) and guard (counter 1), each
      // with a cool-down of 25 seconds once it has run; both at once tie them.
      {71, R"(SetActionFlags 1
              Motion intro 4 0
              SetCounter 0 600
              Extra2 0 1500 0
              Wait 20
              GoTo 1)"},
      {72, R"(SetActionFlags 1
              Motion intro 4 0
              SetCounter 1 600
              Extra2 1 1500 0
              Wait 20
              GoTo 1)"},
      {73, R"(SetActionFlags 1
              Motion intro 4 0
              SetCounter 2 1
              SetCounter 4 240
              Wait 20
              GoTo 1)"},
      // A ball that rolls ahead, sparks along the blade, the blade's wave.
      {74, Move(draw + "AttackAt 1 1401  0x3 59 30 2 0x8 111 s_hit2 800 0  0 -8 4\nAttackVector 0 -8 0")},
      {75, Move(draw + "Trail 0 160 p_grip p_tip 12 3 100 100 100\n"
                       "AttackAtPoint 1 1402  0x3 11 30 2 0x8 150 s_hit2 700 0  p_tip\nWait 12")},
      {76, Move(draw + "AttackAtPoint 1 1403  0x3 15 25 2 0x8 111 s_hit2 700 0  p_grip\nWait 16")},
      {77, Move(draw + "AttackAt 1 1404  0x3 39 25 2 0x8 111 s_hit2 700 0  0 -8 6\nAttackVector 0 -12 0")},
      // Stones: one thrown ahead, one that rolls and then hits nine times;
      // while the light orbits, one that bounces.
      {78, Move("AttackAt 1 1601  0x3 59 25 2 0x8 111 s_hit2 700 0  0 -6 12\nAttackAt 1 1602  0x3 59 25 1 0x8 111 s_hit1 200 "
                "0  0 -6 4")},
      {79, Move("AttackAt 1 1603  0x3 59 30 3 0x8 111 s_hit3 1000 0  0 -6 10\nAttackVector 0 0 300", 30)},
  };
  look.commands = {Special(73, 0x5),
                   Special(71, 0x8, kStateA),
                   Special(72, 0x2 | 0x8, kStateB),
                   Special(74, 0x1),
                   Special(75, 0x4),
                   Special(76, 0x2),
                   Special(77, 0x6),
                   Special(78, 0),
                   Special(79, 0x1 | 0x8, kOrbitRunning)};
  look.choices = {Wanted(71, 30, 200, 3, 30, kStateA),
                  Wanted(72, 30, 200, 3, 30, kStateB),
                  Wanted(73, 30, 200, 1, 10),
                  Wanted(74, 20, 120, 2, 20),
                  Wanted(75, 0, 20, 3, 25),
                  Wanted(76, 0, 20, 2, 25),
                  Wanted(77, 20, 120, 2, 20),
                  Wanted(78, 20, 120, 1, 15),
                  Wanted(79, 10, 60, 2, 25, kOrbitRunning)};
  return look;
}

void AddSpecialFighters(DemoSet& set) {
  for (const fighter::Look& look : {Zero(), Three(), Five()}) fighter::AddFighter(set, look);
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("fighters_classes", AddSpecialFighters);

}  // namespace demo

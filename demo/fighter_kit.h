#pragma once
// What every demo fighter is built from: a skinned block figure whose bones
// are named as its body points (with three bones along a blade held in the
// right fist), the motions its scripts and the battle's reactions use, the
// basic commands, computer-play choices and scripts every fighter shares,
// and the making of a fighter's files from its look and its own moves. The
// character's forward is -z (a step of -d moves toward the facing).
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "demo/demo_set.h"
#include "demo/writers/character_writer.h"

namespace demo::fighter {

// Colour bands of a fighter's texture: skin, shirt, trousers, shoes, hair,
// weapon.
constexpr int kBands = 6;
using Bands = std::array<std::uint32_t, kBands>;

// Body points (their names are bone names). Points 0 to 2 are the core that
// throws reach; the blade points follow the basic ones.
constexpr int kPointHead = 0;
constexpr int kPointBody = 1;
constexpr int kPointWaist = 2;
constexpr int kPointFistR = 4;
constexpr int kPointFistL = 6;
constexpr int kPointFootR = 8;
constexpr int kPointRoot = 11;
constexpr int kPointHair = 12;
// The grip of a blade and its tip, three points further (where the
// fighters with a glowing weapon scatter their sparks).
constexpr int kPointGrip = 13;
constexpr int kPointBladeTip = 16;

// Input words inside the battle: 1 forward, 2 down, 4 back, 8 up, 0x10 and
// up the buttons; command elements add the matching rules of the history.
constexpr std::uint16_t kAnyDirection = 0x0100;
constexpr std::uint16_t kAnyButton = 0x0200;
constexpr std::uint16_t kNoDirection = 0x0400;
constexpr std::uint16_t kNoButton = 0x0800;
constexpr std::uint16_t kButtonsOnly = 0x1000;
constexpr std::uint16_t kDirectionsOnly = 0x2000;

// Availability codes of a command (one per current action): always, or only
// for the side's variant 0 (TYPE-A) or 1 (TYPE-B).
constexpr std::uint8_t kAlways = 1;
constexpr std::uint8_t kOnlyVariant0 = 5;
constexpr std::uint8_t kOnlyVariant1 = 6;

// A command of `action` from the given current actions.
writers::SklCommand Command(int action, std::vector<std::uint16_t> pattern, int window, std::vector<int> fromActions,
                            std::uint8_t availability = kAlways);
writers::SklComputerEntry Choice(int action, float minDistance, float maxDistance, int priority, int chance);

enum class Weapon { kNone, kStick, kBlade };

struct Look {
  int number = 0;
  Bands colours[2];
  float radius = 7.0f;
  float vitality = 10000.0f;
  Weapon weapon = Weapon::kNone;
  float weaponAlpha = 1.0f;
  bool hair = false;
  std::uint32_t headerWord7 = 0;
  // The fighter's own moves: scripts by action (they replace the basic ones),
  // commands tried before the basic ones, and computer-play choices added to
  // the basic ones. Scripts name motions and the points below by name.
  std::map<int, std::string> scripts;
  std::vector<writers::SklCommand> commands;
  std::vector<writers::SklComputerEntry> choices;
};

// Names the scripts may use: every motion, and the points "p_head",
// "p_body", "p_fist_r", "p_fist_l", "p_foot_r", "p_grip" and "p_tip".
std::map<std::string, int> ScriptSymbols();

// Adds "obj/chr%02d.smd", its two colour textures, the weapon mesh and
// "dat/skl_chr%02d.dat"; a script that does not assemble fails the set.
void AddFighter(DemoSet& set, const Look& look);

// The reflection added to shiny materials ("obj/tex_sys58.bmt").
Bytes ReflectionTexture();

}  // namespace demo::fighter

#pragma once
// What the earlier edition's demo fighters are made of: a block figure as a
// BMD bone mesh (every bone a point of the fighter, each box rigid on one
// bone), the motions its scripts and the battle's reactions name, its body
// and face textures, and the data file with the scripts, commands and
// computer records every plain fighter shares. The fighter's forward is -z
// (a step of -d goes towards its facing).
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "demo/demo_set.h"
#include "demo/writers/earlier_character_writer.h"
#include "demo/writers/mesh_writers.h"

namespace demo::earlier {

// The figure is made at this share of the sizes its kit gives (bones, boxes,
// the staff and weapons, the motions' body heights) and of its look's body
// radius, so that the battle camera, which frames a height of about 32 around
// the fighters when they stand close, shows both whole between the status
// display's bands and a jump stays in the picture; the radii of its hurt
// ranges and attacks stay as they are, so its blows still reach past the
// bodies.
inline constexpr float kFigureScale = 0.75f;
std::array<float, 3> Scaled(const std::array<float, 3>& v);

// Bones, parents first; a bone starts where its parent ends. Their numbers
// are the fighter's points: point 1 is the body point.
enum FighterBone {
  kBoneRoot, kBoneBody, kBoneHead,
  kBoneShoulderR, kBoneArmR, kBoneForearmR, kBoneFistR,
  kBoneShoulderL, kBoneArmL, kBoneForearmL, kBoneFistL,
  kBoneHipR, kBoneLegR, kBoneShinR, kBoneFootR,
  kBoneHipL, kBoneLegL, kBoneShinL, kBoneFootL,
  kFighterBones
};

// The data file's motion table, in order; entry 13 is the pose every hit
// reaction starts from, and the reactions find "sg", "cg", "ag", "du",
// "dm", "dc", "da", "down_f" and "down_b" by name.
enum FighterMotion {
  kMotionStand, kMotionWalk, kMotionBack, kMotionCrouch, kMotionJump, kMotionPunch, kMotionKick,
  kMotionSg, kMotionCg, kMotionAg, kMotionDu, kMotionDm, kMotionDc, kMotionHit, kMotionDa,
  kMotionDownF, kMotionDownB, kMotionGetUp, kMotionKo, kMotionWin, kFighterMotions
};
const char* FighterMotionName(int motion);

// Actions of the plain fighters (those the battle calls have its numbers).
enum FighterAction {
  kActStand = 1,
  kActCrouch = 2,  // where reactions end with attribute bit 0 (crouching)
  kActWalk = 3,
  kActBack = 4,
  kActJump = 6,
  kActGuard = 17,
  kActCrouchGuard = 18,
  kActAirGuard = 19,
  kActParried = 20,
  kActReeling = 21,
  kActStandby = 22,
  kActDown = 23,
  kActRoundA = 24,
  kActRoundB = 25,
  kActReady = 26,  // after the entrance: standing, taking commands, until the first round's call
  kActAirGuardEnd = 28,
  kActKnockedOut = 29,
  kActKnockedOutB = 30,
  kActRecover = 43,  // 43 to 45: the automatic actions
  kActPunch = 70,
  kActKick = 71,
  kActConjure = 72,  // 72 to 77: every attack of sets 18, 19 and 21 to 23, set by set
  kActNextRound = 99,
  kActEntrance = 160,
  kActTrainingStart = 169,
};

// The input bits a fighter sees: 0x1 forward, 0x2 down, 0x4 back, 0x8 up,
// 0x10 to 0x80 buttons 1 to 4 (button 4 conjures).
struct FighterLook {
  int number = 0;  // character number
  std::array<std::uint32_t, 6> colours;  // skin, shirt, trousers, gloves, shoes, hair
  std::array<std::uint32_t, 6> altColours;  // colour 1
  float radius = 6.0f;
  float life = 10000.0f;
  float walkSpeed = 30.0f;
  int punchReach = 90;  // degrees the arm swings up (90: straight ahead)
  // The kick's knock, straight away from the kicker: `kickAway` far and
  // `kickUp` high (below 0: knocked flat, above: thrown up).
  int kickAway = 40;
  int kickUp = -10;
  // What a character class reads beyond the plain fighter: a chain of
  // `staffBones` bones hung from the right fist (bones kFighterBones on, so
  // that their points reach the numbers the class names) and weapons.
  int staffBones = 0;
  std::vector<writers::EarlierSklWeapon> weapons;
};

// The input elements the scripts' commands use: 0x1000 buttons only, 0x2000
// directions only, 0x400 "none of these directions".
inline constexpr std::uint16_t kButton1 = 0x1010, kButton2 = 0x1020, kButton3 = 0x1040, kButton4 = 0x1080;

// A command of `action` on one input element from the given actions, with
// the condition flags the character's class tests.
writers::EarlierSklCommand FighterCommand(int action, std::uint16_t element, std::vector<int> from,
                                          std::uint32_t flags = 0);
// A computer record; its distances are given for the full-size figure and
// stored at the figure's scale.
writers::EarlierSklComputer FighterChoice(int action, float minDistance, float maxDistance, int priority,
                                          int chance);

// The texture number of a character number (also its voices' base).
int FighterTextureNumber(int characterNumber);

// The figure's BMD model for a texture number; the punch swings the arm up
// by `punchReach` degrees.
// With `staffBones`, the chain of bones from the right fist (every key holds
// an angle for every bone).
writers::BmdModel FighterModel(int textureNumber, float punchReach = 90.0f, int staffBones = 0);
// The data file of a plain fighter (mesh "chr%02d.bmd").
writers::EarlierSklCharacter FighterData(const FighterLook& look);
// Names the scripts use: every motion, and the swings' sounds ("s_swing",
// "s_kick_swing"). AddFighter adds the fighter's voices: "v_attack",
// "v_intro", "v_round" and "v_ko".
std::map<std::string, int> FighterSymbols();

// Script pieces every fighter shares. A shout now and then (while no voice
// sounds), and the swing's whoosh before it.
std::string ShoutScript();
std::string SwingScript();
// The entrance: `setUp` first, then the pose with the intro call (steps 1
// to 60), then standing ready (kActReady, from step 62) until the first
// round's banner, when the fighter calls the round, unless a command (a
// walk) has taken it on before. The battle's first 121 steps are its
// opening and 61 more its entrance state (the fighters' entrances are over
// by then); its round call shows the banner on its 61st step.
inline constexpr int kEntranceFrames = 60;
inline constexpr int kRoundCallFrames = 61;
inline constexpr int kFirstBannerStep = 121 + 61 + kRoundCallFrames;
std::string EntranceScript(const std::string& setUp = "");
std::string ReadyScript();
// A later round's start (the knocked-out fighter's, action 24 or 25 after
// 99, from the round call's first step): standing still, the fighter calls
// the round as its banner comes.
std::string RoundStartScript();

// Adds "obj/chr%02d.bmd", the body textures of colours 0 to 3, the face
// texture and "dat/skl_chr%02d.dat"; a script that does not assemble fails
// the set.
void AddFighter(DemoSet& set, const FighterLook& look);

// What a fighter can do beyond the plain ones: scripts of further actions
// (over the plain fighter's), commands tried before the plain ones, and the
// computer's further choices.
struct FighterMoves {
  std::map<int, std::string> scripts;
  std::vector<writers::EarlierSklCommand> commands;
  std::vector<writers::EarlierSklComputer> computer;
};
void AddFighter(DemoSet& set, const FighterLook& look, const FighterMoves& moves);

}  // namespace demo::earlier

// The making of the earlier edition's demo fighters: the bones and boxes of
// the figure, its poses and motions, its textures, and the scripts,
// commands and computer records of a plain fighter.
#include "demo/earlier/fighter_kit.h"

#include <cstdio>
#include <utility>

#include "demo/box_mesh.h"
#include "demo/earlier/earlier_set.h"
#include "demo/earlier/sounds.h"
#include "demo/writers/earlier_script.h"
#include "demo/writers/mesh_writers.h"

namespace demo::earlier {

namespace {

// ---- bones ----

struct BoneDef {
  int parent;
  std::array<float, 3> joint;
  std::array<float, 3> end;
};

constexpr BoneDef kBones[kFighterBones] = {
    {-1, {0, 0, 0}, {0, 10, 0}},                        // root: the ground to the waist
    {kBoneRoot, {0, 10, 0}, {0, 17, 0}},                // body
    {kBoneBody, {0, 17, 0}, {0, 21, 0}},                // head
    {kBoneBody, {0, 17, 0}, {-3.5f, 16.5f, 0}},         // shoulder
    {kBoneShoulderR, {-3.5f, 16.5f, 0}, {-3.5f, 12.5f, 0}},
    {kBoneArmR, {-3.5f, 12.5f, 0}, {-3.5f, 8.5f, 0}},
    {kBoneForearmR, {-3.5f, 8.5f, 0}, {-3.5f, 7.5f, 0}},
    {kBoneBody, {0, 17, 0}, {3.5f, 16.5f, 0}},
    {kBoneShoulderL, {3.5f, 16.5f, 0}, {3.5f, 12.5f, 0}},
    {kBoneArmL, {3.5f, 12.5f, 0}, {3.5f, 8.5f, 0}},
    {kBoneForearmL, {3.5f, 8.5f, 0}, {3.5f, 7.5f, 0}},
    {kBoneRoot, {0, 10, 0}, {-1.5f, 10, 0}},            // hip
    {kBoneHipR, {-1.5f, 10, 0}, {-1.5f, 5, 0}},
    {kBoneLegR, {-1.5f, 5, 0}, {-1.5f, 0.5f, 0}},
    {kBoneShinR, {-1.5f, 0.5f, 0}, {-1.5f, 0.5f, -2}},  // the foot points ahead
    {kBoneRoot, {0, 10, 0}, {1.5f, 10, 0}},
    {kBoneHipL, {1.5f, 10, 0}, {1.5f, 5, 0}},
    {kBoneLegL, {1.5f, 5, 0}, {1.5f, 0.5f, 0}},
    {kBoneShinL, {1.5f, 0.5f, 0}, {1.5f, 0.5f, -2}},
};

// ---- boxes and textures ----

enum Band { kSkin, kShirt, kTrousers, kGloves, kShoes, kHair, kBands };

struct BoxDef {
  int bone;
  std::array<float, 3> centre;
  std::array<float, 3> half;
  Band band;
};

constexpr BoxDef kBoxes[] = {
    {kBoneRoot, {0, 9.5f, 0}, {2.4f, 1.3f, 1.5f}, kTrousers},
    {kBoneBody, {0, 13.8f, 0}, {2.8f, 3.2f, 1.6f}, kShirt},
    {kBoneHead, {0, 19.2f, -1.9f}, {0.35f, 0.35f, 0.4f}, kSkin},  // the nose shows the facing
    {kBoneHead, {0, 20.9f, 0.2f}, {1.8f, 0.4f, 1.8f}, kHair},
    {kBoneArmR, {-3.5f, 14.5f, 0}, {0.9f, 2, 0.9f}, kShirt},
    {kBoneForearmR, {-3.5f, 10.5f, 0}, {0.8f, 2, 0.8f}, kSkin},
    {kBoneFistR, {-3.5f, 7.9f, 0}, {1, 0.9f, 1}, kGloves},
    {kBoneArmL, {3.5f, 14.5f, 0}, {0.9f, 2, 0.9f}, kShirt},
    {kBoneForearmL, {3.5f, 10.5f, 0}, {0.8f, 2, 0.8f}, kSkin},
    {kBoneFistL, {3.5f, 7.9f, 0}, {1, 0.9f, 1}, kGloves},
    {kBoneLegR, {-1.5f, 7.5f, 0}, {1.1f, 2.5f, 1.1f}, kTrousers},
    {kBoneShinR, {-1.5f, 2.9f, 0}, {1, 2.2f, 1}, kTrousers},
    {kBoneFootR, {-1.5f, 0.45f, -0.8f}, {1, 0.45f, 1.6f}, kShoes},
    {kBoneLegL, {1.5f, 7.5f, 0}, {1.1f, 2.5f, 1.1f}, kTrousers},
    {kBoneShinL, {1.5f, 2.9f, 0}, {1, 2.2f, 1}, kTrousers},
    {kBoneFootL, {1.5f, 0.45f, -0.8f}, {1, 0.45f, 1.6f}, kShoes},
};

// The head: the face texture's first quarter (expression 0).
constexpr BoxDef kHeadBox = {kBoneHead, {0, 19, 0}, {1.7f, 2, 1.7f}, kSkin};

float BandV(Band band) { return (static_cast<float>(band) + 0.5f) / static_cast<float>(kBands); }

// One column of colour bands, 16 x 64.
Bytes BodyTexture(const std::array<std::uint32_t, 6>& colours) {
  Sheet sheet(16, 64);
  for (int b = 0; b < kBands; ++b) {
    const int top = b * 64 / kBands, bottom = (b + 1) * 64 / kBands;
    sheet.Fill(0, top, 16, bottom - top, colours[static_cast<std::size_t>(b)]);
  }
  return sheet.Bmt();
}

// The clothes (shirt, trousers, gloves, shoes) with red, green and blue
// turned round; skin and hair kept.
std::array<std::uint32_t, 6> TurnedClothes(std::array<std::uint32_t, 6> colours) {
  for (std::size_t b = 1; b <= 4; ++b) {
    const std::uint32_t c = colours[b];
    const std::uint32_t r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, bl = c & 0xFF;
    colours[b] = (c & 0xFF000000u) | bl << 16 | r << 8 | g;
  }
  return colours;
}

// Four faces in a 2 x 2 texture: expression n shows quarter (n / 2, n mod 2).
Bytes FaceTexture(std::uint32_t skin) {
  Sheet sheet(64, 64);
  const std::uint32_t faces[4] = {skin, 0xFFB0C8F0u, 0xFFF06050u, 0xFF806050u};  // calm, hurt, angry, down
  for (int n = 0; n < 4; ++n) {
    const int x = (n / 2) * 32, y = (n % 2) * 32;
    sheet.Fill(x, y, 32, 32, faces[n]);
    sheet.Fill(x + 8, y + 10, 4, 4, 0xFF202020u);  // eyes
    sheet.Fill(x + 20, y + 10, 4, 4, 0xFF202020u);
    sheet.Fill(x + 10, y + 22, 12, 2, 0xFF602020u);  // mouth
  }
  return sheet.Bmt();
}

// ---- poses and motions ----

using Angles = std::array<float, 3>;
using Pose = std::array<Angles, kFighterBones>;  // local angles in degrees

Pose Stand(float breath) {
  Pose p{};
  p[kBoneBody][0] = breath;
  p[kBoneArmR][0] = 10;
  p[kBoneArmL][0] = 10;
  p[kBoneForearmR][0] = 110;  // fists up by the chin
  p[kBoneForearmL][0] = 110;
  return p;
}

Pose Stride(float s) {
  Pose p = Stand(0);
  p[kBoneLegR][0] = 25 * s;
  p[kBoneShinR][0] = s > 0 ? -20.0f : -5.0f;
  p[kBoneLegL][0] = -25 * s;
  p[kBoneShinL][0] = s > 0 ? -5.0f : -20.0f;
  p[kBoneArmR][0] = 15 - 15 * s;
  p[kBoneArmL][0] = 15 + 15 * s;
  return p;
}

Pose Crouch() {
  Pose p = Stand(10);
  for (int leg : {kBoneLegR, kBoneLegL}) p[static_cast<std::size_t>(leg)][0] = 70;
  for (int shin : {kBoneShinR, kBoneShinL}) p[static_cast<std::size_t>(shin)][0] = -120;
  return p;
}

Pose Tucked() {
  Pose p = Stand(0);
  for (int leg : {kBoneLegR, kBoneLegL}) p[static_cast<std::size_t>(leg)][0] = 50;
  for (int shin : {kBoneShinR, kBoneShinL}) p[static_cast<std::size_t>(shin)][0] = -90;
  return p;
}

Pose Guarding(Pose p) {
  for (int arm : {kBoneArmR, kBoneArmL}) p[static_cast<std::size_t>(arm)][0] = 60;
  for (int forearm : {kBoneForearmR, kBoneForearmL}) p[static_cast<std::size_t>(forearm)][0] = 100;
  return p;
}

// The right arm swung up by `reach` degrees, straightened at full reach.
Pose Punch(float reach, float bend) {
  Pose p = Stand(0);
  p[kBoneBody][1] = -reach * 0.25f;  // the shoulder turns into it
  p[kBoneArmR][0] = reach;
  p[kBoneForearmR][0] = bend;
  return p;
}

Pose Kick(float lift) {
  Pose p = Stand(0);
  p[kBoneBody][0] = -lift * 0.15f;
  p[kBoneLegR][0] = lift;
  p[kBoneShinR][0] = lift > 60 ? 0.0f : -60.0f;
  return p;
}

Pose Recoil(float body, float head, float arms) {
  Pose p = Stand(0);
  p[kBoneBody][0] = body;
  p[kBoneHead][0] = head;
  p[kBoneArmR][0] = arms;
  p[kBoneArmL][0] = arms;
  return p;
}

Pose Lying(float x) {
  Pose p{};
  p[kBoneRoot][0] = x;
  return p;
}

writers::BmdKey Key(int duration, const Pose& pose) {
  writers::BmdKey key;
  key.duration = duration;
  for (const Angles& a : pose) key.angles.push_back(a);
  return key;
}

struct MotionDef {
  const char* name;
  std::vector<std::pair<int, Pose>> keys;  // duration, pose
};

std::vector<MotionDef> Motions(float punchReach) {
  Pose airHit = Recoil(-40, -20, -30);
  airHit[kBoneLegR][0] = airHit[kBoneLegL][0] = 30;
  Pose crouchHit = Crouch();
  crouchHit[kBoneBody][0] = -10;
  Pose win = Stand(0);
  win[kBoneArmR][0] = 180;
  win[kBoneForearmR][0] = 0;
  // Keys of 0 frames hold the pose once reached; one-key motions hold theirs.
  return {
      {"stand", {{20, Stand(4)}, {20, Stand(0)}}},
      {"walk", {{8, Stride(1)}, {8, Stride(-1)}}},
      {"back", {{10, Stride(-1)}, {10, Stride(1)}}},
      {"crouch", {{4, Crouch()}}},
      {"jump", {{4, Tucked()}}},
      {"punch", {{3, Punch(20, 90)}, {3, Punch(punchReach, 0)}, {0, Punch(punchReach, 0)}}},
      {"kick", {{4, Kick(40)}, {4, Kick(85)}, {0, Kick(85)}}},
      {"sg", {{3, Guarding(Stand(0))}}},
      {"cg", {{3, Guarding(Crouch())}}},
      {"ag", {{3, Guarding(Tucked())}}},
      {"du", {{3, Recoil(-20, -20, -10)}}},
      {"dm", {{3, Recoil(15, 10, 30)}}},
      {"dc", {{3, crouchHit}}},
      {"hit", {{3, Recoil(-25, -25, -20)}}},
      {"da", {{4, airHit}}},
      {"down_f", {{8, Lying(-90)}}},
      {"down_b", {{8, Lying(90)}}},
      {"getup", {{6, Crouch()}}},
      {"ko", {{10, Lying(90)}}},
      {"win", {{10, win}}},
  };
}

// ---- the data file ----

writers::EarlierSklCommand Command(int action, std::uint16_t element, std::vector<int> from) {
  return FighterCommand(action, element, std::move(from));
}

writers::EarlierSklComputer Choice(int action, float minDistance, float maxDistance, int priority, int chance) {
  return FighterChoice(action, minDistance, maxDistance, priority, chance);
}

constexpr std::uint16_t kForward = 0x2001, kDown = 0x2002, kBack = 0x2004, kUp = 0x2008;
constexpr std::uint16_t kNoForward = 0x2401, kNoDown = 0x2402, kNoBack = 0x2404;

// A plain attack (number 1) riding on a point: step 1 (a new key), kind 1,
// live `frames`, radius × 0.1, one hit, the level code, proration by level,
// the hit effect, no shake, the hit sound, the damage, the usual hit stop, the
// point, no word list.
std::string BlowAt(int point, int frames, int radius, int level, int effect, int sound, int damage) {
  char text[160];
  std::snprintf(text, sizeof text, "Attack 1 1 1 %d %d -1 %d 0 %d 0 %d %d 0 %d 0", frames - 1, radius, level, effect,
                sound, damage, point);
  return text;
}

// The same with a knock (opcode 116): straight away from the attacker by
// `away`, `up` high (below 0: knocked flat), with the reaction flags.
std::string KnockAt(int point, int frames, int radius, int level, int effect, int sound, int damage, int away, int up,
                    int flags) {
  char text[160];
  std::snprintf(text, sizeof text, "AttackKnock 1 1 1 %d %d -1 %d 0 %d 0 %d %d 0 %d 0 %d %d %d", frames - 1, radius,
                level, effect, sound, damage, point, away, up, flags);
  return text;
}

std::string PunchAttack() { return BlowAt(kBoneFistR, 4, 25, 11, 113, kPunchHitSound, 500); }
// The kick knocks the body flat (a knock below 0) with the knockdown flag 4,
// or throws it up to fall and land by itself.
std::string KickAttack(const FighterLook& look) {
  return KnockAt(kBoneFootR, 5, 35, 12, 114, kKickHitSound, 700, look.kickAway, look.kickUp, look.kickUp < 0 ? 4 : 0);
}

// The conjurer's attacks (the character sets' numbers): step 1, kind 1,
// radius 3, re-hit after 20 frames, level 11, the hit effect and sound of
// the punch, 300 damage, no word list; placed 20 ahead at height 10, or at
// the fist.
std::string Conjured(int number, int frames = 60) {
  char text[160];
  std::snprintf(text, sizeof text, "AttackPlaced 1 %d 1 %d 30 20 11 0 113 0 %d 300 0 0 20 10 0; ", number, frames - 1,
                kPunchHitSound);
  return text;
}
std::string ConjuredAtFist(int number, int frames = 60) {
  char text[160];
  std::snprintf(text, sizeof text, "Attack 1 %d 1 %d 30 20 11 0 113 0 %d 300 0 %d 0; ", number, frames - 1,
                kPunchHitSound, kBoneFistR);
  return text;
}
constexpr const char* kAtOpponent = "AttackTargetOpponent; ";

// Every number of the sets once, a few to an action (a script holds 300
// words), with the setters that make each do its part: targets on the
// opponent's body, vectors, the laid orbs set after a while, the ball
// thrown, the slash's flash.
std::vector<std::string> ConjureScripts() {
  std::string a = "SetCommandMode 1; SetAttributes 0; Stop; Motion punch; Wait 3; " + SwingScript();
  a += Conjured(1801) + kAtOpponent + Conjured(1802) + "Wait 1; ";
  for (int n : {1803, 1804, 1805, 1806}) a += Conjured(n) + kAtOpponent;
  a += Conjured(1807) + Conjured(1808, 90) + Conjured(1809, 120) + "AttackLinkSelf; Wait 4; ";

  std::string b = Conjured(1810, 100) + kAtOpponent + Conjured(1811) + kAtOpponent + Conjured(1812) + kAtOpponent;
  for (int n : {1813, 1814, 1815, 1816, 1817, 1818}) b += Conjured(n);
  b += "Wait 4; ";

  std::string c = "Motion punch; Wait 2; ";
  for (int n : {1901, 1902, 1905, 1906, 1907})
    c += Conjured(n) + "AttackWatchOpponent; AttackLinkSelf; " + kAtOpponent + "AttackVector 0 2 0; Wait 4; " +
         "AttackDuration 30; ";
  c += Conjured(1908) + kAtOpponent + kAtOpponent + kAtOpponent + "AttackLinkSelf; AttackDuration 130; Wait 2; ";

  std::string d = Conjured(1903) + Conjured(1904) + kAtOpponent + Conjured(1909) + "AttackVector 0 15 -10; ";
  d += Conjured(1910) + Conjured(1911) + kAtOpponent + Conjured(1912) + Conjured(1913) + Conjured(1914) + "Wait 4; ";

  std::string e = "Motion punch; Wait 2; ";
  e += ConjuredAtFist(2101) + ConjuredAtFist(2102) + ConjuredAtFist(2103) + kAtOpponent + Conjured(2104, 200);
  e += Conjured(2201) + "AttackVector 0 5 0; AttackValue 2; " + Conjured(2202) + Conjured(2203);
  e += ConjuredAtFist(2204) + "Wait 8; AttackVector 0 10 -20; Wait 2; ";

  std::string f = ConjuredAtFist(2301) + "AttackDuration 1; " + Conjured(2302) + "AttackRotationFromBone 6; ";
  f += Conjured(2303) + Conjured(2304) + Conjured(2305) + kAtOpponent + ConjuredAtFist(2306) + "Wait 10; ";

  std::vector<std::string> scripts = {a, b, c, d, e, f};
  // Each goes on to the next; the last back to standing.
  for (std::size_t i = 0; i < scripts.size(); ++i)
    scripts[i] += "GoTo " + std::to_string(i + 1 < scripts.size() ? kActConjure + 1 + static_cast<int>(i) : kActStand);
  return scripts;
}

// The entrance and the training start face the opponent at once.
std::map<int, std::string> Scripts(const FighterLook& look) {
  char walk[64];
  std::snprintf(walk, sizeof walk, "Step 0 %d 2", -static_cast<int>(look.walkSpeed));
  std::map<int, std::string> scripts = {
      // Every resting action gives way to the knock-out once life has run out.
      // Standing and walking keep turning to face the opponent.
      {kActStand, "SetCommandMode 0; SetAttributes 0; Gravity 1; Motion stand; Mark 0; GoToIfDown 29; "
                  "TurnToOpponent 10; Wait 1; Repeat"},
      {kActCrouch, "SetAttributes 1; Stop; Motion crouch; Mark 0; Wait 1; Repeat"},
      {kActWalk, std::string("SetAttributes 0; Motion walk; Mark 0; TurnToOpponent 10; ") + walk + "; Wait 1; Repeat"},
      {kActBack, "SetAttributes 0; Motion back; Mark 0; TurnToOpponent 10; Step 0 20 2; Wait 1; Repeat"},
      // A jump to about three quarters of the figure's height: the camera
      // follows the fighters' midpoint up, and the one standing stays whole.
      {kActJump, "SetCommandMode 1; SetAttributes 2; Motion jump; Rise 70 1; Wait 4; Land; Motion crouch; Wait 4; "
                 "GoTo 1"},
      {kActGuard, "SetCommandMode 0; SetAttributes 0; Motion sg; Wait 12; GoTo 1"},
      {kActCrouchGuard, "SetAttributes 1; Motion cg; Wait 12; GoTo 2"},
      {kActAirGuard, "SetAttributes 2; Motion ag; Land; GoTo 1"},
      {kActParried, "Motion sg; Wait 8; GoTo 1"},
      {kActReeling, "Motion hit; Wait 15; GoTo 1"},
      // Falling after a hit: lands, then gets up (or lies knocked out).
      {kActStandby, "SetCommandMode 0; Motion da; Land; GoToIfDown 29; SetAttributes 0; Motion getup; Wait 12; "
                    "GoTo 1"},
      // Knocked flat: lies out of reach, then gets up, steady again.
      {kActDown, "Motion down_f; SetHurtMask 0; Wait 40; GoToIfDown 29; SetHurtMask 3; ClearStagger; Motion getup; "
                 "Wait 12; GoTo 1"},
      {kActRoundA, RoundStartScript()},
      {kActRoundB, RoundStartScript()},
      {kActAirGuardEnd, "Motion ag; Land; GoTo 1"},
      // Down for good: the knock-out call, once.
      {kActKnockedOut, "SetCommandMode 1; Motion ko; Voice v_ko 100 0; Mark 0; Wait 1; Repeat"},
      {kActKnockedOutB, "SetCommandMode 1; Motion ko; Voice v_ko 100 0; Mark 0; Wait 1; Repeat"},
      {kActRecover, "SetCommandMode 1; SetHurtMask 0; Motion getup; Wait 10; SetHurtMask 3; GoTo 1"},
      {kActRecover + 1, "SetCommandMode 1; SetHurtMask 0; Motion getup; Wait 10; SetHurtMask 3; GoTo 1"},
      {kActRecover + 2, "SetCommandMode 1; SetHurtMask 0; Motion getup; Wait 10; SetHurtMask 3; GoTo 1"},
      // The blows are plain hit spheres on the fist and the foot, thrown as the
      // limb reaches out (see PunchAttack and KickAttack), with the swing's
      // whoosh and now and then a shout.
      {kActPunch, "SetCommandMode 1; SetAttributes 0; Stop; Motion punch; Wait 3; " + SwingScript() + PunchAttack() +
                      "; Wait 13; GoTo 1"},
      {kActKick, "SetCommandMode 1; SetAttributes 0; Stop; Motion kick; Wait 4; Sound s_kick_swing; " +
                     ShoutScript() + KickAttack(look) + "; Wait 16; GoTo 1"},
      // A new round runs this without its last word, then goes on to 24 or 25.
      {kActNextRound, "SetHurtMask 3; ClearStatus; Gravity 1; Motion stand; EndScript"},
      {kActEntrance, EntranceScript()},
      {kActReady, ReadyScript()},
      {kActTrainingStart, "Gravity 1; TurnToOpponent 180; Motion stand; Wait 1; GoTo 1"},
  };
  // Button 4: every attack of the character sets 18, 19 and 21 to 23.
  const std::vector<std::string> conjure = ConjureScripts();
  for (std::size_t i = 0; i < conjure.size(); ++i) scripts[kActConjure + static_cast<int>(i)] = conjure[i];
  return scripts;
}

}  // namespace

std::array<float, 3> Scaled(const std::array<float, 3>& v) {
  return {v[0] * kFigureScale, v[1] * kFigureScale, v[2] * kFigureScale};
}

writers::EarlierSklCommand FighterCommand(int action, std::uint16_t element, std::vector<int> from,
                                          std::uint32_t flags) {
  writers::EarlierSklCommand c;
  c.action = action;
  c.flags = flags;
  c.pattern = {element};
  c.window = 1;
  for (int a : from) c.cancel[static_cast<std::size_t>(a)] = 1;
  return c;
}

writers::EarlierSklComputer FighterChoice(int action, float minDistance, float maxDistance, int priority,
                                          int chance) {
  writers::EarlierSklComputer r;
  r.action = action;
  r.minDistance = minDistance * kFigureScale;
  r.maxDistance = maxDistance * kFigureScale;
  r.priority = priority;
  r.chance = chance;
  return r;
}

const char* FighterMotionName(int motion) {
  static const std::vector<MotionDef> motions = Motions(90);
  return motion >= 0 && motion < kFighterMotions ? motions[static_cast<std::size_t>(motion)].name : "";
}

int FighterTextureNumber(int characterNumber) {
  static const int kTable[] = {0, 2, 6, 4, 1, 3, 5};
  return characterNumber >= 0 && characterNumber < 7 ? kTable[characterNumber] : characterNumber;
}

std::map<std::string, int> FighterSymbols() {
  std::map<std::string, int> symbols;
  for (int m = 0; m < kFighterMotions; ++m) symbols[FighterMotionName(m)] = m;
  symbols["s_swing"] = kPunchSwingSound;
  symbols["s_kick_swing"] = kKickSwingSound;
  return symbols;
}

std::string ShoutScript() { return "Voice v_attack 30 0; "; }

std::string SwingScript() { return "Sound s_swing; " + ShoutScript(); }

std::string EntranceScript(const std::string& setUp) {
  return "Gravity 1; SetCommandMode 1; TurnToOpponent 180; " + setUp + "Motion win; Voice v_intro 100 0; Wait 50; " +
         "Motion stand; Wait " + std::to_string(kEntranceFrames - 50) + "; GoTo " + std::to_string(kActReady);
}

std::string ReadyScript() {
  return "SetCommandMode 0; SetAttributes 0; Gravity 1; Motion stand; TurnToOpponent 10; Wait " +
         std::to_string(kFirstBannerStep - (kEntranceFrames + 2)) + "; Voice v_round 100 0; GoTo " +
         std::to_string(kActStand);
}

std::string RoundStartScript() {
  return "SetHurtMask 3; ClearStatus; Gravity 1; SetCommandMode 1; Motion stand; Wait " +
         std::to_string(kRoundCallFrames) + "; Voice v_round 100 0; GoTo " + std::to_string(kActStand);
}

writers::BmdModel FighterModel(int textureNumber, float punchReach, int staffBones) {
  writers::BmdModel model;
  model.mesh.name = "fighter";
  std::vector<std::uint32_t> owners;  // the bone of each vertex
  auto addBox = [&](const BoxDef& box) {
    std::vector<std::uint32_t> made;
    AddBox(model.mesh, &made, Scaled(box.centre), Scaled(box.half), BandV(box.band));
    owners.resize(model.mesh.vertices.size(), static_cast<std::uint32_t>(box.bone));
    return made;
  };
  for (const BoxDef& box : kBoxes) addBox(box);
  const auto bodyTriangles = static_cast<std::int32_t>(model.mesh.indices.size() / 3);
  for (std::uint32_t v : addBox(kHeadBox)) {
    model.mesh.vertices[v].u = 0.25f;
    model.mesh.vertices[v].v = 0.25f;
  }
  char body[32], face[32];
  std::snprintf(body, sizeof body, "tex_chrb%02d0.bmt", textureNumber);
  std::snprintf(face, sizeof face, "tex_chrf%02d0.bmt", textureNumber);
  writers::NmdMaterial skin;
  skin.name = "body";
  skin.texture = body;
  skin.triangleCount = bodyTriangles;
  writers::NmdMaterial head;
  head.name = face;  // expressions scroll the material of this name
  head.texture = face;
  head.firstTriangle = bodyTriangles;
  head.triangleCount = static_cast<std::int32_t>(model.mesh.indices.size() / 3) - bodyTriangles;
  model.mesh.materials = {skin, head};
  for (std::uint32_t b : owners) model.vertexBones.push_back(static_cast<std::int32_t>(b));

  for (int b = 0; b < kFighterBones; ++b) {
    const BoneDef& d = kBones[b];
    model.bones.push_back({static_cast<std::uint16_t>(b), d.parent, Scaled(d.joint), Scaled(d.end)});
  }
  // The staff: a quarter unit per bone, on from the fist's end.
  constexpr float kStaffStep = 0.25f;
  for (int k = 0; k < staffBones; ++k) {
    const float y0 = 7.5f - kStaffStep * static_cast<float>(k);
    model.bones.push_back({static_cast<std::uint16_t>(kFighterBones + k), k == 0 ? kBoneFistR : kFighterBones + k - 1,
                           Scaled({-3.5f, y0, 0}), Scaled({-3.5f, y0 - kStaffStep, 0})});
  }
  // Motion 0 is the buffer a change blends from; "act99" is the pose at creation.
  model.motions.push_back({"base", {Key(1, Stand(0))}});
  model.motions.push_back({"act99", {Key(1, Stand(0))}});
  for (const MotionDef& m : Motions(punchReach)) {
    writers::BmdMotion motion;
    motion.name = m.name;
    for (const auto& [duration, pose] : m.keys) motion.keys.push_back(Key(duration, pose));
    model.motions.push_back(motion);
  }
  for (writers::BmdMotion& motion : model.motions)
    for (writers::BmdKey& key : motion.keys) key.angles.resize(model.bones.size(), {0, 0, 0});
  return model;
}

writers::EarlierSklCharacter FighterData(const FighterLook& look) {
  writers::EarlierSklCharacter c;
  c.friction = 2.0f;
  c.radius = look.radius * kFigureScale;
  c.maxLife = look.life;
  c.damageFactors = {1.0f, 0.95f, 0.9f, 0.85f};
  char mesh[32];
  std::snprintf(mesh, sizeof mesh, "chr%02d.bmd", look.number);
  c.mesh = mesh;
  c.attackPointA = kBoneFistR;
  c.attackPointB = kBoneFootR;
  c.grabPointA = kBoneBody;
  c.grabPointB = kBoneHead;
  c.hurtRanges = {{kBoneBody, 4.5f, 2}, {kBoneHead, 2.5f, 0}, {kBoneLegR, 2.2f, 1}, {kBoneLegL, 2.2f, 1}};
  const int heights[kFighterMotions] = {22, 22, 22, 15, 18, 22, 22, 22, 15, 18, 22, 22, 15, 22, 18, 6, 6, 15, 6, 22};
  for (int m = 0; m < kFighterMotions; ++m)
    c.motions.push_back({static_cast<int>(static_cast<float>(heights[m]) * kFigureScale + 0.5f), FighterMotionName(m)});
  c.weapons = look.weapons;
  // The first command that matches wins: attacks before movement. Standing
  // ready after the entrance moves as standing does.
  c.commands = {
      Command(kActPunch, kButton1, {kActStand, kActReady, kActCrouch, kActWalk, kActBack}),
      Command(kActKick, kButton2, {kActStand, kActReady, kActCrouch, kActWalk, kActBack}),
      Command(kActGuard, kButton3, {kActStand, kActReady, kActWalk, kActBack}),
      Command(kActConjure, kButton4, {kActStand, kActReady, kActWalk, kActBack}),
      Command(kActJump, kUp, {kActStand, kActReady, kActWalk, kActBack}),
      Command(kActCrouch, kDown, {kActStand, kActReady, kActWalk, kActBack}),
      Command(kActWalk, kForward, {kActStand, kActReady, kActBack}),
      Command(kActBack, kBack, {kActStand, kActReady, kActWalk}),
      Command(kActStand, kNoDown, {kActCrouch}),
      Command(kActStand, kNoForward, {kActWalk}),
      Command(kActStand, kNoBack, {kActBack}),
  };
  // Closing in to a punch's reach, then punching and kicking.
  c.computer = {
      Choice(kActPunch, 0, 15, 3, 40),  Choice(kActKick, 0, 18, 3, 25),  Choice(kActWalk, 16, 300, 1, 80),
      Choice(kActStand, 0, 15, 2, 60),  Choice(kActBack, 0, 10, 2, 15),  Choice(kActJump, 14, 40, 1, 4),
      Choice(kActCrouch, 0, 30, 1, 3),
  };
  // A crouch (a crouching guard ends in one) stands up at any distance.
  writers::EarlierSklComputer rise = Choice(kActStand, 0, 300, 2, 60);
  rise.flags = 0x1;
  c.computer.push_back(rise);
  return c;
}

void AddFighter(DemoSet& set, const FighterLook& look) { AddFighter(set, look, FighterMoves{}); }

void AddFighter(DemoSet& set, const FighterLook& look, const FighterMoves& moves) {
  const int t = FighterTextureNumber(look.number);
  char name[48];
  std::snprintf(name, sizeof name, "obj/chr%02d.bmd", look.number);
  set.AddToArchive(kObj, name,
                   writers::BuildBmd(FighterModel(t, static_cast<float>(look.punchReach), look.staffBones)));
  std::snprintf(name, sizeof name, "obj/tex_chrb%02d0.bmt", t);
  set.AddToArchive(kObj, name, BodyTexture(look.colours));
  std::snprintf(name, sizeof name, "obj/tex_chrb%02d1.bmt", t);
  set.AddToArchive(kObj, name, BodyTexture(look.altColours));
  // The select screen offers a third colour, and a fourth once unlocked: the
  // clothes of colours 0 and 1 with their channels turned.
  std::snprintf(name, sizeof name, "obj/tex_chrb%02d2.bmt", t);
  set.AddToArchive(kObj, name, BodyTexture(TurnedClothes(look.colours)));
  std::snprintf(name, sizeof name, "obj/tex_chrb%02d3.bmt", t);
  set.AddToArchive(kObj, name, BodyTexture(TurnedClothes(look.altColours)));
  std::snprintf(name, sizeof name, "obj/tex_chrf%02d0.bmt", t);
  set.AddToArchive(kObj, name, FaceTexture(look.colours[kSkin]));

  writers::EarlierSklCharacter data = FighterData(look);
  data.commands.insert(data.commands.begin(), moves.commands.begin(), moves.commands.end());
  data.computer.insert(data.computer.end(), moves.computer.begin(), moves.computer.end());
  std::map<std::string, int> symbols = FighterSymbols();
  // The fighter's own voices, in its voice set.
  symbols["v_attack"] = VoiceNumber(look.number, kAttackVoice);
  symbols["v_intro"] = VoiceNumber(look.number, kIntroVoice);
  symbols["v_round"] = VoiceNumber(look.number, kRoundVoice);
  symbols["v_ko"] = VoiceNumber(look.number, kKnockOutVoice);
  std::map<int, std::string> scripts = Scripts(look);
  for (const auto& [action, text] : moves.scripts) scripts[action] = text;
  data.scripts.assign(170, {});
  for (int a = 0; a < 170; ++a) {
    const auto it = scripts.find(a);
    const std::string text = it != scripts.end() ? it->second : "GoTo 1";
    const writers::ActionScript script = writers::AssembleEarlierScript(text, symbols);
    if (!script.ok()) {
      set.Fail("fighter " + std::to_string(look.number) + " action " + std::to_string(a) + ": " + script.error);
      return;
    }
    data.scripts[static_cast<std::size_t>(a)] = script.words;
  }
  std::snprintf(name, sizeof name, "dat/skl_chr%02d.dat", look.number);
  set.AddToArchive(kDat, name, writers::BuildEarlierSkl(data));
}

}  // namespace demo::earlier

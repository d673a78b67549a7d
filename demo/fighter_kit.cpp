// The making of the demo fighters: skeleton and body boxes, poses and
// motions, textures, weapons, points, and the commands, computer-play
// choices and scripts every fighter shares.
#include "demo/fighter_kit.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "demo/box_mesh.h"
#include "demo/canvas.h"
#include "demo/sounds.h"
#include "virelquand4/battle/character/battle_sounds.h"
#include "demo/writers/action_script.h"
#include "demo/writers/mesh_writers.h"

namespace demo::fighter {

writers::SklCommand Command(int action, std::vector<std::uint16_t> pattern, int window,
                            std::vector<int> fromActions, std::uint8_t availability) {
  writers::SklCommand c;
  c.action = action;
  c.pattern = std::move(pattern);
  c.window = window;
  for (int a : fromActions) c.availability[static_cast<std::size_t>(a)] = availability;
  return c;
}

writers::SklComputerEntry Choice(int action, float minDistance, float maxDistance, int priority, int chance) {
  writers::SklComputerEntry e;
  e.action = action;
  e.minDistance = minDistance;
  e.maxDistance = maxDistance;
  e.priority = priority;
  e.chance = chance;
  return e;
}

// The reflection added to shiny materials: a soft vertical sky gradient.
Bytes ReflectionTexture() {
  Canvas c(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) c.Put(x, y, Argb(255, 40 + y * 3, 40 + y * 3, 70 + y * 4));
  return ToBmt(c);
}

namespace {


// ---- skeleton ----

struct BoneDef {
  const char* name;
  int parent;
  float x, y, z;  // bind translation from the parent
};

enum Bone {
  kRoot, kWaist, kBody, kHead, kArmR, kHandR, kArmL, kHandL, kLegR, kFootR, kLegL, kFootL, kHair, kFistR, kFistL,
  kBlade1, kBlade2, kBlade3, kBones
};

constexpr BoneDef kSkeleton[kBones] = {
    {"root", -1, 0, 0, 0},      {"waist", kRoot, 0, 10, 0},  {"body", kWaist, 0, 4, 0},
    {"head", kBody, 0, 6, 0},   {"arm_r", kBody, -3.8f, 5, 0}, {"hand_r", kArmR, 0, -4.5f, 0},
    {"arm_l", kBody, 3.8f, 5, 0}, {"hand_l", kArmL, 0, -4.5f, 0}, {"leg_r", kWaist, -1.5f, 0, 0},
    {"foot_r", kLegR, 0, -9, 0}, {"leg_l", kWaist, 1.5f, 0, 0}, {"foot_l", kLegL, 0, -9, 0},
    {"hair", kHead, 0, 3, 1.5f},  {"fist_r", kHandR, 0, -4.6f, 0}, {"fist_l", kHandL, 0, -4.6f, 0},
    // Along a weapon held in the right fist, to its tip 7.5 ahead.
    {"blade_1", kFistR, 0, 0.4f, -2.5f}, {"blade_2", kBlade1, 0, 0, -2.5f}, {"blade_3", kBlade2, 0, 0, -2.5f},
};

// The figure is made at this share of the sizes above (its bones, boxes,
// poses and weapon) and of its look's body radius, so that the battle camera
// shows it whole between the status display's bands at a fighting distance
// and its arms still reach past the bodies; the radii of its body points and
// of its attacks stay as they are.
constexpr float kFigureScale = 0.7f;

std::array<float, 3> BindPosition(int bone) {
  std::array<float, 3> p{0, 0, 0};
  for (int b = bone; b >= 0; b = kSkeleton[b].parent) {
    p[0] += kSkeleton[b].x * kFigureScale;
    p[1] += kSkeleton[b].y * kFigureScale;
    p[2] += kSkeleton[b].z * kFigureScale;
  }
  return p;
}

// ---- body boxes ----

enum Band { kSkin, kShirt, kTrousers, kShoes, kHairBand, kStick };
static_assert(kStick + 1 == kBands);

struct BoxDef {
  int bone;
  float cx, cy, cz;  // centre from the bone's bind position
  float hx, hy, hz;  // half sizes
  Band band;
};

constexpr BoxDef kBoxes[] = {
    {kWaist, 0, 1.0f, 0, 2.6f, 1.6f, 1.6f, kTrousers}, {kBody, 0, 3, 0, 3, 3, 1.8f, kShirt},
    {kHead, 0, 2.2f, 0, 1.8f, 2.2f, 1.8f, kSkin},      {kHead, 0, 2.4f, -2.0f, 0.5f, 0.5f, 0.4f, kSkin},
    {kArmR, 0, -2.2f, 0, 0.9f, 2.3f, 0.9f, kShirt},    {kHandR, 0, -2.2f, 0, 0.8f, 2.3f, 0.8f, kSkin},
    {kArmL, 0, -2.2f, 0, 0.9f, 2.3f, 0.9f, kShirt},    {kHandL, 0, -2.2f, 0, 0.8f, 2.3f, 0.8f, kSkin},
    {kLegR, 0, -4.5f, 0, 1.1f, 4.5f, 1.1f, kTrousers}, {kFootR, 0, 0.5f, -0.8f, 1.0f, 0.5f, 1.8f, kShoes},
    {kLegL, 0, -4.5f, 0, 1.1f, 4.5f, 1.1f, kTrousers}, {kFootL, 0, 0.5f, -0.8f, 1.0f, 0.5f, 1.8f, kShoes},
    {kHair, 0, 0, 1.0f, 0.6f, 0.6f, 1.3f, kHairBand},
};

// The texture is one column of colour bands; a box samples the middle of its band.
float BandV(Band band) { return (static_cast<float>(band) + 0.5f) / static_cast<float>(kBands); }

// ---- poses and motions ----

struct Quaternion {
  float x, y, z, w;
};

// The rotation that first applies a, then b (row vectors, as the game's matrices).
Quaternion Then(const Quaternion& a, const Quaternion& b) {
  return {b.w * a.x + b.x * a.w + b.y * a.z - b.z * a.y, b.w * a.y - b.x * a.z + b.y * a.w + b.z * a.x,
          b.w * a.z + b.x * a.y - b.y * a.x + b.z * a.w, b.w * a.w - b.x * a.x - b.y * a.y - b.z * a.z};
}

Quaternion AxisAngle(int axis, float degrees) {
  const float h = degrees * 3.14159265f / 360.0f;
  Quaternion q{0, 0, 0, std::cos(h)};
  (axis == 0 ? q.x : axis == 1 ? q.y : q.z) = std::sin(h);
  return q;
}

// One bone of a pose: turns in degrees (applied z, then x, then y) and a
// shift of its bind translation.
struct BonePose {
  float rx = 0, ry = 0, rz = 0;
  float dx = 0, dy = 0, dz = 0;
};
using Pose = std::array<BonePose, kBones>;

writers::SmdKey KeyOf(int time, const Pose& pose) {
  writers::SmdKey key;
  key.time = time;
  for (int b = 0; b < kBones; ++b) {
    const BonePose& p = pose[static_cast<std::size_t>(b)];
    const Quaternion q = Then(Then(AxisAngle(2, p.rz), AxisAngle(0, p.rx)), AxisAngle(1, p.ry));
    writers::SmdBoneKey k;
    k.rotation = {q.x, q.y, q.z, q.w};
    k.translation = {(kSkeleton[b].x + p.dx) * kFigureScale, (kSkeleton[b].y + p.dy) * kFigureScale,
                     (kSkeleton[b].z + p.dz) * kFigureScale};
    key.bones.push_back(k);
  }
  return key;
}

Pose Neutral() { return Pose{}; }

Pose Breath() {
  Pose p;
  p[kBody].rx = 3;
  p[kArmR].rz = -4;
  p[kArmL].rz = 4;
  return p;
}

Pose Crouch() {
  Pose p;
  p[kWaist].dy = -4;
  p[kLegR].rx = 55;
  p[kFootR].rx = -55;
  p[kLegL].rx = -55;
  p[kFootL].rx = 55;
  p[kBody].rx = 10;
  return p;
}

Pose Stride(float s) {
  Pose p;
  p[kLegR].rx = 25 * s;
  p[kLegL].rx = -25 * s;
  p[kArmR].rx = -20 * s;
  p[kArmL].rx = 20 * s;
  return p;
}

Pose Punch(float reach) {
  Pose p;
  p[kArmR].rx = 90 * reach;
  p[kHandR].rx = 20 * (1 - reach);
  p[kBody].ry = -20 * reach;  // the right shoulder comes forward
  p[kArmL].rx = 40;
  p[kHandL].rx = 80;
  return p;
}

Pose Guard(Pose base) {
  base[kArmR].rx = 60;
  base[kHandR].rx = 100;
  base[kArmL].rx = 60;
  base[kHandL].rx = 100;
  return base;
}

Pose Reel(float bend) {
  Pose p;
  p[kBody].rx = bend;
  p[kHead].rx = bend * 0.6f;
  p[kArmR].rx = -bend;
  p[kArmL].rx = -bend;
  return p;
}

Pose Lying() {
  Pose p;
  p[kWaist].dy = -8;
  p[kWaist].rx = -90;
  p[kArmR].rz = -40;
  p[kArmL].rz = 40;
  return p;
}

Pose Tucked() {
  Pose p;
  p[kLegR].rx = 50;
  p[kFootR].rx = -70;
  p[kLegL].rx = 40;
  p[kFootL].rx = -60;
  p[kArmR].rx = 30;
  p[kArmL].rx = 30;
  return p;
}

Pose Tilted(float angle) {
  Pose p;
  p[kWaist].rx = angle;
  p[kWaist].dy = -2;
  p[kArmR].rx = -60;
  p[kArmL].rx = -60;
  return p;
}

Pose Raised() {
  Pose p;
  p[kArmR].rx = 170;
  p[kArmL].rz = 20;
  return p;
}

struct MotionDef {
  const char* name;
  std::vector<std::pair<int, Pose>> keys;
};

// Motion 0 is "stand"; 13 is the pose every hit reaction starts from.
std::vector<MotionDef> Motions() {
  return {
      {"stand", {{0, Neutral()}, {30, Breath()}, {60, Neutral()}}},
      {"walk_f", {{0, Stride(1)}, {12, Stride(-1)}, {24, Stride(1)}}},
      {"walk_b", {{0, Stride(-1)}, {15, Stride(1)}, {30, Stride(-1)}}},
      {"crouch", {{0, Crouch()}, {10, Crouch()}}},
      {"punch", {{0, Neutral()}, {4, Punch(1)}, {12, Punch(1)}, {22, Punch(0)}}},
      {"sg", {{0, Guard(Neutral())}, {10, Guard(Neutral())}}},
      {"cg", {{0, Guard(Crouch())}, {10, Guard(Crouch())}}},
      {"ag", {{0, Guard(Tucked())}, {10, Guard(Tucked())}}},
      {"da", {{0, Reel(-35)}, {20, Tilted(-50)}}},
      {"df", {{0, Tilted(-60)}, {12, Lying()}}},
      {"dc", {{0, Crouch()}, {6, Reel(-20)}, {16, Crouch()}}},
      {"du", {{0, Reel(-30)}, {16, Neutral()}}},
      {"dm", {{0, Reel(30)}, {16, Neutral()}}},
      {"damage", {{0, Reel(10)}, {4, Reel(10)}}},
      {"fall_b", {{0, Tilted(-45)}, {20, Tilted(-80)}}},
      {"flow_u", {{0, Tilted(0)}, {10, Tilted(-120)}, {20, Tilted(-240)}, {30, Tilted(-360)}}},
      {"getup", {{0, Lying()}, {15, Crouch()}, {30, Neutral()}}},
      {"intro", {{0, Raised()}, {40, Raised()}, {70, Neutral()}}},
      {"win", {{0, Neutral()}, {20, Raised()}}},
      {"down", {{0, Lying()}, {10, Lying()}}},
      {"jump", {{0, Crouch()}, {6, Tucked()}, {30, Tucked()}}},
  };
}

writers::SmdModel FigureModel(const std::string& texture) {
  writers::SmdModel model;
  std::vector<std::vector<std::uint32_t>> owned(kBones);
  for (const BoxDef& box : kBoxes) {
    const std::array<float, 3> at = BindPosition(box.bone);
    const float k = kFigureScale;
    AddBox(model.mesh, &owned[static_cast<std::size_t>(box.bone)],
           {at[0] + box.cx * k, at[1] + box.cy * k, at[2] + box.cz * k}, {box.hx * k, box.hy * k, box.hz * k},
           BandV(box.band));
  }
  writers::NmdMaterial material;
  material.texture = texture;
  material.triangleCount = static_cast<std::int32_t>(model.mesh.indices.size() / 3);
  model.mesh.materials = {material};
  for (int b = 0; b < kBones; ++b) {
    model.bones.push_back({kSkeleton[b].name,
                           writers::TranslationMatrix16(kSkeleton[b].x * kFigureScale, kSkeleton[b].y * kFigureScale,
                                                        kSkeleton[b].z * kFigureScale),
                           kSkeleton[b].parent});
    if (owned[static_cast<std::size_t>(b)].empty()) continue;
    writers::SmdWeightGroup group;
    group.bone = b;
    group.vertices = owned[static_cast<std::size_t>(b)];
    group.weights.assign(group.vertices.size(), 1.0f);
    const std::array<float, 3> at = BindPosition(b);
    group.offset = writers::TranslationMatrix16(-at[0], -at[1], -at[2]);
    model.groups.push_back(group);
  }
  for (const MotionDef& m : Motions()) {
    writers::SmdAnimation animation;
    animation.name = m.name;
    for (const auto& [time, pose] : m.keys) animation.keys.push_back(KeyOf(time, pose));
    model.animations.push_back(animation);
  }
  return model;
}

// A weapon held in the right fist, pointing ahead of it: a stick, or a flat
// blade along the blade bones.
writers::NmdMesh WeaponMesh(const std::string& texture, Weapon kind) {
  writers::NmdMesh mesh;
  std::vector<std::uint32_t> unused;
  const float k = kFigureScale;
  if (kind == Weapon::kBlade) {
    AddBox(mesh, &unused, {0, 0.4f * k, -4.0f * k}, {0.15f * k, 0.7f * k, 4.5f * k}, BandV(kStick));
  } else {
    AddBox(mesh, &unused, {0, 0.4f * k, -3.0f * k}, {0.35f * k, 0.35f * k, 4.5f * k}, BandV(kStick));
  }
  writers::NmdMaterial material;
  material.texture = texture;
  material.triangleCount = static_cast<std::int32_t>(mesh.indices.size() / 3);
  mesh.materials = {material};
  return mesh;
}

Bytes BandTexture(const Bands& colours) {
  Canvas c(8, 64);
  for (int y = 0; y < 64; ++y) {
    const int band = y * kBands / 64;
    const double shade = 0.85 + 0.15 * std::sin(y * 0.9);
    const std::uint32_t col = colours[static_cast<std::size_t>(band)];
    for (int x = 0; x < 8; ++x)
      c.Put(x, y, Argb(255, static_cast<int>(R(col) * shade), static_cast<int>(G(col) * shade),
                       static_cast<int>(B(col) * shade)));
  }
  return ToBmt(c);
}

// ---- data file ----

// Body points: their names are bone names. Points 0 to 2 are the throwable core.
std::vector<writers::SklPoint> Points() {
  return {
      {3.0f, 3, "head"},   {4.5f, 3, "body"},   {4.0f, 3, "waist"},   {0.0f, 0, "arm_r"},   {2.0f, 1, "fist_r"},
      {0.0f, 0, "arm_l"},  {2.0f, 1, "fist_l"}, {3.0f, 2, "leg_r"},   {2.0f, 0, "foot_r"},  {3.0f, 2, "leg_l"},
      {2.0f, 0, "foot_l"}, {0.0f, 0, "root"},   {0.0f, 0, "hair"},    {0.0f, 0, "fist_r"},  {0.0f, 0, "blade_1"},
      {0.0f, 0, "blade_2"}, {0.0f, 0, "blade_3"},
  };
}

// Actions: 1 stand, 2 crouch, 3 walk forward, 4 walk back, 5 punch, 6 heavy
// punch, 8 jump, 29 hit, 31 falling, 32 knocked down, 36 and 38 getting up
// after a round, 39 to 41 recoveries, 42 landing after an air guard, 43 and 44
// down and out, 177 intro, 178 training start, 179 the head of a round
// transition.
std::vector<writers::SklCommand> BasicCommands() {
  const std::uint16_t freshButton1[2] = {0x10 | kAnyButton | kButtonsOnly, 0x10 | kNoButton | kButtonsOnly};
  // Up held jumps again on landing, as down held crouches: the training
  // dummy set to jump holds up from the battle's start.
  return {
      // Button 1: the quick punch of variant 0 (TYPE-A), the heavy one of variant 1 (TYPE-B).
      Command(5, {freshButton1[0], freshButton1[1]}, 2, {1, 3, 4}, kOnlyVariant0),
      Command(6, {freshButton1[0], freshButton1[1]}, 2, {1, 3, 4}, kOnlyVariant1),
      Command(8, {0x08 | kAnyDirection | kDirectionsOnly}, 1, {1, 3, 4}),
      Command(2, {0x02 | kAnyDirection | kDirectionsOnly}, 1, {1, 3, 4}),
      Command(1, {0x02 | kNoDirection | kDirectionsOnly}, 1, {2}),
      Command(3, {0x01 | kDirectionsOnly}, 1, {1, 4}),
      Command(4, {0x04 | kDirectionsOnly}, 1, {1, 3}),
      Command(1, {0x05 | kNoDirection | kDirectionsOnly}, 1, {3, 4}),
      Command(40, {0x10 | kAnyButton | kButtonsOnly}, 1, {31}),
  };
}

// Punch when near, walk in from afar, and now and then step back.
std::vector<writers::SklComputerEntry> BasicChoices() {
  return {Choice(5, 0, 18, 3, 35), Choice(3, 18, 200, 1, 60), Choice(4, 0, 12, 2, 15)};
}

std::map<int, std::string> BasicScripts() {
  return {
      {0, "GoTo 1"},
      // A fighter left standing without vitality falls down and stays down.
      {1, R"(SetActionFlags 1
             ResetUsed
             SetCancel 0
             Motion stand 8 1
             Mark 0
             GoToIfDown 32
             Repeat)"},
      {2, R"(SetActionFlags 2
             SetCancel 0
             Motion crouch 5 0
             Mark 0
             GoToIfDown 32
             Repeat)"},
      {3, R"(SetActionFlags 1
             SetCancel 0
             Motion walk_f 5 1
             Mark 0
             Step 0 -24 2
             Repeat)"},
      {4, R"(SetActionFlags 1
             SetCancel 0
             Motion walk_b 5 1
             Mark 0
             Step 0 18 2
             Repeat)"},
      // The fist comes out on its fifth step and stays out for eight: an
      // attack of eight frames follows it (class 1 at point 4, the right
      // fist; radius 2.5, level 1, hit sparks 111, 600 damage) and knocks
      // the victim 24 back.
      {5, R"(SetActionFlags 1
             Motion punch 3 0
             Wait 4
             Sound s_swing
             Voice v_attack 30 0
             AttackAtPoint 1 1  0x3 7 25 1 0x8 111 s_hit1 600 0  4
             KnockBack 0 24 0 0
             Wait 8
             SetCancel 2
             Wait 12
             GoTo 1)"},
      // The heavy punch: slower, a level-2 hit of 900 damage that knocks the
      // victim 34 back.
      {6, R"(SetActionFlags 1
             Motion punch 5 0
             Wait 7
             Sound s_swing
             Voice v_attack 50 0
             AttackAtPoint 1 1  0x3 9 30 2 0x8 111 s_hit2 900 0  4
             KnockBack 0 34 0 0
             Wait 10
             SetCancel 2
             Wait 18
             GoTo 1)"},
      {8, R"(SetActionFlags 4
             Motion jump 3 0
             Rise 80 1
             Wait 2
             Land
             Motion stand 6 1
             Wait 6
             GoTo 1)"},
      {29, R"(SetActionFlags 0x11
              SetHitState 0
              Motion damage 0 0
              Motion dm 5 0
              Step 0 24 12
              Wait 18
              ClearColour
              GoToIfDown 32
              GoTo 1)"},
      {31, R"(SetActionFlags 0x14
              Motion fall_b 5 0
              Land
              GoToNow 32)"},
      {32, R"(SetActionFlags 0x10
              SetStance 0
              Motion df 5 0
              Wait 30
              GoToIfDown 43
              Motion getup 6 0
              Wait 30
              GoTo 1)"},
      {36, R"(SetActionFlags 1
              SetStance 0
              Voice v_round 100 0
              Motion getup 8 0
              Wait 40
              GoTo 1)"},
      {38, R"(SetActionFlags 1
              SetStance 0
              Voice v_round 100 0
              Motion getup 4 0
              Step 180 12 20
              Wait 30
              GoTo 1)"},
      {39, R"(SetActionFlags 1
              Motion getup 4 0
              Step 0 -12 10
              Wait 14
              GoTo 1)"},
      {40, R"(SetActionFlags 1
              Motion getup 4 0
              Step 0 12 10
              Wait 14
              GoTo 1)"},
      {41, R"(SetActionFlags 1
              Motion getup 4 0
              Wait 14
              GoTo 1)"},
      {42, R"(SetActionFlags 4
              Land
              Motion stand 5 1
              Wait 4
              GoTo 1)"},
      {43, R"(SetActionFlags 0x10
              SetStance 0
              Motion down 8 0
              Mark 0
              Repeat)"},
      {44, R"(SetActionFlags 0x10
              SetStance 0
              Motion down 4 0
              Mark 0
              Repeat)"},
      {177, R"(SetActionFlags 1
               Voice v_intro 100 0
               Motion intro 0 0
               Wait 100
               Motion stand 10 1
               GoTo 1)"},
      {178, R"(SetActionFlags 1
               Motion stand 0 1
               GoTo 1)"},
      // The round transition appends "GoToNow <get-up action>" in place of the last word.
      {179, R"(SetActionFlags 0x10
               SetStance 0
               Motion down 0 0
               Wait 30
               EndMark)"},
  };
}

// Every action's script: the fighter's own, else the basic one, else back to standing.
bool BuildScripts(writers::SklCharacter* c, DemoSet& set, const std::string& who, const Look& look) {
  std::map<std::string, int> symbols = ScriptSymbols();
  // The fighter's own voices are numbered in its block.
  symbols["v_attack"] = vq4::battle_voice::kPerCharacter * look.number + kAttackVoice;
  symbols["v_intro"] = vq4::battle_voice::kPerCharacter * look.number + kIntroVoice;
  symbols["v_round"] = vq4::battle_voice::kPerCharacter * look.number + kRoundVoice;
  std::map<int, std::string> texts = BasicScripts();
  for (const auto& [action, text] : look.scripts) texts[action] = text;
  c->scripts.assign(180, {});
  for (int action = 0; action < 180; ++action) {
    const auto it = texts.find(action);
    const writers::ActionScript script =
        writers::AssembleActionScript(it != texts.end() ? it->second : "GoTo 1", symbols);
    if (!script.ok()) {
      set.Fail(who + ": action " + std::to_string(action) + ": " + script.error);
      return false;
    }
    c->scripts[static_cast<std::size_t>(action)] = script.words;
  }
  return true;
}

}  // namespace

std::map<std::string, int> ScriptSymbols() {
  std::map<std::string, int> symbols;
  const std::vector<MotionDef> motions = Motions();
  for (std::size_t i = 0; i < motions.size(); ++i) symbols[motions[i].name] = static_cast<int>(i);
  const std::pair<const char*, int> points[] = {{"p_head", kPointHead},   {"p_body", kPointBody},
                                                {"p_fist_r", kPointFistR}, {"p_fist_l", kPointFistL},
                                                {"p_foot_r", kPointFootR}, {"p_grip", kPointGrip},
                                                {"p_tip", kPointBladeTip}};
  for (const auto& [name, index] : points) symbols[name] = index;
  symbols["s_swing"] = kSwingSound;
  for (int level = 1; level <= kHitSoundLevels; ++level) symbols["s_hit" + std::to_string(level)] = kHitSoundBase + level;
  return symbols;
}

void AddFighter(DemoSet& set, const Look& look) {
  char name[64];
  std::snprintf(name, sizeof name, "chr%02d", look.number);
  const std::string tag = name;
  std::snprintf(name, sizeof name, "tex_chrb%02d0.bmt", look.number);
  const std::string texture = name;

  set.AddObj("obj/" + tag + ".smd", writers::BuildSmd(FigureModel(texture)));
  for (int colour = 0; colour < 2; ++colour) {
    std::snprintf(name, sizeof name, "obj/tex_chrb%02d%d.bmt", look.number, colour);
    set.AddObj(name, BandTexture(look.colours[colour]));
  }

  writers::SklCharacter c;
  c.bodyRadius = look.radius * kFigureScale;
  c.maxVitality = look.vitality;
  c.damageMultipliers = {1.0f, 0.95f, 0.9f, 0.8f};
  c.headerWord7 = look.headerWord7;
  c.mesh = tag + ".smd";
  if (look.weapon != Weapon::kNone) {
    const std::string weapon = "wpn" + tag.substr(3) + ".nmd";
    set.AddObj("obj/" + weapon, writers::BuildNmd(WeaponMesh(texture, look.weapon)));
    const int point = look.weapon == Weapon::kBlade ? kPointGrip : kPointFistR;
    c.weapons.push_back({weapon, point, {0, 0, 0}, look.weaponAlpha});
  }
  if (look.hair) {
    c.springPoint = kPointHair;
    c.spring.inertia = 0.4f;
    c.spring.pull = 0.15f;
    c.spring.carry = 0.6f;
    c.spring.limit = 40.0f;
  }
  c.sparkPoint1 = kPointFistR;
  c.sparkPoint2 = kPointFistL;
  c.centrePoint = kPointBody;
  c.point101 = kPointRoot;
  c.point100 = kPointWaist;
  c.points = Points();
  for (const MotionDef& m : Motions())
    c.motions.push_back({(m.name == std::string("crouch") ? 16.0f : 24.0f) * kFigureScale, m.name});
  c.commands = look.commands;
  for (const writers::SklCommand& command : BasicCommands()) c.commands.push_back(command);
  c.computerPlay = BasicChoices();
  for (const writers::SklComputerEntry& choice : look.choices) c.computerPlay.push_back(choice);
  if (!BuildScripts(&c, set, tag, look)) return;
  std::snprintf(name, sizeof name, "dat/skl_chr%02d.dat", look.number);
  set.AddDat(name, writers::BuildSkl(c));
}

}  // namespace demo::fighter

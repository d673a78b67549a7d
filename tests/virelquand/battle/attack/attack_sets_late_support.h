#pragma once
// What the tests of the attack sets 18 to 23 share: recording effects for
// every effect number those classes add, with the game's key rules; the
// summons' meshes as small column figures in a test archive; and one table
// runner: (parameter block, inputs, random draws, setter calls before step
// k) → what each step shows (position, radius, active flag, the step's
// answer, the effects it added, the sounds it played).
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "demo/writers/mesh_writers.h"
#include "demo/writers/texture_writers.h"
#include "platform/core/crt_rand.h"
#include "tests/support/random_table.h"
#include "tests/support/test_archive.h"
#include "tests/virelquand/battle/attack/attack_test_support.h"

namespace vq3::test {

// ---- recording effects with the game's key rules ----

// Every effect number the classes of sets 18 to 23 add (ascending).
inline constexpr int kSetEffectNumbers[] = {
    111,  113,  134,  139,  140,  142,  145,  146,  160,  1101, 1401, 1404, 1500, 1704, 1706, 1707, 1708,
    1801, 1802, 1803, 1804, 1805, 1806, 1807, 1808, 1809, 1810, 1811, 1813, 1814, 1901, 1902, 1903, 1904,
    1905, 1906, 1907, 1908, 1910, 1911, 1912, 1914, 1915, 1916, 1917, 1918, 1922, 2101, 2102, 2105, 2202,
    2205, 2301, 2302};

// The game's row of a number, whatever rows a test has installed.
inline const EffectNumberRow* GameEffectRow(int number) {
  for (auto family : {SystemEffectRows, ScreenEffectRows, FieldEffectRows, EffectSet11Rows, EffectSet12Rows,
                      EffectSet13Rows, EffectSet14Rows, EffectSet15Rows, EffectSet16Rows, EffectSet17Rows,
                      EffectSet18Rows, EffectSet19Rows, EffectSet20Rows, EffectSet21Rows, EffectSet22Rows,
                      EffectSet23Rows})
    for (const EffectNumberRow& row : family())
      if (row.number == number) return &row;
  return nullptr;
}

template <int N>
EffectNumberRow GameRuled() {
  EffectNumberRow row = Recording<N>();
  // The owner key the manager gives follows the game's rule for the number.
  if (const EffectNumberRow* game = GameEffectRow(N)) {
    row.keyRule = game->keyRule;
    row.gate = game->gate;
  }
  return row;
}

template <std::size_t... I>
std::vector<EffectNumberRow> GameRuledRows(std::index_sequence<I...>) {
  return {GameRuled<kSetEffectNumbers[I]>()...};
}

inline std::span<const EffectNumberRow> SetEffectRows() {
  static const std::vector<EffectNumberRow> rows =
      GameRuledRows(std::make_index_sequence<std::size(kSetEffectNumbers)>());
  return rows;
}

// ---- the summons' meshes ----

// Bones of the test figures: a column, bone k from (0, k, 0) to
// (0, k + 1, 0), so that bone k stands at height k. In the motions named
// in `turned` the hand (bone 41) is rolled by 20 degrees.
inline writers::BmdModel ColumnFigure(int bones, const std::vector<std::string>& motions,
                                      const std::vector<std::string>& turned = {},
                                      const std::string& texture = "") {
  writers::BmdModel m;
  m.mesh.name = "column";
  writers::NmdMaterial material;
  material.texture = texture;
  material.triangleCount = 1;
  m.mesh.materials = {material};
  const float corners[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  for (const auto& c : corners) {
    writers::NmdVertex v;
    v.position = {c[0], c[1], c[2]};
    m.mesh.vertices.push_back(v);
  }
  m.mesh.indices = {0, 1, 2};
  m.vertexBones = {0, 0, 0};
  for (int k = 0; k < bones; ++k) {
    const float y = static_cast<float>(k);
    m.bones.push_back({static_cast<std::uint16_t>(k), k - 1, {0, y, 0}, {0, y + 1, 0}});
  }
  auto key = [bones](bool turn) {
    writers::BmdKey k;
    k.duration = 1;
    k.angles.assign(static_cast<std::size_t>(bones), {0, 0, 0});
    if (turn && bones > 41) k.angles[41] = {0, 0, 20};
    return k;
  };
  m.motions.push_back({"base", {key(false)}});
  for (const std::string& name : motions) {
    const bool turn = std::find(turned.begin(), turned.end(), name) != turned.end();
    m.motions.push_back({name, {key(turn)}});
  }
  return m;
}

inline std::vector<std::uint8_t> WeaponMesh() {
  writers::NmdMesh mesh;
  mesh.name = "weapon";
  writers::NmdMaterial material;
  material.triangleCount = 1;
  mesh.materials = {material};
  for (float x : {0.0f, 1.0f, 2.0f}) {
    writers::NmdVertex v;
    v.position = {x, x * 0.5f, 0};
    mesh.vertices.push_back(v);
  }
  mesh.indices = {0, 1, 2};
  return writers::BuildNmd(mesh);
}

// The names the motions are listed under (index 0 is the change buffer).
inline const std::vector<std::string>& Motions18() {
  static const std::vector<std::string> names = {"act01", "act02", "act03", "act04",
                                                 "act05", "act06", "act07", "act08"};
  return names;
}
inline const std::vector<std::string>& Motions21() {
  static const std::vector<std::string> names = {"act49", "act50", "lu"};
  return names;
}
// The figure's motion index of a name.
inline int MotionIndex(const std::vector<std::string>& names, const std::string& name) {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i) + 1;
  return -1;
}

// The summons' files served by a test archive while this lives; a name in
// `leaveOut` is missing.
class SummonMeshes {
 public:
  explicit SummonMeshes(const std::vector<std::string>& leaveOut = {}, int figureBones = 44) {
    std::vector<writers::Dat1File> files = {
        {"obj/mod_eff142.bmd", writers::BuildBmd(ColumnFigure(figureBones, Motions18(), {"act01", "act02"},
                                                              "tex_fig.bmt"))},
        {"obj/tex_fig.bmt", writers::BuildBmt(2, 2, {0xFF80C0FFu}, {0, 0, 0, 0})},
        {"obj/mod_eff143.nmd", WeaponMesh()},
        {"obj/mod_chr10.bmd", writers::BuildBmd(ColumnFigure(51, Motions21()))},
        {"obj/mod_eff201.nmd", WeaponMesh()},
    };
    std::erase_if(files, [&](const writers::Dat1File& f) {
      return std::find(leaveOut.begin(), leaveOut.end(), f.name) != leaveOut.end();
    });
    archive_ = std::make_unique<vq::test::TestArchive>(files);
  }

 private:
  std::unique_ptr<vq::test::TestArchive> archive_;
};

// ---- the table runner ----

enum class Call { kTarget, kTargetNone, kVector, kDuration, kValue, kRotation, kOpponent, kLink, kHit, kHold };

// A setter call, or a hit or hold, before step `step` (2 or later: step 1 is
// the one CManageAttack::Add runs). Targets, opponent and link words point
// into the runner's storage (`v` and `n`), which lives through the case.
struct Setter {
  unsigned step;
  Call call;
  D3DXVECTOR3 v{0, 0, 0};
  int n = 0;
};

// What step `step` shows; an empty field is not looked at.
struct Seen {
  unsigned step;
  std::optional<D3DXVECTOR3> position = std::nullopt;
  std::optional<int> active = std::nullopt;
  std::optional<int> answer = std::nullopt;                // what the class's Update answered (steps 2 on)
  std::optional<std::vector<int>> effects = std::nullopt;  // the numbers it added, in order
  std::optional<float> radius = std::nullopt;
  std::function<void(const CAttack&)> more = nullptr;
  std::optional<std::vector<int>> sounds = std::nullopt;  // the sound effects it played, ascending
};

struct SetsCase {
  std::string name;
  int number;
  int duration;
  float radius;
  std::optional<D3DXVECTOR3> point = std::nullopt;
  D3DXVECTOR3 offset{0, 0, 0};
  std::optional<D3DXVECTOR3> angles = std::nullopt;
  std::vector<WORD> table = {};  // the random table's draws, in order
  std::vector<Setter> setters = {};
  std::vector<Seen> seen = {};
  std::function<void(AttackParams&)> block = nullptr;  // words beyond duration and radius
  DWORD flags = 0x1;                                    // bit 0: decorations
  std::vector<int> rands = {0};                         // the runtime generator's values (cycled)
};

inline void PrintTo(const SetsCase& c, std::ostream* os) { *os << c.name; }

inline void ExpectNear(const D3DXVECTOR3& got, const D3DXVECTOR3& want, const std::string& where,
                       float tolerance = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, tolerance) << where;
  EXPECT_NEAR(got.y, want.y, tolerance) << where;
  EXPECT_NEAR(got.z, want.z, tolerance) << where;
}

class LateSetsFixture : public AttackFixture {
 public:
  // The effects added since the case began whose number is `number`.
  static std::vector<AddedEffect> EffectsOf(int number) {
    std::vector<AddedEffect> found;
    for (const AddedEffect& e : AddedEffects())
      if (e.number == number) found.push_back(e);
    return found;
  }

 protected:
  void SetUp() override {
    AttackFixture::SetUp();
    SetEffectRowsForTest(SetEffectRows());
  }
  void TearDown() override {
    attacks_.DeleteAll();
    vq::SetRandScript(nullptr, 0);
    AttackFixture::TearDown();
  }

  // Adds the case's attack and steps it as the manager would, checking what
  // the table says; the attack stays in the manager afterwards (null when it
  // was not made).
  CAttack* Run(const SetsCase& c) {
    vq::SetRandScript(c.rands.data(), c.rands.size());
    std::vector<WORD> values = {0};  // the table hands out its values from the second on
    values.insert(values.end(), c.table.begin(), c.table.end());
    if (values.size() < 2) values.push_back(0);
    table_.reset();  // the old table gives the process-wide one back first
    table_ = std::make_unique<vq::test::RandomTable>(values);
    EXPECT_EQ(attacks_.Create(environment_, &effects_, c.flags, 2), S_OK);
    AttackParams block = Block(c.duration, c.radius);
    if (c.block) c.block(block);
    const float* point = c.point ? static_cast<const float*>(pointStore_ = *c.point) : nullptr;
    const float* angles = c.angles ? static_cast<const float*>(angleStore_ = *c.angles) : nullptr;
    const std::size_t before = AddedEffects().size();
    ear_.Stop();
    EXPECT_EQ(attacks_.Add(1, c.number, &block, point, c.offset, angles), S_OK) << c.name;
    CAttack* a = attacks_.GetHead();
    if (!a) return nullptr;
    const int key = a->key;
    unsigned last = 1;
    for (const Seen& s : c.seen) last = std::max(last, s.step);
    std::size_t mark = before;
    int answer = 0;
    for (unsigned step = 1; step <= last; ++step) {
      if (step > 1) {
        for (const Setter& s : c.setters)
          if (s.step == step) Apply(key, s);
        // What the manager's update does before stepping its attacks.
        effects_.runningKey = attacks_.GetRunningKey();
        answer = a->Update();
      }
      std::vector<int> added;
      for (std::size_t i = mark; i < AddedEffects().size(); ++i) added.push_back(AddedEffects()[i].number);
      mark = AddedEffects().size();
      const std::vector<int> sounds = ear_.TakeSounds();
      for (const Seen& s : c.seen) {
        if (s.step != step) continue;
        const std::string where = c.name + " step " + std::to_string(step);
        SCOPED_TRACE(where);
        if (s.position) ExpectNear(a->position, *s.position, "position");
        if (s.active) {
          EXPECT_EQ(a->active, *s.active) << "active";
        }
        if (s.answer && step > 1) {
          EXPECT_EQ(answer, *s.answer) << "answer";
        }
        if (s.effects) {
          EXPECT_EQ(added, *s.effects) << "effects";
        }
        if (s.radius) {
          EXPECT_NEAR(a->params.radius, *s.radius, 1e-4f) << "radius";
        }
        if (s.sounds) {
          EXPECT_EQ(sounds, *s.sounds) << "sounds";
        }
        if (s.more) s.more(*a);
      }
    }
    return a;
  }

  void Apply(int key, const Setter& s) {
    switch (s.call) {
      case Call::kTarget:
        targets_.push_back(std::make_unique<D3DXVECTOR3>(s.v));
        attacks_.SetTarget(key, *targets_.back());
        break;
      case Call::kTargetNone:
        attacks_.SetTarget(key, nullptr);
        break;
      case Call::kVector:
        attacks_.SetVector(key, s.v);
        break;
      case Call::kDuration:
        attacks_.SetDuration(key, s.n);
        break;
      case Call::kValue:
        attacks_.SetValue(key, s.n);
        break;
      case Call::kRotation:
        attacks_.SetRotation(key, s.v);
        break;
      case Call::kOpponent:
        opponentWord_ = s.n;
        attacks_.SetOpponent(key, &opponentWord_);
        break;
      case Call::kLink:
        linkWord_ = s.n;
        attacks_.SetLink(key, &linkWord_);
        break;
      case Call::kHit:
        attacks_.OnHit(key, s.n == 0 ? 1 : s.n);
        break;
      case Call::kHold:
        attacks_.Hold(key);
        break;
    }
  }

  std::unique_ptr<vq::test::RandomTable> table_;
  D3DXVECTOR3 pointStore_{0, 0, 0};
  D3DXVECTOR3 angleStore_{0, 0, 0};
  std::vector<std::unique_ptr<D3DXVECTOR3>> targets_;
  int opponentWord_ = 0;
  int linkWord_ = 0;
};

}  // namespace vq3::test

// Loading a fighter: the data file's layouts, its refusals, and the mesh,
// weapons, points and spring bone that creation builds from it.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/virelquand4/battle/character/character_fixture.h"

namespace fighter_test {
namespace {

// The general line every refused read logs exactly once; the DataFault cases also expect a detail
// line alongside it.
const char kBadData[] = "キャラクタークラス：個体データの読み込み：情報が不正です。\n";

using CharacterLoadTest = CharacterTest;

TEST_F(CharacterLoadTest, ReadsEveryTableOfTheFile) {
  writers::SklCharacter file = FighterFile();
  // The weapon entry gives a file, a point, a turn in degrees and an alpha; its turn of 90 about y
  // produces the local._13 of -1 checked below.
  file.weapons = {{"stick.nmd", 2, {0, 90, 0}, 0.5f}};
  ServeFighter(file);
  ASSERT_EQ(Make(fighter_), S_OK);

  EXPECT_FLOAT_EQ(fighter_.bodyRadius, 6.5f);
  EXPECT_EQ(fighter_.maxVitality, 10000);
  EXPECT_EQ(fighter_.vitality, 10000);
  EXPECT_FLOAT_EQ(fighter_.damageMultipliers[3], 0.7f);
  EXPECT_EQ(fighter_.headerWord7, 0x2u);
  ASSERT_EQ(fighter_.points.size(), 4u);
  // Each point's bone is found by name in the mesh.
  EXPECT_EQ(fighter_.points[0].bone, 1);
  EXPECT_EQ(fighter_.points[2].bone, 2);
  EXPECT_EQ(fighter_.points[3].bone, 0);
  EXPECT_FLOAT_EQ(fighter_.points[2].radius, 2.0f);
  EXPECT_EQ(fighter_.points[2].kind, 2);
  // Headless: no hurt-range planes, but the points stand at their bones.
  EXPECT_EQ(fighter_.points[1].plane, nullptr);
  EXPECT_FLOAT_EQ(fighter_.points[2].world.y, 10.0f);
  EXPECT_FLOAT_EQ(fighter_.points[2].world.z, -5.0f);
  EXPECT_EQ(fighter_.sparkPoint1, 2);
  EXPECT_EQ(fighter_.point101, 3);
  ASSERT_EQ(fighter_.motions.size(), MotionNames().size());
  EXPECT_EQ(fighter_.motions[13].name, "fall_b");
  ASSERT_EQ(fighter_.commands.size(), 1u);
  EXPECT_EQ(fighter_.commands[0].pattern, (std::vector<WORD>{0x1210, 0x1810}));
  EXPECT_EQ(fighter_.commands[0].availability[1], 1);
  ASSERT_EQ(fighter_.scripts.size(), 180u);
  ASSERT_EQ(fighter_.computerPlay.size(), 1u);
  EXPECT_FLOAT_EQ(fighter_.computerPlay[0].maxDistance, 20.0f);
  EXPECT_EQ(fighter_.computerPlay[0].chance, 50);

  ASSERT_EQ(fighter_.weapons.size(), 1u);
  // The weapon file name read from the data gets an "obj/" prefix.
  EXPECT_EQ(fighter_.weapons[0].file, "obj/stick.nmd");
  EXPECT_EQ(fighter_.weapons[0].point, 2);
  EXPECT_FLOAT_EQ(fighter_.weapons[0].alpha, 0.5f);
  // baseAlpha starts as a copy of the file's alpha.
  EXPECT_FLOAT_EQ(fighter_.weapons[0].baseAlpha, 0.5f);
  EXPECT_NEAR(fighter_.weapons[0].local._13, -1.0f, 1e-6f);  // a quarter turn about y

  // Creation starts action 1 in "stand".
  EXPECT_EQ(fighter_.currentAction, 1);
  // Starting action 1 during creation marks it used, as any start of an action does in these
  // tests.
  EXPECT_EQ(fighter_.used[1], 1);
  EXPECT_EQ(fighter_.GetSkinModel()->GetSkeleton().currentAnimation(), 0u);
  EXPECT_EQ(fighter_.stats.bestComboCount, 1);
  // A successful load logs nothing.
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(CharacterLoadTest, MagicInCapitalsIsAccepted) {
  writers::SklCharacter file = FighterFile();
  // The capitalised magic is accepted; MissingFileAndWrongMagic shows that "skm_" is refused.
  file.magic = "SKL_";
  ServeFighter(file);
  EXPECT_EQ(Make(fighter_), S_OK);
}

TEST_F(CharacterLoadTest, SpringBoneWordsAreReadInTheirOrder) {
  writers::SklCharacter file = FighterFile();
  file.springPoint = 2;
  file.spring = {0.25f, 0.5f, 0.75f, 30.0f, {7, 9}};
  ServeFighter(file);
  ASSERT_EQ(Make(fighter_), S_OK);
  // spring.bone is the mesh bone of points[springPoint], here points[2] whose bone is 2, and not
  // the point number itself.
  EXPECT_EQ(fighter_.spring.bone, 2);  // point 2's bone
  EXPECT_FLOAT_EQ(fighter_.spring.inertia, 0.25f);
  EXPECT_FLOAT_EQ(fighter_.spring.pull, 0.5f);
  EXPECT_FLOAT_EQ(fighter_.spring.carry, 0.75f);
  EXPECT_FLOAT_EQ(fighter_.spring.limit, 30.0f);
  EXPECT_EQ(fighter_.spring.reserved[0], 7u);
  EXPECT_EQ(fighter_.spring.reserved[1], 9u);
}

TEST_F(CharacterLoadTest, WithoutSpringBoneTheMeshNameFollowsAtOnce) {
  writers::SklCharacter file = FighterFile();
  // An index of 0 means no spring block, so the spring values below are never written and point 0
  // cannot carry a spring.
  file.springPoint = 0;
  file.spring = {0.25f, 0.5f, 0.75f, 30.0f, {7, 9}};  // not written
  const std::vector<std::uint8_t> bytes = writers::BuildSkl(file);
  // Offset 32 holds the index, 36 the mesh name's length.
  EXPECT_EQ(writers::ReadI32(bytes, 36), 7);
  ServeFighter(file);
  ASSERT_EQ(Make(fighter_), S_OK);
  // Without a spring block the bone is -1 and carry keeps its default of 1.0.
  EXPECT_EQ(fighter_.spring.bone, -1);
  EXPECT_FLOAT_EQ(fighter_.spring.carry, 1.0f);
}

TEST_F(CharacterLoadTest, ColourPicksItsTextureVariant) {
  ServeFighter(FighterFile());
  for (int colour : {0, 1}) {
    CCharacter c;
    ASSERT_EQ(Make(c, 0, 1, colour), S_OK);
    // The colour argument picks the texture name ending in 010 for colour 0 and 011 for colour 1.
    const std::string expected = colour == 0 ? "obj/tex_chrb010.bmt" : "obj/tex_chrb011.bmt";
    EXPECT_EQ(c.GetSkinModel()->GetMesh(0)->materials[0].textureName, expected) << colour;
  }
}

TEST_F(CharacterLoadTest, MissingBoneFailsTheCreation) {
  writers::SklCharacter file = FighterFile();
  // A bone name that the mesh lacks fails the whole creation with E_FAIL and one log line.
  file.points[2].bone = "tail";
  ServeFighter(file);
  EXPECT_EQ(Make(fighter_), E_FAIL);
  EXPECT_TRUE(log_.Has("キャラクター：初期化：メッシュファイルに該当するボーン名が存在しません。\n", 1));
}

TEST_F(CharacterLoadTest, MissingFileAndWrongMagic) {
  // No files are served, so opening the data fails before any parsing.
  Serve({});
  EXPECT_EQ(Make(fighter_), E_FAIL);
  EXPECT_TRUE(log_.Has("キャラクタークラス：個体データの読み込み：ファイルのオープンに失敗しました。\n", 1));

  writers::SklCharacter file = FighterFile();
  file.magic = "skm_";
  ServeFighter(file);
  CCharacter other;
  // A fresh character is used so that the first failed Make has no effect on this one.
  EXPECT_EQ(Make(other), E_FAIL);
  EXPECT_TRUE(log_.Has(kBadData, 1));
}

TEST_F(CharacterLoadTest, EveryShortenedFileIsRefused) {
  writers::SklCharacter file = FighterFile();
  // A spring block and a weapon are included so that their bytes are among the lengths cut off.
  file.springPoint = 1;
  file.weapons = {{"stick.nmd", 2, {0, 0, 0}, 1.0f}};
  const std::vector<std::uint8_t> whole = writers::BuildSkl(file);
  // Every length short of the whole: the reader stops at the end of the bytes.
  for (std::size_t length = 0; length < whole.size(); length += (length < 400 ? 1 : 7)) {
    CharacterFileData data;
    EXPECT_FALSE(ReadCharacterFile(whole.data(), length, &data)) << length;
  }
  CharacterFileData data;
  EXPECT_TRUE(ReadCharacterFile(whole.data(), whole.size(), &data));

  std::vector<std::uint8_t> cut(whole.begin(), whole.end() - 1);
  // The weapon mesh is served too, so the failure can come only from the data cut one byte short.
  Serve({{"dat/skl_chr01.dat", cut}, {"obj/stick.nmd", writers::BuildNmd(StickMesh())}});
  EXPECT_EQ(Make(fighter_), E_FAIL);
  EXPECT_TRUE(log_.Has(kBadData, 1));
}

TEST_F(CharacterLoadTest, CountsBeyondTheBytesAreRefusedBeforeAllocating) {
  writers::SklCharacter file = FighterFile();
  std::vector<std::uint8_t> bytes = writers::BuildSkl(file);
  // The weapon count sits after the header (36 bytes) and the mesh name.
  const std::size_t weaponCount = 36 + 4 + file.mesh.size();
  // Huge counts, including ones negative as signed 32-bit values, must be refused because they
  // exceed the bytes that remain.
  for (std::uint32_t count : {0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
    std::vector<std::uint8_t> bad = bytes;
    writers::SetU32(bad, weaponCount, count);
    CharacterFileData data;
    EXPECT_FALSE(ReadCharacterFile(bad.data(), bad.size(), &data)) << count;
  }
}

struct DataFault {
  const char* name;
  // Changes a valid file so that exactly one rule fails.
  void (*spoil)(writers::SklCharacter&);
  // The text the log must contain, besides kBadData.
  const char* detail;
};

// Limits found here: a script may hold up to 500 words (501 is refused, 500 is kept below); at
// least three points are needed; at least 14 motions, so index 13 exists; every point index
// (centre, 101, weapon, spring) must lie in 0 to the point count - 1, so 4 is refused with four
// points and -1 is refused; a max vitality of 0.5 is refused.
const DataFault kFaults[] = {
    {"ScriptLongerThanTheRing", [](writers::SklCharacter& c) { c.scripts[9].assign(501, 99); },
     "スクリプトが長すぎます（行動 = 9、501 語）"},
    {"OnePointOnly",
     [](writers::SklCharacter& c) {
       c.points.resize(1);
       // Every point index is set to 0 so that only the point count can fail.
       c.sparkPoint1 = c.sparkPoint2 = c.centrePoint = c.point100 = c.point101 = 0;
     },
     "点が足りません（1 個）"},
    {"TwoPointsAreTooFewForAThrow",
     [](writers::SklCharacter& c) {
       c.points.resize(2);
       // Index 1 is valid with two points, so again only the count fails.
       c.sparkPoint1 = c.sparkPoint2 = c.centrePoint = c.point100 = c.point101 = 1;
     },
     "点が足りません（2 個）"},
    {"NoMotionThirteen", [](writers::SklCharacter& c) { c.motions.resize(13); }, "モーションが足りません（13 個）"},
    {"CentrePointOutside", [](writers::SklCharacter& c) { c.centrePoint = 4; }, "点の番号が範囲外です（centre = 4）"},
    {"NegativeFeetPoint", [](writers::SklCharacter& c) { c.point101 = -1; }, "点の番号が範囲外です（101 = -1）"},
    {"WeaponOnMissingPoint", [](writers::SklCharacter& c) { c.weapons = {{"stick.nmd", 9, {0, 0, 0}, 1.0f}}; },
     "点の番号が範囲外です（weapon = 9）"},
    {"SpringOnMissingPoint", [](writers::SklCharacter& c) { c.springPoint = 4; },
     "点の番号が範囲外です（spring = 4）"},
    {"NoVitality", [](writers::SklCharacter& c) { c.maxVitality = 0.5f; }, "最大体力が不正です"},
};

TEST_F(CharacterLoadTest, DataFaultsAreRefusedWithTheirReason) {
  for (const DataFault& f : kFaults) {
    SCOPED_TRACE(f.name);
    writers::SklCharacter file = FighterFile();
    f.spoil(file);
    ServeFighter(file);
    // The log is cleared for each case so that Has(kBadData, 1) counts only this case's line.
    log_.Clear();
    CCharacter c;
    EXPECT_EQ(Make(c), E_FAIL);
    EXPECT_TRUE(log_.Contains(f.detail));
    EXPECT_TRUE(log_.Has(kBadData, 1));
  }
}

TEST_F(CharacterLoadTest, ScriptOfExactlyTheRingIsKept) {
  writers::SklCharacter file = FighterFile();
  file.scripts[9].assign(500, 99);
  ServeFighter(file);
  ASSERT_EQ(Make(fighter_), S_OK);
  EXPECT_EQ(fighter_.scripts[9].size(), 500u);
}

TEST_F(CharacterLoadTest, NullArgumentsAreRefused) {
  ServeFighter(FighterFile());
  SideSelection side{0, 0, 1, 0, 0, 0};
  // A null Direct3D environment is refused with E_POINTER before any loading.
  EXPECT_EQ(fighter_.Create(nullptr, 0, &side, 0, &context_), E_POINTER);
  EXPECT_TRUE(log_.Has("キャラクター：初期化：Direct3D 環境管理クラスに NULL を指定しました。\n", 1));
  EXPECT_EQ(fighter_.CreateHeadless(0, &side, 0, nullptr), E_POINTER);
  EXPECT_TRUE(log_.Has("キャラクター：初期化：全体管理クラスに NULL を指定しました。\n", 1));
  // A null side selection is refused the same way.
  EXPECT_EQ(fighter_.CreateHeadless(0, nullptr, 0, &context_), E_POINTER);
}

TEST_F(CharacterLoadTest, DescriptorAndRuleModeAreKept) {
  ServeFighter(FighterFile());
  SideSelection side{1, 2, 1, 1, 0, 3};
  // The side selection's values end up in variant, ruleMode and controlType, as the checks below
  // show.
  ASSERT_EQ(fighter_.CreateHeadless(1, &side, 1, &context_), S_OK);
  EXPECT_EQ(fighter_.playerIndex, 1);
  EXPECT_EQ(fighter_.descriptor.variant, 1);
  EXPECT_EQ(fighter_.ruleMode, 3);
  EXPECT_EQ(fighter_.controlType, 1);
  EXPECT_EQ(fighter_.FindMotion("punch"), 3);
  // An unknown motion name gives 0, the same value as motion 0.
  EXPECT_EQ(fighter_.FindMotion("nothing"), 0);
}

}  // namespace
}  // namespace fighter_test

// Loading a fighter of the earlier edition: every table of the data file, a
// table of damaged files (every shortened length, counts past the bytes,
// numbers outside the tables) refused with a reason, the colour textures,
// and what creation sets.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "tests/virelquand/battle/character/fighter_fixture.h"

namespace fighter3 {
namespace {

// The whole log line written when a data file is refused. kReason is the prefix that each specific
// reason in the tests below is appended to.
const char kBadData[] = "キャラクタークラス：個体データの読み込み：情報が不正です。\n";
const char kReason[] = "キャラクタークラス：個体データの読み込み：";

using CharacterLoad = FighterTest;

TEST_F(CharacterLoad, ReadsEveryTableOfTheFile) {
  writers::EarlierSklCharacter file = FighterFile();
  file.weapons = {{"fig.bmd", kBoneFist, 0.5f}};
  file.computer[0].opponentFlags = 0x800;
  file.computer[0].minIdle = 12;
  file.computer[0].minDistance = 3.5f;
  ServeFighter(file);
  // With no further arguments Make loads the served file for the fighter the tests use as side 0.
  ASSERT_EQ(Make(fighter_), S_OK);

  EXPECT_FLOAT_EQ(fighter_.friction, 2.0f);
  EXPECT_EQ(fighter_.storedWord, 0x1234u);
  EXPECT_FLOAT_EQ(fighter_.bodyRadius, 6.5f);
  EXPECT_FLOAT_EQ(fighter_.fileMaxLife, 10000.0f);
  EXPECT_FLOAT_EQ(fighter_.damageFactors[3], 0.7f);
  EXPECT_EQ(fighter_.meshPath, "obj/fig.bmd");
  EXPECT_EQ(fighter_.attackPointA, kBoneFist);
  EXPECT_EQ(fighter_.attackPointB, kBoneBody);
  EXPECT_EQ(fighter_.grabPointA, kBoneBody);
  EXPECT_EQ(fighter_.grabPointB, 2);
  ASSERT_EQ(fighter_.hurtRanges.size(), 2u);
  EXPECT_EQ(fighter_.hurtRanges[1].bone, kBoneFist);
  EXPECT_FLOAT_EQ(fighter_.hurtRanges[1].radius, 1.5f);
  EXPECT_EQ(fighter_.hurtRanges[1].kind, 0);
  // Each hurt range points at its bone's entry of the point table.
  EXPECT_EQ(fighter_.hurtRanges[0].point, &fighter_.points[kBoneBody]);
  EXPECT_EQ(fighter_.hurtRanges[1].point, &fighter_.points[kBoneFist]);
  ASSERT_EQ(fighter_.points.size(), 4u) << "one point per bone";
  ASSERT_EQ(fighter_.motions.size(), MotionNames().size());
  // Motion 13 is named "hurt" with height 33, the height KeepFightersApart reads for the current
  // motion.
  EXPECT_EQ(fighter_.motions[13].name, "hurt");
  EXPECT_EQ(fighter_.motions[13].height, 33);
  EXPECT_EQ(fighter_.motions[13].reserved, 0);
  ASSERT_EQ(fighter_.commands.size(), 1u);
  EXPECT_EQ(fighter_.commands[0].action, 70);
  EXPECT_EQ(fighter_.commands[0].pattern, (std::vector<WORD>{0x1010}));
  EXPECT_EQ(fighter_.commands[0].cancel[1], 1);
  EXPECT_EQ(fighter_.commands[0].cancel[0], 0);
  // The script table has 170 entries, one per action number. Action 70's script is the one command
  // 0 starts.
  ASSERT_EQ(fighter_.scripts.size(), 170u);
  EXPECT_EQ(fighter_.scripts[70], Words("Motion punch; Wait 6; GoTo 1"));
  ASSERT_EQ(fighter_.computer.size(), 1u);
  EXPECT_EQ(fighter_.computer[0].opponentFlags, 0x800u);
  EXPECT_EQ(fighter_.computer[0].minIdle, 12);
  EXPECT_FLOAT_EQ(fighter_.computer[0].minDistance, 3.5f);
  EXPECT_FLOAT_EQ(fighter_.computer[0].maxDistance, 30.0f);
  // The computer entry's chance is 101, the value the file helper writes.
  EXPECT_EQ(fighter_.computer[0].chance, 101);
  ASSERT_EQ(fighter_.weapons.size(), 1u);
  EXPECT_EQ(fighter_.weapons[0].path, "obj/fig.bmd");
  EXPECT_EQ(fighter_.weapons[0].bone, kBoneFist);
  EXPECT_FLOAT_EQ(fighter_.weapons[0].alpha, 0.5f);
  // A weapon's second alpha starts equal to its alpha, and the alpha speed at 0.
  EXPECT_FLOAT_EQ(fighter_.weapons[0].secondAlpha, 0.5f);
  EXPECT_FLOAT_EQ(fighter_.weapons[0].alphaSpeed, 0.0f);
  // A successful load writes nothing to the log.
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(CharacterLoad, CreationStartsTheOpeningActionWithFullLife) {
  ServeFighter(FighterFile());
  // The arguments give side 1, variant 1 and control mode 2, the highest mode that is accepted; 3
  // and -1 are refused.
  ASSERT_EQ(Make(fighter_, 1, 1, 0, 1, 2, 0), S_OK) << "control mode 2 is accepted";
  EXPECT_EQ(fighter_.side, 1);
  EXPECT_EQ(fighter_.variant, 1);
  EXPECT_EQ(fighter_.controlMode, 2);
  EXPECT_EQ(fighter_.action, 160);
  EXPECT_EQ(fighter_.used[160], 1);
  EXPECT_EQ(fighter_.maxLife, 10000);
  EXPECT_EQ(fighter_.life, 10000);
  EXPECT_EQ(fighter_.stats.comboCount, 1);
  EXPECT_EQ(fighter_.commandAction, 0);
  // The opening action 160 is marked used, and its script is copied into the action ring from slot
  // 0.
  EXPECT_EQ(fighter_.stream.Word(0), 12) << "action 160's script is in the ring";
  // "act99" is the main motion the mesh blends into.
  const int act99 = 1;
  EXPECT_EQ(fighter_.mesh->GetNextMotion(), act99);
  EXPECT_TRUE(fighter_.IsHeadless());
  EXPECT_EQ(fighter_.shadow, nullptr);
  EXPECT_EQ(fighter_.billboard, nullptr);
  EXPECT_EQ(fighter_.hurtMask, 3);
  EXPECT_EQ(fighter_.attackIdle, 10000);
  EXPECT_EQ(fighter_.guardValue, 10000);
  EXPECT_EQ(fighter_.gaugeBMax, 8000);
  EXPECT_EQ(fighter_.computerLevel, 1);
  EXPECT_EQ(fighter_.gaugeRule1, 1);
  EXPECT_FLOAT_EQ(fighter_.frictionScale, 150.0f);
  EXPECT_FLOAT_EQ(fighter_.gravity, -200.0f);

  CCharacter started;
  // Setting the last argument to 1 starts action 169 instead of 160.
  ASSERT_EQ(Make(started, 0, 1, 0, 0, 1, 1), S_OK);
  EXPECT_EQ(started.action, 169) << "the start flag";
}

TEST_F(CharacterLoad, ControlModeAndEnvironmentAreChecked) {
  ServeFighter(FighterFile());
  EXPECT_EQ(Make(fighter_, 0, 1, 0, 0, 3), E_INVALIDARG);
  EXPECT_TRUE(log_.Has("キャラクタークラス：クラス生成：コントロールモードの指定が不正です。\n", 1));
  CCharacter negative;
  EXPECT_EQ(Make(negative, 0, 1, 0, 0, -1), E_INVALIDARG);
  CCharacter windowed;
  // A windowed fighter with no environment is refused with E_POINTER before any file is read.
  EXPECT_EQ(windowed.Create(nullptr, 1, 0, 0, 0, 0, 0), E_POINTER);
  EXPECT_TRUE(log_.Has("キャラクタークラス：クラス生成：Direct3D 環境管理クラスに NULL を指定しました。\n", 1));
}

TEST_F(CharacterLoad, MagicInAnyCaseButNoOther) {
  writers::EarlierSklCharacter file = FighterFile();
  file.magic = "SKL_";
  ServeFighter(file);
  // The magic is compared without regard to case, so "SKL_" loads while "skm_" differs in a letter
  // and is refused.
  EXPECT_EQ(Make(fighter_), S_OK);

  file.magic = "skm_";
  ServeFighter(file);
  CCharacter other;
  EXPECT_EQ(Make(other), E_FAIL);
  EXPECT_TRUE(log_.Has(kBadData, 1));
  EXPECT_TRUE(log_.Has(std::string(kReason) + "識別子が違います。\n", 0));
}

TEST_F(CharacterLoad, MissingFileMeshAndWeapon) {
  Serve({});
  EXPECT_EQ(Make(fighter_), E_FAIL);
  EXPECT_TRUE(log_.Has("キャラクタークラス：個体データの読み込み：ファイルのオープンに失敗しました。\n", 1));

  writers::EarlierSklCharacter file = FighterFile();
  file.mesh = "nobody.bmd";
  ServeFighter(file);
  CCharacter noMesh;
  EXPECT_EQ(Make(noMesh), E_FAIL);
  EXPECT_TRUE(log_.Has("キャラクタークラス：個体データの読み込み：キャラクターのメッシュの読み込みに失敗しました。\n", 1));

  file = FighterFile();
  file.weapons = {{"fig.bmd", 0, 1.0f}, {"sword.nmd", 1, 1.0f}};
  ServeFighter(file);
  CCharacter noWeapon;
  EXPECT_EQ(Make(noWeapon), E_FAIL);
  // A second weapon whose mesh is missing fails weapon creation, which then fails the load: both
  // lines are logged.
  EXPECT_TRUE(log_.Has("キャラクタークラス：武器生成：武器オブジェクトの生成に失敗しました。\n", 1));
  EXPECT_TRUE(log_.Has("キャラクタークラス：個体データの読み込み：武器オブジェクトの生成に失敗しました。\n", 1));
}

TEST_F(CharacterLoad, EveryShortenedFileIsRefused) {
  writers::EarlierSklCharacter file = FighterFile();
  file.weapons = {{"fig.bmd", 1, 1.0f}};
  const std::vector<std::uint8_t> whole = writers::BuildEarlierSkl(file);
  CharacterFileData data;
  ASSERT_EQ(ReadCharacterFile(whole.data(), whole.size(), &data), nullptr);
  // Every length short of the whole: the reader stops at the end of the bytes.
  for (std::size_t length = 0; length < whole.size(); ++length) {
    const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
    const char* reason = ReadCharacterFile(cut.data(), cut.size(), &data);
    ASSERT_NE(reason, nullptr) << length;
    ASSERT_TRUE(data.scripts.empty() && data.motions.empty()) << "nothing kept of a refused file";
  }
  std::vector<std::uint8_t> cut(whole.begin(), whole.end() - 1);
  // The same shortened bytes served through the archive make Make fail with the truncated-file
  // reason.
  Serve({{"dat/skl_chr01.dat", cut}});
  EXPECT_EQ(Make(fighter_), E_FAIL);
  EXPECT_TRUE(log_.Has(kBadData, 1));
  EXPECT_TRUE(log_.Has(std::string(kReason) + "ファイルが途中で終わっています。\n", 0));
}

// A file that reads whole, with one thing wrong.
struct Damage {
  // Labels the case in failure messages.
  const char* what;
  // Breaks one thing in an otherwise whole file.
  std::function<void(writers::EarlierSklCharacter&)> change;
  const char* reason;  // the log line's tail, or null for any
};

TEST_F(CharacterLoad, DamagedFilesAreRefusedWithAReason) {
  // 0xFFFFFFFF, the largest 32-bit count, held in a wider type so it is written unchanged.
  const std::int64_t huge = 0xFFFFFFFF;
  // Counts of 2 for commands and computer, where the file holds one entry each, run past the
  // bytes. Bone 4 is out of range because the figure's 4 bones number 0 to 3. A script of 301
  // words is one longer than the 300-word action ring. 3e9 is more than a 32-bit int holds.
  const Damage cases[] = {
      // Counts past the bytes (and counts of a table that holds fewer).
      {"weapons", [=](auto& f) { f.counts.weapons = huge; }, "ファイルが途中で終わっています。\n"},
      {"hurt ranges", [=](auto& f) { f.counts.hurtRanges = 1000000; }, "ファイルが途中で終わっています。\n"},
      {"motions", [=](auto& f) { f.counts.motions = huge; }, "ファイルが途中で終わっています。\n"},
      {"commands", [=](auto& f) { f.counts.commands = 2; }, "ファイルが途中で終わっています。\n"},
      {"scripts", [=](auto& f) { f.counts.scripts = huge; }, "ファイルが途中で終わっています。\n"},
      {"computer", [=](auto& f) { f.counts.computer = 2; }, "ファイルが途中で終わっています。\n"},
      {"mesh name", [](auto& f) { f.mesh.clear(); }, nullptr},
      // Numbers the tables are indexed by.
      {"few motions", [](auto& f) { f.motions.resize(13); }, "モーションが足りません（13 個）。\n"},
      {"long script", [](auto& f) { f.scripts[5].assign(301, 12); }, "スクリプトが長すぎます（行動 = 5、301 語）。\n"},
      {"attack bone", [](auto& f) { f.attackPointA = 4; }, "ボーン番号が範囲外です（attack A = 4、ボーン 4 本）。\n"},
      {"grab bone", [](auto& f) { f.grabPointB = -1; }, "ボーン番号が範囲外です（grab B = -1、ボーン 4 本）。\n"},
      {"hurt bone", [](auto& f) { f.hurtRanges[0].bone = 9; }, "ボーン番号が範囲外です（hurt range = 9、ボーン 4 本）。\n"},
      {"weapon bone", [](auto& f) { f.weapons = {{"fig.bmd", 4, 1.0f}}; },
       "ボーン番号が範囲外です（weapon = 4、ボーン 4 本）。\n"},
      {"life NaN", [](auto& f) { f.maxLife = std::numeric_limits<float>::quiet_NaN(); }, "最大体力が不正です。\n"},
      {"life below 0", [](auto& f) { f.maxLife = -1.0f; }, "最大体力が不正です。\n"},
      {"life past int", [](auto& f) { f.maxLife = 3e9f; }, "最大体力が不正です。\n"},
  };
  for (const Damage& d : cases) {
    writers::EarlierSklCharacter file = FighterFile();
    d.change(file);
    ServeFighter(file);
    log_.Clear();
    CCharacter c;
    EXPECT_EQ(Make(c), E_FAIL) << d.what;
    // A cleared mesh name can fail at mesh loading instead of in the reader, so either log line
    // counts; that case also gives a null reason.
    EXPECT_TRUE(log_.Has(kBadData, 1) ||
                log_.Has("キャラクタークラス：個体データの読み込み：キャラクターのメッシュの読み込みに失敗しました。\n", 1))
        << d.what;
    if (d.reason != nullptr) {
      EXPECT_TRUE(log_.Has(std::string(kReason) + d.reason, 0)) << d.what;
    }
  }
}

TEST_F(CharacterLoad, ASingleBoneMeshIsRefused) {
  writers::BmdModel stick = Figure();
  stick.bones.resize(1);
  // Every vertex and key is cut down to the single bone, and all bone numbers in the file are 0.
  // The only thing left to refuse is the mesh's bone count.
  stick.vertexBones.assign(stick.mesh.vertices.size(), 0);
  for (writers::BmdMotion& m : stick.motions)
    for (writers::BmdKey& k : m.keys) k.angles.resize(1);
  writers::EarlierSklCharacter file = FighterFile();
  file.mesh = "stick.bmd";
  file.attackPointA = file.attackPointB = file.grabPointA = file.grabPointB = 0;
  file.hurtRanges = {{0, 4.0f, 2}};
  ServeFighter(file, 1, {{"obj/stick.bmd", writers::BuildBmd(stick)}});
  EXPECT_EQ(Make(fighter_), E_FAIL);
  EXPECT_TRUE(log_.Has(std::string(kReason) + "メッシュのボーンが足りません（1 本）。\n", 0));
  EXPECT_TRUE(log_.Has(kBadData, 1));
}

TEST_F(CharacterLoad, MaximumLifeOfZeroLoadsAndNeverDivides) {
  writers::EarlierSklCharacter file = FighterFile();
  file.maxLife = 0.0f;
  ServeFighter(file);
  ASSERT_EQ(Make(fighter_), S_OK);
  // A maximum life of 0 loads. LifeRatio returns 0 rather than dividing by zero.
  EXPECT_EQ(fighter_.maxLife, 0);
  EXPECT_FLOAT_EQ(fighter_.LifeRatio(), 0.0f);
  ASSERT_EQ(Make(opponent_, 1), S_OK);
  fighter_.gaugePPassive = 1;
  fighter_.training = 1;
  ASSERT_EQ(Steps(3), S_OK);
  // Three steps later the gauge B maximum is 12000, the same as a fighter with no life left.
  EXPECT_EQ(fighter_.gaugeBMax, 12000) << "as at no life left";
  EXPECT_EQ(fighter_.life, 0);
  EXPECT_GT(fighter_.gaugeP, 0.0f);
}

TEST_F(CharacterLoad, ColourReplacesTheBodyAndWeaponTextures) {
  // Character 1 has texture number 2: its body is tex_chrb02*, while its
  // weapons are named by the character number itself.
  writers::BmdModel sword = Figure(1);
  writers::EarlierSklCharacter file = FighterFile();
  file.weapons = {{"sword.bmd", 2, 1.0f}};
  ServeFighter(file, 1, {{"obj/sword.bmd", writers::BuildBmd(sword)}});
  ASSERT_EQ(Make(fighter_, 0, 1, 3), S_OK);
  // Character 1's texture number is 2 and the colour is 3, so tex_chrb020 becomes tex_chrb023. The
  // weapon uses the character number 1 and becomes tex_chrb013.
  EXPECT_EQ(fighter_.mesh->GetMesh().materials[0].textureName, "obj/tex_chrb023.bmt");
  EXPECT_EQ(fighter_.weapons[0].mesh->GetMesh().materials[0].textureName, "obj/tex_chrb013.bmt");
  // No face texture of colour 3 in the archive: the face keeps colour 0's.
  EXPECT_EQ(fighter_.mesh->GetMesh().materials[1].textureName, "obj/tex_chrf020.bmt");

  CCharacter plain;
  ASSERT_EQ(Make(plain, 0, 1, 0), S_OK);
  EXPECT_EQ(plain.mesh->GetMesh().materials[0].textureName, "obj/tex_chrb020.bmt") << "colour 0 replaces nothing";

  // With the face texture of the colour present, the face takes it too.
  ServeFighter(file, 1,
               {{"obj/sword.bmd", writers::BuildBmd(sword)}, {"obj/tex_chrf023.bmt", std::vector<std::uint8_t>(4)}});
  CCharacter faced;
  ASSERT_EQ(Make(faced, 0, 1, 3), S_OK);
  EXPECT_EQ(faced.mesh->GetMesh().materials[1].textureName, "obj/tex_chrf023.bmt");
}

TEST_F(CharacterLoad, TextureNumbersByCharacter) {
  // Characters 0 to 7 map to texture numbers out of order, and 8 to 12 map to themselves.
  const int expected[13] = {0, 2, 6, 4, 1, 3, 5, 7, 8, 9, 10, 11, 12};
  for (int c = 0; c < 13; ++c) EXPECT_EQ(CharacterTextureNumber(c), expected[c]) << c;
}

TEST_F(CharacterLoad, HitLevelsNeverIndexBelowTheirTable) {
  // Each pair is an input and its expected level. The negative inputs come out 0, so no level
  // reaches below the start of its table.
  const int cases[][2] = {{13, 3}, {17, 5}, {20, 0}, {5, 5}, {-3, 0}, {-13, 0}};
  for (const auto& c : cases) EXPECT_EQ(HitLevel(c[0]), c[1]) << c[0];
}

}  // namespace
}  // namespace fighter3

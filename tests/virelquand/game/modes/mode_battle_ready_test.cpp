// The battle start of the earlier edition: its fixed times (50 steps of fade
// from white, 91 of show with the preparation on the 61st, 59 of fade-out),
// what the preparation keeps and loads for each pair of characters, training
// that ends on the first step, the extra battle's music, the circle that
// needs effect bit 0, and the pictures drawn.
#include "virelquand/game/modes/mode_battle_ready.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/sound/sound_bank.h"
#include "tests/support/pixels.h"
#include "tests/virelquand/game/modes/modes_fixture.h"
#include "virelquand/game/modes/rules/battle_ready_tables.h"

using namespace vq3;

namespace {

TEST(BattleReadyTables, VoiceSetsAndKeptPictures) {
  // Characters 0 to 12 map to these voice sets; indices outside that range give -1.
  const int sets[kCharacterCount] = {0, 2, 6, 4, 1, 3, 5, 7, 8, 9, 10, 11, 12};
  for (int c = 0; c < kCharacterCount; ++c) EXPECT_EQ(VoiceSetOf(c), sets[c]) << c;
  EXPECT_EQ(VoiceSetOf(13), -1);
  EXPECT_EQ(VoiceSetOf(-1), -1);
  // 17 shared pictures, then character 1's 2 and character 9's 4, side 0's character coming first.
  const std::vector<const char*> pair = KeptTextures(1, 9);
  ASSERT_EQ(pair.size(), 17u + 2u + 4u);
  EXPECT_STREQ(pair.front(), "obj/tex_sys01.bmt");
  EXPECT_STREQ(pair[16], "obj/tex_eff123.bmt");
  EXPECT_STREQ(pair[17], "obj/tex_eff041.bmt") << "side 0's character first";
  EXPECT_STREQ(pair.back(), "obj/tex_eff184.bmt");
  // A mirror match lists the character's pictures twice.
  EXPECT_EQ(KeptTextures(7, 7).size(), 17u + 9u + 9u);
}

class BattleReadyTest : public vq3::test::ModesFixture {
 protected:
  // Characters 1 and 2 by default; each call builds a fresh mode from info_.
  void Start(int gameType, int character0 = 1, int character1 = 2) {
    info_.word[kInfoGameType] = gameType;
    info_.word[kInfoCharacter] = character0;
    info_.word[kInfoCharacter + 1] = character1;
    mode_ = std::make_unique<CModeBattleReady>();
    ASSERT_EQ(mode_->Init(&environment_, &system_, &info_), S_OK);
  }
  HRESULT Step() { return ModesFixture::Step(*mode_); }
  // Character 1's voice 400 is the one voice file of its set.
  bool VoiceLoaded() const { return bank_.FindSound(CManageGameSystem::kVoiceIdBase + 400) != nullptr; }

  std::unique_ptr<CModeBattleReady> mode_;
};

TEST_F(BattleReadyTest, InitRefusesMissingObjects) {
  CModeBattleReady mode;
  EXPECT_EQ(mode.Init(nullptr, &system_, &info_), E_POINTER);
  EXPECT_EQ(mode.Init(&environment_, nullptr, &info_), E_POINTER);
  EXPECT_EQ(mode.Init(&environment_, &system_, nullptr), E_POINTER);
  EXPECT_TRUE(log_.Has("バトル開始：デバイス依存オブジェクトの初期化：バトル情報に NULL を指定しました。\n", 1));
}

TEST_F(BattleReadyTest, ShowsFiftyPlusNinetyOneStepsAndPreparesOnTheSixtyFirstOfTheShow) {
  ASSERT_EQ(environment_.AddKeepTexture("obj/tex_sys12.bmt"), S_OK);
  Start(kGameVersusComputer);
  // Init releases the textures kept before it.
  EXPECT_EQ(environment_.GetKeepTextureCount(), 0) << "the last battle's pictures are given back";
  ASSERT_EQ(effects_.Added().size(), 1u);
  EXPECT_EQ(effects_.Last().number, 10);
  EXPECT_EQ(effects_.Last().param2, 0xFFFFFF) << "from white";
  // 50 steps of fade-in from white, then the show starts.
  for (int i = 0; i < 50; ++i) ASSERT_EQ(Step(), S_OK);
  ASSERT_EQ(mode_->GetPhase(), CModeBase::kPhaseRun);
  for (int i = 1; i <= 60; ++i) ASSERT_EQ(Step(), S_OK);
  // The show's first 60 steps have prepared nothing yet.
  EXPECT_EQ(mode_->IsPrepared(), 0);
  EXPECT_FALSE(VoiceLoaded());
  // The 61st step of the show keeps the pair's 17 + 2 + 4 textures and loads the voices.
  ASSERT_EQ(Step(), S_OK);
  EXPECT_EQ(mode_->IsPrepared(), 1);
  EXPECT_EQ(environment_.GetKeepTextureCount(), 17 + 2 + 4);
  EXPECT_TRUE(VoiceLoaded());
  for (int i = 62; i <= 90; ++i) ASSERT_EQ(Step(), S_OK);
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseRun);
  effects_.Clear();
  // The 91st step of the show starts the fade-out: effect 11, param1 60, param2 0.
  ASSERT_EQ(Step(), S_OK);
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseFadeOut) << "the 91st step of the show";
  ASSERT_EQ(effects_.Added().size(), 1u);
  EXPECT_EQ(effects_.Last().number, 11);
  EXPECT_EQ(effects_.Last().param1, 60);
  EXPECT_EQ(effects_.Last().param2, 0);
  // Steps 2 to 58 of the fade-out pass, and step 59 returns 1.
  for (int i = 2; i < 59; ++i) ASSERT_EQ(Step(), S_OK) << i;
  EXPECT_EQ(Step(), 1) << "59 steps of fade-out";
  // The mode's own copy of the battle info keeps side 1's character word.
  EXPECT_EQ(mode_->GetBattleInfo().word[kInfoCharacter + 1], 2);
}

TEST_F(BattleReadyTest, AMirrorMatchKeepsTheCharactersPicturesTwice) {
  Start(kGameVersusHuman, 7, 7);
  // PreloadTextures is called directly, without stepping the 111 steps up to it.
  ASSERT_EQ(mode_->PreloadTextures(), S_OK);
  EXPECT_EQ(environment_.GetKeepTextureCount(), 17 + 9 + 9);
}

TEST_F(BattleReadyTest, TrainingPreparesAtOnceAndEndsOnItsFirstStep) {
  Start(kGameTraining);
  // Training prepares everything during Init and returns 1 on its first step.
  EXPECT_EQ(mode_->IsPrepared(), 1);
  EXPECT_TRUE(VoiceLoaded());
  EXPECT_EQ(environment_.GetKeepTextureCount(), 17 + 2 + 4);
  EXPECT_EQ(Step(), 1);
}

TEST_F(BattleReadyTest, TheArcadeExtraBattlePlaysItsOwnMusic) {
  info_.word[kInfoHumanSide] = 1;
  info_.word[kInfoStrength] = kStrengthExtra;
  Start(kGameArcade);
  EXPECT_EQ(system_.GetIntroTrack(), CModeBattleReady::kExtraBattleTrack);
  info_.word[kInfoStrength] = kStrengthTenth;
  // Stopping the music first keeps the extra battle's track from still being reported on the
  // second Start.
  system_.StopBgm();
  Start(kGameArcade);
  EXPECT_EQ(system_.GetIntroTrack(), 0) << "the tenth opponent is no extra battle";
}

TEST_F(BattleReadyTest, TheCircleNeedsEffectBitZero) {
  // 14 has bit 0 clear, so there is no circle; 1 has it set.
  info_.word[kInfoEffectFlags] = 14;
  Start(kGameVersusComputer);
  EXPECT_FALSE(mode_->HasCircle());
  info_.word[kInfoEffectFlags] = 1;
  Start(kGameVersusComputer);
  EXPECT_TRUE(mode_->HasCircle());
}

TEST_F(BattleReadyTest, AMissingPictureFailsThePreparation) {
  std::vector<writers::Dat1File> files = vq3::test::ModeFiles();
  std::erase_if(files, [](const writers::Dat1File& f) { return f.name == "obj/tex_eff041.bmt"; });
  vq::test::TestArchive archive(files);
  Start(kGameVersusComputer);
  int steps = 0;
  HRESULT r = S_OK;
  // Steps until something other than S_OK comes back; the cap of 300 ends the loop if no step
  // fails.
  while (r == S_OK && steps < 300) {
    r = Step();
    ++steps;
  }
  EXPECT_EQ(r, E_FAIL);
  // 50 steps of fade-in plus the 61st step of the show, the one that loads the textures.
  EXPECT_EQ(steps, 50 + 61) << "the step of the preparation fails";
}

TEST_F(BattleReadyTest, DrawsBothPicturesAndNarrowsThemIntoBands) {
  Start(kGameVersusComputer, 3, 5);
  ASSERT_EQ(DrawMode(*mode_), S_OK);
  EXPECT_TRUE(vq::test::ColourNear(Pixel(150, 300), vq3::test::PortraitColour(3) & 0xFFFFFF, 3));
  EXPECT_TRUE(vq::test::ColourNear(Pixel(650, 300), vq3::test::PortraitColour(5) & 0xFFFFFF, 3));
  EXPECT_EQ(mode_->Progress(), 0.0f);
  // After 50 steps of fade-in and 70 of the show, Progress has reached 1.
  for (int i = 0; i < 50 + 70; ++i) ASSERT_EQ(Step(), S_OK);
  EXPECT_EQ(mode_->Progress(), 1.0f);
  ASSERT_EQ(DrawMode(*mode_), S_OK);
  // Side 0's band lies 125 higher and 150 tall: nothing of it at y 300 any more.
  EXPECT_TRUE(vq::test::ColourNear(Pixel(150, 175), vq3::test::PortraitColour(3) & 0xFFFFFF, 3));
  EXPECT_FALSE(vq::test::ColourNear(Pixel(150, 300), vq3::test::PortraitColour(3) & 0xFFFFFF, 3));
  // Side 1's band lies lower, its picture now at y 425.
  EXPECT_TRUE(vq::test::ColourNear(Pixel(650, 425), vq3::test::PortraitColour(5) & 0xFFFFFF, 3));
}

}  // namespace

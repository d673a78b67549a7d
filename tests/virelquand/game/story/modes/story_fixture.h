#pragma once
// What the story mode's tests share: a headless device, an archive with the
// story's data files, sheets and pictures, a scratch working folder for
// "savedata", and frames stepped on given inputs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "demo/writers/story_writers.h"
#include "demo/writers/texture_writers.h"
#include "tests/support/d3d8_test_env.h"
#include "tests/support/log_capture.h"
#include "tests/support/scratch_dir.h"
#include "tests/virelquand/game/story/script/recording_services.h"
#include "virelquand/battle/system/manage_game_system.h"
#include "virelquand/engine/draw/manage_d3d.h"
#include "virelquand/game/story/modes/mode_novel.h"

namespace story_test {

// Shift-JIS of a few glyphs.
inline std::string Kana(int count, int first = 0) {
  std::string s;
  for (int i = 0; i < count; ++i) {
    s += '\x82';
    s += static_cast<char>(0xA0 + 2 * ((first + i) % 40));
  }
  return s;
}

inline std::vector<std::uint8_t> Solid(int w, int h, std::uint32_t argb) {
  return writers::BuildBmt(w, h, {argb}, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h, 0));
}

// Scenario 4: two glyphs and a page wait that ends its words (no end
// opcode after it): a save at that wait holds the word count.
inline writers::StoryScenario EndsAtAWait() {
  writers::StoryScenario four;
  four.title = "wait";
  four.words = writers::StoryScript().Text(Kana(2)).Op(3).words;
  four.labels = {{0, "", {}}};
  return four;
}

// Scenario 1: three glyphs, a line wait, two glyphs, a page wait; label 1
// ("second") takes its text, two glyphs, a page wait, one glyph, the end.
// Scenario 2 asks for a battle; scenario 3 runs without the player;
// scenario 4 ends at a wait.
inline std::vector<writers::Dat1File> StoryFiles() {
  writers::StoryDefinitions marks;
  marks.lists[0] = writers::GlyphWords("\x81\x75");
  marks.lists[1] = writers::GlyphWords("\x81\x76");
  marks.lists[2] = writers::GlyphWords("\x81\x42\x81\x41\x81\x76");
  marks.lists[3] = writers::GlyphWords("\x81\x75");
  marks.lists[4] = writers::GlyphWords("\x81\x42\x81\x41");
  writers::StoryScenario one;
  one.title = "\x91\xE6\x88\xEA\x98\x62";  // 第一話
  writers::StoryScript s;
  s.Text(Kana(3)).Op(2).Text(Kana(2, 3)).Op(3);
  const std::int32_t second = s.Here();
  s.Op(996, {1}).Text(Kana(2, 5)).Op(3).Text(Kana(1, 7)).Op(999);
  one.words = s.words;
  one.labels = {{0, "", {}}, {second, "second", {}}};
  writers::StoryScenario two;
  two.title = "battle";
  two.words = writers::StoryScript().Op(981, {2, 3, 0, 1, 4, 1, 0, 2, 1, 0, 0, 1}).words;
  two.labels = {{0, "", {}}, {0, "after", {}}};
  writers::StoryScenario three;
  three.title = "auto";
  three.words = writers::StoryScript().Op(9, {0}).Text(Kana(2)).Op(2).Text(Kana(1)).Op(999).words;
  return {
      {"dat/nv_def.dat", writers::StoryDefinitionsBytes(marks)},
      {"dat/nv_scr001.dat", writers::StoryScenarioBytes(one)},
      {"dat/nv_scr002.dat", writers::StoryScenarioBytes(two)},
      {"dat/nv_scr003.dat", writers::StoryScenarioBytes(three)},
      {"dat/nv_scr004.dat", writers::StoryScenarioBytes(EndsAtAWait())},
      {"obj/tex_nsys001.bmt", Solid(16, 16, 0xFFFFFFFF)},
      {"obj/tex_nsys002.bmt", Solid(16, 16, 0xFFFFFFFF)},
      {"obj/tex_sys19.bmt", Solid(8, 8, 0xFF204060)},
      {"obj/tex_sys27.bmt", Solid(8, 8, 0xFFFFFFFF)},
      {"obj/tex_nv0001.bmt", Solid(8, 8, 0xFF00FF00)},
  };
}

inline vq3::NovelInputs Pressed(std::initializer_list<int> inputs) {
  vq3::NovelInputs in;
  for (int i : inputs) in.triggered[i] = true;
  in.cursorX = 400;
  in.cursorY = 300;
  return in;
}

class StoryModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.ok());
    ASSERT_NE(device_.device(), nullptr);
    ASSERT_EQ(env_.Create(device_.device(), 32, 0xFF00FF, 0, 800.0f, 600.0f), S_OK);
    env_.SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  }
  void TearDown() override {
    mode_.reset();
    platform::d3d8::ResetTestSurface();
  }
  HRESULT Start(int scenario = 1, int label = 0) {
    mode_ = std::make_unique<vq3::CModeNovel>();
    mode_->SetSounds(&sounds_);
    return mode_->Init(&env_, &system_, scenario, label);
  }
  HRESULT Frame(vq3::NovelInputs in = Pressed({})) { return mode_->Step(in); }
  // Frames without input until the script waits for the player (or `limit`).
  int RunToWait(int limit = 200) {
    for (int i = 0; i < limit; ++i) {
      if (mode_->Text().WaitKind() != vq3::kNovelNoWait) return i;
      if (Frame() != S_OK) return -1;
    }
    return limit;
  }

  vq::test::TestDevice8 device_{160, 120};
  fixtures::ScratchDir dir_;
  vq::test::TestArchive archive_{StoryFiles()};
  vq::test::LogCapture log_;
  vq3::CManageD3D env_;
  vq3::CManageGameSystem system_;
  RecordingSounds sounds_;
  std::unique_ptr<vq3::CModeNovel> mode_;
};

}  // namespace story_test

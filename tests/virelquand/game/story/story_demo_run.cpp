// The demo story played headless on the earlier edition's demo data: the
// scenes with their pictures, overlay, shake, flash and wipe, music and
// sounds, text ended by the player, up to the battle request; then the story
// started again after a won battle runs to its end. Screenshots of the text
// window, a picture layer and the menu go to the build tree, and their pixels
// are checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "demo/writers/byte_io.h"
#include "demo/writers/story_writers.h"
#include "platform/d3d8/d3d8_test_surface.h"
#include "platform/gdi/mbstring.h"
#include "platform/gl/gl_device.h"
#include "tests/support/d3d8_test_env.h"
#include "tests/support/log_capture.h"
#include "tests/support/pixels.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_archive.h"
#include "tests/virelquand/game/story/script/recording_services.h"
#include "virelquand/battle/system/manage_game_system.h"
#include "virelquand/engine/draw/manage_d3d.h"
#include "virelquand/game/story/modes/mode_novel.h"
#include "virelquand/game/story/modes/novel_menu.h"

using namespace vq3;

namespace {

class StoryDemoRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(archives_.missing().empty()) << archives_.missing();
    ASSERT_TRUE(dir_.ok());
    ASSERT_NE(device_.device(), nullptr);
    ASSERT_EQ(env_.Create(device_.device(), 32, 0, 0, 800.0f, 600.0f), S_OK);
    env_.SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    std::filesystem::create_directories(kShots);
  }
  void TearDown() override {
    mode_.reset();
    platform::d3d8::ResetTestSurface();
  }
  void Start(int label) {
    mode_ = std::make_unique<CModeNovel>();
    mode_->SetSounds(&sounds_);
    ASSERT_EQ(mode_->Init(&env_, &system_, 1, label), S_OK);
  }
  // One frame: button 1 on every other frame of a wait, nothing otherwise.
  HRESULT Frame(bool press = false) {
    NovelInputs in;
    in.cursorX = 790;
    in.cursorY = 590;
    in.triggered[kNovelButton1] = press || (mode_->Text().WaitKind() != kNovelNoWait && (++frames_ % 2 == 0));
    const HRESULT r = mode_->Step(in);
    const CNovelLayerSet& l = mode_->Layers();
    sawShake |= l.Layer(0).Shake().kind != 0;
    sawWipe |= l.Layer(1).GetMaskTexture() != 0 && l.Layer(1).MaskRect().Moving();
    sawOverlay |= l.Layer(5).GetOverlayTexture() != 0;
    sawFlash |= l.Layer(19).InUse() && l.Layer(19).Colour().current[3] > 0.5f;
    return r;
  }
  // Frames without pressing until the script waits for the player.
  void ToNextWait() {
    for (int i = 0; i < 400 && mode_->Text().WaitKind() == kNovelNoWait; ++i) {
      NovelInputs in;
      ASSERT_EQ(mode_->Step(in), S_OK);
    }
    ASSERT_NE(mode_->Text().WaitKind(), kNovelNoWait);
  }
  // Frames without input; false when one fails or the mode ends.
  bool Idle(int frames) {
    for (int i = 0; i < frames; ++i) {
      NovelInputs in;
      if (mode_->Step(in) != S_OK) return false;
    }
    return true;
  }
  std::string Shot(const char* name) {
    device_.device()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    EXPECT_EQ(mode_->Draw(), S_OK);
    const std::string path = std::string(kShots) + "/" + name;
    EXPECT_TRUE(platform::d3d8::CoreOf(device_.device())->WritePng(path)) << path;
    return path;
  }
  DWORD Pixel(int x, int y) { return platform::d3d8::ReadPixel(device_.device(), x, y); }

  static constexpr const char* kShots = VQ_STORY_SHOTS_DIR;
  vq::test::FolderArchives archives_{VQ3_DEMO_DATA_DIR,
                                     {"vsobj2.dat", "vsdat.dat", "vsobj.dat", "vswav.dat", "nvdac.dat", "nvobj.dat"}};
  fixtures::ScratchDir dir_;
  vq::test::TestDevice8 device_{800, 600};
  vq::test::LogCapture log_;
  CManageD3D env_;
  CManageGameSystem system_;
  story_test::RecordingSounds sounds_;
  std::unique_ptr<CModeNovel> mode_;
  int frames_ = 0;
  bool sawShake = false, sawWipe = false, sawOverlay = false, sawFlash = false;
};

TEST_F(StoryDemoRun, TheStoryRunsToItsBattleAndAfterTheWonBattleToItsEnd) {
  Start(0);
  ToNextWait();
  // The first line wait: the meadow, the figure with her overlay, the signpost, the window and the text.
  for (int i = 0; i < 20; ++i) {
    NovelInputs in;
    ASSERT_EQ(mode_->Step(in), S_OK);
  }
  Shot("story_text_window.png");
  EXPECT_TRUE(vq::test::ColourNear(Pixel(290, 595), 0x408030, 4)) << "the meadow's ground, outside the window";
  EXPECT_TRUE(vq::test::ColourNear(Pixel(5, 2), 0x3060C0, 8)) << "the sky's top";
  // Inside the window the sky is darkened by half.
  const DWORD sky = Pixel(40, 60);
  EXPECT_LT((sky & 0xFF), 0xC0u / 2 + 0x30) << std::hex << sky;
  // The text: white pixels in the first line of the box (a glyph's strokes).
  int bright = 0;
  for (int y = 80; y < 108; ++y)
    for (int x = 60; x < 400; ++x) bright += (Pixel(x, y) & 0xFF) > 0xE0;
  EXPECT_GT(bright, 50);
  // The pictures alone: the figure's dress in the middle, her face above it.
  mode_->MenuVariables().windowHidden = 1;
  Shot("story_picture_layers.png");
  EXPECT_TRUE(vq::test::ColourNear(Pixel(400, 342), 0x6040A0, 4)) << "the dress";
  EXPECT_TRUE(vq::test::ColourNear(Pixel(400, 262), 0xF0D0B0, 4)) << "the face";
  EXPECT_TRUE(vq::test::ColourNear(Pixel(400, 271), 0x802020, 4)) << "the smile, from the overlay";
  EXPECT_TRUE(vq::test::ColourNear(Pixel(391, 255), 0x000000, 4)) << "an eye, from the overlay";
  mode_->MenuVariables().windowHidden = 0;
  // The menu over the story.
  NovelInputs f1;
  f1.triggered[kNovelMenuButton] = true;
  ASSERT_EQ(mode_->Step(f1), S_OK);
  for (int i = 0; i < 16; ++i) {
    NovelInputs in;
    ASSERT_EQ(mode_->Step(in), S_OK);
  }
  ASSERT_NE(mode_->Menu(), nullptr);
  ASSERT_EQ(mode_->Menu()->GetState(), CNovelMenu::kMain);
  Shot("story_menu.png");
  EXPECT_TRUE(vq::test::ColourNear(Pixel(290, 595), 0x204018, 4)) << "the ground under the menu's dark screen";
  const DWORD plate = Pixel(150, 330);  // item 0's plate, dimmed
  EXPECT_NE(plate & 0xFFFFFF, Pixel(300, 330) & 0xFFFFFF);
  NovelInputs close;
  close.triggered[kNovelButton2] = true;
  ASSERT_EQ(mode_->Step(close), S_OK);
  for (int i = 0; i < 20 && mode_->Menu(); ++i) ASSERT_EQ(Frame(), S_OK);
  ASSERT_EQ(mode_->Menu(), nullptr);

  HRESULT r = S_OK;
  int frames = 0;
  for (; r == S_OK && frames < 5000; ++frames) r = Frame();
  ASSERT_EQ(r, 1) << "ends with the battle request";
  const NovelBattleRequest& q = mode_->Request();
  EXPECT_EQ(q.ask, 1);
  EXPECT_EQ(q.stage, 1);
  EXPECT_EQ(q.ownCharacter, 0);
  EXPECT_EQ(q.otherCharacter, 1);
  EXPECT_EQ(q.ownVariant, 0) << "the menu's battle variant";
  EXPECT_TRUE(q.otherVariant == 0 || q.otherVariant == 1);
  EXPECT_EQ(q.resumeLabel, 2);
  EXPECT_STREQ(mode_->Script().LabelText(), platform::Utf8ToCp932("決戦前夜").c_str());
  EXPECT_TRUE(sawShake);
  EXPECT_TRUE(sawWipe);
  EXPECT_TRUE(sawOverlay);
  EXPECT_TRUE(sawFlash);
  EXPECT_NE(std::find(sounds_.calls.begin(), sounds_.calls.end(), "PlayBgm(1,-1)"), sounds_.calls.end());
  EXPECT_NE(std::find(sounds_.calls.begin(), sounds_.calls.end(), "PlaySe(4)"), sounds_.calls.end());
  EXPECT_EQ(sounds_.calls.back(), "StopBgm");

  // After a won battle the story goes on at label 2 and ends.
  sounds_.calls.clear();
  Start(2);
  EXPECT_STREQ(mode_->Script().LabelText(), platform::Utf8ToCp932("城門の前で").c_str());
  r = S_OK;
  for (frames = 0; r == S_OK && frames < 5000; ++frames) r = Frame();
  ASSERT_EQ(r, 1);
  EXPECT_EQ(mode_->Request().ask, 0);
  EXPECT_STREQ(mode_->Script().LabelText(), platform::Utf8ToCp932("旅は続く").c_str());
  EXPECT_EQ(sounds_.calls.front(), "PlayBgm(2,-1)");
  // The jump skipped its sentence: none of its glyphs reached the history.
  const auto skipped = writers::GlyphWords(platform::Utf8ToCp932("読"));
  for (WORD w : mode_->Text().History().Words()) ASSERT_NE(w, skipped[0]);
  const auto record = writers::ReadBytes(kNovelStoryRecordPath);
  ASSERT_EQ(record.size(), kNovelStoryRecordBytes);
  EXPECT_EQ(writers::ReadI32(record, 4 + 4), -1) << "scenario 1 completed";
}

// Each label sets its own scene: a slot saved in it, loaded over the
// opening's meadow, shows the castle at dusk, the label's figure (or none)
// and its wall through the half-dark window, and plays the label's music.
TEST_F(StoryDemoRun, ASlotOfEachLabelLoadsWithTheLabelsOwnScene) {
  struct Case {
    int label;
    int dressX;  // where her dress stands; 0 when she is not there
    const char* music;
  };
  const Case cases[] = {{1, 400, "PlayBgm(1,-1)"}, {2, 320, "PlayBgm(2,-1)"}, {3, 0, "PlayBgm(2,-1)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "label " << c.label);
    Start(0);
    ToNextWait();
    ASSERT_TRUE(Idle(60));  // the meadow fully in
    NovelSaveRecord slot{};
    slot.kind = 2;
    slot.scenario = 1;
    slot.label = c.label;
    slot.position = mode_->Script().Events().labels[static_cast<std::size_t>(c.label)].position;
    sounds_.calls.clear();
    ASSERT_EQ(mode_->RestoreSavedPosition(&slot), S_OK);
    ASSERT_TRUE(Idle(1));
    ASSERT_FALSE(mode_->Restoring());
    ToNextWait();
    ASSERT_TRUE(Idle(60));  // its fades done
    Shot(("story_label_" + std::to_string(c.label) + ".png").c_str());
    EXPECT_TRUE(vq::test::ColourNear(Pixel(5, 2), 0x301040, 8)) << "the dusk sky";
    EXPECT_TRUE(vq::test::ColourNear(Pixel(260, 340), 0x202028, 6)) << "the wall, darkened by half by the window";
    EXPECT_TRUE(vq::test::ColourNear(Pixel(290, 595), 0x202830, 6)) << "the castle's ground, not the meadow";
    if (c.dressX)
      EXPECT_TRUE(vq::test::ColourNear(Pixel(c.dressX, 342), 0x302050, 6)) << "her dress";
    else
      EXPECT_TRUE(vq::test::ColourNear(Pixel(400, 342), 0x202028, 6)) << "the wall where she stood";
    EXPECT_NE(std::find(sounds_.calls.begin(), sounds_.calls.end(), c.music), sounds_.calls.end());
  }
}

// The settings page's bars (text speed 7, both volumes 70) are solid from
// end to end: the menu's sheet paints every texel the bar samples.
TEST_F(StoryDemoRun, TheSettingsBarsAreSolidToTheirEnds) {
  Start(0);
  ToNextWait();
  NovelInputs f1;
  f1.triggered[kNovelMenuButton] = true;
  ASSERT_EQ(mode_->Step(f1), S_OK);
  ASSERT_TRUE(Idle(16));
  for (int i = 0; i < 4; ++i) {  // close (7) up to the settings (3)
    NovelInputs up;
    up.triggered[kNovelUp] = true;
    ASSERT_EQ(mode_->Step(up), S_OK);
  }
  NovelInputs confirm;
  confirm.triggered[kNovelButton1] = true;
  ASSERT_EQ(mode_->Step(confirm), S_OK);
  ASSERT_TRUE(Idle(16));
  ASSERT_NE(mode_->Menu(), nullptr);
  ASSERT_EQ(mode_->Menu()->GetState(), CNovelMenu::kSettings);
  Shot("story_settings.png");
  // Each bar runs from x 360 to 430, 5 high, at its row's y.
  for (int y : {430, 465, 500})
    for (int x : {362, 395, 428})
      EXPECT_TRUE(vq::test::ColourNear(Pixel(x, y), 0xF0C040, 8)) << x << "," << y << ": " << std::hex << Pixel(x, y);
}

}  // namespace

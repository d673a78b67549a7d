// The story mode stepped frame by frame on given inputs: text glyph by glyph
// and its waits ended by the player, the hidden window, the backlog, the
// automatic mode, the script running without the player, the end of the
// story and a battle request with the story record they write, and what
// Init refuses.
#include "virelquand/game/story/modes/mode_novel.h"

#include <gtest/gtest.h>

#include "tests/support/texels.h"
#include "tests/virelquand/game/story/modes/story_fixture.h"
#include "virelquand/engine/draw/d3d_square.h"
#include "virelquand/game/modes/mode_outcome.h"
#include "virelquand/game/story/modes/novel_menu.h"

using namespace vq3;
using story_test::Pressed;

namespace {

class NovelModeTest : public story_test::StoryModeTest {};

TEST_F(NovelModeTest, InitStartsRunningAtTheLabel) {
  ASSERT_EQ(Start(0, 0), S_OK);
  EXPECT_EQ(mode_->Script().Scenario(), 1) << "scenario 0 is taken as 1";
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseRun);
  EXPECT_EQ(mode_->GetLength(), 50u);
  EXPECT_EQ(mode_->Script().Position(), 0u);
  EXPECT_EQ(mode_->MenuVariables().textSpeed, 7.0f);
  EXPECT_EQ(mode_->MenuVariables().seVolume, 70);
  EXPECT_EQ(env_.GetScreenWidth(), 800.0f);
  EXPECT_STREQ(mode_->Script().Title(), "\x91\xE6\x88\xEA\x98\x62");
  ASSERT_EQ(Start(1, 1), S_OK);
  EXPECT_EQ(mode_->Script().Position(), mode_->Script().Events().labels[1].position);
  EXPECT_STREQ(mode_->Script().LabelText(), "second");
}

}  // namespace

/*
 * Builds the story and story-defeat modes. The new object goes out through made before Init runs,
 * so when Init fails the caller still receives the object along with E_FAIL; only a failed
 * allocation leaves made null.
 */
#include "virelquand/game/story/modes/story_modes.h"

#include <new>

#include "virelquand/game/modes/battle_info.h"
#include "virelquand/game/story/modes/mode_novel.h"
#include "virelquand/game/story/modes/mode_novel_defeat.h"

namespace vq3 {

HRESULT MakeStoryMode(const ModeContext& context, CModeBase** made) {
  auto* story = new (std::nothrow) CModeNovel;
  *made = story;
  if (!story) return E_FAIL;
  // Without a BattleInfo the story starts at scenario 0, label 0.
  const int scenario = context.battleInfo ? context.battleInfo->word[kInfoStoryScenario] : 0;
  const int label = context.battleInfo ? context.battleInfo->word[kInfoStoryLabel] : 0;
  if (FAILED(story->Init(context.environment, context.gameSystem, scenario, label))) return E_FAIL;
  // The client size is passed only after Init has succeeded.
  story->SetClientSize(context.clientWidth, context.clientHeight);
  return S_OK;
}

HRESULT MakeStoryDefeatMode(const ModeContext& context, CModeBase** made) {
  auto* defeat = new (std::nothrow) CModeNovelDefeat;
  *made = defeat;
  if (!defeat) return E_FAIL;
  return defeat->Init(context.environment, context.gameSystem);
}

}  // namespace vq3

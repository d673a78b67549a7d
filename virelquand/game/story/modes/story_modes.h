#pragma once
// The makers of the story's two modes for the application's mode factory:
// the story (12) with BattleInfo's story words 113 and 114 and the window's
// client size, and the story defeat (13).
#include "virelquand/game/app/mode_factory.h"

namespace vq3 {

HRESULT MakeStoryMode(const ModeContext& context, CModeBase** made);
HRESULT MakeStoryDefeatMode(const ModeContext& context, CModeBase** made);

}  // namespace vq3

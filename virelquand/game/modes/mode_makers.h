#pragma once
// The makers of the factory rows of the title logo, title menu, character
// select, battle start, battle end, record viewer and staff roll: each builds
// its mode and initialises it with what the mode takes from the context.
#include "virelquand/game/app/mode_factory.h"

namespace vq3 {

HRESULT MakeTitleLogo(const ModeContext& context, CModeBase** made);
HRESULT MakeTitleMenu(const ModeContext& context, CModeBase** made);
HRESULT MakeCharacterSelect(const ModeContext& context, CModeBase** made);
HRESULT MakeBattleReady(const ModeContext& context, CModeBase** made);
HRESULT MakeBattleEnd(const ModeContext& context, CModeBase** made);
HRESULT MakeRecordViewer(const ModeContext& context, CModeBase** made);
// The staff roll also takes the course's fought steps (BattleInfo word 111).
HRESULT MakeStaffRoll(const ModeContext& context, CModeBase** made);

}  // namespace vq3

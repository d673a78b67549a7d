/*
 * Builds every mode through one helper. Make allocates without throwing, stores the pointer in
 * *made even when it is null, and returns the mode's own Init result. A caller therefore gets
 * E_OUTOFMEMORY with *made null, or a built mode whose Init may have failed; Make never deletes
 * it.
 */
#include "virelquand/game/modes/mode_makers.h"

#include <new>

#include "virelquand/game/modes/battle_info.h"
#include "virelquand/game/modes/mode_battle_end.h"
#include "virelquand/game/modes/mode_battle_ready.h"
#include "virelquand/game/modes/mode_character_select.h"
#include "virelquand/game/modes/mode_logo.h"
#include "virelquand/game/modes/mode_record.h"
#include "virelquand/game/modes/mode_staff_roll.h"
#include "virelquand/game/modes/mode_title_menu.h"

namespace vq3 {

namespace {

// Allocates the mode into *made and runs `init` on it.
template <class Mode, class Init>
HRESULT Make(CModeBase** made, Init init) {
  Mode* mode = new (std::nothrow) Mode;
  *made = mode;
  if (!mode) return E_OUTOFMEMORY;
  return init(*mode);
}

}  // namespace

HRESULT MakeTitleLogo(const ModeContext& c, CModeBase** made) {
  // The lambdas capture the context by reference; this holds because Make calls them before it
  // returns.
  return Make<CModeLogo>(made, [&](CModeLogo& m) { return m.Init(c.environment, c.gameSystem); });
}

HRESULT MakeTitleMenu(const ModeContext& c, CModeBase** made) {
  return Make<CModeTitleMenu>(
      made, [&](CModeTitleMenu& m) { return m.Init(c.environment, c.gameSystem, c.battleInfo, c.settings); });
}

HRESULT MakeCharacterSelect(const ModeContext& c, CModeBase** made) {
  return Make<CModeCharacterSelect>(
      made, [&](CModeCharacterSelect& m) { return m.Init(c.environment, c.gameSystem, c.battleInfo); });
}

HRESULT MakeBattleReady(const ModeContext& c, CModeBase** made) {
  return Make<CModeBattleReady>(made,
                                [&](CModeBattleReady& m) { return m.Init(c.environment, c.gameSystem, c.battleInfo); });
}

HRESULT MakeBattleEnd(const ModeContext& c, CModeBase** made) {
  return Make<CModeBattleEnd>(made,
                              [&](CModeBattleEnd& m) { return m.Init(c.environment, c.gameSystem, c.battleInfo); });
}

HRESULT MakeRecordViewer(const ModeContext& c, CModeBase** made) {
  return Make<CModeRecord>(
      made, [&](CModeRecord& m) { return m.Init(c.environment, c.gameSystem, c.records, c.replay); });
}

HRESULT MakeStaffRoll(const ModeContext& c, CModeBase** made) {
  return Make<CModeStaffRoll>(made, [&](CModeStaffRoll& m) {
    const HRESULT result = m.Init(c.environment, c.gameSystem);
    // SetCourseTime runs only after a successful Init and when battleInfo is non-null. The word is
    // cast to unsigned, and the Init result is returned either way.
    if (SUCCEEDED(result) && c.battleInfo) m.SetCourseTime(static_cast<unsigned>(c.battleInfo->word[kInfoCourseFrames]));
    return result;
  });
}

}  // namespace vq3

// Blank stand-ins for the pictures the battle start keeps for every battle
// and for each character (the battle's and the effects' own sheets), so that
// the battle start can prepare a battle before those concerns paint them:
// each is used only when no other contributor makes the name, in any
// archive, nor offers a stand-in that pictures it.
#include "demo/earlier/earlier_set.h"
#include "demo/earlier/screen_art.h"
#include "virelquand/game/modes/rules/battle_ready_tables.h"

namespace demo::earlier {

namespace {

void AddBattlePlaceholders(DemoSet& set) {
  Sheet stand(8, 8, 0x80808080u);
  const Bytes bytes = stand.Bmt();
  for (int c0 = 0; c0 < kScreenFighters; ++c0)
    for (const char* name : vq3::KeptTextures(c0, c0)) set.AddBlankPlaceholder(kObj, name, bytes);
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("battle_placeholders", AddBattlePlaceholders);

}  // namespace demo::earlier

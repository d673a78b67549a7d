/*
 * Holds the character tables used when a battle is readied: each character's voice set and the
 * picture files a battle needs. KeptTextures returns the shared system pictures, then the effect
 * pictures of each of the two characters. Any index outside 0 to kCharacterCount - 1 is skipped.
 */
#include "virelquand/game/modes/rules/battle_ready_tables.h"

#include <iterator>

#include "virelquand/game/system/record_file.h"

namespace vq3 {

namespace {

// Indexed by character; VoiceSetOf returns -1 for an index outside the table.
constexpr int kVoiceSets[kCharacterCount] = {0, 2, 6, 4, 1, 3, 5, 7, 8, 9, 10, 11, 12};

// Listed first for every battle, whichever characters fight.
constexpr const char* kEveryBattle[] = {
    "obj/tex_sys01.bmt", "obj/tex_sys02.bmt", "obj/tex_sys04.bmt", "obj/tex_sys06.bmt", "obj/tex_sys10.bmt",
    "obj/tex_sys13.bmt", "obj/tex_sys14.bmt", "obj/tex_sys16.bmt", "obj/tex_sys18.bmt", "obj/tex_sys20.bmt",
    "obj/tex_sys22.bmt", "obj/tex_sys23.bmt", "obj/tex_sys53.bmt", "obj/tex_sys54.bmt", "obj/tex_sys55.bmt",
    "obj/tex_sys56.bmt", "obj/tex_eff123.bmt",
};

// Each character's effect pictures.
const std::vector<const char*> kCharacterTextures[kCharacterCount] = {
    {"obj/tex_eff001.bmt", "obj/tex_eff002.bmt", "obj/tex_eff003.bmt", "obj/tex_eff004.bmt", "obj/tex_eff005.bmt",
     "obj/tex_eff006.bmt", "obj/tex_eff007.bmt", "obj/tex_eff008.bmt"},
    {"obj/tex_eff041.bmt", "obj/tex_eff042.bmt"},
    {"obj/tex_eff084.bmt", "obj/tex_eff121.bmt", "obj/tex_eff122.bmt", "obj/tex_eff123.bmt"},
    {"obj/tex_eff081.bmt", "obj/tex_eff082.bmt", "obj/tex_eff083.bmt", "obj/tex_eff084.bmt", "obj/tex_eff064.bmt"},
    {"obj/tex_eff021.bmt", "obj/tex_eff022.bmt", "obj/tex_eff023.bmt", "obj/tex_eff024.bmt", "obj/tex_eff025.bmt",
     "obj/tex_eff026.bmt", "obj/tex_eff027.bmt"},
    {"obj/tex_eff061.bmt", "obj/tex_eff062.bmt", "obj/tex_eff063.bmt", "obj/tex_eff064.bmt", "obj/tex_eff065.bmt",
     "obj/tex_eff141.bmt"},
    {"obj/tex_eff101.bmt", "obj/tex_eff102.bmt", "obj/tex_eff104.bmt"},
    {"obj/tex_eff065.bmt", "obj/tex_eff141.bmt", "obj/tex_eff142.bmt", "obj/tex_eff143.bmt", "obj/tex_eff145.bmt",
     "obj/tex_eff146.bmt", "obj/tex_eff147.bmt", "obj/tex_eff148.bmt", "obj/tex_eff149.bmt"},
    {"obj/tex_eff065.bmt", "obj/tex_eff147.bmt", "obj/tex_eff161.bmt", "obj/tex_eff163.bmt", "obj/tex_eff164.bmt",
     "obj/tex_eff165.bmt", "obj/tex_eff166.bmt", "obj/tex_eff167.bmt", "obj/tex_eff168.bmt"},
    {"obj/tex_eff181.bmt", "obj/tex_eff182.bmt", "obj/tex_eff183.bmt", "obj/tex_eff184.bmt"},
    {"obj/tex_eff062.bmt", "obj/tex_eff064.bmt", "obj/tex_eff065.bmt", "obj/tex_eff104.bmt", "obj/tex_eff142.bmt",
     "obj/tex_eff148.bmt"},
    {"obj/tex_eff084.bmt", "obj/tex_eff121.bmt", "obj/tex_eff122.bmt", "obj/tex_eff123.bmt", "obj/tex_eff221.bmt",
     "obj/tex_eff222.bmt", "obj/tex_eff223.bmt"},
    {"obj/tex_eff221.bmt", "obj/tex_eff222.bmt", "obj/tex_eff241.bmt", "obj/tex_eff242.bmt", "obj/tex_eff243.bmt"},
};

}  // namespace

int VoiceSetOf(int character) {
  return character >= 0 && character < kCharacterCount ? kVoiceSets[character] : -1;
}

// The result points at static string literals, so it stays valid after the call.
std::vector<const char*> KeptTextures(int character0, int character1) {
  std::vector<const char*> names(std::begin(kEveryBattle), std::end(kEveryBattle));
  // Names are not merged. The same character on both sides, or a file in both a character's list
  // and the shared list, appears twice; tex_eff123 comes this way with characters 2 and 11.
  for (int c : {character0, character1})
    if (c >= 0 && c < kCharacterCount) names.insert(names.end(), kCharacterTextures[c].begin(), kCharacterTextures[c].end());
  return names;
}

}  // namespace vq3

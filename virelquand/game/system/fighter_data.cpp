/*
 * Looks up each character's data file in the archives by its formatted name. It also searches
 * round the cast for the first character, from a given one, whose file is there.
 */
#include "virelquand/game/system/fighter_data.h"

#include <cstdio>

#include "virelquand/battle/character/character_data.h"
#include "virelquand/game/system/record_file.h"
#include "common/files/ext_file.h"

namespace vq3 {

bool HasFighterData(int character) {
  if (character < 0 || character >= kCharacterCount) return false;
  if (!g_pExtFile) return true;
  char name[32];
  std::snprintf(name, sizeof name, kCharacterDataFormat, character);
  return g_pExtFile->Exists(name) != 0;
}

int FighterWithData(int character) {
  // A number outside the cast starts the search at 0, but it is still what comes back when no
  // character has data.
  const int first = character >= 0 && character < kCharacterCount ? character : 0;
  for (int k = 0; k < kCharacterCount; ++k) {
    const int c = (first + k) % kCharacterCount;
    if (HasFighterData(c)) return c;
  }
  return character;
}

}  // namespace vq3

// The sound effect and voice numbers the battle's own code plays, each held
// to the number the game plays for it, written out here as a literal: the
// code, the demo set and the demo data's checks all read the names, so a
// wrong number would otherwise move all of them together unnoticed.
#include "virelquand/battle/system/battle_sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

using namespace vq3;

namespace {

struct CodeNumber {
  const char* name;
  int value;    // the header's
  int literal;  // the number the game plays
  const char* reason;
};

void PrintTo(const CodeNumber& c, std::ostream* os) { *os << c.name << " " << c.literal; }

class BattleSoundNumbers : public testing::TestWithParam<CodeNumber> {};

TEST_P(BattleSoundNumbers, AreTheGamesNumbers) {
  const CodeNumber& c = GetParam();
  EXPECT_EQ(c.value, c.literal) << c.name << ": " << c.reason;
}

// Sound effects ("wav/se_%03d.wav").
const CodeNumber kSounds[] = {
    {"kGuard", battle_sound::kGuard, 20, "a guard (reaction state 3) and armour that absorbs a blow play sound 20"},
    {"kGaugeGuard", battle_sound::kGaugeGuard, 21, "a gauge guard (reaction state 5) plays sound 21"},
    {"kParry", battle_sound::kParry, 22,
     "a parry (reaction state 4) plays sound 22; each clash of two attacks plays sound 22"},
    {"kGuardBreak", battle_sound::kGuardBreak, 23, "a guard break: hit effect 129, sound 23"},
    {"kSuperCancel", battle_sound::kSuperCancel, 24, "a super cancel from action 20: sound effect 24"},
    {"kChipGuard", battle_sound::kChipGuard, 25,
     "chip damage dealt on a guard: sound effect 25; the scattered shot 2304 lands with sound 25"},
    {"kJuggle", battle_sound::kJuggle, 53, "a juggle of level 2 or 3: effects 138, 503, 125 and sound effect 53"},
    {"kSummonWeaponHit", battle_sound::kSummonWeaponHit, 27, "the summoned weapon's explosion takes hitSound 27"},
    {"kBlastHit", battle_sound::kBlastHit, 28, "the bursting shot 2102 takes hitSound 28 at the burst"},
    {"kSlashWhirl", battle_sound::kSlashWhirl, 35, "the curving slash 2301: sound 35 every 15 frames"},
    {"kSummonSwing", battle_sound::kSummonSwing, 36, "a summoned figure strikes with sound 36"},
    {"kBlast", battle_sound::kBlast, 40,
     "sound 40: a summoned weapon explodes, the shots 2101 to 2103 land, an orb becomes active"},
    {"kSummonStrikeHit", battle_sound::kSummonStrikeHit, 41, "the follow-up blow of 1810 takes hitSound 41"},
    {"kSlashFlash", battle_sound::kSlashFlash, 63, "the shot slash's flash 111 plays sound 63 + (rand() mod 2)"},
    {"kSlashFlash + 1", battle_sound::kSlashFlash + 1, 64, "the other of the flash's two sounds: 64"},
    {"kBladesGather", battle_sound::kBladesGather, 141, "the gathering volleys 1304 and 1307 play sound 141"},
    {"kBomb", battle_sound::kBomb, 204, "the bombs 1603 and 1605 explode with sound 204"},
    {"kOrbHit", battle_sound::kOrbHit, 221, "the shot 1903 ends at its hit with sound 221"},
    {"kShardLanding", battle_sound::kShardLanding, 224, "1704, 2305 and 2306 reach the ground with sound 224"},
    {"kOrbArmed", battle_sound::kOrbArmed, 242,
     "the orb 1906 becomes active with sound 242; 1811 with its decorations plays sound 242"},
    {"kDrop", battle_sound::kDrop, 264, "the sliding ball 1909 lands and the ball 2204 explodes with sound 264"},
    {"kOrbFlash", battle_sound::kOrbFlash, 266, "an orb that is set (or sets itself as a trap) plays sound 266"},
    {"kSpark", battle_sound::kSpark, 267, "the drifting sphere 1913 plays sound 267 with its streak 1918"},
};

INSTANTIATE_TEST_SUITE_P(Sounds, BattleSoundNumbers, testing::ValuesIn(kSounds),
                         [](const testing::TestParamInfo<CodeNumber>& i) {
                           std::string name = i.param.name;
                           std::erase_if(name, [](char ch) { return ch == ' ' || ch == '+'; });
                           return name;
                         });

// Voices ("wav/vo%04d.wav"): the fighter's texture number × kPerSet plus
// the offset.
const CodeNumber kVoices[] = {
    {"kPerSet", battle_voice::kPerSet, 200, "a fighter's voices are its texture number × 200 plus the offset"},
    {"kHitLevels", battle_voice::kHitLevels, 5, "hit level = level code mod 10, at most 5"},
    {"kGuardBase", battle_voice::kGuardBase, 0, "a guard speaks texture number × 200 + hit level"},
    {"kHitBase", battle_voice::kHitBase, 5, "a blow taken speaks texture number × 200 + hit level + 5"},
    {"kParry", battle_voice::kParry, 11, "a parry speaks texture number × 200 + 11"},
    {"kGaugeGuard", battle_voice::kGaugeGuard, 12, "a gauge guard speaks texture number × 200 + 12"},
    {"kDefeat", battle_voice::kDefeat, 19, "the loser's voice: texture number × 200 + 19"},
};

INSTANTIATE_TEST_SUITE_P(Voices, BattleSoundNumbers, testing::ValuesIn(kVoices),
                         [](const testing::TestParamInfo<CodeNumber>& i) { return std::string(i.param.name); });

std::vector<int> Sorted(std::vector<int> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// The lists the demo data is checked against hold exactly those numbers.
TEST(BattleSoundLists, HoldEveryNumberTheCodePlays) {
  std::vector<int> sounds;
  for (const CodeNumber& c : kSounds) sounds.push_back(c.literal);
  EXPECT_EQ(Sorted(battle_sound::CodeSounds()), Sorted(sounds));
  // Guards at 1 to 5, blows taken at 6 to 10, the parry, the gauge guard and
  // the defeat.
  EXPECT_EQ(Sorted(battle_voice::CodeOffsets()), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 19}));
}

}  // namespace

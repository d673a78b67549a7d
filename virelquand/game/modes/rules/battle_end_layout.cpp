/*
 * Builds the battle end's number-drawer calls as EndFigure records, with the column's side taken
 * from the winner. EndStatistics adds a three-row block for the last round when the battle took
 * more than one round, then always adds one for the whole battle.
 */
#include "virelquand/game/modes/rules/battle_end_layout.h"

#include "common/modes/win_message.h"

namespace vq3 {

// Winner 1 gives 520; 0, or any other value, gives 40.
float EndStatisticsX(int winner) { return 40.0f + 480.0f * static_cast<float>(winner == 1 ? 1 : 0); }

float EndSaveHintX(int winner) { return 140.0f + 520.0f * static_cast<float>(winner == 1 ? 1 : 0); }

namespace {

// A block of three rows under its top: life kept in percent, then the
// loser's largest combo received in hits and in damage.
void AddBlock(float x, float top, int lifePercent, int hits, int damage, std::vector<EndFigure>* out) {
  out->push_back({kEndGlyphLife, 0, 0, x, top});
  // Numbers sit 3 pixels above their row: with the block's top at 80, the life figure draws at 77.
  out->push_back({0, lifePercent, 4, x + 140.0f, top - 3.0f});
  out->push_back({kEndGlyphPercent, 0, 0, x + 220.0f, top});
  out->push_back({kEndGlyphHits, 0, 0, x, top + 40.0f});
  out->push_back({0, hits, 4, x + 140.0f, top + 37.0f});
  out->push_back({kEndGlyphDamage, 0, 0, x, top + 80.0f});
  out->push_back({0, damage, 5, x + 120.0f, top + 77.0f});
}

}  // namespace

std::vector<EndFigure> EndStatistics(const BattleInfo& info, int winner) {
  const std::int32_t* w = info.word;
  const float x = EndStatisticsX(winner);
  std::vector<EndFigure> out;
  // A one-round battle yields only the seven figures of the battle block, without headings;
  // otherwise there are 16 in all.
  if (w[kInfoRounds] > 1) {
    out.push_back({kEndGlyphLast, 0, 0, x, 40.0f});
    out.push_back({kEndGlyphTotal, 0, 0, x, 240.0f});
    AddBlock(x, 80.0f, vq::Percentage(w[kInfoLastRoundLifeLeft], w[kInfoLastRoundLifeMax]), w[kInfoComboHitsRound],
             w[kInfoComboDamageRound], &out);
  }
  AddBlock(x, 280.0f, vq::Percentage(w[kInfoWinnerLifeLeft], w[kInfoWinnerLifeMax]), w[kInfoComboHitsBattle],
           w[kInfoComboDamageBattle], &out);
  return out;
}

}  // namespace vq3

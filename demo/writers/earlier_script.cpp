/*
 * Holds the earlier edition's table of script statement names and hands it to the shared
 * assembler. Each row pairs a name with its opcode and the number of 16-bit operand words that
 * follow it. A count of -1 marks the attack statements, which take the words given in the text.
 * Both exported functions use the same static array, so the names listed and the names assembled
 * come from one place.
 */
#include "demo/writers/earlier_script.h"

namespace writers {

namespace {

// Rows are name, opcode and operand count. For example, {"GoToNowIfNear", 8, 2} names opcode 8
// followed by two operand words. The groups are only for reading, and opcodes within a group are
// not contiguous: control runs 0 to 19, then 99, 194 to 199, 250 to 254 and 9999. A new statement
// is one more row here with its operand count.
constexpr ScriptOpcodeName kNames[] = {
    // control
    {"SetActionNumber", 0, 1}, {"GoTo", 1, 1}, {"GoToNow", 2, 1}, {"GoToIfMissed", 3, 1},
    {"GoToOnLanding", 4, 1}, {"GoToIfDown", 5, 1}, {"GoToNowIfHit", 6, 1}, {"GoToIfAttacksDone", 7, 1},
    {"GoToNowIfNear", 8, 2}, {"GoToIfDamaged", 9, 1}, {"Mark", 10, 1}, {"Repeat", 11, 0}, {"Wait", 12, 1},
    {"Land", 13, 0}, {"Pause", 14, 1}, {"WaitFall", 15, 1}, {"LandOrRepeat", 16, 0}, {"FallOrRepeat", 17, 1},
    {"GoToIfSide", 18, 2}, {"GoToNowIfOpponent", 19, 2}, {"Nothing", 99, 0}, {"IfVariant0", 194, 0},
    {"IfVariant1", 195, 0}, {"IfOpponentCombo", 196, 1}, {"IfVariableSpent", 197, 1}, {"IfVariableSet", 198, 1},
    {"EndBlock", 199, 0}, {"GoToNowIfOpen", 250, 1}, {"GoToNowIfBoosted", 251, 1}, {"GoToNowIfVariant1", 252, 1},
    {"GoToNowIfGaugeRule", 253, 2}, {"GoToIfGaugeB", 254, 2}, {"EndScript", 9999, 0},
    // state
    {"SetCommandMode", 20, 1}, {"SetAttributes", 21, 1}, {"ClearInput", 22, 0}, {"ResetUsed", 23, 0},
    {"MarkUsed", 24, 1}, {"UnmarkUsed", 25, 1}, {"SetHurtMask", 26, 1}, {"SetHitReaction", 27, 1},
    {"StaggerStep", 28, 0}, {"ClearStagger", 29, 0}, {"SetAirActions", 50, 1}, {"SetVariable", 51, 2},
    {"AddVariable", 52, 2}, {"AddLife", 53, 1}, {"AddStatus", 54, 1}, {"ClearStatus", 55, 0},
    {"SetHitReactionEnable", 56, 1}, {"SetInvulnerable", 57, 1}, {"SetGuardRule", 58, 1}, {"Extra2", 82, 3},
    {"Extra3", 83, 4}, {"Extra4", 84, 5}, {"Extra5", 85, 6}, {"ClearComboHits", 87, 0},
    {"FreeBoostActions", 88, 0}, {"SuperFreeze", 90, 1}, {"SetGaugeGain", 92, 1}, {"ClearDamageReceived", 95, 0},
    {"ClearKey", 101, 0}, {"SetAttackIdle", 103, 1}, {"KeyToVariable", 104, 1}, {"VariableToKey", 105, 1},
    {"FullDamage", 182, 0}, {"SetDownState", 268, 1}, {"ClearInputInCombo", 273, 0}, {"SetCancelWindow9", 280, 1},
    {"SetCancelWindow8", 281, 1},
    // movement and facing
    {"SetVelocity", 30, 3}, {"Step", 31, 3}, {"Rise", 32, 2}, {"Turn", 33, 4}, {"TurnY", 34, 2},
    {"TurnToOpponent", 35, 1}, {"StandAtOpponent", 36, 3}, {"RiseCapped", 37, 2}, {"FollowOpponent", 38, 3},
    {"Gravity", 39, 1}, {"ScaleVelocity", 48, 1}, {"StepFromOpponent", 49, 3}, {"OpponentGaugeScale", 79, 1},
    {"OpponentComboScale", 94, 1}, {"Brake", 267, 1}, {"OpponentComboScaleTo1", 271, 1}, {"Stop", 290, 0},
    {"RiseIfLaunched", 291, 2},
    // motion and appearance
    {"SubMotion", 40, 1}, {"Motion", 41, 1}, {"Freeze", 42, 0}, {"Unfreeze", 43, 0}, {"Expression", 44, 1},
    {"WeaponAlpha", 45, 2}, {"BodyAlpha", 46, 1}, {"PowerMotion", 47, 1}, {"PowerColour", 86, 3},
    {"DarkenIfHit", 89, 7}, {"PowerUp", 93, 3}, {"Darken", 96, 7}, {"DarkenFade", 97, 0}, {"LoadMotion", 241, 1},
    {"WeaponSecondAlpha", 242, 2}, {"DarkenRandom", 272, 0},
    // camera, field and sound
    {"FixedCamera", 60, 1}, {"FixedCameraIfHit", 61, 1}, {"CameraMove", 62, 7}, {"CameraAround", 63, 7},
    {"CameraAroundRandom", 64, 7}, {"CameraAroundMirror", 65, 7}, {"Shake", 66, 2}, {"CameraTurn", 67, 2},
    {"CameraTurnRise", 68, 4}, {"Sound", 70, 1}, {"Voice", 75, 3}, {"VoiceAgainst", 76, 4}, {"FieldShown", 200, 1},
    {"FieldEffectsShown", 201, 1},
    // gauges
    {"AddGaugeP", 59, 1}, {"GainGauge", 91, 1}, {"PowerFromGauges", 98, 0}, {"SpendP2000", 260, 0},
    {"SpendP4000", 261, 0}, {"SpendP8000Crush", 262, 0}, {"SpendPCancel", 263, 0}, {"SpendP12000", 264, 0},
    {"SpendB4000", 265, 0}, {"SpendP4000Quiet", 266, 0}, {"SpendP6000Quiet", 269, 0}, {"SpendP6000", 270, 0},
    // attacks: the four that add one and opcode 150 take the words given
    // (the adding ones end with the word-list flag, then the list and 99)
    {"Attack", 110, -1}, {"AttackKnock", 116, -1}, {"AttackPlaced", 120, -1}, {"AttackPlacedKnock", 121, -1},
    {"SetAttackParams", 150, -1}, {"DustAtFeet", 80, 1}, {"DustAtBody", 81, 1}, {"EndAttacks", 100, 0},
    {"EndAllAttacks", 102, 0}, {"StandAtAttack", 106, 1}, {"KeyOfNearestAttack", 107, 0},
    {"AttackRotationFromBone", 159, 1}, {"AttackVector", 160, 3}, {"AttackDuration", 161, 1},
    {"AttackValue", 162, 1}, {"AttackKindAll", 163, 1}, {"AttackMaxHits", 164, 1},
    {"AttackTargetOpponent", 165, 0}, {"DropTargets", 166, 0}, {"AttackTargetSelf", 167, 0},
    {"AttackWatchOpponent", 168, 0}, {"AimAtNearestAttack", 169, 0}, {"AttackLinkSelf", 170, 0},
    {"FirstHitProration0", 171, 1}, {"FirstHitProration1", 172, 1}, {"HitProration0", 173, 1},
    {"HitProration1", 174, 1}, {"ChipDamage", 180, 1}, {"JuggleWeight", 181, 1}, {"HitBonus", 183, 2},
    {"GuardDamagePercent", 184, 1}, {"Knock", 185, 3},
    // effects
    {"Effect", 300, 7}, {"EffectColoured", 301, 13}, {"EffectAtPoint", 310, 5}, {"EffectAtPointColoured", 311, 11},
    {"EffectBetweenPoints", 320, 9}, {"SystemEffectAtPoint", 400, 5}, {"SystemEffect", 410, 7},
    {"SystemEffectColoured", 411, 13}, {"EffectAtPointTinted", 420, 8}, {"EffectAtPointTintedTurned", 421, 11},
    {"EffectBetweenPointsToo", 430, 9}, {"BackgroundEffect", 500, 4}, {"BackgroundEffectColoured", 501, 8},
};

}  // namespace

// The span views a static array, so it stays valid for the whole run and callers may keep it.
std::span<const ScriptOpcodeName> EarlierScriptNames() { return kNames; }

// Only the table makes this the earlier edition's assembler. The text and the symbols map, empty
// by default, are forwarded unchanged to AssembleScript.
ActionScript AssembleEarlierScript(std::string_view text, const std::map<std::string, int>& symbols) {
  return AssembleScript(text, kNames, symbols);
}

}  // namespace writers

/*
 * Declares the handlers of the action-script opcodes, grouped by the source file that defines each
 * family, plus three helpers that several families share. Every handler has the same shape: it
 * takes the ActionRun (the character as run.self, the opponent, the managers and the script
 * reader) and the operand words its table row already read, and returns an ActionResult. Handlers
 * shared by several opcodes tell them apart through run.Opcode(). A few handlers read further
 * words from the script themselves. An operand that would index outside a fixed table is logged
 * through LogIgnoredOperand, and that part of the opcode is left undone.
 */
#pragma once
// The handlers of the action-script opcodes, by family. Each takes the run
// and the operand words its table row read (see action_opcodes.h).
#include "platform/d3dx/d3dx_math.h"
#include "virelquand4/battle/character/action_opcodes.h"

namespace vq4 {

namespace action_op {

// Logs an operand that would index outside a fixed table; the opcode then
// leaves that part undone.
void LogIgnoredOperand(int opcode, int value);
// (0, 0, distance) turned by `rotation` plus `angle` degrees about the
// vertical axis: "d ahead, a degrees off the facing" of the scripts.
D3DXVECTOR3 AheadOf(const D3DXVECTOR3& rotation, float angle, float distance);
// Opcodes 32, 37 and 291: a lift at once (m = 0) or a vertical velocity;
// the follow ends.
void RiseBy(CCharacter& c, int h, int m);

// Flow: going to actions, marks and waits, blocks (action_ops_flow.cpp).
ActionResult SetActionNumber(ActionRun& run, const int* w);   // 0
// Jumps to action w[0] through run.GoTo and ends the step; the conditional GoTo forms without
// "Now" end the step the same way when they jump.
ActionResult GoTo(ActionRun& run, const int* w);              // 1
// Hands run.GoTo kContinue instead of kEndStep, so the step is not ended by the jump; GoToNowIfHit
// and GoToNowIfNear do the same.
ActionResult GoToNow(ActionRun& run, const int* w);           // 2
// Jumps only while attackResult is 0; CreateAttack resets it to 0 whenever it creates an attack
// with a nonzero step.
ActionResult GoToIfMissed(ActionRun& run, const int* w);      // 3
// Does nothing while position.y is above 0. On the floor it first deletes the attacks of a nonzero
// attackKey, adds landing dust and clears recovery2, then jumps.
ActionResult GoToOnLanding(ActionRun& run, const int* w);     // 4
// Needs vitality at or below 0 and regeneration at 0.
ActionResult GoToIfDown(ActionRun& run, const int* w);        // 5
ActionResult GoToNowIfHit(ActionRun& run, const int* w);      // 6
ActionResult GoToIfAttacksDone(ActionRun& run, const int* w); // 7
// w[0] is a distance and w[1] the action: it jumps when the straight-line distance to the opponent
// is at most w[0], and never when there is no opponent.
ActionResult GoToNowIfNear(ActionRun& run, const int* w);     // 8
ActionResult GoToIfDamaged(ActionRun& run, const int* w);     // 9
// Sets the stream mark to w[0]; Repeat, LandOrRepeat and FallOrRepeat go back through
// run.RepeatAndEnd.
ActionResult Mark(ActionRun& run, const int* w);              // 10
ActionResult Repeat(ActionRun& run, const int* w);            // 11
// Stores w[0] - 1 in waitCounter and ends the step, so w[0] = 3 leaves 2 on the counter.
ActionResult Wait(ActionRun& run, const int* w);              // 12
// Stays on this opcode through run.Stay while above the floor. On landing it adds dust at point
// 101, and after a heavy landing with action flag 0x10 it also adds a camera shake and a crater.
ActionResult Land(ActionRun& run, const int* w);              // 13
ActionResult Pause(ActionRun& run, const int* w);             // 14
// Stays while the vertical velocity is above w[0], unless the character is at or below the floor
// and not moving up.
ActionResult WaitFall(ActionRun& run, const int* w);          // 15
ActionResult LandOrRepeat(ActionRun& run, const int* w);      // 16
ActionResult FallOrRepeat(ActionRun& run, const int* w);      // 17
ActionResult GoToIfSide(ActionRun& run, const int* w);        // 18
// Stays while the opponent's lockCounter is positive; otherwise it sets the character's own
// lockCounter to w[0].
ActionResult Lock(ActionRun& run, const int* w);              // 90
// Returns kContinue and touches nothing.
ActionResult Nothing(ActionRun& run, const int* w);           // 99, 199, 9998
// Runs the following block only for descriptor.variant 0 and otherwise skips it through
// run.SkipBlock; the other If handlers work the same way with their own test.
ActionResult IfVariant0(ActionRun& run, const int* w);        // 194
ActionResult IfVariant1(ActionRun& run, const int* w);        // 195
// Runs its block when the counter is 0 or below. A counter index outside the table is logged and
// counts as 0, so IfCounterDone runs its block and IfCounterRunning skips it.
ActionResult IfCounterDone(ActionRun& run, const int* w);     // 197
ActionResult IfCounterRunning(ActionRun& run, const int* w);  // 198
ActionResult SetVariable(ActionRun& run, const int* w);       // 274
ActionResult AddVariable(ActionRun& run, const int* w);       // 275
// Compares scriptVariable, which 274 sets and 275 adds to, with w[0].
ActionResult IfVariable(ActionRun& run, const int* w);        // 276

// State: cancel, flags, used actions, stance and stun, counters (action_ops_state.cpp).
ActionResult SetCancel(ActionRun& run, const int* w);         // 20
ActionResult SetActionFlags(ActionRun& run, const int* w);    // 21
ActionResult ClearInput(ActionRun& run, const int* w);        // 22
ActionResult ResetUsed(ActionRun& run, const int* w);         // 23
ActionResult MarkUsed(ActionRun& run, const int* w);          // 24
ActionResult UnmarkUsed(ActionRun& run, const int* w);        // 25
ActionResult SetStance(ActionRun& run, const int* w);         // 26
ActionResult SetHitState(ActionRun& run, const int* w);       // 27
ActionResult StunStep(ActionRun& run, const int* w);          // 28
ActionResult ClearStun(ActionRun& run, const int* w);         // 29
ActionResult SetChain(ActionRun& run, const int* w);          // 50
ActionResult SetCounter(ActionRun& run, const int* w);        // 51
ActionResult AddCounter(ActionRun& run, const int* w);        // 52
ActionResult SetLaunch(ActionRun& run, const int* w);         // 56
ActionResult SetEvade(ActionRun& run, const int* w);          // 57
ActionResult SetFinish(ActionRun& run, const int* w);         // 58
ActionResult AddMotionFactor(ActionRun& run, const int* w);   // 79
ActionResult SparksAtHands(ActionRun& run, const int* w);     // 80
ActionResult SparksAtCentre(ActionRun& run, const int* w);    // 81
ActionResult Extra(ActionRun& run, const int* w);             // 82 to 85
ActionResult ClearJumpsUsed(ActionRun& run, const int* w);    // 88
ActionResult GainSpirit(ActionRun& run, const int* w);        // 91
ActionResult SetGaugeGain(ActionRun& run, const int* w);      // 92
ActionResult SlowOpponent(ActionRun& run, const int* w);      // 94
ActionResult ClearDamageTaken(ActionRun& run, const int* w);  // 95
ActionResult DeleteAttacks(ActionRun& run, const int* w);     // 100
ActionResult ClearAttackKey(ActionRun& run, const int* w);    // 101
ActionResult SetOpenness(ActionRun& run, const int* w);       // 103

// Body: steps, rises, turns, following, gravity, motions, alpha, colour (action_ops_body.cpp).
ActionResult Step(ActionRun& run, const int* w);              // 31
// Both rise forms end any follow; RiseCapped limits h to 40 while stunCounter is nonzero.
ActionResult Rise(ActionRun& run, const int* w);              // 32
// Adds (w[0], w[1], w[2]) degrees at once when w[3] is 0; otherwise it sets them as the angular
// velocity for w[3] steps.
ActionResult Turn(ActionRun& run, const int* w);              // 33
ActionResult TurnToOpponent(ActionRun& run, const int* w);    // 35
// Puts the character w[1] ahead of the opponent, w[0] degrees off the opponent's facing and w[2]
// above it, facing the opponent with all motion stopped.
ActionResult StandAtOpponent(ActionRun& run, const int* w);   // 36
ActionResult RiseCapped(ActionRun& run, const int* w);        // 37
// Keeps the address of the world position of opponent point w[1], with followPoint w[0] and
// followTimer w[2].
ActionResult FollowOpponent(ActionRun& run, const int* w);    // 38
// w[0] = 0 saves the velocity and rotation and then stops; 2 restores the saved velocity turned by
// the rotation made since then; any other nonzero value only sets gravityFlag.
ActionResult Gravity(ActionRun& run, const int* w);           // 39
ActionResult Motion(ActionRun& run, const int* w);            // 41
ActionResult Freeze(ActionRun& run, const int* w);            // 42
ActionResult Unfreeze(ActionRun& run, const int* w);          // 43
// w[0] is a weapon index, 100 means every weapon, and 101 means every weapon scaled by its
// baseAlpha; the speed is w[1] / 100.
ActionResult WeaponAlpha(ActionRun& run, const int* w);       // 45
ActionResult BodyAlpha(ActionRun& run, const int* w);         // 46
// Changes the motion only in power-up mode or in rule mode 3.
ActionResult PowerMotion(ActionRun& run, const int* w);       // 47
ActionResult ScaleVelocity(ActionRun& run, const int* w);     // 48
ActionResult StepFromOpponent(ActionRun& run, const int* w);  // 49
// ORs w[0] into colourState, so the bits already set stay set; a failed refresh returns kFail.
ActionResult AddColour(ActionRun& run, const int* w);         // 54
ActionResult ClearColour(ActionRun& run, const int* w);       // 55
ActionResult PowerColour(ActionRun& run, const int* w);       // 86
// Starts a 900-step power-up with colour w[0..2] in percent; an all-zero colour leaves the mode
// off but still counts the power-up.
ActionResult PowerUp(ActionRun& run, const int* w);           // 93

// Camera, sound and light (action_ops_scene.cpp).
ActionResult CameraFollow(ActionRun& run, const int* w);       // 60
ActionResult CameraFollowIfHit(ActionRun& run, const int* w);  // 61
ActionResult CameraMove(ActionRun& run, const int* w);         // 62
ActionResult CameraAround(ActionRun& run, const int* w);       // 63
ActionResult CameraAroundRandom(ActionRun& run, const int* w); // 64
ActionResult CameraAroundSide(ActionRun& run, const int* w);   // 65
ActionResult Shake(ActionRun& run, const int* w);              // 66
ActionResult CameraTurn(ActionRun& run, const int* w);         // 67
ActionResult CameraTurnRise(ActionRun& run, const int* w);     // 68
ActionResult CameraHome(ActionRun& run, const int* w);         // 69
ActionResult Sound(ActionRun& run, const int* w);              // 70
ActionResult Voice(ActionRun& run, const int* w);              // 75
ActionResult Light(ActionRun& run, const int* w);              // 96
ActionResult LightFade(ActionRun& run, const int* w);          // 97

// Attacks: creation, the victim's word list, the parameters by key (action_ops_attack.cpp).
ActionResult AttackAtPoint(ActionRun& run, const int* w);      // 110
// Places the attack w[12] ahead of the character, w[11] degrees off its facing and w[13] higher,
// in attackPlace, whose address the attack keeps.
ActionResult AttackAt(ActionRun& run, const int* w);           // 120
// Reads its own words from the script up to the end marker 99.
ActionResult AttackWords(ActionRun& run, const int* w);        // 140
// These handlers set the attacks of the current attackKey; AttackFlagsAll and TriggerAll pass key
// -1 instead. Percent operands are scaled by 0.01.
ActionResult AttackVector(ActionRun& run, const int* w);       // 160
ActionResult AttackDuration(ActionRun& run, const int* w);     // 161
ActionResult AttackValue(ActionRun& run, const int* w);        // 162
ActionResult AttackFlagsAll(ActionRun& run, const int* w);     // 163
ActionResult AttackMaxHits(ActionRun& run, const int* w);      // 164
ActionResult AttackTarget(ActionRun& run, const int* w);       // 165
// Opcode 171 adds the slowdown for variant 0, and 172 for variant 1.
ActionResult FirstHitSlowdownIf(ActionRun& run, const int* w); // 171, 172
ActionResult AddFirstHitSlowdown(ActionRun& run, const int* w);// 175
ActionResult AttackSlowdown(ActionRun& run, const int* w);     // 176
ActionResult ChipDamage(ActionRun& run, const int* w);         // 180
ActionResult CounterValue(ActionRun& run, const int* w);       // 181
ActionResult GuardDamage(ActionRun& run, const int* w);        // 184
ActionResult KnockBack(ActionRun& run, const int* w);          // 185
ActionResult ReHitInterval(ActionRun& run, const int* w);      // 186
ActionResult Damage(ActionRun& run, const int* w);             // 187
ActionResult Levels(ActionRun& run, const int* w);             // 188
ActionResult HitEffectSound(ActionRun& run, const int* w);     // 189
ActionResult TriggerAll(ActionRun& run, const int* w);         // 191
// Triggers with script counter w[0]; an index past the counters gives 0, and a negative index is
// logged and skipped.
ActionResult TriggerCounter(ActionRun& run, const int* w);     // 192
ActionResult ScreenShake(ActionRun& run, const int* w);        // 193

// Gauges, power spends, permissions and body stops (action_ops_gauge.cpp).
ActionResult FieldEffects(ActionRun& run, const int* w);       // 201
ActionResult AddHeat(ActionRun& run, const int* w);            // 230
ActionResult HeatBurst(ActionRun& run, const int* w);          // 231
ActionResult GoToIfOpen(ActionRun& run, const int* w);         // 250, 251
ActionResult SpendPower(ActionRun& run, const int* w);         // 260 to 264, 266, 269, 270
ActionResult ScaleVelocityIfFriction(ActionRun& run, const int* w); // 267
ActionResult SetFrictionScale(ActionRun& run, const int* w);   // 268
ActionResult SlowOpponentBy(ActionRun& run, const int* w);     // 271
ActionResult SetPermission(ActionRun& run, const int* w);      // 280, 281
ActionResult Stop(ActionRun& run, const int* w);               // 290
ActionResult RiseIfLaunched(ActionRun& run, const int* w);     // 291

// Effects on the player's, the system and the background managers, and
// trails (action_ops_effect.cpp).
ActionResult Effect(ActionRun& run, const int* w);             // 300, 301, 400
// Passes the address of the point's world position, so the effect follows the point.
ActionResult EffectAtPoint(ActionRun& run, const int* w);      // 310, 311, 410, 411
// Increments trailKey and gives the new trail the addresses of eight bone samples, four for each
// point; a point index out of range falls back to 0 for the first point and 1 for the second.
ActionResult Trail(ActionRun& run, const int* w);              // 320
// Passes &c.position, so the effect follows the character.
ActionResult BackEffect(ActionRun& run, const int* w);         // 500, 501
ActionResult BackEffectAt(ActionRun& run, const int* w);       // 502
ActionResult BackEffectAtPoint(ActionRun& run, const int* w);  // 511

}  // namespace action_op

}  // namespace vq4

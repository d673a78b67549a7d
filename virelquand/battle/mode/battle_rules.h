#pragma once
// The battle's arithmetic apart from its objects, so that each rule can be
// checked with plain numbers: the steps a call runs at the step percentage,
// the playback speed, the training settings word, the colour rule, keeping
// the fighters apart, the camera rig's aim and the attack clash of one pair.
#include <cstdint>

#include "platform/d3dx/d3dx_math.h"
#include "virelquand/game/modes/battle_info.h"

namespace vq3 {

class CAttack;

// ---- steps per call ----
// Step percentage by BattleInfo word 106 (0 100, 1 114, 2 125, else 100).
int StepPercentOfSpeed(int speedSetting);
// The battle steps of one call: (percent + *carry) / 100, the remainder kept
// in *carry.
int StepsForCall(int percent, int* carry);
// Playback speed after the faster (input 4) and slower (input 5) triggers:
// +50 below 200, -50 from 150: it stays within 100..200 (a game speed of
// 114 or 125 carried into playback reaches 214 or 225).
int PlaybackPercent(int percent, bool faster, bool slower);

// ---- the training settings word ----
// Bits 0-3 word 1, 4-7 word 2, 8-11 word 4, 12-15 word 3, bits 16-19 words
// 5 to 8 as 0/1.
std::int32_t PackTrainingWords(const TrainingState& t);
// Each field masked to its width into words 1..8.
void UnpackTrainingWords(std::int32_t word, TrainingState* t);

// ---- the colour rule ----
// Both sides' colours after the rule: the same character and colour gives
// the side that is not `localSide` the next colour (0 past `highestColour`);
// different characters in arcade give that side colour 0.
void ApplyColourRule(const int character[2], int colour[2], int localSide, int gameType, int highestColour);

// ---- keeping the fighters apart ----
struct SpacingBody {
  D3DXVECTOR3 reference;  // x and z of point 1, the position's height
  D3DXVECTOR3 position;
  float radius = 0.0f;
  int gravity = 0;          // the gravity switch
  float bodyHeight = 0.0f;  // of the current motion
};
struct SpacingResult {
  bool pushed = false;  // overlapping: pushed apart (the turns follow)
  bool pulled = false;  // beyond kPullDistance: pulled together
  D3DXVECTOR3 position[2];
};
constexpr float kPullDistance = 110.0f;
SpacingResult KeepApart(const SpacingBody& side0, const SpacingBody& side1);

// ---- the camera rig ----
struct CameraAim {
  D3DXVECTOR3 middle;
  float distance = 0.0f;
  float clamped = 0.0f;  // the distance kept within 20..60
  float fov = 30.0f;
  float rise = 0.0f;
  D3DXVECTOR3 eye;     // beside the fighters, on the side nearer the current eye
  D3DXVECTOR3 target;
};
CameraAim AimCamera(const D3DXVECTOR3& p0, const D3DXVECTOR3& p1, const D3DXVECTOR3& currentEye);
// The main camera's eye while the sway counter runs (z not 0).
D3DXVECTOR3 SwayEye(const CameraAim& aim, int sway);
// Milliseconds each step advances both cameras by.
constexpr unsigned kCameraStepMs = 17;

// ---- the attack clash ----
// 1 when the attack takes part in the clash test this step.
bool TakesPartInClash(const CAttack& a);
struct ClashOutcome {
  bool clash = false;     // touching, and at least one level 2 or above
  bool consumeA = false;  // OnHit (key, 6) on side 0's manager
  bool consumeB = false;  // and on side 1's
  int sparkLevel = 0;
  D3DXVECTOR3 point;  // the midpoint
};
ClashOutcome JudgeClash(const CAttack& a, const CAttack& b);

}  // namespace vq3

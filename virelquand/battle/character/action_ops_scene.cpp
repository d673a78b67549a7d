// Camera, field and sound opcodes: the fixed camera's shots, shakes and
// turns, the field's display switches, sound effects and voices.
#include "common/files/manage_random.h"
#include "platform/core/crt_rand.h"
#include "virelquand/battle/character/action_ops.h"
#include "virelquand/battle/character/battle_links.h"
#include "virelquand/battle/character/character.h"
#include "virelquand/battle/system/manage_game_system.h"
#include "virelquand/engine/draw/manage_camera.h"

namespace vq3 {

namespace action_op {

namespace {

float F(int v) { return static_cast<float>(v); }

void UseFixedCamera(ActionRun& run, int on) {
  // The fighter's flag is set even when no fixed camera exists.
  if (run.links.fixedCamera != nullptr) run.links.fixedCamera->followFlag = on;
  run.self.fixedCameraFlag = on;
}

R FixedCamera(ActionRun& run, const int* w) {
  UseFixedCamera(run, w[0] != 0);
  return R::kContinue;
}

R FixedCameraIfHit(ActionRun& run, const int* w) {
  if (run.self.hitResult == 2) UseFixedCamera(run, w[0] != 0);
  return R::kContinue;
}

R CameraMove(ActionRun& run, const int* w) {
  if (CManageCamera* camera = run.links.fixedCamera) {
    // Eye and target are absolute world points, and both moves take the same w[6].
    const D3DXVECTOR3 eye(F(w[0]), F(w[1]), F(w[2]));
    const D3DXVECTOR3 target(F(w[3]), F(w[4]), F(w[5]));
    camera->MoveEye(&eye, static_cast<unsigned>(w[6]));
    camera->MoveTarget(&target, static_cast<unsigned>(w[6]));
  }
  return R::kContinue;
}

// Opcodes 63 to 65: eye and target placed around the character, the side
// angles taken times s.
R CameraAround(ActionRun& run, const int* w, float s) {
  CManageCamera* camera = run.links.fixedCamera;
  if (camera == nullptr) return R::kContinue;
  const CCharacter& c = run.self;
  // The side angles are multiplied by s, so w[0] = 30 with s = -1 places the eye at -30. Heights
  // are added after Ahead.
  D3DXVECTOR3 eye = c.position + Ahead(c.rotation, s * F(w[0]), F(w[1]));
  eye.y += F(w[2]);
  D3DXVECTOR3 target = c.position + Ahead(c.rotation, s * F(w[3]), F(w[4]));
  target.y += F(w[5]);
  camera->MoveEye(&eye, static_cast<unsigned>(w[6]));
  camera->MoveTarget(&target, static_cast<unsigned>(w[6]));
  return R::kContinue;
}

R CameraAroundRight(ActionRun& run, const int* w) { return CameraAround(run, w, 1.0f); }

R CameraAroundRandom(ActionRun& run, const int* w) {
  // A gameplay draw: both machines of a network battle see the same shot.
  const bool odd = g_pManageRandom != nullptr && (g_pManageRandom->Next() & 1) != 0;
  return CameraAround(run, w, odd ? -1.0f : 1.0f);
}

R CameraAroundMirror(ActionRun& run, const int* w) {
  // A nonzero mirror keeps the angles and zero flips them.
  return CameraAround(run, w, run.self.mirror != 0 ? 1.0f : -1.0f);
}

R Shake(ActionRun& run, const int* w) {
  // Gives both cameras the same amplitude and step count, skipping any that is null.
  for (CManageCamera* camera : {run.links.camera, run.links.fixedCamera}) {
    if (camera == nullptr) continue;
    camera->shakeAmplitude = F(w[0]);
    camera->shakeSteps = static_cast<unsigned>(w[1]);
  }
  return R::kContinue;
}

R CameraTurn(ActionRun& run, const int* w) {
  if (CManageCamera* camera = run.links.fixedCamera) {
    const D3DXVECTOR3 turn(0.0f, F(w[0]), 0.0f);
    camera->RotateEye(&turn, static_cast<unsigned>(w[1]), 0.0f, 0.0f);
  }
  return R::kContinue;
}

R CameraTurnRise(ActionRun& run, const int* w) {
  if (CManageCamera* camera = run.links.fixedCamera) {
    const D3DXVECTOR3 turn(0.0f, F(w[0]), 0.0f);
    // Same as CameraTurn but passes w[2] and w[3] where CameraTurn passes zeros.
    camera->RotateEye(&turn, static_cast<unsigned>(w[1]), F(w[2]), F(w[3]));
  }
  return R::kContinue;
}

R FieldShown(ActionRun& run, const int* w) {
  // Display index 0 here and index 1 in FieldEffectsShown.
  SetFieldDisplay(run.links.field, 0, w[0] != 0);
  return R::kContinue;
}

R FieldEffectsShown(ActionRun& run, const int* w) {
  SetFieldDisplay(run.links.field, 1, w[0] != 0);
  return R::kContinue;
}

R Sound(ActionRun& run, const int* w) {
  CManageGameSystem* system = run.links.gameSystem;
  // Fails only when a game system exists and PlaySe fails. With no system the sound is skipped
  // silently.
  return system != nullptr && FAILED(system->PlaySe(w[0])) ? R::kFail : R::kContinue;
}

// Opcodes 75 and 76: a voice by chance p percent, unless one still sounds
// (p = 100 plays whatever the cooldown).
R PlayVoice(ActionRun& run, int v, int p, int r) {
  CCharacter& c = run.self;
  // A running cooldown blocks every voice except p = 100.
  if (c.voiceCooldown > 0 && p != 100) return R::kContinue;
  // Rand() % 100 runs from 0 to 99, so p = 30 plays on draws 0 to 29. p = 100 always plays and p
  // <= 0 never does.
  if (p <= vq::Rand() % 100) return R::kContinue;
  CManageGameSystem* system = run.links.gameSystem;
  if (system != nullptr && FAILED(system->PlayVoice(v))) return R::kFail;
  // A positive r fixes the cooldown. Otherwise voices below 3000 use their length when a system
  // exists, and all others get 0.
  if (r > 0)
    c.voiceCooldown = r;
  else
    c.voiceCooldown = v < 3000 && system != nullptr ? system->GetVoiceLength(v) : 0;
  return R::kContinue;
}

R Voice(ActionRun& run, const int* w) { return PlayVoice(run, w[0], w[1], w[2]); }

R VoiceAgainst(ActionRun& run, const int* w) {
  // Plays only against character w[0], with the remaining operands shifted by one.
  if (run.links.opponent->characterNumber != w[0]) return R::kContinue;
  return PlayVoice(run, w[1], w[2], w[3]);
}

constexpr ActionOpcode kRows[] = {
    {60, "FixedCamera", 1, FixedCamera},
    {61, "FixedCameraIfHit", 1, FixedCameraIfHit},
    {62, "CameraMove", 7, CameraMove},
    {63, "CameraAround", 7, CameraAroundRight},
    {64, "CameraAroundRandom", 7, CameraAroundRandom},
    {65, "CameraAroundMirror", 7, CameraAroundMirror},
    {66, "Shake", 2, Shake},
    {67, "CameraTurn", 2, CameraTurn},
    {68, "CameraTurnRise", 4, CameraTurnRise},
    {70, "Sound", 1, Sound},
    {75, "Voice", 3, Voice},
    {76, "VoiceAgainst", 4, VoiceAgainst},
    {200, "FieldShown", 1, FieldShown},
    {201, "FieldEffectsShown", 1, FieldEffectsShown},
};

}  // namespace

}  // namespace action_op

std::span<const ActionOpcode> SceneOpcodes() { return action_op::kRows; }

}  // namespace vq3

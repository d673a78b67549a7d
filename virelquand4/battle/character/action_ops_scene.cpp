// Scene opcodes: the script camera, camera shake, sounds and voices, the light.
#include "platform/core/crt_rand.h"
#include "virelquand4/battle/character/action_ops.h"
#include "virelquand4/battle/character/character.h"
#include "virelquand4/battle/character/character_links.h"
#include "virelquand4/engine/draw/manage_camera.h"
#include "common/files/manage_random.h"

namespace vq4 {

namespace action_op {

using R = ActionResult;

namespace {

// The character's cameraFollow is set even when there is no script camera, so it still matches
// what the script asked for.
void SetFollow(ActionRun& run, int v) {
  const int on = v != 0 ? 1 : 0;
  if (CManageCamera* camera = run.ScriptCamera()) camera->followFlag = on;
  run.self.cameraFollow = on;
}

// The point `d` ahead of the character, `a` degrees off its facing, `h` up.
D3DXVECTOR3 AroundCharacter(const CCharacter& c, int a, int d, int h) {
  D3DXVECTOR3 p = c.position + AheadOf(c.rotation, static_cast<float>(a), static_cast<float>(d));
  p.y += static_cast<float>(h);
  return p;
}

// Opcodes 63 to 65: eye and target placed around the character; `mirror`
// negates both angles.
R CameraAroundCharacter(ActionRun& run, const int* w, bool mirror) {
  CManageCamera* camera = run.ScriptCamera();
  // Without a script camera the opcode does nothing, but the script still goes on.
  if (camera == nullptr) return R::kContinue;
  const int sign = mirror ? -1 : 1;
  const D3DXVECTOR3 eye = AroundCharacter(run.self, sign * w[0], w[1], w[2]);
  const D3DXVECTOR3 target = AroundCharacter(run.self, sign * w[3], w[4], w[5]);
  // Eye and target share the duration w[6]; CameraHome passes 0 to move both at once.
  camera->MoveEye(&eye, static_cast<unsigned>(w[6]));
  camera->MoveTarget(&target, static_cast<unsigned>(w[6]));
  return R::kContinue;
}

}  // namespace

R CameraFollow(ActionRun& run, const int* w) {
  SetFollow(run, w[0]);
  return R::kContinue;
}

R CameraFollowIfHit(ActionRun& run, const int* w) {
  // This acts only when attackResult is 2; any other result leaves both follow flags as they were.
  if (run.self.attackResult == 2) SetFollow(run, w[0]);
  return R::kContinue;
}

R CameraMove(ActionRun& run, const int* w) {
  if (CManageCamera* camera = run.ScriptCamera()) {
    // Unlike the around opcodes, w[0] to w[5] here are world coordinates, not offsets from the
    // character.
    const D3DXVECTOR3 eye(static_cast<float>(w[0]), static_cast<float>(w[1]), static_cast<float>(w[2]));
    const D3DXVECTOR3 target(static_cast<float>(w[3]), static_cast<float>(w[4]), static_cast<float>(w[5]));
    camera->MoveEye(&eye, static_cast<unsigned>(w[6]));
    camera->MoveTarget(&target, static_cast<unsigned>(w[6]));
  }
  return R::kContinue;
}

R CameraAround(ActionRun& run, const int* w) { return CameraAroundCharacter(run, w, false); }

R CameraAroundRandom(ActionRun& run, const int* w) {
  // A gameplay draw: the random table, as both machines of a network battle have it.
  const bool odd = g_pManageRandom != nullptr && (g_pManageRandom->Next() & 1) != 0;
  return CameraAroundCharacter(run, w, odd);
}

// The angles are mirrored when screenSide is 0 and unmirrored on the other side.
R CameraAroundSide(ActionRun& run, const int* w) { return CameraAroundCharacter(run, w, run.self.screenSide == 0); }

R Shake(ActionRun& run, const int* w) {
  // Both cameras get the same amplitude and step count; a missing camera is skipped.
  for (CManageCamera* camera : {run.ScriptCamera(), run.BattleCamera()}) {
    if (camera == nullptr) continue;
    camera->shakeAmplitude = static_cast<float>(w[0]);
    camera->shakeSteps = static_cast<unsigned>(w[1]);
  }
  return R::kContinue;
}

R CameraTurn(ActionRun& run, const int* w) {
  if (CManageCamera* camera = run.ScriptCamera()) {
    const D3DXVECTOR3 angles(0.0f, static_cast<float>(w[0]), 0.0f);
    camera->RotateEye(&angles, static_cast<unsigned>(w[1]), 0.0f, 0.0f);
  }
  return R::kContinue;
}

R CameraTurnRise(ActionRun& run, const int* w) {
  if (CManageCamera* camera = run.ScriptCamera()) {
    const D3DXVECTOR3 angles(0.0f, static_cast<float>(w[0]), 0.0f);
    // This is the same turn as CameraTurn, but with w[2] and w[3] passed where CameraTurn passes
    // 0.
    camera->RotateEye(&angles, static_cast<unsigned>(w[1]), static_cast<float>(w[2]), static_cast<float>(w[3]));
  }
  return R::kContinue;
}

R CameraHome(ActionRun& run, const int*) {
  // The script camera comes back at once to where the battle camera looks from.
  CManageCamera* camera = run.ScriptCamera();
  const CManageCamera* battle = run.BattleCamera();
  if (camera != nullptr && battle != nullptr) {
    camera->MoveEye(&battle->eye, 0);
    camera->MoveTarget(&battle->target, 0);
  }
  return R::kContinue;
}

R Sound(ActionRun& run, const int* w) {
  return FAILED(PlaySoundEffect(run.context, w[0])) ? R::kFail : R::kContinue;
}

R Voice(ActionRun& run, const int* w) {
  CCharacter& c = run.self;
  const int v = w[0];
  const int p = w[1];
  // While the cooldown runs, only a voice with p == 100 gets through.
  if (c.voiceCooldown > 0 && p != 100) return R::kContinue;
  // A sound choice: the runtime's generator, never the random table.
  if (p > vq::Rand() % 100) {
    if (FAILED(PlayVoice(run.context, v))) return R::kFail;
    if (w[2] > 0) {
      c.voiceCooldown = w[2];
    } else {
      // The unsigned test also drops negative numbers, so only voices 0 to 2999 take their own
      // length as cooldown.
      c.voiceCooldown = static_cast<unsigned>(v) < 3000u ? VoiceLength(run.context, v) : 0;
    }
  }
  return R::kContinue;
}

R Light(ActionRun& run, const int* w) {
  CCharacter& c = run.self;
  c.lightPosition = D3DXVECTOR3(static_cast<float>(w[0]), static_cast<float>(w[1]), static_cast<float>(w[2]));
  // w[3] to w[6] are percentages: 100 gives 1.0 and 50 gives 0.5.
  for (int i = 0; i < 4; ++i) c.lightColour[i] = static_cast<float>(w[3 + i]) * 0.01f;
  CManageEffect* background = run.BackgroundEffects();
  // A zero counter means no light effect is bound, so one is added and tied to lightCounter.
  // Otherwise the bound effect is re-pointed at the counter, position, side and colour in slots 0
  // to 3.
  if (c.lightCounter == 0) {
    AddEffectTo(background, -2, 520, nullptr, &c.lightPosition, 0, 0.0f, c.lightColour, nullptr, c.screenSide);
    SetEffectTarget(background, -2, &c.lightCounter, 0);
  } else {
    SetEffectTarget(background, -2, &c.lightCounter, 0);
    SetEffectTarget(background, -2, &c.lightPosition, 1);
    SetEffectTarget(background, -2, &c.screenSide, 2);
    SetEffectTarget(background, -2, c.lightColour, 3);
  }
  // Every call sets the counter to 2000, so the light is renewed each time the opcode runs.
  c.lightCounter = 2000;
  return R::kContinue;
}

R LightFade(ActionRun& run, const int*) {
  // Only a counter at 1000 or more drops to 999; a lower counter is left as it is.
  if (run.self.lightCounter >= 1000) run.self.lightCounter = 999;
  return R::kContinue;
}

}  // namespace action_op

}  // namespace vq4

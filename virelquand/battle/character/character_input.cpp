// Command input: the input history, the command table in order with its
// cancel classes and condition flags, the automatic action, and the screen
// facing the battle shapes each player's word with.
#include "common/core/screen_facing.h"
#include "virelquand/battle/character/character.h"
#include "virelquand/battle/character/input_shaping.h"
#include "virelquand/effect/core/manage_effect.h"
#include "virelquand/engine/base/vector_helpers.h"
#include "virelquand/engine/draw/manage_camera.h"

namespace vq3 {

namespace {

// The cast to unsigned keeps the shift well defined for bit 31 of a negative value.
bool Bit(std::int32_t attributes, int bit) { return (static_cast<std::uint32_t>(attributes) >> bit & 1u) != 0; }

}  // namespace

// Rotates a point 10 units along the fighter's local -z by its rotation. It then asks whether that
// point lies to the right of the fighter's position under the camera's view-projection.
int ScreenFacing(const CCharacter& c, const CManageCamera& camera) {
  const D3DXVECTOR3 ahead(0.0f, 0.0f, -10.0f);
  D3DXVECTOR3 turned;
  RotateVector(&turned, &ahead, &c.rotation);
  return vq::LiesRightOnScreen(vq::CameraViewProjection(camera), c.position, c.position + turned);
}

int ShapeInputWord(int word, int screenFacing) { return vq::RelativeInputWord(word, screenFacing); }

// Returns 1 only if every condition bit set in flags holds, and 0 at the first one that fails.
int CCharacter::CheckCommandFlags(DWORD flags) const {
  const bool boosted = powerUp != 0 || gaugeMode == 3;
  if ((flags & 0x1000) && stagger >= 4) return 0;
  if (flags & 0x2000000) {
    if ((flags & 0x10000) ? variant == 1 : variant == 0) return 0;
  }
  if ((flags & 0x10000000) && !Bit(attributes, 28)) return 0;
  if ((flags & 0x80) && airActions != 0) return 0;
  // The checks below, gauge tests included, run only when some bit of 0xF7F (bits 0 to 6 and 8 to
  // 11) is set.
  if ((flags & 0xF7F) == 0) return 1;
  // Bit 0x2 asks for the air: a fighter at height 0 is refused. Without it, a fighter above the
  // ground or with attribute bit 1 is refused.
  if (flags & 0x2) {
    if (position.y == 0.0f) return 0;
  } else if (position.y > 0.0f || Bit(attributes, 1)) {
    return 0;
  }
  // Setting 0x1 and 0x100 together leaves attribute bit 0 unchecked. Alone, 0x1 needs the bit set
  // and 0x100 needs it clear.
  if ((flags & 0x1) && !(flags & 0x100) && !Bit(attributes, 0)) return 0;
  if ((flags & 0x100) && !(flags & 0x1) && Bit(attributes, 0)) return 0;
  if ((flags & 0x4) && !Bit(attributes, 2)) return 0;
  if ((flags & 0x8) && !Bit(attributes, 3)) return 0;
  if ((flags & 0x800) && airActions <= 0) return 0;
  if ((flags & 0x2000) &&
      (gaugeBlock > 0 || gaugeP < 10000.0f || !Bit(attributes, 13) || used[34] != 0 || used[35] != 0))
    return 0;
  if ((flags & 0x800000) && (!boosted || gaugeP < 10000.0f)) return 0;
  if ((flags & 0x4000) && (gaugeP < 2000.0f || !Bit(attributes, 13) || !gaugeRule1 || !gaugeRule2)) return 0;
  if ((flags & 0x8000) && (variant != 1 || gaugeP < 4000.0f || !Bit(attributes, 13) || !gaugeRule1)) return 0;
  if ((flags & 0x4000000) && (gaugeP < 8000.0f || !Bit(attributes, 13))) return 0;
  if (flags & 0x20000000) {
    if (variant != 0 || gaugeP < 4000.0f || !Bit(attributes, 13)) return 0;
    if ((flags & 0x8000000) && gaugeP < 6000.0f) return 0;
  }
  // Integer percent of 8000: gaugeB 3999 gives 49, which passes 0x10 but not 0x20.
  const int percent = gaugeB * 100 / 8000;
  if ((flags & 0x10) && percent < 25) return 0;
  if ((flags & 0x20) && percent < 50) return 0;
  if ((flags & 0x40) && percent < 65) return 0;
  // In training, earlier power-ups do not bar another.
  if ((flags & 0x80000000) && (powerUp != 0 || !Bit(attributes, 31) || (!training && powerUpCount != 0))) return 0;
  if ((flags & 0x200000) && damageReceived == 0) return 0;
  if ((flags & 0x400000) && position.y < 8.0f) return 0;
  if ((flags & 0x400) && (invulnerable > 0 || Bit(attributes, 2))) return 0;
  return 1;
}

// Gates a command on the cancel class the command gives the current action, then on CheckCondition
// and CheckCommandFlags.
int CCharacter::CanUseCommand(DWORD flags, const CommandRecord& command) {
  if (static_cast<unsigned>(action) >= static_cast<unsigned>(kActionCount)) return 0;
  const int cancel = command.cancel[static_cast<std::size_t>(action)];
  if (cancel == 0) return 0;
  // commandMode 2 and 5 allow only cancel class 3.
  if ((commandMode == 2 || commandMode == 5) && cancel != 3) return 0;
  if (cancel == 8 && (cancelWindow8 <= 0 || commandMode != 0)) return 0;
  if (cancel == 9 && cancelWindow9 <= 0) return 0;
  if (cancel == 4 && ((powerUp == 0 && gaugeMode != 3) || gaugeB < 1200)) return 0;
  if (cancel == 5 && variant != 0) return 0;
  if (cancel == 6 && variant != 1) return 0;
  // Class 1 may re-enter an action already used. Classes 2 and above need a target not used since
  // the last ResetScript, because ChangeAction sets the flag.
  if (cancel >= 2) {
    // A target past the actions cannot be entered: as good as used.
    if (static_cast<unsigned>(command.action) >= static_cast<unsigned>(kActionCount)) return 0;
    if (used[command.action] != 0) return 0;
  }
  if (CheckCondition(flags) == 0) return 0;
  return CheckCommandFlags(flags);
}

HRESULT CCharacter::StartCommand(const CommandRecord& command, CManageCamera* fixedCamera,
                                 CManageEffect* systemEffects, CManageEffect* backgroundEffects,
                                 CManageGameSystem* gameSystem, CCharacter* opponent) {
  // This repeats CanUseCommand's class lookup, so class 4 has already proved gaugeB is at least
  // 1200.
  if (static_cast<unsigned>(action) < static_cast<unsigned>(kActionCount) &&
      command.cancel[static_cast<std::size_t>(action)] == 4) {
    // Cancel class 4 costs gauge B, with its flash and pose.
    if (systemEffects != nullptr) systemEffects->AddBasic(9999, 137, &PointFor(kBodyPoint)->x, 1, 1);
    // A spend of 1200 is past AddGauge's 800 threshold, so it also shows on the spend display for
    // 120 frames.
    AddGauge(-1200);
    if (mesh && motions.size() > static_cast<std::size_t>(kReactionMotion))
      mesh->SetMotion(motions[kReactionMotion].name.c_str());
    if (fixedCamera != nullptr) fixedCamera->followFlag = 0;
    fixedCameraFlag = 0;
  }
  // Scale reset 1 sets the action damage scale back to 1 unless this is a parry's super cancel.
  if (FAILED(ChangeAction(command.action, fixedCamera, systemEffects, backgroundEffects, gameSystem, opponent, 1)))
    return E_FAIL;
  // Set only after the action change succeeds; ProcessAction clears it every frame.
  commandAction = command.action;
  return S_OK;
}

HRESULT CCharacter::TakeInput(int word, int skip, CManageCamera* fixedCamera, CManageEffect* systemEffects,
                              CManageEffect* backgroundEffects, CManageGameSystem* gameSystem, CCharacter* opponent) {
  lastInput = word;
  // Forced up is tested last, so it wins over forced down.
  if (forcedDown) lastInput = 0x2;
  if (forcedUp) lastInput = 0x8;
  if (inputs.Push(static_cast<WORD>(lastInput)) < 0) return E_FAIL;
  // Skipped frames still enter the history, so later patterns can match across them.
  if (skip) return S_OK;
  CheckStandby();
  // ChangeAction gives mode 0 only to actions 2 to 5, so other actions take no commands unless a
  // script sets mode 2 or 5.
  if (commandMode != 0 && commandMode != 2 && commandMode != 5) return S_OK;
  for (const CommandRecord& command : commands) {
    if (!CanUseCommand(command.flags, command)) continue;
    // FindCommand returns 0 for a match, a negative value for an error, and any other value for no
    // match.
    const int found =
        inputs.FindCommand(command.pattern.data(), static_cast<int>(command.pattern.size()), command.window);
    if (found < 0) return E_FAIL;
    if (found != 0) continue;
    // The first command that matches decides; target 0 starts nothing.
    if (command.action == 0) return S_OK;
    return StartCommand(command, fixedCamera, systemEffects, backgroundEffects, gameSystem, opponent);
  }
  return S_OK;
}

// While nothing stops the fighter and an automatic level is set, it enters action autoLevel + 42:
// level 1 gives 43 and level 3 gives 45.
HRESULT CCharacter::PreStep(CManageCamera* fixedCamera) {
  CheckStandby();
  if (stopCounter != 0 || autoLevel <= 0 || !autoAction) return S_OK;
  for (const CommandRecord& command : commands) {
    // Only the first record whose target is 44 is considered. Its cancel classes, checked with
    // flags 0, gate every automatic level.
    if (command.action != 44) continue;
    if (CanUseCommand(0, command)) ChangeAction(autoLevel + 42, fixedCamera, nullptr, nullptr, nullptr, nullptr, 1);
    break;
  }
  return S_OK;
}

}  // namespace vq3

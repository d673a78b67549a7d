// Command input: the step's input word enters the history and completes a
// command; which commands may start from the current action; the automatic
// recovery of training.
#include "virelquand4/battle/character/character.h"
#include "virelquand4/battle/character/character_links.h"
#include "virelquand4/engine/draw/manage_camera.h"

namespace vq4 {

namespace {

// Availability codes of a command, one per current action.
enum Availability {
  kNever = 0,
  kAlways = 1,
  kOnce = 2,           // once until the used-action flags are cleared
  kCancel = 3,         // as kOnce; the only code a cancel state of 2 or 5 allows
  kSpiritCost = 4,     // powered up, 1200 spirit, which starting it costs
  kVariant0 = 5,
  kVariant1 = 6,
  kPermission2 = 8,    // while permission counter 2 runs in cancel state 0
  kPermission1 = 9,    // while permission counter 1 runs
};

constexpr float kCommandSpirit = 1200.0f;

// The cancel states in which commands and the computer may start actions.
bool AcceptsCommands(int cancelState) { return cancelState == 0 || cancelState == 2 || cancelState == 5; }

int AvailabilityOf(const CCharacter& c, const CharacterCommand& command) {
  if (c.currentAction < 0 || c.currentAction >= CCharacter::kActionCount) return kNever;
  return command.availability[static_cast<std::size_t>(c.currentAction)];
}

bool Used(const CCharacter& c, int action) {
  return action >= 0 && action < CCharacter::kActionCount && c.used[action] != 0;
}

}  // namespace

HRESULT CCharacter::ProcessInput(int word, int historyOnly) {
  inputWord = word;
  if (forcedDown != 0) inputWord = 2;
  if (forcedUp != 0) inputWord = 8;
  inputs.Push(static_cast<WORD>(inputWord));
  if (historyOnly != 0) return S_OK;

  MarkRecoveryReady();
  if (!AcceptsCommands(cancelState)) return S_OK;
  for (const CharacterCommand& command : commands) {
    if (!IsCommandAvailable(command.flagsA, command.flagsB, &command)) continue;
    if (inputs.FindCommand(command.pattern.data(), static_cast<int>(command.pattern.size()), command.window) != 0)
      continue;
    // The first command found ends the search, even one without an action.
    return StartCommand(&command);
  }
  return S_OK;
}

HRESULT CCharacter::StartCommand(const CharacterCommand* command) {
  if (command->action == 0) return S_OK;
  if (AvailabilityOf(*this, *command) == kSpiritCost) {
    AddEffectTo(SystemEffects(), -1, 137, &PointFor(1).world, nullptr, 0, 0.0f);
    AddSpirit(-kCommandSpirit);
    if (CManageCamera* camera = context ? context->GetCamera(1) : nullptr) camera->followFlag = 0;
    cameraFollow = 0;
  }
  return FAILED(SetAction(command->action, 1)) ? E_FAIL : S_OK;
}

int CCharacter::IsCommandAvailable(DWORD flagsA, DWORD flagsB, const CharacterCommand* command) {
  const int code = AvailabilityOf(*this, *command);
  if (code == kNever) return 0;
  if ((cancelState == 2 || cancelState == 5) && code != kCancel) return 0;
  switch (code) {
    case kPermission2:
      if (!(permission2 > 0 && cancelState == 0)) return 0;
      break;
    case kPermission1:
      if (!(permission1 > 0)) return 0;
      break;
    case kSpiritCost:
      if (!((powerUpMode != 0 || ruleMode == 3) && spirit >= kCommandSpirit)) return 0;
      break;
    case kVariant0:
      if (descriptor.variant != 0) return 0;
      break;
    case kVariant1:
      if (descriptor.variant != 1) return 0;
      break;
    default:
      break;
  }
  if (code >= kOnce && Used(*this, command->action)) return 0;
  if (CheckCondition(flagsA, flagsB) == 0) return 0;
  return CheckCommandFlags(flagsA, flagsB);
}

int CCharacter::CheckCommandFlags(DWORD a, DWORD b) const {
  if (a == 0 && b == 0) return 1;
  const bool onFloor = position.y <= 0.0f;
  // Flags A: the variant, the gauges, the state of the fight.
  struct Need {
    DWORD bit;
    bool holds;
  };
  const Need needsA[] = {
      {0x1, descriptor.variant == 0},
      {0x2, descriptor.variant == 1},
      {0x10, spirit >= 2000.0f},
      {0x20, spirit >= 4000.0f},
      {0x40, spirit >= 5200.0f},
      {0x100, power >= 2000.0f && justGuard != 0},
      {0x200, power >= 4000.0f},
      {0x1000, power >= 8000.0f},
      {0x2000, power >= 10000.0f && stepTimers[kTimerAirGuardFailure] == 0 && used[58] == 0 &&
                   (actionFlags & 0x20) == 0},
      {0x4000, powerUpMode == 0 && (actionFlags & 0x800) != 0 && (regeneration != 0 || powerUpCount == 0)},
      {0x8000, (powerUpMode != 0 || ruleMode == 3) && power >= 10000.0f},
      {0x1000000, stunCounter <= 3},
      {0x2000000, chain != 0},
      {0x4000000, chain == 0},
      {0x8000000, damageTaken != 0},
      {0x10000000, evadeCounter == 0 && (actionFlags & 0x10) == 0},
      {0x40000000, position.y >= 8.0f},
  };
  for (const Need& n : needsA) {
    if ((a & n.bit) != 0 && !n.holds) return 0;
  }
  // Flags B: where the body is and the action flags.
  const DWORD floorBits = b & 0x3;
  const Need needsB[] = {
      {0x1, onFloor && (floorBits == 0x3 || (actionFlags & 0x2) == 0)},
      {0x2, onFloor && (floorBits == 0x3 || (actionFlags & 0x2) != 0)},
      {0x4, !onFloor},
      {0x10, (actionFlags & 0x10) != 0},
      {0x100, (actionFlags & 0x100) != 0},
      {0x200, (actionFlags & 0x200) != 0},
      {0x400, (actionFlags & 0x400) != 0},
      {0x1000, (actionFlags & 0x1000) != 0},
  };
  for (const Need& n : needsB) {
    if ((b & n.bit) != 0 && !n.holds) return 0;
  }
  return 1;
}

int CCharacter::MarkRecoveryReady() {
  if (currentAction != 31 || cancelState != 0 || recovery1 != 0 || recovery2 != 0) return 0;
  recoveryReady = 1;
  return 1;
}

HRESULT CCharacter::CheckRecovery() {
  MarkRecoveryReady();
  if (pauseCounter != 0 || recoveryChoice < 1 || recoveryChoice > 3 || recoveryReady == 0) return S_OK;
  for (const CharacterCommand& command : commands) {
    if (command.action != 40) continue;
    if (IsCommandAvailable(0, 0, &command)) return FAILED(SetAction(38 + recoveryChoice, 1)) ? E_FAIL : S_OK;
    return S_OK;
  }
  return S_OK;
}

}  // namespace vq4

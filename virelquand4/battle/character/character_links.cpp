/*
 * Forwards a character's requests to the effect, sound, attack and field managers. Each wrapper
 * returns S_OK (or 0) without acting when its manager, context or sound object is null.
 * AddEffectTo drops the const of colour and second because the manager's Add takes non-const
 * pointers. DeleteAttacksByKey calls only the attack manager when there is one and leaves its
 * effects argument unused. It deletes effects directly only when attacks is null.
 */
#include "virelquand4/battle/character/character_links.h"

#include "virelquand4/battle/attack/manage_attack.h"
#include "virelquand4/battle/field/manage_field.h"
#include "virelquand4/effect/core/manage_effect.h"
#include "virelquand4/game/system/manage_sound.h"
#include "virelquand4/game/system/manage_system.h"

namespace vq4 {

HRESULT AddEffectTo(CManageEffect* manager, int key, int number, const D3DVECTOR* position, const D3DVECTOR* vector,
                    int n, float x, const float* colour, const D3DVECTOR* second, int m) {
  if (!manager) return S_OK;
  return manager->Add(key, number, position, vector, n, x, const_cast<float*>(colour),
                      const_cast<D3DVECTOR*>(second), m);
}

HRESULT DeleteEffectsByKey(CManageEffect* manager, int key) { return manager ? manager->DeleteByKey(key) : S_OK; }

HRESULT SetEffectTarget(CManageEffect* manager, int key, void* pointer, int type) {
  return manager ? manager->SetTarget(key, pointer, type) : S_OK;
}

// The context must be non-null before its sound member is read, which the && order guarantees.
HRESULT PlaySoundEffect(CManageSystem* context, int number) {
  return context && context->sound ? context->sound->PlaySe(number) : S_OK;
}

HRESULT PlayVoice(CManageSystem* context, int number) {
  return context && context->sound ? context->sound->PlayVoice(number) : S_OK;
}

int VoiceLength(CManageSystem* context, int number) {
  return context && context->sound ? context->sound->GetVoiceLength(number) : 0;
}

int AnyAttackActive(CManageAttack* attacks) { return attacks ? attacks->IsAnyActive() : 0; }

HRESULT DeleteAttacksByKey(CManageAttack* attacks, CManageEffect* effects, int key) {
  // The attack manager deletes the effects of the key with the attacks.
  if (attacks) return attacks->DeleteByKey(key);
  return DeleteEffectsByKey(effects, key);
}

void SetFieldEffectFlag(CManageSystem* context, int on) {
  // The flag is left untouched when there is no context or the context returns no field manager.
  CManageField* field = context ? context->GetFieldManager() : nullptr;
  if (field) field->fieldEffectFlag = on;
}

}  // namespace vq4

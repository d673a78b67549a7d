#pragma once
// A character's calls into the battle's objects: effects, sounds and its
// attack manager. Each is quiet (0) when the object is absent, so a character
// steps with as much of a battle around it as there is (a headless runner has
// no effects and no sound).
#include "platform/core/d3dtypes.h"
#include "platform/core/win32_types.h"

namespace vq4 {

class CManageAttack;
class CManageEffect;
class CManageSystem;

// CManageEffect::Add; colour is four floats or null.
HRESULT AddEffectTo(CManageEffect* manager, int key, int number, const D3DVECTOR* position, const D3DVECTOR* vector,
                    int n, float x, const float* colour = nullptr, const D3DVECTOR* second = nullptr, int m = 0);
HRESULT DeleteEffectsByKey(CManageEffect* manager, int key);
HRESULT SetEffectTarget(CManageEffect* manager, int key, void* pointer, int type);

HRESULT PlaySoundEffect(CManageSystem* context, int number);
HRESULT PlayVoice(CManageSystem* context, int number);
// The voice table's length for a voice number, 0 without a sound manager.
int VoiceLength(CManageSystem* context, int number);

// The attack manager's answers the scripts need. 1 when any attack of the
// manager is active.
int AnyAttackActive(CManageAttack* attacks);
// Deletes the attacks of the key and, with them, the effects they added to
// the player's effect manager.
HRESULT DeleteAttacksByKey(CManageAttack* attacks, CManageEffect* effects, int key);
// The stage manager's field-effect flag: the battle draws the field's
// ambient effects only while it is set.
void SetFieldEffectFlag(CManageSystem* context, int on);

}  // namespace vq4

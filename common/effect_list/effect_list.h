#pragma once
// The list core of the effect managers of both editions and of the attack
// manager: an owned, singly linked list of objects in the order they were
// added, with the delete, update and draw walks and the destruction that the
// managers share. It knows no numbers; Effect needs a public `Effect* next`,
// virtual `Update()` and `Draw()` returning HRESULT, and a virtual destructor.
#include "common/core/log.h"
#include "platform/core/win32_types.h"

namespace vq {

extern const char kEffectDeleteEmptyText[];
extern const char kEffectDeleteMissingText[];
extern const char kEffectUpdateDeleteFailedText[];
extern const char kEffectUpdateFailedText[];

// The log lines of one manager's list (the effect managers' by default).
struct ListTexts {
  const char* deleteEmpty;         // shown
  const char* deleteMissing;       // shown
  const char* updateDeleteFailed;  // silent
  const char* updateFailed;        // silent
};
extern const ListTexts kEffectListTexts;

template <class Effect>
class EffectList {
 public:
  explicit EffectList(const ListTexts& texts = kEffectListTexts) : texts_(texts) {}
  ~EffectList() { Clear(); }
  EffectList(const EffectList&) = delete;
  EffectList& operator=(const EffectList&) = delete;

  Effect* Head() const { return head_; }

  // Takes ownership; the effect goes after the last one (a walk to the tail).
  void Append(Effect* effect) {
    effect->next = nullptr;
    if (!head_) {
      head_ = effect;
      return;
    }
    Effect* last = head_;
    while (last->next) last = last->next;
    last->next = effect;
  }

  // Unlinks and destroys the effect; E_FAIL (shown) when the list is empty
  // or the effect is not in it.
  HRESULT Delete(Effect* effect) {
    const HRESULT result = Unlink(effect);
    if (result == 0) delete effect;
    return result;
  }

  // Takes the effect out of the list without destroying it: the caller owns
  // it from then on. Fails and logs as Delete does.
  HRESULT Unlink(Effect* effect) {
    if (!head_) {
      WriteLog(1, 1, texts_.deleteEmpty);
      return E_FAIL;
    }
    if (!effect) {
      WriteLog(1, 1, texts_.deleteMissing);
      return E_FAIL;
    }
    if (head_ == effect) {
      head_ = effect->next;
      return 0;
    }
    for (Effect* before = head_; before; before = before->next) {
      if (before->next == effect) {
        before->next = effect->next;
        return 0;
      }
    }
    WriteLog(1, 1, texts_.deleteMissing);
    return E_FAIL;
  }

  // Deletes every effect the predicate picks; the walk takes the next effect
  // before deleting, so it goes on past every deletion.
  template <class Pick>
  void DeleteIf(Pick pick) {
    for (Effect* effect = head_; effect;) {
      Effect* after = effect->next;
      if (pick(*effect)) Delete(effect);
      effect = after;
    }
  }

  template <class Visit>
  void ForEach(Visit visit) const {
    for (Effect* effect = head_; effect; effect = effect->next) visit(*effect);
  }

  // One step of every effect, oldest first. A finished effect is deleted and
  // the walk goes on after it; a failing one stops the walk (silent log).
  HRESULT Update() {
    return Update([this](Effect* effect) { return Delete(effect); });
  }

  // The same walk, with the owner's own way of removing a finished effect
  // (remove(effect) -> HRESULT; it must take the effect out of this list).
  template <class Remove>
  HRESULT Update(Remove remove) {
    for (Effect* effect = head_; effect;) {
      HRESULT result = effect->Update();
      if (result == 0) {
        // Read only now: the update may have deleted the effect after it.
        effect = effect->next;
        continue;
      }
      if (result == 1) {
        Effect* after = effect->next;
        if (FAILED(remove(effect))) {
          WriteLog(0, 1, texts_.updateDeleteFailed);
          return E_FAIL;
        }
        effect = after;
        continue;
      }
      WriteLog(0, 1, texts_.updateFailed);
      return result;
    }
    return 0;
  }

  // Draws oldest first; the first negative result stops with E_FAIL.
  HRESULT Draw() const {
    for (Effect* effect = head_; effect; effect = effect->next) {
      if (FAILED(effect->Draw())) return E_FAIL;
    }
    return 0;
  }

  // Destroys every effect, head first; nothing is logged.
  void Clear() {
    while (head_) {
      Effect* first = head_;
      head_ = first->next;
      delete first;
    }
  }

 private:
  const ListTexts& texts_;
  Effect* head_ = nullptr;
};

}  // namespace vq

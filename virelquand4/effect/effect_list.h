#pragma once
// The list core of the effect managers of both editions: an owned, singly
// linked list of effects in the order they were added, with the delete,
// update and draw walks and the destruction that the two managers share.
// It knows no effect numbers; Effect needs a public `Effect* next`, virtual
// `Update()` and `Draw()` returning HRESULT, and a virtual destructor.
#include "platform/core/win32_types.h"
#include "virelquand4/engine/log.h"

namespace vq {

extern const char kEffectDeleteEmptyText[];
extern const char kEffectDeleteMissingText[];
extern const char kEffectUpdateDeleteFailedText[];
extern const char kEffectUpdateFailedText[];

template <class Effect>
class EffectList {
 public:
  EffectList() = default;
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
    if (!head_) {
      WriteLog(1, 1, kEffectDeleteEmptyText);
      return E_FAIL;
    }
    if (!effect) {
      WriteLog(1, 1, kEffectDeleteMissingText);
      return E_FAIL;
    }
    if (head_ == effect) {
      head_ = effect->next;
      delete effect;
      return 0;
    }
    for (Effect* before = head_; before; before = before->next) {
      if (before->next == effect) {
        before->next = effect->next;
        delete effect;
        return 0;
      }
    }
    WriteLog(1, 1, kEffectDeleteMissingText);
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
    for (Effect* effect = head_; effect;) {
      HRESULT result = effect->Update();
      if (result == 0) {
        // Read only now: the update may have deleted the effect after it.
        effect = effect->next;
        continue;
      }
      if (result == 1) {
        Effect* after = effect->next;
        if (FAILED(Delete(effect))) {
          WriteLog(0, 1, kEffectUpdateDeleteFailedText);
          return E_FAIL;
        }
        effect = after;
        continue;
      }
      WriteLog(0, 1, kEffectUpdateFailedText);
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
  Effect* head_ = nullptr;
};

}  // namespace vq

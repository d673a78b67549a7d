// The summons that strike with the weapon in hand: 1809 (three swings and a
// follow-up), 1810 (placed beyond its target, charging back), 1813 and 1814
// (one swing each).
#include <cmath>
#include <numbers>

#include "virelquand/battle/attack/classes/summon/attack_summons.h"
#include "virelquand/battle/attack/core/attack_helpers.h"

namespace vq3 {

namespace {

// Frames first..last of the life, inclusive.
bool Between(unsigned int frame, unsigned int first, unsigned int last) { return frame >= first && frame <= last; }

// The summoner's state word: bit 2 keeps the follow-up from hurting.
constexpr int kNoFollowUp = 4;

}  // namespace

void CStrikeSummon::Stride(const D3DXVECTOR3& step) {
  // The step is in the figure's own frame; turning it by the figure's angles moves the figure in
  // the world.
  figurePosition_ += attack::Turned(step, figureAngles_);
  PutOnBones();
}

void CStrikeSummon::PutOnBones() {
  // The bones are read after BeginStep's motion step, so the weapon, the trail and the hit sphere
  // follow this frame's pose.
  HoldWeapon(BoneInWorld(summon::kHand), summon::kHand);
  trailA_ = BoneInWorld(summon::kBladeTip);
  trailB_ = BoneInWorld(summon::kHand);
  position = BoneInWorld(summon::kBlade);
}

HRESULT CStrikeSummon::Window(unsigned int from, unsigned int to) {
  // The sound plays only when the window opens on an inactive attack; the window closes on frame
  // `to` whatever the state.
  if (frame == from && !active) {
    if (FAILED(attack::PlaySound(*this, battle_sound::kSummonSwing))) return E_FAIL;
    active = 1;
  }
  if (frame == to) active = 0;
  return 0;
}

// ---- 1809 ----

HRESULT CAttack1809::Create(CManageEffect* effectManager, int attackKey, AttackParams* block,
                            const D3DXVECTOR3& offset, const float* angles) {
  return CreateSummon(effectManager, attackKey, block, offset, angles,
                      {summon::kFigure18, "act03", summon::kWeapon18});
}

HRESULT CAttack1809::SetLink(const int* word) {
  // A null word returns 1 and keeps nothing.
  if (!word) return 1;
  KeepLink(word);
  return 0;
}

HRESULT CAttack1809::Update() {
  // The hit flag of the last judgement; the step clears it.
  if (hitFlag == 1) latch_ = 1;
  if (BeginStep(Fade::kFigureAndWeapon) == 1) return 1;

  D3DXVECTOR3 step(0.0f, 0.0f, -0.5f);
  // A y of exactly 1.0 strides 1.5 a frame; from frame 48 the figure rises 0.5 a frame, and after
  // frame 60 it rises 0.3, drifting 0.25 each frame.
  if (figurePosition_.y == 1.0f)
    step = D3DXVECTOR3(0.0f, 0.0f, -1.5f);
  else if (frame > 60)
    step = D3DXVECTOR3(0.0f, 0.3f, -0.25f);
  else if (frame >= 48)
    step = D3DXVECTOR3(0.0f, 0.5f, -0.25f);
  Stride(step);

  if (FAILED(Window(22, 27))) return E_FAIL;
  // The follow-up starts at frame 30 only when unheld, with a hit latched and rehitWait above 0.
  if (frame == 30 && unheld_ && rehitWait > 0 && latch_) {
    // Bit 2 of the summoner's word blocks the follow-up by setting kind 0. Otherwise the figure is
    // lifted to 1.1, which makes risen true and opens the frame-40 swing, and the hit data and
    // duration (75) are rewritten.
    if (LinkWord() && (*LinkWord() & kNoFollowUp)) {
      params.kind = 0;
    } else {
      params.reactionFlags = 0;
      Motion("act04");
      figurePosition_.y = 1.1f;
      params.kind = 1;
      params.hitProration = 0.03f;
      params.duration = 75;
      params.knockVertical = 70.0f;
      rehitWait = 0;
    }
  }
  // risen becomes true after the follow-up lifts the figure to 1.1, and can also become true once
  // the rise from frame 48 takes y above 1.
  const bool risen = figurePosition_.y > 1.0f;
  // The second swing opens at 40 only when risen; the close at 52 does not check it.
  if (frame == 40 && !active && risen) {
    if (FAILED(attack::PlaySound(*this, battle_sound::kSummonSwing))) return E_FAIL;
    active = 1;
  }
  if (frame == 52) active = 0;
  // Frame 62 starts the third swing in act05 with new hit data and a duration of 120, when unheld.
  if (frame == 62 && unheld_) {
    Motion("act05");
    params.duration = 120;
    params.hitStop = 0;
    rehitWait = 0;
    params.hitProration = 0.1f;
    params.level = 1;
    params.knockVertical = 35.0f;
  }
  if (FAILED(Window(67, 79))) return E_FAIL;

  if (unheld_) {
    // Each trail matches a swing: frame 10 for the first, 40 for the risen second, 62 for the
    // third.
    if (frame == 10 && FAILED(Trail(20, 10))) return E_FAIL;
    if (frame == 40 && risen && FAILED(Trail(25, 15))) return E_FAIL;
    if (frame == 62 && FAILED(Trail(25, 15))) return E_FAIL;
    // Sparks every third frame and through each swing; the third swing's sparks run to frame 82,
    // past its close at 79.
    if (frame % 3 == 1 || Between(frame, 22, 27) || (Between(frame, 40, 55) && risen) || Between(frame, 67, 82))
      Sparks();
  }
  PlaceFigure();
  return 0;
}

// ---- 1810 ----

HRESULT CAttack1810::Create(CManageEffect* effectManager, int attackKey, AttackParams* block,
                            const D3DXVECTOR3& offset) {
  if (FAILED(CreateSummon(effectManager, attackKey, block, offset, nullptr,
                          {summon::kFigure18, "act06", summon::kWeapon18})))
    return E_FAIL;
  // start_ is where the summon was called; SetTarget measures the way from there.
  start_ = offset;
  return 0;
}

HRESULT CAttack1810::SetTarget(const float* point) {
  // A null point returns 1; the figure is never placed, and Update leaves it where it was called.
  if (!point) return 1;
  D3DXVECTOR3 away = attack::Vec(point) - start_;
  away.y = 0.0f;
  const D3DXVECTOR3 dir = attack::Direction(D3DXVECTOR3(0, 0, 0), away);
  // Placed 25 past the target along the flat line from the start, at the start's height; charge_
  // points back toward the start at 0.7 a frame.
  figurePosition_ = attack::Vec(point) + dir * 25.0f;
  figurePosition_.y = start_.y;
  charge_ = dir * -0.7f;
  // Facing back along the way it came.
  const float yaw = 90.0f - std::atan2(dir.z, dir.x) * 180.0f / std::numbers::pi_v<float>;
  figureAngles_ = D3DXVECTOR3(0.0f, yaw, 0.0f);
  PlaceFigure();
  placed_ = true;
  const D3DXVECTOR3 flash = figurePosition_ + D3DXVECTOR3(0.0f, 7.0f, 0.0f);
  // Flash 7 above the placed figure.
  if (FAILED(attack::AddEffectWithColour(*this, 0, 1810, flash, nullptr, 40, 30, nullptr))) return E_FAIL;
  hold = 10;
  return 0;
}

HRESULT CAttack1810::Update() {
  if (hitFlag == 1) latch_ = 1;
  if (BeginStep(Fade::kFigureAndWeapon) == 1) return 1;

  // Without a target the figure stays where it was called.
  if (placed_ && unheld_) {
    // The charge runs at 0.525, then 0.7, then 0.35 a frame up to frame 40, about 22 units in all;
    // after frame 65 the figure backs away and rises 1 a frame.
    if (frame <= 15)
      figurePosition_ += charge_ * 0.75f;
    else if (frame <= 30)
      figurePosition_ += charge_;
    else if (frame <= 40)
      figurePosition_ += charge_ * 0.5f;
    else if (frame > 65) {
      figurePosition_ -= charge_;
      figurePosition_.y += 1.0f;
    }
  }
  PutOnBones();

  if (unheld_) {
    // hit needs a latched hit while rehitWait is above 0.
    const bool hit = rehitWait > 0 && latch_;
    if (frame == 25) {
      if (FAILED(attack::PlaySound(*this, battle_sound::kSummonSwing))) return E_FAIL;
      active = 1;
    }
    if (frame == 33) {
      active = 0;
      // The blow's window closes at 33, with effect 1404 at the blade on a hit.
      if (hit && FAILED(attack::AddEffectBasic(*this, -1, 1404, position, 35, 30))) return E_FAIL;
    }
    if (frame == 60) {
      Motion("act07");
      // The rewrite is skipped when knockVertical already holds 40, the value it sets.
      if (hit && params.knockVertical != 40.0f) {
        // The follow-up blow.
        params.knockVertical = 40.0f;
        params.victimFlags = 32;
        params.hitEffectId = 118;
        params.hitSound = battle_sound::kSummonStrikeHit;
        params.duration = 85;
        params.rehitInterval = 100;
        params.knockHorizontal = -50.0f;
        params.radius = 5.0f;
        params.level = 2;
        params.hitProration = 0.36f;
        rehitWait = 0;
        // The throw's words are done with: freed once, the pointer cleared.
        params.wordList.reset();
        // The follow-up turns the hit sphere back on, and Update does not turn it off again.
        active = 1;
      }
    }
    if (frame % 3 == 1) Sparks();
  }
  PlaceFigure();
  return 0;
}

// ---- 1813 ----

HRESULT CAttack1813::Create(CManageEffect* effectManager, int attackKey, AttackParams* block,
                            const D3DXVECTOR3& offset, const float* angles) {
  return CreateSummon(effectManager, attackKey, block, offset, angles,
                      {summon::kFigure18, "act03", summon::kWeapon18});
}

HRESULT CAttack1813::Update() {
  if (BeginStep(Fade::kFigureAndWeapon) == 1) return 1;
  // Strides (0, 0, -1.5) a frame in its own frame, through the swing window 22 to 27.
  Stride(D3DXVECTOR3(0.0f, 0.0f, -1.5f));
  if (FAILED(Window(22, 27))) return E_FAIL;
  if (unheld_) {
    if (frame == 10 && FAILED(Trail(20, 10))) return E_FAIL;
    if (frame % 3 == 1 || Between(frame, 22, 27)) Sparks();
  }
  PlaceFigure();
  return 0;
}

// ---- 1814 ----

HRESULT CAttack1814::Create(CManageEffect* effectManager, int attackKey, AttackParams* block,
                            const D3DXVECTOR3& offset, const float* angles) {
  if (FAILED(CreateSummon(effectManager, attackKey, block, offset, angles,
                          {summon::kFigure18, "act08", summon::kWeapon18})))
    return E_FAIL;
  // Posed in the crouch, then rising into the swing.
  figure_->Advance(1);
  Motion("act04");
  return 0;
}

HRESULT CAttack1814::Update() {
  if (BeginStep(Fade::kFigureAndWeapon) == 1) return 1;
  // Steps (0, 0, -1) in its own frame up to frame 14, then rises 0.5 a frame as it swings from 17
  // to 22.
  Stride(frame <= 14 ? D3DXVECTOR3(0.0f, 0.0f, -1.0f) : D3DXVECTOR3(0.0f, 0.5f, -0.25f));
  if (FAILED(Window(17, 22))) return E_FAIL;
  if (unheld_) {
    // Trail at frame 10, with sparks from 10 to 25 across the swing.
    if (frame == 10 && FAILED(Trail(25, 15))) return E_FAIL;
    if (frame % 3 == 1 || Between(frame, 10, 25)) Sparks();
  }
  PlaceFigure();
  return 0;
}

}  // namespace vq3

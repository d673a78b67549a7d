/*
 * Plays skinned-mesh animations on the CPU. UpdateSkin runs once per frame. It advances the key
 * counter, builds each bone's local matrix from the keys around the frame and chains it onto its
 * parent's combined matrix. The local matrix may be cross-faded from the pose saved in animation
 * 0's first key and swayed by the spring bone. UpdateSkin then records sub-frame samples and
 * rebuilds the first mesh's vertices from its bind pose. Prepare must run after loading to size
 * the pose and sample buffers. SetAnimation resets the key state and may start a cross-fade.
 */
#include "virelquand4/engine/mesh/skin_skeleton.h"

#include <algorithm>
#include <cmath>

#include "common/core/log.h"
#include "virelquand4/engine/base/vector_helpers.h"

namespace vq4 {

namespace {

const char kNoSuchAnimation[] =
    "スキンメッシュクラス：アニメーションの変更：該当するアニメーション名が存在しません。\n";

// A's values when t is 0 or less (no interpolation is paid for), else A to B at t.
void Interpolate(const BoneKey& a, const BoneKey& b, float t, D3DXQUATERNION* q, D3DXVECTOR3* p) {
  // Right after a key step frameCounter_ is 0, so t is 0 and this branch gives the key's own
  // values.
  if (1.0f - t >= 1.0f) {
    *q = a.rotation;
    *p = a.translation;
    return;
  }
  D3DXQuaternionSlerp(q, &a.rotation, &b.rotation, t);
  *p = a.translation * (1.0f - t) + b.translation * t;
}

// u runs from 0 to 1 over the blend; at u 0.25 the result is three quarters source and one quarter
// keyed.
void CrossFade(const BoneKey& source, float u, D3DXQUATERNION* q, D3DXVECTOR3* p) {
  const D3DXQUATERNION keyed = *q;
  D3DXQuaternionSlerp(q, &source.rotation, &keyed, u);
  *p = source.translation * (1.0f - u) + *p * u;
}

void LocalMatrix(const D3DXQUATERNION& q, const D3DXVECTOR3& p, D3DXMATRIX* m) {
  D3DXMatrixRotationQuaternion(m, &q);
  m->_41 = p.x;
  m->_42 = p.y;
  m->_43 = p.z;
}

}  // namespace

SkinSkeleton::SkinSkeleton() {
  // Bone -1 matches no bone index, so no bone sways until a real spring bone is set.
  SpringBoneParams none{};
  none.bone = -1;
  none.carry = 1.0f;
  SetSpringBone(&none);
}

void SkinSkeleton::Clear() {
  bones.clear();
  groups.clear();
  animations.clear();
  pose_.clear();
  sampleMatrices_.clear();
  samplePositions_.clear();
  animationPresent_ = 0;
  currentAnimation_ = currentKey_ = frameCounter_ = 0;
  blendCounter_ = blendLength_ = 0;
}

void SkinSkeleton::Prepare(DWORD sampleCount) {
  sampleCount_ = sampleCount;
  currentKey_ = frameCounter_ = 0;
  blendCounter_ = blendLength_ = 0;
  if (!animations.empty()) {
    animationPresent_ = 1;
    currentAnimation_ = 0;
    pose_.assign(bones.size(), BoneKey{});
  }
  sampleMatrices_.clear();
  samplePositions_.clear();
  if (sampleCount_ > 0) {
    D3DXMATRIX zero{};
    // Each sample gets one block of bone-count matrices. Each block's bone 0 is set to identity,
    // and UpdateSamples never writes it, so every sample chain starts from identity.
    sampleMatrices_.assign(static_cast<std::size_t>(sampleCount_) * bones.size(), zero);
    if (!bones.empty()) {
      for (DWORD s = 0; s < sampleCount_; ++s) sampleMatrices_[s * bones.size()] = IdentityMatrix();
    }
    samplePositions_.assign(static_cast<std::size_t>(sampleCount_) * bones.size() * 3, 0.0f);
  }
}

void SkinSkeleton::CombineBindPose() {
  if (bones.empty()) return;
  bones[0].combined = bones[0].local;
  for (std::size_t b = 1; b < bones.size(); ++b) {
    bones[b].combined = bones[b].local * bones[bones[b].parent].combined;
  }
}

int SkinSkeleton::UpdateSkin(MeshData* mesh, const D3DXMATRIX& world) {
  // With no animations, or before Prepare has started one, the skeleton holds its bind pose and
  // the mesh vertices are left as they are.
  if (animations.empty() || !animationPresent_) {
    CombineBindPose();
    return 0;
  }
  if (mesh == nullptr) return 1;
  const SkinAnimation& animation = animations[currentAnimation_];
  const DWORD keyCount = static_cast<DWORD>(animation.keys.size());
  // An animation without keys has nothing to play: the skeleton rests.
  if (keyCount == 0 || bones.empty() || pose_.size() != bones.size()) {
    // This path is also taken when pose_ no longer matches the bone count that Prepare sized it
    // for.
    CombineBindPose();
    return 0;
  }

  // Key step.
  const DWORD previous = currentKey_;
  ++frameCounter_;
  // The key advances when the frames since the current key reach the next key's time, so keys at 0
  // and 10 step on the tenth frame. When looping, reaching the last key wraps to key 0, so the
  // last key is never the start of a segment.
  if (currentKey_ + 1 < keyCount &&
      animation.keys[previous].time + frameCounter_ >= animation.keys[currentKey_ + 1].time) {
    ++currentKey_;
    frameCounter_ = 0;
    if (currentKey_ == keyCount - 1 && loop_) currentKey_ = 0;
  }

  // Segment.
  Segment seg;
  seg.previous = &animation.keys[previous];
  seg.a = &animation.keys[currentKey_];
  // On the last key without looping the pose stays at that key: b equals a and t is 0.
  if (currentKey_ == keyCount - 1) {
    seg.b = seg.a;
    seg.t = 0.0f;
    seg.length = 1.0f;
    seg.previousLength = 1.0f;
  } else {
    seg.b = &animation.keys[currentKey_ + 1];
    seg.length = static_cast<float>(seg.b->time - seg.a->time);
    // The frames from the key that was current before this frame's step to a; only samples that
    // reach back past a use this.
    seg.previousLength = static_cast<float>(static_cast<DWORD>(seg.a->time - seg.previous->time));
    // With a at 10, b at 20 and frameCounter_ 4, t is 0.4.
    seg.t = static_cast<float>(frameCounter_) / seg.length;
  }

  // Cross-fade from the pose kept in animation 0's first key.
  bool blending = false;
  float u = 0.0f;
  if (blendLength_ > 0) {
    ++blendCounter_;
    // The last blend frame ends the fade. With blendLength 4, the first three frames get u of
    // 0.25, 0.5 and 0.75.
    if (blendCounter_ == blendLength_) {
      blendCounter_ = blendLength_ = 0;
    } else {
      blending = !animations[0].keys.empty();
      u = static_cast<float>(blendCounter_) / static_cast<float>(blendLength_);
    }
  }

  // Bone 0 is never animated; the loops below start from bone 1.
  bones[0].combined = bones[0].local;
  for (std::size_t b = 1; b < bones.size(); ++b) {
    D3DXQUATERNION q;
    D3DXVECTOR3 p;
    Interpolate(seg.a->bones[b], seg.b->bones[b], seg.t, &q, &p);
    if (blending) CrossFade(animations[0].keys[0].bones[b], u, &q, &p);
    D3DXMATRIX m;
    LocalMatrix(q, p, &m);
    const D3DXMATRIX& parent = bones[bones[b].parent].combined;
    // The sway is folded into the local matrix before chaining, so the bone's children inherit it.
    if (static_cast<int>(b) == spring_.bone) MoveSpringBone(&m, parent, world, p);
    bones[b].combined = m * parent;
    // SetAnimation copies this unscaled pose into the cross-fade source.
    BoneKey& kept = pose_[b];
    kept.rotation = q;
    kept.scale = D3DXVECTOR3(1, 1, 1);
    kept.translation = p;
  }

  if (sampleCount_ > 0 && sampleMatrices_.size() == sampleCount_ * bones.size()) {
    UpdateSamples(seg, blending, u, world);
  }
  BlendVertices(mesh);
  return 0;
}

void SkinSkeleton::UpdateSamples(const Segment& seg, bool blending, float u, const D3DXMATRIX& world) {
  const std::size_t count = bones.size();
  for (std::size_t b = 1; b < count; ++b) sampleMatrices_[b] = bones[b].combined;

  for (DWORD s = 1; s < sampleCount_; ++s) {
    const float f = static_cast<float>(s) / static_cast<float>(sampleCount_);
    // Sample s lies s/sampleCount of a frame back. With 4 samples, s 2, t 0.3 and length 10, ts is
    // 0.25.
    const float ts = seg.t - f / seg.length;
    D3DXMATRIX* set = &sampleMatrices_[s * count];
    for (std::size_t b = 1; b < count; ++b) {
      D3DXQUATERNION q;
      D3DXVECTOR3 p;
      const BoneKey& a = seg.a->bones[b];
      if (ts < 0.0f) {
        // Back into the previous segment.
        const float g = f / seg.previousLength;
        const BoneKey& back = seg.previous->bones[b];
        // Turns from a toward the previous key by f over the previous segment's length.
        D3DXQuaternionSlerp(&q, &a.rotation, &back.rotation, g);
        p = a.translation * (1.0f - g) + back.translation * g;
      } else {
        Interpolate(a, seg.b->bones[b], ts, &q, &p);
      }
      if (blending) CrossFade(animations[0].keys[0].bones[b], u, &q, &p);
      D3DXMATRIX m;
      LocalMatrix(q, p, &m);
      // Chains onto this sample's own parent entry, so each sample set is a full skeleton of its
      // own.
      set[b] = m * set[bones[b].parent];
    }
  }

  // Positions, spread back along the model's own movement in this frame.
  const D3DXVECTOR3 now(world._41, world._42, world._43);
  // Moving from x 0 to x 8 with 4 samples gives a step of -2, so sample 2 is shifted by -4.
  const D3DXVECTOR3 step = (previousWorldPosition_ - now) / static_cast<float>(sampleCount_);
  for (DWORD s = 0; s < sampleCount_; ++s) {
    for (std::size_t b = 0; b < count; ++b) {
      const D3DXMATRIX& m = sampleMatrices_[s * count + b];
      float* out = &samplePositions_[(s * count + b) * 3];
      for (int c = 0; c < 3; ++c) {
        out[c] = m._41 * world.m[0][c] + m._42 * world.m[1][c] + m._43 * world.m[2][c] + m._44 * world.m[3][c] +
                 static_cast<float>(s) * (&step.x)[c];
      }
    }
  }
  previousWorldPosition_ = now;
}

void SkinSkeleton::BlendVertices(MeshData* mesh) const {
  std::vector<MeshVertex>& vertices = mesh->vertices;
  const std::vector<MeshVertex>& bind = mesh->bindPose;
  if (bind.size() != vertices.size()) return;
  // Every vertex is rebuilt from zero as a weighted sum. A vertex in no group ends at the origin,
  // and normals are summed without renormalising.
  for (MeshVertex& v : vertices) v.x = v.y = v.z = v.nx = v.ny = v.nz = 0.0f;
  for (const SkinWeightGroup& g : groups) {
    // The bind offset, then the bone's current combined matrix; one matrix moves the position and
    // turns the normal.
    const D3DXMATRIX t = g.offset * bones[g.bone].combined;
    for (std::size_t i = 0; i < g.vertices.size(); ++i) {
      const DWORD index = g.vertices[i];
      const float w = g.weights[i];
      const MeshVertex& from = bind[index];
      MeshVertex& to = vertices[index];
      const D3DXVECTOR3 position(from.x, from.y, from.z), normal(from.nx, from.ny, from.nz);
      D3DXVECTOR4 moved;
      D3DXVec3Transform(&moved, &position, &t);
      D3DXVECTOR3 turned;
      TransformVector3x3(&turned, &normal, &t);
      to.x += w * moved.x;
      to.y += w * moved.y;
      to.z += w * moved.z;
      to.nx += w * turned.x;
      to.ny += w * turned.y;
      to.nz += w * turned.z;
    }
  }
}

void SkinSkeleton::MoveSpringBone(D3DXMATRIX* m, const D3DXMATRIX& parentCombined, const D3DXMATRIX& world,
                                  const D3DXVECTOR3& p) {
  // The bone in world space. base is its origin and rest is the world point of its local (0, 0,
  // -1), so dir is the unit rest direction.
  const D3DXMATRIX w = *m * parentCombined * world;
  const D3DXVECTOR3 base(w._41, w._42, w._43);
  const D3DXVECTOR3 restPoint(0, 0, -1);
  D3DXVECTOR3 rest;
  D3DXVec3TransformCoord(&rest, &restPoint, &w);
  D3DXVECTOR3 dir = rest - base;
  D3DXVec3Normalize(&dir, &dir);

  D3DXVECTOR3 tip;
  // The first call after SetSpringBone puts the tip at rest and leaves the velocity at zero.
  if (springReset_) {
    tip = rest;
  } else {
    // The tip follows the base's movement scaled by (1 - inertia), the last velocity scaled by
    // carry and the pull toward rest. It is then put back one unit from base.
    tip = springTip_ + (springBase_ - base) * (1.0f - spring_.inertia) + springVelocity_ * spring_.carry +
          (rest - springTip_) * spring_.pull;
  }
  D3DXVECTOR3 v = tip - base;
  D3DXVec3Normalize(&v, &v);
  tip = base + v;

  float theta = std::acos(std::clamp(D3DXVec3Dot(&dir, &v), -1.0f, 1.0f));
  const float limit = spring_.limit * D3DX_PI / 180.0f;
  // A tip more than limit degrees from dir is turned back onto the limit about the axis dir × v.
  if (theta > limit) {
    D3DXVECTOR3 axis;
    D3DXVec3Cross(&axis, &dir, &v);
    D3DXVec3Normalize(&axis, &axis);
    RotateVectorAxis(&v, &dir, &axis, limit);
    D3DXVec3Normalize(&v, &v);
    tip = base + v;
    theta = limit;
  }

  if (!springReset_) springVelocity_ = tip - springTip_;
  springReset_ = 0;
  springBase_ = base;
  springTip_ = tip;

  D3DXVECTOR3 axis;
  D3DXVec3Cross(&axis, &dir, &v);
  D3DXVec3Normalize(&axis, &axis);
  D3DXQUATERNION turn;
  // The turn by theta is built in world space and applied to m through w, r and the inverse of w;
  // the translation is then set back to p.
  D3DXQuaternionRotationAxis(&turn, &axis, theta);
  D3DXMATRIX r, inverse;
  D3DXMatrixRotationQuaternion(&r, &turn);
  D3DXMatrixInverse(&inverse, nullptr, &w);
  *m = *m * (w * r * inverse);
  m->_41 = p.x;
  m->_42 = p.y;
  m->_43 = p.z;
}

HRESULT SkinSkeleton::SetAnimation(DWORD index, DWORD blendLength, int loop) {
  // Asking for the animation that is already current changes nothing, not even loop or blend.
  if (index == currentAnimation_) return S_OK;
  // An index beyond the animations would be read by the next step.
  if (index >= animations.size()) return E_INVALIDARG;
  currentAnimation_ = index;
  currentKey_ = 0;
  frameCounter_ = 0;
  blendCounter_ = 0;
  blendLength_ = blendLength;
  loop_ = loop;
  // This overwrites animation 0's own first key, so animation 0 later starts from the saved pose.
  if (blendLength > 0 && !animations[0].keys.empty()) {
    // Animation 0's first key is the cross-fade source from now on.
    std::vector<BoneKey>& source = animations[0].keys[0].bones;
    const std::size_t n = std::min(source.size(), pose_.size());
    for (std::size_t b = 0; b < n; ++b) {
      source[b].rotation = pose_[b].rotation;
      source[b].scale = pose_[b].scale;
      source[b].translation = pose_[b].translation;
    }
  }
  return S_OK;
}

HRESULT SkinSkeleton::ChangeAnimation(const char* name, DWORD blendLength, int loop) {
  for (std::size_t i = 0; i < animations.size(); ++i) {
    if (animations[i].name == name) return SetAnimation(static_cast<DWORD>(i), blendLength, loop);
  }
  WriteLog(1, 1, kNoSuchAnimation);
  return E_INVALIDARG;
}

D3DXMATRIX* SkinSkeleton::GetBoneMatrix(D3DXMATRIX* out, DWORD bone, const D3DXMATRIX& world) const {
  if (bone >= bones.size()) return nullptr;
  *out = bones[bone].combined * world;
  return out;
}

float* SkinSkeleton::GetBonePosition(DWORD sample, DWORD bone) {
  if (sample >= sampleCount_ || bone >= bones.size()) return nullptr;
  // Sample first, then bone, three floats each; the pointer holds until Prepare or Clear reassigns
  // the buffer.
  const std::size_t at = (static_cast<std::size_t>(sample) * bones.size() + bone) * 3;
  return at < samplePositions_.size() ? &samplePositions_[at] : nullptr;
}

HRESULT SkinSkeleton::SetSpringBone(const SpringBoneParams* params) {
  if (params == nullptr) return E_POINTER;
  spring_ = *params;
  springReset_ = 1;
  springBase_ = springTip_ = springVelocity_ = D3DXVECTOR3(0, 0, 0);
  return S_OK;
}

}  // namespace vq4

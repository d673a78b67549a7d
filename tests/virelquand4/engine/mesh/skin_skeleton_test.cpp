/*
 * Tests SkinSkeleton by building a two-bone model with the SMD writers, reading it back with
 * ReadNmdMesh and ReadSmdSkeleton, and stepping UpdateSkin one frame at a time. Rig holds the
 * mesh, the skeleton and a world matrix that persist between steps. Load must succeed before Step
 * is called. The tests check which key is current, the bone pose, the skinned vertices and
 * normals, cross-fades, sub-frame bone positions and spring bones, each against values worked out
 * by hand in the comments.
 */
#include "virelquand4/engine/mesh/skin_skeleton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "demo/writers/mesh_writers.h"
#include "tests/support/log_capture.h"
#include "virelquand4/engine/mesh/mesh_file.h"

using namespace vq4;

namespace {

using writers::SmdBoneKey;
using writers::SmdKey;

D3DXMATRIX Identity() { return IdentityMatrix(); }

D3DXMATRIX Translation(float x, float y, float z) {
  D3DXMATRIX m;
  D3DXMatrixTranslation(&m, x, y, z);
  return m;
}

// A rotation about z, as a key stores it.
std::array<float, 4> RotZ(float degrees) {
  // A key stores half the angle: RotZ(90) gives h = 45 degrees and the quaternion (0, 0, 0.7071,
  // 0.7071).
  const float h = D3DXToRadian(degrees) * 0.5f;
  return {0, 0, std::sin(h), std::cos(h)};
}

// Only bone 1, the arm, gets the given values; bone 0 keeps a default BoneKey. The default
// translation (0, 1, 0) matches the arm's bind, so a key that only turns the arm leaves it one
// unit up.
SmdKey Key(int time, std::array<float, 4> armRotation, std::array<float, 3> armTranslation = {0, 1, 0}) {
  SmdKey k;
  k.time = time;
  k.bones.resize(2);
  k.bones[1].rotation = armRotation;
  k.bones[1].translation = armTranslation;
  return k;
}

// Two bones: the root and an arm one unit up. Vertex 0 at (0, 2, 0) follows
// the arm alone; vertex 1 at (0, 2, 0) is shared half and half with the root.
writers::SmdModel TwoBoneModel() {
  writers::SmdModel m;
  writers::NmdVertex v;
  v.position = {0, 2, 0};
  v.normal = {1, 0, 0};
  m.mesh.vertices = {v, v};
  m.mesh.indices = {0, 1, 0};
  m.bones = {{"root", writers::IdentityMatrix16(), -1}, {"arm", writers::TranslationMatrix16(0, 1, 0), 0}};
  writers::SmdWeightGroup rootGroup;
  rootGroup.bone = 0;
  rootGroup.vertices = {1};
  rootGroup.weights = {0.5f};
  writers::SmdWeightGroup armGroup;
  armGroup.bone = 1;
  armGroup.vertices = {0, 1};
  // Vertex 1's weights across the two groups add up to 1: 0.5 from the root and 0.5 from the arm.
  armGroup.weights = {1.0f, 0.5f};
  armGroup.offset = writers::TranslationMatrix16(0, -1, 0);  // inverse of the arm's bind
  m.groups = {rootGroup, armGroup};
  return m;
}

// A skeleton and its first mesh read from SMD bytes, prepared as the skinned
// model prepares them.
struct Rig {
  MeshData mesh;
  SkinSkeleton skeleton;
  std::string name;
  D3DXMATRIX world = Identity();

  bool Load(const writers::SmdModel& model, DWORD samples = 1) {
    std::vector<std::uint8_t> bytes = writers::BuildSmd(model);
    // Reading starts four bytes into what BuildSmd wrote.
    ByteCursor in(bytes.data() + 4, bytes.size() - 4);
    SmdSkeleton skeletonData;
    // The mesh is read first because ReadSmdSkeleton takes its vertex count.
    if (!ReadNmdMesh(in, &name, &mesh) || !ReadSmdSkeleton(in, mesh.VertexCount(), &skeletonData)) return false;
    skeleton.bones = std::move(skeletonData.bones);
    skeleton.groups = std::move(skeletonData.groups);
    skeleton.animations = std::move(skeletonData.animations);
    mesh.bindPose = mesh.vertices;
    // Prepare runs last, after the bones, groups and animations have been moved into the skeleton.
    skeleton.Prepare(samples);
    return true;
  }
  void Step(int n = 1) {
    // An ASSERT that fails here only leaves Step, so the test goes on; the failure is still
    // recorded.
    for (int i = 0; i < n; ++i) ASSERT_EQ(skeleton.UpdateSkin(&mesh, world), 0);
  }
  D3DXVECTOR3 Vertex(int i) const {
    return D3DXVECTOR3(mesh.vertices[i].x, mesh.vertices[i].y, mesh.vertices[i].z);
  }
  // The angle (degrees) the arm is turned about z, from its pose.
  float ArmAngle() const {
    const D3DXQUATERNION& q = skeleton.pose()[1].rotation;
    // Inverts RotZ: the quaternion from RotZ(90) gives 2·atan2(0.7071, 0.7071) = 90 degrees.
    return D3DXToDegree(2.0f * std::atan2(q.z, q.w));
  }
};

void ExpectNear(const D3DXVECTOR3& got, float x, float y, float z, const char* what) {
  EXPECT_NEAR(got.x, x, 1e-4f) << what;
  EXPECT_NEAR(got.y, y, 1e-4f) << what;
  EXPECT_NEAR(got.z, z, 1e-4f) << what;
}

writers::SmdModel SwingModel() {
  writers::SmdModel m = TwoBoneModel();
  // Keys at frames 0, 10 and 20 turn the arm by 0, 90 and 180 degrees, so it moves 9 degrees per
  // frame.
  m.animations = {{"swing", 0, {Key(0, RotZ(0)), Key(10, RotZ(90)), Key(20, RotZ(180))}}};
  return m;
}

TEST(SkinSkeletonTest, KeysStepAndTheLastKeyIsHeldWithoutLoop) {
  Rig rig;
  ASSERT_TRUE(rig.Load(SwingModel()));
  rig.Step();
  EXPECT_EQ(rig.skeleton.currentKey(), 0u);
  EXPECT_NEAR(rig.ArmAngle(), 9.0f, 1e-3f);  // t = 0.1 between keys 0 and 1
  // After 10 steps in all, key 1 has been reached and the frame counter has gone back to 0.
  rig.Step(9);
  EXPECT_EQ(rig.skeleton.currentKey(), 1u);
  EXPECT_EQ(rig.skeleton.frameCounter(), 0u);
  EXPECT_NEAR(rig.ArmAngle(), 90.0f, 1e-3f);
  rig.Step(10);
  EXPECT_EQ(rig.skeleton.currentKey(), 2u);
  // After 35 steps in all, the last key of a non-looping animation stays current.
  rig.Step(15);
  EXPECT_EQ(rig.skeleton.currentKey(), 2u);
  // At 180 degrees, atan2 can come out as +180 or -180, so only the size of the angle is compared.
  EXPECT_NEAR(std::fabs(rig.ArmAngle()), 180.0f, 1e-3f);
}

TEST(SkinSkeletonTest, LoopingReturnsToKeyZeroAndNeverHoldsTheLastKey) {
  writers::SmdModel model = SwingModel();
  // The second animation copies the keys of the first, so only the loop flag differs.
  model.animations.push_back({"swing-loop", 0, model.animations[0].keys});
  Rig rig;
  ASSERT_TRUE(rig.Load(model));
  // Switches to index 1 with a blend length of 0; the last argument turns looping on.
  ASSERT_EQ(rig.skeleton.SetAnimation(1, 0, 1), S_OK);
  for (int step = 1; step <= 60; ++step) {
    rig.Step();
    // With looping on, the 20-frame animation wraps, so key 0 is current again at steps 20 and 40.
    if (step == 20 || step == 40) {
      EXPECT_EQ(rig.skeleton.currentKey(), 0u) << step;
    }
    EXPECT_LT(std::fabs(rig.ArmAngle()), 179.0f) << "key 2 held at step " << step;
  }
}

TEST(SkinSkeletonTest, ChangingToThePlayingAnimationDoesNotRestartIt) {
  Rig rig;
  ASSERT_TRUE(rig.Load(SwingModel()));
  rig.Step(5);
  EXPECT_EQ(rig.skeleton.ChangeAnimation("swing", 10, 1), S_OK);
  // Asking for the animation that is already playing keeps its frame counter at 5 and starts no
  // blend.
  EXPECT_EQ(rig.skeleton.frameCounter(), 5u);
  EXPECT_EQ(rig.skeleton.blendLength(), 0u);
  // Twenty steps in all end on key 2, where a looping animation would have wrapped to key 0.
  rig.Step(15);
  EXPECT_EQ(rig.skeleton.currentKey(), 2u) << "the loop flag given was ignored";
}

TEST(SkinSkeletonTest, UnknownAnimationNameIsRefusedAndShown) {
  vq::test::LogCapture log;
  Rig rig;
  ASSERT_TRUE(rig.Load(SwingModel()));
  // Names are matched by case, so "Swing" does not find "swing"; exactly one message is shown.
  EXPECT_EQ(rig.skeleton.ChangeAnimation("Swing", 0, 0), E_INVALIDARG);
  ASSERT_EQ(log.Shown().size(), 1u);
  EXPECT_EQ(log.Shown()[0], "スキンメッシュクラス：アニメーションの変更：該当するアニメーション名が存在しません。\n");
}

TEST(SkinSkeletonTest, CrossFadeMixesTheOldPoseInTenthsAndKeepsItInAnimationZero) {
  writers::SmdModel model = TwoBoneModel();
  model.animations = {{"stand", 0, {Key(0, RotZ(0), {0, 1, 0}), Key(10, RotZ(0), {0, 1, 0})}},
                      {"step", 0, {Key(0, RotZ(0), {0, 1, 4}), Key(10, RotZ(0), {0, 1, 4})}}};
  Rig rig;
  ASSERT_TRUE(rig.Load(model));
  rig.Step(3);
  // A 10-frame blend from z = 0 in "stand" to z = 4 in "step".
  ASSERT_EQ(rig.skeleton.ChangeAnimation("step", 10, 0), S_OK);
  for (int k = 1; k <= 9; ++k) {
    rig.Step();
    // After k of 10 blend frames, z = 4·k/10: at k = 3 that is 1.2.
    EXPECT_NEAR(rig.skeleton.pose()[1].translation.z, 0.4f * k, 1e-4f) << "blend step " << k;
  }
  rig.Step();
  // The tenth step finishes the blend, and the blend length goes back to 0.
  EXPECT_NEAR(rig.skeleton.pose()[1].translation.z, 4.0f, 1e-6f);
  EXPECT_EQ(rig.skeleton.blendLength(), 0u);
  // The pose at the change now stands in animation 0's first key.
  const BoneKey& source = rig.skeleton.animations[0].keys[0].bones[1];
  EXPECT_EQ(source.translation, D3DXVECTOR3(0, 1, 0));
  EXPECT_EQ(source.scale, D3DXVECTOR3(1, 1, 1));
}

TEST(SkinSkeletonTest, CrossFadeSourceIsWhateverPoseWasShownAtTheChange) {
  writers::SmdModel model = TwoBoneModel();
  // In "a", z runs from 0 to 10 over 10 frames, one unit per frame.
  model.animations = {{"a", 0, {Key(0, RotZ(0), {0, 1, 0}), Key(10, RotZ(0), {0, 1, 10})}},
                      {"b", 0, {Key(0, RotZ(0), {0, 1, 0}), Key(10, RotZ(0), {0, 1, 0})}}};
  Rig rig;
  ASSERT_TRUE(rig.Load(model));
  rig.Step(5);  // z = 5 in animation "a"
  // Index 1 with a 2-frame blend and no looping; the pose shown at z = 5 is copied in as the blend
  // source.
  ASSERT_EQ(rig.skeleton.SetAnimation(1, 2, 0), S_OK);
  EXPECT_NEAR(rig.skeleton.animations[0].keys[0].bones[1].translation.z, 5.0f, 1e-5f);
  rig.Step();
  // One step of a 2-frame blend is halfway from 5 to 0: z = 2.5.
  EXPECT_NEAR(rig.skeleton.pose()[1].translation.z, 2.5f, 1e-5f);
}

TEST(SkinSkeletonTest, TwoBoneSkinningMatchesHandComputedPositions) {
  writers::SmdModel model = TwoBoneModel();
  model.animations = {{"turn", 0, {Key(0, RotZ(0)), Key(10, RotZ(90))}}};
  Rig rig;
  ASSERT_TRUE(rig.Load(model));
  rig.Step(5);  // 45 degrees
  // h = sin 45° = cos 45°.
  const float h = std::sqrt(0.5f);
  // Vertex 0 at (0, 2, 0), moved by the offset to (0, 1, 0), turned 45 degrees to (-h, h, 0), and
  // carried up by the arm to (-h, 1 + h, 0).
  ExpectNear(rig.Vertex(0), -h, 1 + h, 0, "arm vertex at 45 degrees");
  // Half of the root's (0, 2, 0) plus half of the arm's (-h, 1 + h, 0).
  ExpectNear(rig.Vertex(1), -h / 2, 1 + (1 + h) / 2, 0, "shared vertex at 45 degrees");
  // The normal (1, 0, 0) turned 45 degrees about z becomes (h, h, 0).
  EXPECT_NEAR(rig.mesh.vertices[0].nx, h, 1e-4f);
  EXPECT_NEAR(rig.mesh.vertices[0].ny, h, 1e-4f);
  rig.Step(5);  // 90 degrees, held
  // (0, 1, 0) turned 90 degrees is (-1, 0, 0); adding the arm's (0, 1, 0) gives (-1, 1, 0).
  ExpectNear(rig.Vertex(0), -1, 1, 0, "arm vertex at 90 degrees");
  // The average of (0, 2, 0) and (-1, 1, 0).
  ExpectNear(rig.Vertex(1), -0.5f, 1.5f, 0, "shared vertex at 90 degrees");
  // The normal (1, 0, 0) turned by 90 degrees about z, weighted 1/2 + 1/2.
  EXPECT_NEAR(rig.mesh.vertices[1].nx, 0.5f, 1e-4f);
  EXPECT_NEAR(rig.mesh.vertices[1].ny, 0.5f, 1e-4f);
}

TEST(SkinSkeletonTest, AVertexInNoGroupSitsAtTheOrigin) {
  writers::SmdModel model = TwoBoneModel();
  // The added third vertex is in no weight group.
  model.mesh.vertices.push_back(model.mesh.vertices[0]);
  model.animations = {{"turn", 0, {Key(0, RotZ(0)), Key(10, RotZ(90))}}};
  Rig rig;
  ASSERT_TRUE(rig.Load(model));
  rig.Step();
  // No weight adds anything to it, so it ends at (0, 0, 0).
  ExpectNear(rig.Vertex(2), 0, 0, 0, "unweighted vertex");
}

TEST(SkinSkeletonTest, WithoutAnimationsTheBindPoseIsCombinedAndVerticesStay) {
  Rig rig;
  ASSERT_TRUE(rig.Load(TwoBoneModel()));
  rig.Step();
  // With no animation, the arm's combined matrix is just its bind translation under the root's
  // identity.
  EXPECT_EQ(rig.skeleton.bones[1].combined, Translation(0, 1, 0));
  ExpectNear(rig.Vertex(0), 0, 2, 0, "vertex untouched");
}

TEST(SkinSkeletonTest, BoneMatrixIncludesTheWorldAndRefusesOutOfRange) {
  Rig rig;
  ASSERT_TRUE(rig.Load(SwingModel()));
  rig.world = Translation(3, 0, 0);
  // Ten steps reach key 1, where the arm is turned 90 degrees.
  rig.Step(10);
  D3DXMATRIX out;
  ASSERT_EQ(rig.skeleton.GetBoneMatrix(&out, 1, rig.world), &out);
  // The world's (3, 0, 0) plus the arm's (0, 1, 0).
  EXPECT_NEAR(out._41, 3.0f, 1e-5f);
  EXPECT_NEAR(out._42, 1.0f, 1e-5f);
  EXPECT_NEAR(out._11, 0.0f, 1e-5f);  // turned 90 degrees
  // Index 2 is past the two bones.
  EXPECT_EQ(rig.skeleton.GetBoneMatrix(&out, 2, rig.world), nullptr);
}

TEST(SkinSkeletonTest, SubFrameSamplesGoBackInTimeAndAlongTheModelsMovement) {
  writers::SmdModel model = TwoBoneModel();
  // The arm's y runs from 1 to 11 over 10 frames, one unit per frame.
  model.animations = {{"turn", 0, {Key(0, RotZ(0)), Key(10, RotZ(0), {0, 11, 0})}}};
  Rig rig;
  // Four samples per frame: sample s lies s/4 of a frame back.
  ASSERT_TRUE(rig.Load(model, 4));
  rig.Step(3);
  rig.world = Translation(8, 0, 0);  // the model moved 8 units in this frame
  rig.Step();                        // t = 0.4: the arm at y = 5
  const float* now = rig.skeleton.GetBonePosition(0, 1);
  ASSERT_NE(now, nullptr);
  EXPECT_NEAR(now[0], 8.0f, 1e-4f);
  EXPECT_NEAR(now[1], 5.0f, 1e-4f);
  for (DWORD s = 1; s < 4; ++s) {
    const float* back = rig.skeleton.GetBonePosition(s, 1);
    ASSERT_NE(back, nullptr);
    // The world goes from x = 0 in the previous frame to x = 8 in this one, so sample s gives 8 −
    // 2s.
    EXPECT_NEAR(back[0], 8.0f - 2.0f * s, 1e-4f) << s;  // a quarter of the movement per sample
    EXPECT_NEAR(back[1], 5.0f - 0.25f * s, 1e-4f) << s;  // a quarter frame earlier per sample
  }
  // Sample 4 equals the sample count, and bone 2 is past the two bones; both are refused.
  EXPECT_EQ(rig.skeleton.GetBonePosition(4, 1), nullptr);
  EXPECT_EQ(rig.skeleton.GetBonePosition(0, 2), nullptr);
}

TEST(SkinSkeletonTest, SampleRightAfterAKeyReachesIntoThePreviousSegment) {
  writers::SmdModel model = TwoBoneModel();
  model.animations = {
      {"turn", 0, {Key(0, RotZ(0), {0, 0, 0}), Key(4, RotZ(0), {0, 4, 0}), Key(8, RotZ(0), {0, 12, 0})}}};
  Rig rig;
  // With 2 samples, sample 1 lies half a frame back.
  ASSERT_TRUE(rig.Load(model, 2));
  rig.Step(4);  // key 1 just reached
  ASSERT_EQ(rig.skeleton.currentKey(), 1u);
  EXPECT_NEAR(rig.skeleton.GetBonePosition(0, 1)[1], 4.0f, 1e-4f);
  // Half a frame back lies in the segment 0 to 4: one unit per frame.
  EXPECT_NEAR(rig.skeleton.GetBonePosition(1, 1)[1], 4.0f - 0.5f * 4.0f / 4.0f, 1e-4f);
}

// A spring bone hanging from the root: its rest direction is -z.
writers::SmdModel SpringModel() {
  writers::SmdModel m = TwoBoneModel();
  // Both keys hold the arm at its bind, so the animation itself never moves the bone.
  m.animations = {{"rest", 0, {Key(0, RotZ(0), {0, 1, 0}), Key(10, RotZ(0), {0, 1, 0})}}};
  return m;
}

float AngleFromRest(const D3DXMATRIX& boneWorld) {
  // Takes the negated third row as the direction the bone points, and measures its angle from (0,
  // 0, -1). For example, a direction of (0, 0, -1) gives acos(1) = 0 degrees.
  D3DXVECTOR3 dir(-boneWorld._31, -boneWorld._32, -boneWorld._33);
  D3DXVec3Normalize(&dir, &dir);
  // The clamp keeps rounding from pushing the cosine past ±1, where acos has no value.
  return D3DXToDegree(std::acos(std::clamp(-dir.z, -1.0f, 1.0f)));
}

TEST(SkinSkeletonTest, SpringBoneStaysWithinItsLimitAfterASuddenJump) {
  Rig rig;
  ASSERT_TRUE(rig.Load(SpringModel()));
  SpringBoneParams params{};
  params.bone = 1;
  params.inertia = 0.0f;
  params.pull = 0.0f;
  params.carry = 0.0f;
  // The limit is in degrees, as AngleFromRest measures.
  params.limit = 30.0f;
  ASSERT_EQ(rig.skeleton.SetSpringBone(&params), S_OK);
  rig.Step();  // starts from rest
  D3DXMATRIX bone;
  rig.skeleton.GetBoneMatrix(&bone, 1, rig.world);
  EXPECT_NEAR(AngleFromRest(bone), 0.0f, 1e-2f);

  float largest = 0.0f;
  for (int i = 1; i <= 5; ++i) {
    // The world jumps 10 units along x at each step.
    rig.world = Translation(10.0f * i, 0, 0);
    rig.Step();
    rig.skeleton.GetBoneMatrix(&bone, 1, rig.world);
    largest = std::max(largest, AngleFromRest(bone));
    EXPECT_LE(AngleFromRest(bone), 30.0f + 1e-2f) << "step " << i;
  }
  // The largest angle above 29 degrees shows the jump moved the bone, and the bound above shows it
  // never went past 30.
  EXPECT_GT(largest, 29.0f) << "the jump should have swung the bone to its limit";
}

TEST(SkinSkeletonTest, SpringBoneWithoutMovementHangsAtRest) {
  Rig rig;
  ASSERT_TRUE(rig.Load(SpringModel()));
  SpringBoneParams params{};
  params.bone = 1;
  params.inertia = 0.5f;
  params.pull = 0.2f;
  params.carry = 0.5f;
  params.limit = 45.0f;
  ASSERT_EQ(rig.skeleton.SetSpringBone(&params), S_OK);
  rig.Step(5);
  D3DXMATRIX bone;
  rig.skeleton.GetBoneMatrix(&bone, 1, rig.world);
  EXPECT_NEAR(AngleFromRest(bone), 0.0f, 1e-2f);
  EXPECT_NEAR(bone._42, 1.0f, 1e-5f) << "the spring keeps the keyed translation";
  // A null parameter block is refused with E_POINTER.
  EXPECT_EQ(rig.skeleton.SetSpringBone(nullptr), E_POINTER);
}

TEST(SkinSkeletonTest, AnimationWithoutKeysRestsInsteadOfReadingPastIt) {
  writers::SmdModel model = TwoBoneModel();
  model.animations = {{"empty", 0, {}}};
  Rig rig;
  ASSERT_TRUE(rig.Load(model));
  rig.Step(2);
  // With no keys, the arm stays at its bind translation after two steps.
  EXPECT_EQ(rig.skeleton.bones[1].combined, Translation(0, 1, 0));
}

TEST(SkinSkeletonTest, NoMeshAnswersOne) {
  Rig rig;
  ASSERT_TRUE(rig.Load(SwingModel()));
  // With no mesh, UpdateSkin returns 1 instead of the 0 that Step expects.
  EXPECT_EQ(rig.skeleton.UpdateSkin(nullptr, rig.world), 1);
}

TEST(SkinSkeletonTest, SetAnimationBeyondTheAnimationsIsRefused) {
  Rig rig;
  ASSERT_TRUE(rig.Load(SwingModel()));
  // Only index 0 exists, so index 1 is refused and the current animation stays 0.
  EXPECT_EQ(rig.skeleton.SetAnimation(1, 0, 0), E_INVALIDARG);
  EXPECT_EQ(rig.skeleton.currentAnimation(), 0u);
}

}  // namespace

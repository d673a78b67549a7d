// The earlier edition's bone mesh without a window: loading the bone part,
// refusing damaged ones, playing motions with blends across ±180 degrees,
// duration-0 keys, motion changes, ground snapping and the normals.
#include "virelquand/engine/mesh/d3d_bone_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "common/files/ext_file.h"
#include "demo/writers/dat1_writer.h"
#include "demo/writers/mesh_writers.h"
#include "tests/support/log_capture.h"
#include "tests/support/sample_models.h"
#include "tests/support/scratch_dir.h"

using namespace vq3;

namespace {

using vq::test::BoneKey;

writers::BmdModel Arm() { return vq::test::BoneArm(); }

class BoneModelTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.ok()); }
  void TearDown() override { g_pExtFile = nullptr; }
  void Serve(const std::vector<writers::Dat1File>& files) {
    ASSERT_TRUE(writers::WriteBytes("vsobj.dat", writers::BuildDat1(files)));
    ASSERT_EQ(archive_.AddArchive("vsobj.dat"), S_OK);
    g_pExtFile = &archive_;
  }
  void LoadArm() {
    Serve({{"obj/arm.bmd", writers::BuildBmd(Arm())}});
    ASSERT_EQ(model_.Load(nullptr, "obj/arm.bmd", "obj/", 0), S_OK);
  }
  float LowestY() const {
    float low = 1e9f;
    for (const MeshVertex& v : model_.GetMesh().vertices) low = std::min(low, v.y);
    return low;
  }

  fixtures::ScratchDir dir_;
  vq::test::LogCapture log_;
  CExtFile archive_;
  CD3DBoneModel model_;
};

TEST_F(BoneModelTest, LoadsBonesMotionsAndAbsoluteAngles) {
  LoadArm();
  EXPECT_EQ(model_.IsLoaded(), 1);
  EXPECT_EQ(model_.GetBoneCount(), 2);
  EXPECT_EQ(model_.GetMotionCount(), 6);
  const BoneMotionKey& k0 = model_.GetMotions()[1].keys[0];
  EXPECT_FLOAT_EQ(k0.angles[0].absolute.z, 170.0f);
  EXPECT_FLOAT_EQ(k0.angles[1].local.z, 20.0f);
  EXPECT_FLOAT_EQ(k0.angles[1].absolute.z, -170.0f) << "190 wrapped";
  EXPECT_EQ(log_.Count(), 0u);
}

TEST_F(BoneModelTest, BlendsAcrossPlusMinus180TheShortWay) {
  LoadArm();
  ASSERT_EQ(model_.SetMotion("turn"), 0);
  model_.Advance(2);  // the blend into the first key ends: 170 is held
  EXPECT_EQ(model_.IsPlaying(), 1);
  EXPECT_EQ(model_.GetCurrentMotion(), 1);
  // Facing the next key across 180, the key behind is counted as -190.
  EXPECT_FLOAT_EQ(model_.GetPoseAngles(0).z, -190.0f);
  model_.Advance(1);  // halfway from 170 to -170
  EXPECT_FLOAT_EQ(std::fabs(model_.GetPoseAngles(0).z), 180.0f) << "through 180, not through 0";
  // The upper bone goes from -170 to -170: no turn at all.
  EXPECT_FLOAT_EQ(model_.GetPoseAngles(1).z, -170.0f);
  // Turned half round, the lower bone points down from its joint.
  const CD3DBoneModel::BoneState& lower = model_.GetBoneState(0);
  EXPECT_NEAR(lower.end.x - lower.joint.x, 0.0f, 1e-5f);
  EXPECT_NEAR(lower.end.y - lower.joint.y, -1.0f, 1e-5f);
  // The upper bone hangs on the lower one's end.
  EXPECT_EQ(model_.GetBoneState(1).joint, lower.end);
}

TEST_F(BoneModelTest, ADurationZeroKeyIsShownAtOnceAndHeld) {
  LoadArm();
  ASSERT_EQ(model_.SetMotion("hold"), 0);
  model_.Advance(4);
  EXPECT_FLOAT_EQ(model_.GetPoseAngles(1).z, -90.0f) << "the target of duration 0 is shown at once";
  const int counter = model_.GetUpdateCount();
  for (int i = 0; i < 5; ++i) model_.Advance(7);
  EXPECT_FLOAT_EQ(model_.GetPoseAngles(1).z, -90.0f);
  EXPECT_EQ(model_.GetCurrentKey(), 0);
  EXPECT_EQ(model_.GetUpdateCount(), counter + 5);

  // Standing on a key of duration 0 while playing, the pose holds and no update runs.
  ASSERT_EQ(model_.SetSubMotion("still"), 0);
  EXPECT_EQ(model_.Advance(3), counter + 5);
  EXPECT_FLOAT_EQ(model_.GetPoseAngles(1).z, -90.0f);
}

TEST_F(BoneModelTest, MotionChangesBlendFromThePresentPose) {
  LoadArm();
  EXPECT_EQ(model_.SetMotion("none"), 1);
  EXPECT_EQ(model_.GetNextMotion(), 0);
  ASSERT_EQ(model_.SetMotion("turn"), 0);
  model_.Advance(1);
  ASSERT_EQ(model_.SetMotion("turn"), 0);  // already pending: nothing restarts
  EXPECT_EQ(model_.GetElapsed(), 1);
  EXPECT_FLOAT_EQ(model_.GetPoseAngles(0).z, 85.0f);

  // To "hold" over its first key's 4 frames, from the 85 held now.
  ASSERT_EQ(model_.SetMotion("hold"), 0);
  EXPECT_EQ(model_.GetElapsed(), 0);
  EXPECT_EQ(model_.IsPlaying(), 0);
  EXPECT_FLOAT_EQ(model_.GetMotions()[0].keys[0].angles[0].absolute.z, 85.0f) << "motion 0 buffers the pose";
  model_.Advance(2);
  EXPECT_FLOAT_EQ(model_.GetPoseAngles(0).z, 42.5f);
  // The upper bone was on its way from 0 to -170 (at -85): half way to 90.
  EXPECT_FLOAT_EQ(model_.GetPoseAngles(1).z, 2.5f);
  model_.Advance(2);
  EXPECT_EQ(model_.GetCurrentMotion(), 2);
  EXPECT_FLOAT_EQ(model_.GetPoseAngles(0).z, 0.0f);

  // An immediate change keeps the time and the playing flag.
  EXPECT_EQ(model_.SetSubMotion("nod"), 0);
  EXPECT_EQ(model_.GetCurrentMotion(), 4);
  EXPECT_EQ(model_.GetCurrentKey(), 0);
  EXPECT_EQ(model_.IsPlaying(), 1);
  EXPECT_EQ(model_.SetSubMotion("none"), 1);
  // Indices outside the motions change nothing.
  model_.SetMotionIndex(9);
  model_.SetSubMotionIndex(-1);
  EXPECT_EQ(model_.GetCurrentMotion(), 4);
  EXPECT_EQ(model_.GetNextMotion(), 2);
}

TEST_F(BoneModelTest, KeysOfHeightZeroStandOnTheGround) {
  LoadArm();
  ASSERT_EQ(model_.SetMotion("turn"), 0);
  for (int frame = 0; frame < 12; ++frame) {
    model_.Advance(1);
    EXPECT_NEAR(LowestY(), 0.0f, 1e-5f) << "frame " << frame;
  }
}

TEST_F(BoneModelTest, KeysWithHeightsPlaceTheModelThere) {
  LoadArm();
  ASSERT_EQ(model_.SetMotion("lift"), 0);
  model_.Advance(2);
  EXPECT_FLOAT_EQ(model_.GetGroundOffset(), 5.0f);
  model_.Advance(1);
  EXPECT_FLOAT_EQ(model_.GetGroundOffset(), 6.0f);
  EXPECT_FLOAT_EQ(model_.GetBoneState(0).joint.y, 6.0f);
  EXPECT_FLOAT_EQ(LowestY(), 6.0f);
}

TEST_F(BoneModelTest, NormalsFollowTheBonesOnEverySecondUpdate) {
  LoadArm();
  ASSERT_EQ(model_.SetMotion("nod"), 0);
  model_.Advance(1);  // update 0: key 0, no turn
  model_.Advance(1);  // update 1: key 1 turned 90 about x; the normals wait
  EXPECT_NEAR(model_.GetMesh().vertices[0].nz, 1.0f, 1e-5f);
  EXPECT_NEAR(std::fabs(model_.GetMesh().vertices[2].y - model_.GetMesh().vertices[0].y), 0.0f, 1e-5f)
      << "the positions have turned already";
  model_.Advance(1);  // update 2: the normals catch up
  const MeshVertex& v = model_.GetMesh().vertices[0];
  EXPECT_NEAR(v.nz, 0.0f, 1e-5f);
  EXPECT_NEAR(std::fabs(v.ny), 1.0f, 1e-5f);
}

struct BadBone {
  const char* name;
  std::function<void(writers::BmdModel&)> damage;
  const char* reason;
};

void PrintTo(const BadBone& c, std::ostream* os) { *os << c.name; }

const BadBone kBadBones[] = {
    {"no_motions", [](writers::BmdModel& m) { m.motions.clear(); }, "モーションがありません。\n"},
    {"no_keys", [](writers::BmdModel& m) { m.motions[2].keys.clear(); }, "キーのないモーションがあります。\n"},
    {"negative_duration", [](writers::BmdModel& m) { m.motions[1].keys[1].duration = -1; },
     "キーの時間が不正です。\n"},
    {"parent_beyond", [](writers::BmdModel& m) { m.bones[1].parent = 7; }, "親ボーンの番号が不正です。\n"},
    {"parent_itself", [](writers::BmdModel& m) { m.bones[1].parent = 1; }, "親ボーンの番号が不正です。\n"},
    {"parent_negative", [](writers::BmdModel& m) { m.bones[1].parent = -2; }, "親ボーンの番号が不正です。\n"},
    {"vertex_bone_missing", [](writers::BmdModel& m) { m.vertexBones[3] = 2; }, "頂点のボーン番号が不正です。\n"},
    {"vertex_bone_negative", [](writers::BmdModel& m) { m.vertexBones[0] = -1; },
     "頂点のボーン番号が不正です。\n"},
    {"huge_bone_count", [](writers::BmdModel& m) { m.boneCountField = 0x10000000; },
     "ボーンデータが途中で終わっています。\n"},
    {"cut_vertex_bones", [](writers::BmdModel& m) { m.vertexBones.pop_back(); },
     "ボーンデータが途中で終わっています。\n"},
};

class BadBoneTest : public BoneModelTest, public ::testing::WithParamInterface<BadBone> {};

TEST_P(BadBoneTest, IsRefusedAtLoadWithALogLine) {
  writers::BmdModel m = Arm();
  GetParam().damage(m);
  Serve({{"obj/bad.bmd", writers::BuildBmd(m)}});
  EXPECT_EQ(model_.Load(nullptr, "obj/bad.bmd", nullptr, 0), E_FAIL);
  EXPECT_TRUE(log_.Has(std::string("ボーン付きメッシュクラス：読み込み：") + GetParam().reason, 1));
  EXPECT_EQ(model_.IsLoaded(), 0);
  EXPECT_EQ(model_.SetMotion("turn"), 1);
  EXPECT_EQ(model_.Advance(1), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, BadBoneTest, ::testing::ValuesIn(kBadBones),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoneModelTest, MissingFileAndMeshFailures) {
  Serve({{"obj/plain.nmd", writers::BuildNmd(Arm().mesh)}});
  EXPECT_EQ(model_.Load(nullptr, "obj/none.bmd", nullptr, 0), E_FAIL);
  EXPECT_TRUE(log_.Has("ボーン付きメッシュクラス：読み込み：メッシュの読み込みに失敗しました。\n", 0));
  // A mesh without a bone part has no bone count to read.
  EXPECT_EQ(model_.Load(nullptr, "obj/plain.nmd", nullptr, 0), E_FAIL);
  EXPECT_TRUE(log_.Has("ボーン付きメッシュクラス：読み込み：ボーンデータが途中で終わっています。\n", 1));
}

TEST_F(BoneModelTest, LoadMotionReplacesTheMotions) {
  writers::BmdModel dance = Arm();
  dance.motions = {{"base", {BoneKey(1, {0, 0, 0})}}, {"dance", {BoneKey(3, {0, 30, 0}), BoneKey(3, {0, -30, 0})}}};
  writers::BmdModel other = dance;
  other.bones.push_back({2, 1, {0, 2, 0}, {0, 3, 0}});
  for (auto& motion : other.motions) {
    for (auto& key : motion.keys) key.angles.push_back({0, 0, 0});
  }
  Serve({{"obj/arm.bmd", writers::BuildBmd(Arm())},
         {"obj/dance.bmd", writers::BuildBmd(dance)},
         {"obj/other.bmd", writers::BuildBmd(other)}});
  ASSERT_EQ(model_.Load(nullptr, "obj/arm.bmd", nullptr, 0), S_OK);
  ASSERT_EQ(model_.LoadMotion("obj/dance.bmd"), S_OK);
  EXPECT_EQ(model_.GetMotionCount(), 2);
  EXPECT_EQ(model_.SetMotion("turn"), 1);
  ASSERT_EQ(model_.SetMotion("dance"), 0);
  model_.Advance(3);
  EXPECT_FLOAT_EQ(model_.GetPoseAngles(1).y, 30.0f);

  // Motions of a model with other bones would index past these.
  EXPECT_EQ(model_.LoadMotion("obj/other.bmd"), E_FAIL);
  EXPECT_TRUE(log_.Has("ボーン付きメッシュクラス：モーション読み込み：ボーンの数がモデルと違います。\n", 1));
  EXPECT_EQ(model_.LoadMotion("obj/none.bmd"), E_FAIL);
  EXPECT_TRUE(log_.Has("ボーン付きメッシュクラス：モーション読み込み：ファイルのオープンに失敗しました。\n", 1));
  EXPECT_EQ(model_.Advance(1), 0) << "no motions left to play";
}

}  // namespace

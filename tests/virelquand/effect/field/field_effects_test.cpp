// The field effects (601 to 642): snow and sand dust placed, moved and
// re-entering under a scripted generator, a count below 1, the centre they
// follow, holds, that they never end, what they draw and their failures;
// the field objects' animation by step; the gate of the field flag.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "tests/virelquand/effect/effect_test_fixture.h"
#include "tests/virelquand/effect/mesh_reads.h"
#include "virelquand/effect/field/field_objects.h"
#include "virelquand/effect/field/field_particles.h"

namespace {

using platform::d3d8::Call;
using platform::d3d8::RecordedCall;
using vq3::test::LogCapture;
using vq3::test::RenderRecord;
using vq3::test::ScriptedRand;

constexpr float kDegree = 0.0174532925f;

class FieldEffectsTest : public vq3::test::MeshReadTest {
 protected:
  // A weather made directly (the factory's counts are 1000 and 10).
  template <class Field, class... Args>
  std::unique_ptr<Field> Make(HRESULT expected, Args... args) {
    auto field = std::make_unique<Field>();
    EXPECT_EQ(field->Create(&environment_, 7, centre_, nullptr, args...), expected);
    return field;
  }
  static std::vector<float> Xyz(const D3DXVECTOR3& p) { return {p.x, p.y, p.z}; }
  static std::vector<float> Xyz(const CParticleField::Vertex& v) { return {v.x, v.y, v.z}; }
  static void ExpectNear(const std::vector<float>& got, const std::vector<float>& expected) {
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 1e-4f) << i;
  }
  std::vector<RecordedCall> DrawCalls(CEffect& effect) {
    platform::d3d8::ClearRecordedCalls();
    platform::d3d8::StartRecording();
    lastDraw_ = effect.Draw();
    platform::d3d8::StopRecording();
    return platform::d3d8::RecordedCallsOf(Call::DrawPrimitive);
  }
  // The renders of the newest effect after `steps` updates.
  std::vector<RenderRecord> Step(int steps) {
    for (int i = 0; i < steps; ++i) EXPECT_EQ(manager_.Update(), S_OK);
    return DrawRecords();
  }
  HRESULT AddField(int number) {
    return manager_.Add(1, number, centre_, nullptr, nullptr, 0, 1, nullptr, 0);
  }

  float centre_[3] = {100, 0, 50};
};

// Flake i starts at the centre plus (x, y, z) drawn z, y, x; its nine
// vertices are three triangles round it sharing the top point.
TEST_F(FieldEffectsTest, SnowStartsRoundTheCentre) {
  ScriptedRand rand({150, 50, 200, 10, 20, 30});
  auto snow = Make<CEffectSnow>(S_OK, 8, 2);
  EXPECT_FLOAT_EQ(snow->Speed(), 0.08f);
  ASSERT_EQ(snow->Count(), 2);
  ExpectNear(Xyz(snow->Particles()[0]), {160, 60, 60});
  ExpectNear(Xyz(snow->Particles()[1]), {-10, 30, -80});
  ASSERT_EQ(snow->Vertices().size(), 18u);
  ExpectNear(Xyz(snow->Vertices()[0]), {159.4f, 59.7f, 60});
  ExpectNear(Xyz(snow->Vertices()[1]), {160, 60.6f, 60});
  ExpectNear(Xyz(snow->Vertices()[5]), {159.7f, 59.7f, 59.5f});
  ExpectNear(Xyz(snow->Vertices()[17]), {-10.3f, 29.7f, -79.5f});
  EXPECT_FLOAT_EQ(snow->Vertices()[4].u, 17.0f / 256);
  EXPECT_FLOAT_EQ(snow->Vertices()[4].v, 33.0f / 256);
  EXPECT_FLOAT_EQ(snow->Vertices()[8].u, 33.0f / 256);
  EXPECT_FLOAT_EQ(snow->Vertices()[9].v, 9.0f / 256);
  EXPECT_EQ(snow->lifetime, 10);
  EXPECT_EQ(snow->blendMode, 2);
  EXPECT_EQ(snow->key, 7);
}

// Each step a flake drifts by (x, y, z) x speed, drawn z, y, x; one that
// falls below the ground re-enters at height 120 round the centre where it
// is now, z drawn first, x from 170 below to 109 above.
TEST_F(FieldEffectsTest, SnowFallsAndReentersAboveTheCentre) {
  ScriptedRand rand({140, 0, 140, 3, 4, 2});
  auto snow = Make<CEffectSnow>(S_OK, 8, 1);
  ExpectNear(Xyz(snow->Particles()[0]), {100, 10, 50});
  ASSERT_EQ(snow->Update(), 0);
  // (2 + 1, -(4 + 5), 3 - 2) x 0.08.
  ExpectNear(Xyz(snow->Particles()[0]), {100.24f, 9.28f, 50.08f});
  ExpectNear(Xyz(snow->Vertices()[1]), {100.24f, 9.88f, 50.08f});

  // Fast enough to reach the ground in one step, after the centre moved.
  ScriptedRand falls({140, 0, 140, 2, 4, 0, 150, 279, 0});
  auto fast = Make<CEffectSnow>(S_OK, 200, 1);
  centre_[0] = -300;
  centre_[2] = 20;
  ASSERT_EQ(fast->Update(), 0);
  ExpectNear(Xyz(fast->Particles()[0]), {-300 + 109, 120, 30});
  ExpectNear(Xyz(fast->Vertices()[0]), {-191.6f, 119.7f, 30});
  centre_[0] = 100;
  centre_[2] = 50;
  ScriptedRand lowest({140, 0, 140, 2, 4, 0, 0, 0});
  auto low = Make<CEffectSnow>(S_OK, 200, 1);
  ASSERT_EQ(low->Update(), 0);
  ExpectNear(Xyz(low->Particles()[0]), {100 - 170, 120, 50 - 140});
}

// Dust starts on the ground round the centre (z drawn first) with its size
// (depth, height, width drawn in that order); each step it blows towards
// -x; once it trails 180 behind the centre it re-enters 180 ahead with a
// new size. Its six vertices are one rectangle at its height.
TEST_F(FieldEffectsTest, DustBlowsAndReentersAheadOfTheCentre) {
  const float colour[4] = {1, 0.8f, 0.6f, 0.5f};
  ScriptedRand rand({130, 150, 10, 2, 5, 4, 0, 60, 40, 1, 8});
  auto dust = Make<CEffectSandDust>(S_OK, 12, 1, colour);
  EXPECT_FLOAT_EQ(dust->Speed(), 0.12f);
  ExpectNear(Xyz(dust->Particles()[0]), {110, 0, 60});
  ExpectNear(Xyz(dust->SizeOf(0)), {15, 3, 30});
  ASSERT_EQ(dust->Vertices().size(), 6u);
  ExpectNear(Xyz(dust->Vertices()[0]), {95, 3, 30});
  ExpectNear(Xyz(dust->Vertices()[1]), {125, 3, 90});
  ExpectNear(Xyz(dust->Vertices()[4]), {95, 3, 90});
  EXPECT_EQ(dust->Vertices()[4].u, 0);
  EXPECT_EQ(dust->Vertices()[4].v, 1);
  EXPECT_EQ(std::vector<float>(dust->Colour(), dust->Colour() + 4), std::vector<float>(colour, colour + 4));
  ASSERT_EQ(dust->Update(), 0);
  ExpectNear(Xyz(dust->Particles()[0]), {110 - 1.68f, 0, 60});
  // 107.12 - 289 < -180: in at 180 ahead of the centre, z 60 - 120 from
  // it, size (18, 2, 60).
  centre_[0] = 289;
  ASSERT_EQ(dust->Update(), 0);
  ExpectNear(Xyz(dust->Particles()[0]), {469, 0, -10});
  ExpectNear(Xyz(dust->SizeOf(0)), {18, 2, 60});
  ExpectNear(Xyz(dust->Vertices()[2]), {487, 2, -70});
  // Still within 180 behind: it only blows on.
  centre_[0] = 640;
  ASSERT_EQ(dust->Update(), 0);
  ExpectNear(Xyz(dust->Particles()[0]), {469 - 1.2f, 0, -10});
}

// A count below 1 gives one particle; more than a buffer can hold fails.
TEST_F(FieldEffectsTest, CountsBelowOneGiveOneParticle) {
  for (int count : {0, -5}) {
    auto snow = Make<CEffectSnow>(S_OK, 8, count);
    EXPECT_EQ(snow->Count(), 1);
    EXPECT_EQ(snow->Vertices().size(), 9u);
    auto dust = Make<CEffectSandDust>(S_OK, 12, count, nullptr);
    EXPECT_EQ(dust->Count(), 1);
    EXPECT_EQ(dust->Vertices().size(), 6u);
    // Null colour: white.
    EXPECT_EQ(std::vector<float>(dust->Colour(), dust->Colour() + 4), (std::vector<float>{1, 1, 1, 1}));
  }
  LogCapture log;
  auto huge = Make<CEffectSnow>(E_FAIL, 8, 0x7FFFFFFF);
  EXPECT_TRUE(log.Contains("エフェクトクラス（雪）：クラス生成：頂点バッファ"));
}

// They never end: each step puts the frame back; a held field still moves
// on the step of the hold, not on the next, and again on the one after.
TEST_F(FieldEffectsTest, TheyNeverEndAndAHoldSkipsOneStep) {
  for (int number : {601, 611, 612}) {
    SCOPED_TRACE(number);
    UseFlags(0xFFFF);
    ASSERT_EQ(AddField(number), S_OK);
    auto* field = dynamic_cast<CParticleField*>(NewestEffect());
    ASSERT_NE(field, nullptr);
    for (int i = 0; i < 30; ++i) ASSERT_EQ(manager_.Update(), S_OK);
    ASSERT_EQ(manager_.GetHead(), field);
    EXPECT_EQ(field->frame, 1);
    const struct {
      bool hold;
      bool moves;
    } steps[] = {{true, true}, {false, false}, {false, true}, {false, true}};
    for (const auto& s : steps) {
      const std::vector<D3DXVECTOR3> before = field->Particles();
      if (s.hold) {
        ASSERT_EQ(manager_.Hold(-1), S_OK);
      }
      ASSERT_EQ(manager_.Update(), S_OK);
      EXPECT_EQ(field->Particles() != before, s.moves);
    }
  }
}

// The draw: depth test on, no depth writes, alpha blend, the picture, the
// colour as shader constant 4, one triangle list of 3n (snow) or 2n (dust).
TEST_F(FieldEffectsTest, OneTriangleListForAllParticles) {
  struct Case {
    int number;
    UINT triangles;
    std::vector<float> colour;
    const char* texture;
  };
  const Case cases[] = {{601, 3000, {1, 1, 1, 1}, "obj/tex_sys38.bmt"},
                        {611, 20, {1, 0.8f, 0.6f, 0.5f}, "obj/tex_sys39.bmt"},
                        {612, 20, {1, 0.5f, 0.2f, 0.5f}, "obj/tex_sys39.bmt"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    UseFlags(0xFFFF);
    ASSERT_EQ(AddField(c.number), S_OK);
    ASSERT_EQ(manager_.Update(), S_OK);
    environment_.SetRenderState(D3DRS_ZWRITEENABLE, 1);
    EXPECT_EQ(DrawCalls(*NewestEffect()),
              (std::vector<RecordedCall>{{Call::DrawPrimitive, D3DPT_TRIANGLELIST, 0, c.triangles}}));
    EXPECT_EQ(lastDraw_, S_OK);
    EXPECT_EQ(environment_.GetCachedRenderState(D3DRS_ZENABLE), 1);
    EXPECT_EQ(environment_.GetCachedRenderState(D3DRS_ZWRITEENABLE), 0);
    EXPECT_EQ(environment_.GetBlendMode(), 2);
    EXPECT_EQ(vq::test::VertexConstants8(device_.device(), 4), c.colour);
    char name[CManageTexture::kNameLength] = {};
    ASSERT_EQ(environment_.GetTextureManager()->GetTextureName(name, NewestEffect()->textureIndex), S_OK);
    EXPECT_STREQ(name, c.texture);
  }
}

// Buffers that cannot be made fail the add with the weather's line; one that
// cannot be written ends the weather; a missing picture fails silently.
TEST_F(FieldEffectsTest, FailuresAreLogged) {
  struct Case {
    int number;
    const char* buffer;
    const char* lock;
    const char* texture;
    const char* textureFile;
  };
  const Case cases[] = {
      {601, "エフェクトクラス（雪）：クラス生成：頂点バッファ（VERTEXTYPE_LV_T）の生成に失敗しました。\n",
       "エフェクトクラス（雪）：頂点バッファへの受け渡し：頂点バッファ（VERTEXTYPE_LV_T）のロックに失敗しました。\n",
       "エフェクトクラス：クラス生成：テクスチャの生成に失敗しました。\n", "obj/tex_sys38.bmt"},
      {611, "エフェクトクラス（砂塵）：クラス生成：頂点バッファ（VERTEXTYPE_LV_T）の生成に失敗しました。\n",
       "エフェクトクラス（砂塵）：頂点バッファへの受け渡し：頂点バッファ（VERTEXTYPE_LV_T）のロックに失敗しました。\n",
       "エフェクトクラス（砂塵）：クラス生成：テクスチャの生成に失敗しました。\n", "obj/tex_sys39.bmt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    {
      LogCapture log;
      UseFlags(0xFFFF);
      platform::d3d8::FailNext(Call::CreateVertexBuffer, E_OUTOFMEMORY);
      EXPECT_EQ(AddField(c.number), E_FAIL);
      EXPECT_TRUE(log.Has(c.buffer, 1));
      EXPECT_EQ(manager_.GetHead(), nullptr);
    }
    {
      LogCapture log;
      UseFlags(0xFFFF);
      ASSERT_EQ(AddField(c.number), S_OK);
      platform::d3d8::FailNext(Call::LockBuffer, E_FAIL);
      EXPECT_EQ(manager_.Update(), S_OK);
      EXPECT_EQ(manager_.GetHead(), nullptr);
      EXPECT_TRUE(log.Has(c.lock, 1));
    }
    {
      LogCapture log;
      UseFlags(0xFFFF);
      vq3::test::TestArchive without(vq3::test::EffectFilesWithout(c.textureFile));
      EXPECT_EQ(AddField(c.number), E_FAIL);
      EXPECT_TRUE(log.Has(c.texture, 0));
    }
  }
}

// Without bit 1 of the flags the field effects are not made (1).
TEST_F(FieldEffectsTest, TheFieldFlagGatesThem) {
  UseFlags(0xFFFD);
  for (int number : {601, 611, 612, 621, 622, 631, 641, 642}) EXPECT_EQ(AddField(number), 1) << number;
  EXPECT_EQ(manager_.GetHead(), nullptr);
}

// 621: speed (5 x 0.0001 + 0.001), width 1 - 0.1, height 10 x 0.075 - 0.004;
// its texture drifts by -a, a growing by the speed each step.
TEST_F(FieldEffectsTest, TheDustBandDrifts) {
  ScriptedRand rand({5, 10, 4});
  ASSERT_EQ(AddField(621), S_OK);
  auto* band = dynamic_cast<CFieldObject*>(NewestEffect());
  ASSERT_NE(band, nullptr);
  EXPECT_FLOAT_EQ(band->Speed(), 0.0015f);
  std::vector<RenderRecord> r = DrawRecords();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].part, "band");
  ExpectNear(r[0].scale, {0.9f, 0.746f, 0.9f});
  EXPECT_EQ(r[0].colour, (std::vector<float>{1, 0.8f, 0.6f, 0.5f}));
  EXPECT_EQ(r[0].position, (std::vector<float>{100, 0, 50}));
  EXPECT_EQ(r[0].translucent, 2);
  EXPECT_EQ(r[0].blend, 2);
  EXPECT_EQ(r[0].pass, 2);
  EXPECT_EQ(r[0].zTest, 1);
  centre_[0] = 140;
  r = Step(4);
  EXPECT_EQ(r[0].position, (std::vector<float>{140, 0, 50}));
  ExpectNear(vq3::test::ScrollOffset(*Newest()->FindMesh("band")), {-0.006f, 0});
  EXPECT_EQ(band->frame, 1);
  // 622 only differs in its tint.
  UseFlags(0xFFFF);
  ASSERT_EQ(AddField(622), S_OK);
  EXPECT_EQ(DrawRecords()[0].colour, (std::vector<float>{1, 0.5f, 0.2f, 0.5f}));
}

// 631 turns a degrees about y, its alpha (sin 60a + 1) / 2; 641's meshes
// turn and scroll at their own rates, A pulsing; 642 stays 2 under the
// centre and writes depth.
TEST_F(FieldEffectsTest, TheFieldObjectsAnimateByStep) {
  ASSERT_EQ(AddField(631), S_OK);
  std::vector<RenderRecord> r = Step(3);
  ASSERT_EQ(r.size(), 1u);
  ExpectNear(r[0].rotation, {0, 0.15f, 0});
  EXPECT_NEAR(r[0].colour[3], (std::sin(9.0f * kDegree) + 1) * 0.5f, 1e-5f);
  ExpectNear(r[0].scale, {0.9f, 0.9f, 0.9f});
  EXPECT_EQ(r[0].blend, 3);
  EXPECT_EQ(r[0].pass, 3);

  UseFlags(0xFFFF);
  ASSERT_EQ(AddField(641), S_OK);
  r = Step(2);
  ASSERT_EQ(vq3::test::Sequence(r), "A# B# C#");
  ExpectNear(r[0].rotation, {0, 0.16f, 0});
  EXPECT_NEAR(r[0].colour[3], (std::sin(8.0f * kDegree) + 1) * 0.25f + 0.5f, 1e-5f);
  ExpectNear(r[0].scale, {0.95f, 1, 0.95f});
  EXPECT_EQ(r[0].blend, 3);
  EXPECT_EQ(r[0].pass, 3);
  ExpectNear(r[1].rotation, {0, 0.32f, 0});
  EXPECT_EQ(r[1].blend, 2);
  EXPECT_EQ(r[1].pass, 2);
  ExpectNear(r[2].rotation, {0, -44.36f, 0});
  EXPECT_EQ(r[2].blend, 2);
  EXPECT_EQ(r[2].pass, 3);
  EXPECT_EQ(r[2].partTexture, r[1].partTexture);
  ExpectNear(vq3::test::ScrollOffset(*Newest()->FindMesh("A")), {0, 0.008f});
  ExpectNear(vq3::test::ScrollOffset(*Newest()->FindMesh("B")), {0, 0.024f});
  ExpectNear(vq3::test::ScrollOffset(*Newest()->FindMesh("C")), {0, 0.0128f});

  UseFlags(0xFFFF);
  ASSERT_EQ(AddField(642), S_OK);
  centre_[1] = 5;
  r = Step(1);
  EXPECT_EQ(r[0].position, (std::vector<float>{100, 3, 50}));
  EXPECT_EQ(r[0].zWrite, 1);
  EXPECT_EQ(r[0].blend, 2);
}

// A held field object does not animate on the step after the hold.
TEST_F(FieldEffectsTest, FieldObjectsHoldLikeTheWeather) {
  ASSERT_EQ(AddField(631), S_OK);
  auto* object = dynamic_cast<CFieldObject*>(NewestEffect());
  ASSERT_EQ(manager_.Update(), S_OK);
  ASSERT_EQ(manager_.Hold(-1), S_OK);
  ASSERT_EQ(manager_.Update(), S_OK);
  EXPECT_FLOAT_EQ(object->Accumulator(), 0.1f);
  ASSERT_EQ(manager_.Update(), S_OK);
  EXPECT_FLOAT_EQ(object->Accumulator(), 0.1f);
  ASSERT_EQ(manager_.Update(), S_OK);
  EXPECT_FLOAT_EQ(object->Accumulator(), 0.15f);
  for (int i = 0; i < 50; ++i) ASSERT_EQ(manager_.Update(), S_OK);
  EXPECT_EQ(manager_.GetHead(), object);
}

// 642 stands at the centre it was made at until its first step, then 2
// under the centre; 631 is fully opaque when sin 60a is 1 (a = 1.5, step
// 30) and invisible when it is -1 (a = 4.5, step 90).
TEST_F(FieldEffectsTest, FirstPlacementsAndTheGlowsExtremes) {
  ASSERT_EQ(AddField(642), S_OK);
  std::vector<RenderRecord> r = DrawRecords();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].position, (std::vector<float>{100, 0, 50}));
  r = Step(1);
  EXPECT_EQ(r[0].position, (std::vector<float>{100, -2, 50}));

  UseFlags(0xFFFF);
  ASSERT_EQ(AddField(631), S_OK);
  r = Step(30);
  EXPECT_NEAR(r[0].colour[3], 1.0f, 1e-4f);
  r = Step(60);
  EXPECT_NEAR(r[0].colour[3], 0.0f, 1e-4f);
}

// A field object whose mesh cannot be loaded fails the add (the mesh has
// logged why) and leaves nothing behind; 641 fails for either of its files.
TEST_F(FieldEffectsTest, AMissingMeshFailsTheFieldObject) {
  const struct {
    int number;
    const char* file;
  } cases[] = {{621, "obj/mod_f025.nmd"}, {622, "obj/mod_f025.nmd"}, {631, "obj/mod_f063.nmd"},
               {641, "obj/mod_f080.nmd"}, {641, "obj/mod_f082.nmd"}, {642, "obj/mod_f081.nmd"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.number) + " " + c.file);
    UseFlags(0xFFFF);
    LogCapture log;
    vq3::test::TestArchive without(vq3::test::EffectFilesWithout(c.file));
    EXPECT_EQ(AddField(c.number), E_FAIL);
    EXPECT_EQ(manager_.GetHead(), nullptr);
    EXPECT_TRUE(log.Has("エフェクト管理クラス：追加：エフェクトオブジェクトの生成に失敗しました（ID = " +
                            std::to_string(c.number) + "）\n",
                        1));
  }
}

}  // namespace

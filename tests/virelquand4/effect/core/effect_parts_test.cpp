/*
 * Tests an effect base class that builds its planes and meshes from description values. A test
 * subclass makes every part from the lists it is given, so each test can check that a
 * description's settings arrive on the made part. Where a description gives no blend mode or
 * position, the effect's own values fill in. Other tests check that creation stops at the first
 * part that cannot be made, that destroying the effect releases its textures, and that DrawOrder
 * sends depth states and renders in sequence, either stopping or going on after a failed render.
 */
#include "virelquand4/effect/core/effect_parts.h"

#include <gtest/gtest.h>

#include "tests/virelquand4/effect/effect_fixture.h"
#include "virelquand4/effect/core/effect_draw.h"
#include "virelquand4/engine/draw/manage_texture.h"

using namespace vq4;

namespace {

// A test effect built from descriptions the test hands it.
class Sample : public vq4::CPartEffect {
 public:
  // Makes all planes in order, named "plane0", "plane1" and so on, then all meshes named "mesh0"
  // and on. Each returned pointer is kept, so a part that was not made shows up as a null entry.
  // Created() gives the overall result the tests compare with S_OK or E_FAIL.
  HRESULT Build(CManageD3D* environment, const float* at, const std::vector<vq4::PlaneDesc>& planes,
                const std::vector<vq4::MeshDesc>& meshes) {
    // Runs before any part is made; the first test shows it sets g_pEffectD3D to the environment
    // and the key to 12, and a null position leaves the origin.
    Begin(environment, 12, at);
    for (std::size_t i = 0; i < planes.size(); ++i) made.push_back(MakePlane("plane" + std::to_string(i), planes[i]));
    for (std::size_t i = 0; i < meshes.size(); ++i)
      madeMeshes.push_back(MakeMesh("mesh" + std::to_string(i), meshes[i]));
    return Created();
  }
  // Does nothing; the tests drive drawing through DrawOrder instead.
  HRESULT Draw() override { return 0; }
  using CPartEffect::UpdateParts;

  // One entry per plane description, in description order; an entry is null when that plane was
  // not made or not attempted.
  std::vector<CD3DSquare*> made;
  std::vector<CD3DModelObj*> madeMeshes;
};

using PartsTest = vq::test::EffectTest;

TEST_F(PartsTest, PlaneDescriptionsReachThePlanes) {
  Sample effect;
  // Set before Build so that parts whose description gives no blend mode take BLEND_ADD.
  effect.blendMode = BLEND_ADD;
  const float at[3] = {1, 2, 3};
  // The first description is a bare sprite, the second sets every option, and the third is a
  // screen plane.
  ASSERT_EQ(effect.Build(&environment_, at,
                         {vq4::Sprite("obj/tex_sys61.bmt"),
                          vq4::Disc("obj/tex_sys13.bmt", 90, 10, 20)
                              .At(4, 5, 6)
                              .Size(2, 3)
                              .Colour(0.1f, 0.2f, 0.3f, 0.4f)
                              .Uv(0.25f, 0, 1, 0.5f)
                              .Angle(30)
                              .Scale(7)
                              .Extent(0, 0, 2, 2)
                              .Blend(BLEND_ALPHA)
                              .Hidden(),
                          vq4::ScreenPlane("obj/tex_sys07.bmt")},
                         {}),
            S_OK);
  EXPECT_EQ(g_pEffectD3D, &environment_);
  EXPECT_EQ(effect.key, 12);
  // Names come from the description index in Build, planes only here because no meshes were given.
  EXPECT_EQ(effect.PartNames(), (std::vector<std::string>{"plane0", "plane1", "plane2"}));

  const CD3DSquare* sprite = effect.FindPlane("plane0");
  EXPECT_EQ(sprite->GetVertexType(), VERTEXTYPE_LV_T);
  EXPECT_EQ(sprite->GetBillboard(), 1);
  EXPECT_EQ(sprite->GetBlendMode(), BLEND_ADD);  // the effect's
  EXPECT_EQ(sprite->GetPosition(), D3DXVECTOR3(1, 2, 3));  // the effect's
  EXPECT_EQ(sprite->GetWidth(), 1.0f);
  EXPECT_EQ(sprite->GetDiffuse()[0], 1.0f);
  // A nonzero index shows the sprite's texture was loaded.
  EXPECT_NE(sprite->GetTextureIndex(), 0);

  const CD3DSquare* disc = effect.FindPlane("plane1");
  // A disc is not billboarded; its three numbers become the rotation.
  EXPECT_EQ(disc->GetBillboard(), 0);
  EXPECT_EQ(disc->GetRotation(), D3DXVECTOR3(90, 10, 20));
  EXPECT_EQ(disc->GetPosition(), D3DXVECTOR3(4, 5, 6));
  EXPECT_EQ(disc->GetWidth(), 2.0f);
  EXPECT_EQ(disc->GetHeight(), 3.0f);
  EXPECT_EQ(disc->GetDiffuse()[3], 0.4f);
  EXPECT_EQ(vq::test::UvOf(*disc), (std::vector<float>{0.25f, 0, 1, 0.5f}));
  EXPECT_EQ(disc->GetAngle(), 30.0f);
  EXPECT_EQ(disc->GetScale(), 7.0f);
  EXPECT_EQ(disc->GetExtent(2), 2.0f);
  EXPECT_EQ(disc->GetBlendMode(), BLEND_ALPHA);
  EXPECT_EQ(disc->GetVisible(), 0);
  // Brought up to date at once: the corners already show the extents,
  // scale and size (right edge 2 x 7 x 1 from the position).
  EXPECT_NEAR(std::hypot(disc->Corner(1).x, disc->Corner(1).y), std::hypot(14.0f, 0.0f), 1e-4f);

  // A screen plane uses pre-transformed vertices, unlike the sprite's VERTEXTYPE_LV_T.
  EXPECT_EQ(effect.FindPlane("plane2")->GetVertexType(), VERTEXTYPE_TLV_T);
  EXPECT_EQ(effect.FindMesh("plane0"), nullptr);  // a plane, not a mesh
  EXPECT_EQ(effect.FindPlane("nothing"), nullptr);
}

TEST_F(PartsTest, MeshDescriptionsReachTheMeshes) {
  Sample effect;
  effect.blendMode = BLEND_ADD;
  const float at[3] = {1, 2, 3};
  // No plane descriptions, so only meshes are made.
  ASSERT_EQ(effect.Build(&environment_, at, {},
                         {vq4::Mesh("obj/mod_sys001.nmd"),
                          vq4::Mesh("obj/mod_eff081.nmd", VERTEXTYPE_V_T)
                              .At(D3DVECTOR{4, 5, 6})
                              .Rotation(10, 20, 30)
                              .Scale(1, 2, 3)
                              .Colour(0.5f, 0.6f, 0.7f, 0.8f)
                              .Blend(BLEND_NONE)
                              .Hidden()}),
            S_OK);
  const CD3DModelObj* plain = effect.FindMesh("mesh0");
  EXPECT_EQ(plain->GetVertexType(), VERTEXTYPE_LV_T);
  EXPECT_EQ(plain->GetBlendMode(), BLEND_ADD);
  EXPECT_EQ(plain->GetPosition(), D3DXVECTOR3(1, 2, 3));
  // _42 is the y translation of a row-vector world matrix; 2 comes from the position (1, 2, 3), so
  // the matrix was updated when the mesh was made.
  EXPECT_EQ(plain->GetWorldMatrix()._42, 2.0f);  // up to date
  const CD3DModelObj* lit = effect.FindMesh("mesh1");
  EXPECT_EQ(lit->GetVertexType(), VERTEXTYPE_V_T);
  EXPECT_EQ(lit->GetBlendMode(), BLEND_NONE);
  EXPECT_EQ(lit->GetPosition(), D3DXVECTOR3(4, 5, 6));
  EXPECT_EQ(lit->GetRotation(), D3DXVECTOR3(10, 20, 30));
  EXPECT_EQ(lit->GetScale(), D3DXVECTOR3(1, 2, 3));
  EXPECT_EQ(lit->GetColor().b, 0.7f);
  EXPECT_EQ(lit->GetVisible(), 0);
  // Counts are kept per kind of part.
  EXPECT_EQ(effect.PlaneCount(), 0);
  EXPECT_EQ(effect.MeshCount(), 2);
}

// The first part that cannot be made fails the creation; the parts after
// it are not attempted (one log line), the ones made so far are owned.
TEST_F(PartsTest, FirstFailingPartStopsTheRest) {
  vq::test::LogCapture log;
  {
    // One missing texture measures how many log lines a single failure writes, so the later count
    // can show that only one failure was attempted.
    Sample single;
    EXPECT_EQ(single.Build(&environment_, nullptr, {vq4::Sprite("obj/missing.bmt")}, {}), E_FAIL);
  }
  const std::size_t oneFailure = log.Count();
  ASSERT_GT(oneFailure, 0u);
  log.Clear();
  Sample effect;
  EXPECT_EQ(effect.Build(&environment_, nullptr,
                         {vq4::Sprite("obj/tex_sys61.bmt"), vq4::Sprite("obj/missing.bmt"),
                          vq4::Sprite("obj/also_missing.bmt")},
                         {vq4::Mesh("obj/mod_sys001.nmd")}),
            E_FAIL);
  // The sprite before the failure was made; the failing one and the sprite after it are null, and
  // the mesh was never attempted.
  EXPECT_NE(effect.made[0], nullptr);
  EXPECT_EQ(effect.made[1], nullptr);
  EXPECT_EQ(effect.made[2], nullptr);
  EXPECT_EQ(effect.madeMeshes[0], nullptr);
  EXPECT_EQ(effect.PartCount(), 2);  // the made one and the failed one
  EXPECT_EQ(log.Count(), oneFailure);  // only the first missing texture was tried
  EXPECT_EQ(effect.position.x, 0.0f);  // a null position leaves the origin
}

// Parts give their textures back when the effect goes.
TEST_F(PartsTest, DestroyingTheEffectReleasesItsParts) {
  CManageTexture* textures = environment_.GetTextureManager();
  int texture = 0;
  ASSERT_EQ(textures->GetTexture(&texture, "obj/tex_sys61.bmt"), S_OK);
  // The reference count before the effect takes any; each sprite made from this texture adds one.
  const int before = textures->Slot(texture).referenceCount;
  {
    Sample effect;
    ASSERT_EQ(effect.Build(&environment_, nullptr, {vq4::Sprite("obj/tex_sys61.bmt"), vq4::Sprite("obj/tex_sys61.bmt")},
                           {}),
              S_OK);
    EXPECT_EQ(textures->Slot(texture).referenceCount, before + 2);
  }
  // Destroying the effect gave back both references.
  EXPECT_EQ(textures->Slot(texture).referenceCount, before);
  // Gives back the reference this test took with GetTexture.
  textures->ReleaseTexture(texture);
}

// A plane of a vertex type the engine does not know fails its render: the
// draw stops there, or goes on when failures are ignored.
TEST_F(PartsTest, DrawOrderStopsAtTheFirstFailure) {
  vq::test::LogCapture log;
  Sample effect;
  // No texture, and a vertex type of 9, which the render rejects.
  vq4::PlaneDesc broken = vq4::Sprite(nullptr);
  broken.vertexType = 9;
  ASSERT_EQ(effect.Build(&environment_, nullptr,
                         {vq4::Sprite("obj/tex_sys61.bmt"), broken, vq4::Sprite("obj/tex_sys61.bmt")}, {}),
            S_OK);
  CD3DSquare* good = effect.made[0];
  CD3DSquare* bad = effect.made[1];
  CD3DSquare* last = effect.made[2];
  // Sets both depth states to 7 first so the first Depth call differs and is sent, then records
  // the D3D calls of one DrawOrder pass. Returns how many DrawPrimitive calls it made and writes
  // both results out.
  auto trace = [&](vq4::DrawOrder::Failures failures, HRESULT* result, HRESULT* partResult) {
    environment_.SetRenderState(D3DRS_ZWRITEENABLE, 7);
    environment_.SetRenderState(D3DRS_ZENABLE, 7);
    platform::d3d9::ClearRecordedCalls();
    platform::d3d9::StartRecording();
    vq4::DrawOrder draw(&environment_, failures);
    // The null plane is passed between good and bad; with the stop policy only good draws (one
    // call), and with failures ignored good and last draw (two calls).
    draw.Depth(0, 1).Render(good, static_cast<CD3DSquare*>(nullptr)).ZTest(0).Render(bad, last);
    platform::d3d9::StopRecording();
    *result = draw.Result();
    *partResult = draw.PartResult();
    return vq::test::RecordedCallsOf(platform::d3d9::Call::DrawPrimitive).size();
  };
  HRESULT result = 0, partResult = 0;
  EXPECT_EQ(trace(vq4::DrawOrder::kStopAtFailure, &result, &partResult), 1u);
  EXPECT_EQ(result, E_FAIL);
  EXPECT_TRUE(FAILED(partResult));
  EXPECT_EQ(trace(vq4::DrawOrder::kIgnoreFailures, &result, &partResult), 2u);
  EXPECT_EQ(result, S_OK);
  EXPECT_EQ(partResult, S_OK);
  // The failed render's error text must have reached the log.
  EXPECT_TRUE(log.Has("平面オブジェクトクラス：レンダリング：頂点の種類が不正です。\n", 1));
}

TEST_F(PartsTest, DrawOrderSetsTheDepthStatesInOrder) {
  // Starting from 7 makes both of Depth's values differ from the current states, so both are sent.
  environment_.SetRenderState(D3DRS_ZWRITEENABLE, 7);
  environment_.SetRenderState(D3DRS_ZENABLE, 7);
  platform::d3d9::ClearRecordedCalls();
  platform::d3d9::StartRecording();
  // Depth(1, 0) sends ZWRITEENABLE 1 and ZENABLE 0, ZWrite(0) and the first ZTest(1) send their
  // values, and the second ZTest(1) repeats the current state.
  vq4::DrawOrder(&environment_).Depth(1, 0).ZWrite(0).ZTest(1).ZTest(1);
  platform::d3d9::StopRecording();
  std::vector<std::pair<DWORD, DWORD>> states;
  for (const auto& c : vq::test::RecordedCallsOf(platform::d3d9::Call::SetRenderState)) states.push_back({c.a, c.b});
  const std::vector<std::pair<DWORD, DWORD>> expected = {
      {D3DRS_ZWRITEENABLE, 1}, {D3DRS_ZENABLE, 0}, {D3DRS_ZWRITEENABLE, 0}, {D3DRS_ZENABLE, 1}};
  EXPECT_EQ(states, expected);  // the repeated state is not sent again
}

TEST(PartSetters, VectorsAndSetters) {
  const float v[3] = {1, 2, 3};
  EXPECT_EQ(vq4::VectorOrZero(v), D3DXVECTOR3(1, 2, 3));
  // A null pointer gives the zero vector.
  EXPECT_EQ(vq4::VectorOrZero(nullptr), D3DXVECTOR3(0, 0, 0));
  g_effectDetail = 0;
  int part = 0;
  // DetailLive needs both a nonzero g_effectDetail and a non-null part.
  EXPECT_FALSE(vq4::DetailLive(&part));
  g_effectDetail = 1;
  EXPECT_TRUE(vq4::DetailLive(&part));
  EXPECT_FALSE(vq4::DetailLive(nullptr));
}

}  // namespace

// The effect kit: the draw order's states and failure rules, the windowed
// curves and phases, the guarded random ranges and required vectors, and the
// parts an effect makes and gives back.
#include <gtest/gtest.h>

#include "tests/virelquand/effect/effect_test_fixture.h"

namespace {

// Parts begins under key 5 at the given position; a texture name gives a billboard plane named
// after it, a null name an untextured screen quad; AddMesh makes a half-grey mesh scaled 2.
class KitTest : public vq3::test::EffectTest {
 protected:
  // A bare effect of parts the test drives.
  class Parts : public CPartEffect {
   public:
    Parts() {
      lifetime = 10;
      blendMode = BLEND_ADD;
    }
    HRESULT Make(CManageD3D* environment, const std::vector<const char*>& textures, const float* at = nullptr) {
      Begin(environment, 5, at);
      for (const char* t : textures) planes.push_back(MakePlane(t ? t : "quad", t ? Billboard(t) : ScreenQuad()));
      return Created();
    }
    CD3DModel* AddMesh(const char* file) { return MakeMesh("mesh", Mesh(file).Colour(0.5f, 0.5f, 0.5f, 1).Scale(2)); }
    HRESULT Draw() override { return 0; }
    std::vector<CD3DSquare*> planes;
  };
};

TEST_F(KitTest, PartsAreMadeInOrderAndTheFirstGivesTheTexture) {
  Parts e;
  const float at[3] = {1, 2, 3};
  ASSERT_EQ(e.Make(&environment_, {"obj/tex_sys13.bmt", "obj/tex_sys14.bmt"}, at), S_OK);
  // Making parts points g_pEffectD3D at the environment, and only the first plane gives the effect
  // its texture index.
  EXPECT_EQ(g_pEffectD3D, &environment_);
  EXPECT_EQ(e.key, 5);
  EXPECT_EQ(e.PlaneCount(), 2);
  EXPECT_EQ(e.PartNames(), (std::vector<std::string>{"obj/tex_sys13.bmt", "obj/tex_sys14.bmt"}));
  EXPECT_EQ(e.textureIndex, e.planes[0]->GetTextureIndex());
  EXPECT_NE(e.textureIndex, e.planes[1]->GetTextureIndex());
  // World planes stand at the effect's position, with its blend mode.
  EXPECT_EQ(e.planes[1]->GetPosition(), D3DXVECTOR3(1, 2, 3));
  EXPECT_EQ(e.planes[1]->GetBlendMode(), BLEND_ADD);
  EXPECT_EQ(e.planes[1]->GetBillboard(), 1);
  CD3DModel* mesh = e.AddMesh("obj/mod_sys001.nmd");
  ASSERT_NE(mesh, nullptr);
  // A mesh takes the effect's position, its blend mode as translucency and a uniform scale of 2;
  // names are looked up per kind, so FindPlane misses it.
  EXPECT_EQ(mesh->GetPosition(), D3DXVECTOR3(1, 2, 3));
  EXPECT_EQ(mesh->GetTranslucent(), BLEND_ADD);
  EXPECT_EQ(mesh->GetScale(), D3DXVECTOR3(2, 2, 2));
  EXPECT_EQ(e.FindMesh("mesh"), mesh);
  EXPECT_EQ(e.FindPlane("mesh"), nullptr);
  EXPECT_EQ(*e.NameOf(mesh), "mesh");
}

TEST_F(KitTest, APartThatCannotBeMadeFailsTheRest) {
  vq3::test::LogCapture log;
  Parts e;
  // The middle name has no texture, so Make fails; the plane after it stays null, and a mesh asked
  // for later is refused too.
  EXPECT_EQ(e.Make(&environment_, {"obj/tex_sys13.bmt", "obj/none.bmt", "obj/tex_sys14.bmt"}), E_FAIL);
  EXPECT_EQ(e.PlaneCount(), 1);
  EXPECT_EQ(e.planes[2], nullptr);
  EXPECT_EQ(e.AddMesh("obj/mod_sys001.nmd"), nullptr);
}

// Before every render the depth write goes off, the depth test and blend
// mode take the order's values and the part's texture is bound.
TEST_F(KitTest, TheDrawOrderSetsItsStatesBeforeEveryRender) {
  Parts e;
  ASSERT_EQ(e.Make(&environment_, {"obj/tex_sys13.bmt", "obj/tex_sys14.bmt", nullptr}), S_OK);
  // Both depth states start on, to show the order turns depth writing off and the depth test to 0
  // regardless.
  environment_.SetRenderState(D3DRS_ZWRITEENABLE, 1);
  environment_.SetRenderState(D3DRS_ZENABLE, 1);
  const CPartEffect* watched = &e;
  vq3::test::RenderRecorder recorder(environment_, watched);
  DrawOrder draw(e);
  draw.Render(e.planes[0]);
  draw.ZTest(1).Blend(BLEND_ALPHA).Render(e.planes[1]);
  // A null part is skipped without a render, so four calls give three renders.
  draw.Render(e.planes[2]).Render(static_cast<CD3DSquare*>(nullptr));
  EXPECT_EQ(draw.Result(), S_OK);
  EXPECT_EQ(draw.Renders(), 3);
  ASSERT_EQ(recorder.records.size(), 3u);
  const auto& r = recorder.records;
  EXPECT_EQ(r[0].zWrite, 0);
  EXPECT_EQ(r[0].zTest, 0);
  EXPECT_EQ(r[0].blend, BLEND_ADD);
  EXPECT_EQ(r[0].boundTexture, e.planes[0]->GetTextureIndex());
  EXPECT_EQ(r[1].zTest, 1);
  EXPECT_EQ(r[1].blend, BLEND_ALPHA);
  EXPECT_EQ(r[1].boundTexture, e.planes[1]->GetTextureIndex());
  EXPECT_EQ(r[2].boundTexture, 0);  // the untextured quad binds none
}

// A failed render stops a checked draw; unchecked renders go on.
TEST_F(KitTest, FailedRendersStopACheckedDrawOnly) {
  Parts e;
  ASSERT_EQ(e.Make(&environment_, {"obj/tex_sys13.bmt"}), S_OK);
  // A plane of a vertex type beyond the table cannot render.
  CD3DSquare broken;
  {
    vq3::test::LogCapture log;
    // Vertex type 9 lies beyond the vertex table, so the plane is made but cannot render; anything
    // its creation logs stays in the inner capture.
    ASSERT_EQ(broken.Create(&environment_, 9, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 0), S_OK);
  }
  vq3::test::LogCapture log;
  DrawOrder checked(e);
  checked.Render(&broken).Render(e.planes[0]);
  // A checked order stops at the first failed render, so the second plane is never tried and one
  // render is counted.
  EXPECT_EQ(checked.Result(), E_FAIL);
  EXPECT_EQ(checked.PartResult(), E_FAIL);
  EXPECT_EQ(checked.Renders(), 1);
  DrawOrder unchecked(e, DrawOrder::kIgnoreFailures);
  unchecked.Render(&broken).Render(e.planes[0]);
  // Failed attempts count as renders: ignoring failures, both are tried and the result stays S_OK.
  EXPECT_EQ(unchecked.Result(), S_OK);
  EXPECT_EQ(unchecked.Renders(), 2);
  DrawOrder mixed(e);
  // Checking can be switched per render; a failure while it is off leaves the result S_OK.
  mixed.Check(false).Render(&broken).Check(true).Render(e.planes[0]);
  EXPECT_EQ(mixed.Result(), S_OK);
  EXPECT_EQ(mixed.Renders(), 2);
}

TEST(Timeline, WindowedCurvesLeaveValuesAloneOutsideTheirWindows) {
  // FallEdge gives nothing at its start 0.5 and 0.5 a quarter later; RiseBelow gives nothing at
  // its bound 0.2, while RiseUpTo still gives 1 at its bound 0.5.
  EXPECT_FALSE(FallEdge(0.5f, 0.5f, 2.0f));
  EXPECT_FLOAT_EQ(*FallEdge(0.75f, 0.5f, 2.0f), 0.5f);
  EXPECT_FLOAT_EQ(Fade(0.5f, 0.5f, 4.0f), 1.0f);
  EXPECT_FLOAT_EQ(Fade(0.75f, 0.5f, 4.0f), 1.0f);
  EXPECT_FLOAT_EQ(Fade(0.875f, 0.5f, 4.0f), 0.5f);
  EXPECT_FLOAT_EQ(FadeFrom(0.5f, 0.5f, 4.0f), 2.0f);
  EXPECT_FLOAT_EQ(FadeFrom(0.49f, 0.5f, 4.0f), 1.0f);
  EXPECT_FLOAT_EQ(*RiseBelow(0.1f, 0.2f, 5.0f), 0.5f);
  EXPECT_FALSE(RiseBelow(0.2f, 0.2f, 5.0f));
  EXPECT_FLOAT_EQ(*RiseUpTo(0.5f, 0.5f, 2.0f), 1.0f);
  EXPECT_FALSE(RiseUpTo(0.51f, 0.5f, 2.0f));
  EXPECT_FLOAT_EQ(Pulse(0.1f, 0.25f, 4.0f, 0.5f, 2.0f), 0.4f);
  EXPECT_FLOAT_EQ(Pulse(0.4f, 0.25f, 4.0f, 0.5f, 2.0f), 1.0f);
  EXPECT_FLOAT_EQ(Pulse(0.75f, 0.25f, 4.0f, 0.5f, 2.0f), 0.5f);
  // PhaseOpenStart leaves out 0 but keeps 1; PhaseClosed keeps 0 and leaves out values past 1; a
  // length of 0 gives TimeFraction 0.
  EXPECT_FALSE(PhaseOpenStart(0.0f));
  EXPECT_FLOAT_EQ(*PhaseOpenStart(1.0f), 1.0f);
  EXPECT_FLOAT_EQ(*PhaseClosed(0.0f), 0.0f);
  EXPECT_FALSE(PhaseClosed(1.01f));
  EXPECT_EQ(TimeFraction(3, 0), 0.0f);
}

TEST(EffectInputs, RangesOfNoneOrLessAreLoggedWithoutADraw) {
  vq::test::LogCapture log;
  vq::test::ScriptedRand rand({37});
  // Ranges of 0 or below return 0 without drawing, each logging a line; a range past int still
  // draws, and 37 lies below it.
  EXPECT_EQ(RandBelow(0), 0);
  EXPECT_EQ(RandBelow(-5), 0);
  EXPECT_EQ(rand.draws(), 0u);
  EXPECT_EQ(log.Count(), 2u);
  EXPECT_TRUE(log.Has(kEffectBadRangeText, 0));
  EXPECT_EQ(RandBelow(10), 7);
  EXPECT_EQ(RandBelow(2147483648LL), 37);
  EXPECT_EQ(log.Count(), 2u);
}

TEST(EffectInputs, VectorsAndFollowedPoints) {
  vq::test::LogCapture log;
  const float v[3] = {1, 2, 3};
  // PointOrOrigin turns null into the origin silently, RequiredVector logs it; FollowedPoint reads
  // its array at each Read, so later changes show, and with no array it reads the origin.
  EXPECT_EQ(PointOrOrigin(nullptr), D3DXVECTOR3(0, 0, 0));
  EXPECT_EQ(RequiredVector(v), D3DXVECTOR3(1, 2, 3));
  EXPECT_EQ(log.Count(), 0u);
  EXPECT_EQ(RequiredVector(nullptr), D3DXVECTOR3(0, 0, 0));
  EXPECT_TRUE(log.Has(kEffectMissingVectorText, 0));
  float moving[3] = {4, 5, 6};
  FollowedPoint p(moving);
  moving[1] = 9;
  EXPECT_EQ(p.Read(), D3DXVECTOR3(4, 9, 6));
  EXPECT_EQ(FollowedPoint().Read(), D3DXVECTOR3(0, 0, 0));
}

}  // namespace

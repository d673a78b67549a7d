// A fighter drawn on a headless Direct3D 8 device: the body in its colour's
// textures and with the additive tint, the weapons, the shadow plane that a
// fading fighter leaves fainter, the mesh's own shadow, and the hurt ranges
// in their display colours, read back as pixels and device calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "demo/writers/texture_writers.h"
#include "platform/d3d8/d3d8_test_surface.h"
#include "tests/support/d3d8_test_env.h"
#include "tests/support/pixels.h"
#include "tests/virelquand/battle/character/fighter_fixture.h"
#include "virelquand/engine/base/vector_helpers.h"
#include "virelquand/engine/draw/d3d_square.h"
#include "virelquand/engine/draw/manage_d3d.h"
#include "virelquand/engine/draw/manage_texture.h"

namespace fighter3 {
namespace {

namespace d3d8 = platform::d3d8;
using d3d8::Call;

// The back buffer is 160 by 120, while the environment is created for 640 by 480; ScreenOf scales
// projected points down by these, so a point projected to (320, 240) reads pixel (80, 60).
constexpr int kWidth = 160, kHeight = 120;
// Colours are ARGB words. The body textures of colour 0 and colour 1 are solids of these, so the
// channel that lights up shows which texture was bound.
constexpr DWORD kBlue = 0xFF0000FF, kRed = 0xFFFF0000;

// A 1 by 1 texture of one colour, so every texel the mesh samples, whatever its coordinates, has
// exactly that colour.
std::vector<std::uint8_t> Solid(DWORD argb) { return writers::BuildBmt(1, 1, {argb}, {0}); }

class CharacterDraw : public FighterTest {
 protected:
  // Culling, depth and alpha test start off, and stage 0 multiplies texture by diffuse for both
  // colour and alpha. A pixel then comes straight from texture times light, and the tests can see
  // which states drawing turns on again.
  void SetUp() override {
    FighterTest::SetUp();
    ASSERT_NE(device_.device(), nullptr);
    ASSERT_EQ(env_.Create(device_.device(), 32, 0xFF00FF, 0, 640, 480), S_OK);
    env_.SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    env_.SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    env_.SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    env_.SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    env_.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    env_.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    env_.SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    env_.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    env_.SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    env_.SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    const float white[4] = {1, 1, 1, 1};
    const D3DXVECTOR3 straight(0, 0, 1);
    env_.SetLight(kDirectionalLight, white, white, &straight);
    ASSERT_EQ(camera_.Create(&env_, 45.0f, 0.75f, 1.0f, 5000.0f), S_OK);
    // The eye sits 40 units in front at height 8, level with the target, so a figure standing at
    // the origin fills the middle of the view.
    LookFrom(D3DXVECTOR3(0, 8, -40), D3DXVECTOR3(0, 8, 0));

    writers::EarlierSklCharacter file = FighterFile();
    // One weapon on bone 2 at full alpha, so drawing it adds indexed draws that
    // WeaponsAreDrawnWhileTheyShow can count.
    file.weapons = {{"fig.bmd", 2, 1.0f}};
    // Colour 0's body texture is blue and colour 1's red. The face is mid grey and tex_sys10
    // white.
    ServeFighter(file, 1,
                 {{"obj/tex_chrb020.bmt", Solid(kBlue)},
                  {"obj/tex_chrb021.bmt", Solid(kRed)},
                  {"obj/tex_chrf020.bmt", Solid(0xFF808080)},
                  {"obj/tex_sys10.bmt", Solid(0xFFFFFFFF)}});
  }
  void TearDown() override {
    // The test surface is reset before the base fixture tears down, so what one test drew or
    // recorded does not carry into the next.
    d3d8::ResetTestSurface();
    FighterTest::TearDown();
  }

  void LookFrom(const D3DXVECTOR3& eye, const D3DXVECTOR3& target) {
    camera_.MoveEye(&eye, 0);
    camera_.MoveTarget(&target, 0);
    camera_.ChangeFov(45.0f, 0);
    // The moves only reach the view matrix through Update, which must succeed before anything is
    // drawn or projected.
    ASSERT_EQ(camera_.Update(1, 1), S_OK);
  }
  // A windowed fighter in the given colour, posed, its points and mesh in place.
  void MakeDrawn(CCharacter& c, int colour) {
    // Creating with the environment gives a windowed fighter with a mesh, shadow and billboard.
    // Advancing the mesh one frame poses it, and both change flags make AdjustCoordinates
    // recompute the points the hurt ranges and shadow follow.
    ASSERT_EQ(c.Create(&env_, 1, 0, 0, 0, colour, 0), S_OK);
    c.mesh->Advance(1);
    c.positionChanged = 1;
    c.rotationChanged = 1;
    ASSERT_EQ(c.AdjustCoordinates(), S_OK);
  }
  // The alpha byte is forced opaque, so callers pass only RGB; Clear(0x808080) gives an opaque mid
  // grey.
  void Clear(DWORD colour) { device_.device()->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000 | colour, 1.0f, 0); }
  DWORD Pixel(int x, int y) { return d3d8::ReadPixel(device_.device(), x, y); }
  // Where a world point lands on the back buffer.
  void ScreenOf(const D3DXVECTOR3& p, int* x, int* y) {
    // View times projection maps a world point in one step. ProjectToScreen answers in 640 by 480
    // coordinates, which the next lines scale to the real buffer.
    const D3DXMATRIX m = Mat4Product(env_.GetViewMatrix(), env_.GetProjectionMatrix());
    D3DXVECTOR2 s;
    ProjectToScreen(&s, &p, &m);  // a 640 x 480 screen
    *x = static_cast<int>(s.x * kWidth / 640.0f);
    *y = static_cast<int>(s.y * kHeight / 480.0f);
  }
  DWORD PixelAt(const D3DXVECTOR3& p) {
    int x, y;
    ScreenOf(p, &x, &y);
    return Pixel(x, y);
  }
  // Index of the first recorded call matching, or -1.
  static int Find(const std::vector<d3d8::RecordedCall>& calls, Call call, DWORD a, DWORD b, DWORD c = ~0u,
                  int from = 0) {
    // A third argument of ~0u matches any value. The from argument starts the search after an
    // earlier call, such as the first MODULATE after the draw.
    for (int i = from; i < static_cast<int>(calls.size()); ++i) {
      const d3d8::RecordedCall& r = calls[static_cast<std::size_t>(i)];
      if (r.call == call && r.a == a && r.b == b && (c == ~0u || r.c == c)) return i;
    }
    return -1;
  }
  // Counts every recorded call of one kind since recording started or was last cleared.
  static int Count(Call call) { return static_cast<int>(d3d8::RecordedCallsOf(call).size()); }

  vq::test::TestDevice8 device_{kWidth, kHeight};
  CManageD3D env_;
};

// A point of the body's lower triangle, in the world.
const D3DXVECTOR3 kBodySpot(0, 3, 0);

TEST_F(CharacterDraw, TheColourNumberPicksTheBodyTextures) {
  CCharacter first, second;
  MakeDrawn(first, 0);
  MakeDrawn(second, 1);
  Clear(0);
  ASSERT_EQ(first.Draw(0), S_OK);
  // Channel shift 0 is blue and shift 16 is red in an ARGB word, so colour 0 must read mostly blue
  // and colour 1 mostly red.
  const DWORD c0 = PixelAt(kBodySpot);
  Clear(0);
  ASSERT_EQ(second.Draw(0), S_OK);
  const DWORD c1 = PixelAt(kBodySpot);
  EXPECT_GT(vq::test::Channel(c0, 0), 0x40) << std::hex << c0 << ": colour 0 is the blue texture";
  EXPECT_LT(vq::test::Channel(c0, 16), 0x10);
  EXPECT_GT(vq::test::Channel(c1, 16), 0x40) << std::hex << c1 << ": colour 1 the red one";
  EXPECT_LT(vq::test::Channel(c1, 0), 0x10);
  // The states the body leaves: depth on, alpha test off again, blend mode 2.
  EXPECT_EQ(env_.GetCachedRenderState(D3DRS_ZWRITEENABLE), TRUE);
  EXPECT_EQ(env_.GetCachedRenderState(D3DRS_ZENABLE), TRUE);
  EXPECT_EQ(env_.GetCachedRenderState(D3DRS_ALPHATESTENABLE), FALSE);
  EXPECT_EQ(env_.GetBlendMode(), BLEND_ALPHA);
}

TEST_F(CharacterDraw, TheTintAddsTheTextureColourWhileTheBodyDraws) {
  CCharacter c;
  MakeDrawn(c, 0);
  Clear(0);
  ASSERT_EQ(c.Draw(0), S_OK);
  const DWORD plain = PixelAt(kBodySpot);

  c.tint = 1;
  Clear(0);
  d3d8::StartRecording();
  ASSERT_EQ(c.Draw(0), S_OK);
  d3d8::StopRecording();
  const DWORD tinted = PixelAt(kBodySpot);
  // The blue texture has no green, so green rising more than 0x40 over the plain draw can only
  // come from the white diffuse added by D3DTOP_ADD.
  EXPECT_GT(vq::test::Channel(tinted, 8), vq::test::Channel(plain, 8) + 0x40)
      << std::hex << plain << " " << tinted << ": the white body colour added to the blue texture";

  const std::vector<d3d8::RecordedCall> calls = d3d8::RecordedCalls();
  const int add = Find(calls, Call::SetTextureStageState, 0, D3DTSS_COLOROP, D3DTOP_ADD);
  const int alphaTest = Find(calls, Call::SetRenderState, D3DRS_ALPHATESTENABLE, TRUE);
  // The search starts at the ADD call, clamped at 0 so a missing ADD (-1) is not used as a start.
  // The asserts below then catch that case.
  const int draw = Find(calls, Call::DrawIndexedPrimitive, D3DPT_TRIANGLELIST, 0, ~0u, std::max(add, 0));
  ASSERT_GE(add, 0);
  ASSERT_GE(alphaTest, 0);
  ASSERT_GT(draw, add);
  EXPECT_LT(alphaTest, draw);
  // Both the MODULATE and the alpha-test-off searches start at the draw. Matches before the body
  // was drawn therefore do not count as restoring the state.
  const int back = Find(calls, Call::SetTextureStageState, 0, D3DTSS_COLOROP, D3DTOP_MODULATE, draw);
  const int alphaOff = Find(calls, Call::SetRenderState, D3DRS_ALPHATESTENABLE, FALSE, ~0u, draw);
  EXPECT_GT(back, draw) << "modulation again after the body";
  EXPECT_GT(alphaOff, draw);
  EXPECT_EQ(env_.GetCachedStageState(0, D3DTSS_COLOROP), static_cast<DWORD>(D3DTOP_MODULATE));
}

TEST_F(CharacterDraw, WeaponsAreDrawnWhileTheyShow) {
  CCharacter c;
  MakeDrawn(c, 0);
  d3d8::StartRecording();
  ASSERT_EQ(c.Draw(0), S_OK);
  const int withWeapon = Count(Call::DrawIndexedPrimitive);
  d3d8::ClearRecordedCalls();
  // With alpha 0 the weapon is skipped. The body still draws, so the count must stay above zero
  // but fall below the first count.
  c.weapons[0].alpha = 0.0f;
  ASSERT_EQ(c.Draw(0), S_OK);
  const int without = Count(Call::DrawIndexedPrimitive);
  d3d8::StopRecording();
  EXPECT_GT(without, 0);
  EXPECT_GT(withWeapon, without);
}

TEST_F(CharacterDraw, TheShadowPlaneDarkensTheGroundByTheAlpha) {
  CCharacter c;
  MakeDrawn(c, 0);
  c.position = D3DXVECTOR3(3, 0, 2);
  c.positionChanged = 1;
  ASSERT_EQ(c.AdjustCoordinates(), S_OK);
  // The plane follows points[1] in x and z but stays on the ground at y 0, whatever the fighter's
  // height.
  EXPECT_FLOAT_EQ(c.shadow->GetPosition().x, c.points[1].x);
  EXPECT_FLOAT_EQ(c.shadow->GetPosition().y, 0.0f);
  EXPECT_FLOAT_EQ(c.shadow->GetPosition().z, c.points[1].z);

  LookFrom(D3DXVECTOR3(3, 60, 1.99f), D3DXVECTOR3(3, 0, 2));
  const D3DXVECTOR3 under(c.points[1].x, 0, c.points[1].z);
  struct Case {
    float alpha;
    DWORD ground;
  };
  // Darkening over mid grey 0x808080: alpha 1 turns it black, 0.5 halves it to 0x404040, and 0
  // leaves it grey. The diffuse's first component carries the alpha while its fourth stays 1.
  for (const Case k : {Case{1.0f, 0x000000}, Case{0.5f, 0x404040}, Case{0.0f, 0x808080}}) {
    SCOPED_TRACE(k.alpha);
    c.alpha = k.alpha;
    Clear(0x808080);
    // The battle binds the plane's texture.
    ASSERT_EQ(env_.GetTextureManager()->SetTexture(c.shadow->GetTextureIndex(), 0), S_OK);
    ASSERT_EQ(c.DrawShadow(), S_OK);
    EXPECT_EQ(env_.GetBlendMode(), BLEND_DARKEN);
    EXPECT_FLOAT_EQ(c.shadow->GetDiffuse()[0], k.alpha);
    EXPECT_FLOAT_EQ(c.shadow->GetDiffuse()[3], 1.0f);
    EXPECT_TRUE(vq::test::ColourNear(PixelAt(under), k.ground, 4));
    EXPECT_TRUE(vq::test::ColourNear(PixelAt(D3DXVECTOR3(under.x + 15, 0, under.z)), 0x808080))
        << "beyond the plane";
  }
}

TEST_F(CharacterDraw, DetailedShadowsAreTheMeshesOwn) {
  CCharacter c;
  MakeDrawn(c, 0);
  // Option 1 switches from the darkening plane to the meshes' own shadows, which draw with alpha
  // blending.
  c.options = 1;
  d3d8::StartRecording();
  ASSERT_EQ(c.DrawShadow(), S_OK);
  const int drawn = Count(Call::DrawIndexedPrimitive);
  d3d8::StopRecording();
  EXPECT_EQ(env_.GetBlendMode(), BLEND_ALPHA);
  EXPECT_GT(drawn, 0) << "body and weapon flattened";

  // Without a window nothing draws; without a plane there is no shadow.
  CCharacter headless;
  ASSERT_EQ(headless.CreateHeadless(1, 0, 0, 0, 0, 0), S_OK);
  // The headless fighter has no plane, so DrawShadow returns 1 (the value of S_FALSE).
  // DrawHurtRange returns S_OK while the ranges are hidden and 1 once showHurtRange is set.
  EXPECT_EQ(headless.DrawShadow(), 1);
  EXPECT_EQ(headless.Draw(0), S_OK);
  EXPECT_EQ(headless.DrawHurtRange(), S_OK);
  headless.showHurtRange = 1;
  EXPECT_EQ(headless.DrawHurtRange(), 1);
}

TEST_F(CharacterDraw, HurtRangeColours) {
  CCharacter c;
  MakeDrawn(c, 0);
  struct Case {
    const char* name;
    std::size_t range;
    int invulnerable, hit, stagger;
    float rgba[4];
  };
  // In these cases range 0 is opaque red, or white while invulnerable even if hit and staggered.
  // Range 1 is half alpha, coloured by hit first and otherwise by stagger; invulnerability does
  // not change it (stagger 1 with invulnerable 5).
  const Case cases[] = {
      {"range 0", 0, 0, 0, 0, {1, 0, 0, 1}},
      {"range 0 invulnerable", 0, 5, 1, 3, {1, 1, 1, 1}},
      {"hit", 1, 0, 1, 2, {1, 0.5f, 1, 0.5f}},
      {"stagger 0", 1, 0, 0, 0, {0, 0.5f, 1, 0.5f}},
      {"stagger 1", 1, 5, 0, 1, {0, 1, 0.5f, 0.5f}},
      {"stagger 2", 1, 0, 0, 2, {1, 1, 0, 0.5f}},
      {"stagger 4", 1, 0, 0, 4, {1, 0, 0.5f, 0.5f}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    c.invulnerable = k.invulnerable;
    c.hurtRanges[k.range].hit = k.hit;
    c.stagger = k.stagger;
    float rgba[4];
    c.HurtRangeColour(k.range, rgba);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(rgba[i], k.rgba[i]) << i;
    // Hit is cleared so the next case starts unhit; invulnerable and stagger are set afresh by
    // every case.
    c.hurtRanges[k.range].hit = 0;
  }
}

TEST_F(CharacterDraw, HurtRangesShowWhereTheyAreByTheMask) {
  CCharacter c;
  MakeDrawn(c, 0);
  // Range 0 on the body (kind 2), range 1 on the fist (kind 0).
  const D3DXVECTOR3 body = *c.hurtRanges[0].point, fist = *c.hurtRanges[1].point;
  // Additive blending with depth off means each range adds onto the cleared background, whatever
  // lies in front of it.
  env_.ChangeBlendMode(BLEND_ADD);
  env_.ChangeRenderState(D3DRS_ZENABLE, FALSE);
  ASSERT_EQ(env_.GetTextureManager()->SetTexture(0, 0), S_OK);

  // Off, or with the mask 0: nothing.
  d3d8::StartRecording();
  EXPECT_EQ(c.DrawHurtRange(), S_OK);
  c.showHurtRange = 1;
  c.hurtMask = 0;
  EXPECT_EQ(c.DrawHurtRange(), S_OK);
  EXPECT_EQ(Count(Call::DrawPrimitive), 0);

  // Both shown: the body red, the fist's blue at half alpha added.
  c.hurtMask = 3;
  Clear(0);
  ASSERT_EQ(c.DrawHurtRange(), S_OK);
  // One DrawPrimitive per range shown.
  EXPECT_EQ(Count(Call::DrawPrimitive), 2);
  EXPECT_TRUE(vq::test::ColourNear(PixelAt(D3DXVECTOR3(body.x, body.y - 2, body.z)), 0xFF0000, 4));
  // The fist is range 1 at stagger 0, colour (0, 0.5, 1) at alpha 0.5. Added over black that gives
  // (0, 0x40, 0x80), which is 0x004080.
  EXPECT_TRUE(vq::test::ColourNear(PixelAt(fist), 0x004080, 4));
  // The billboard keeps the last range's place and size.
  EXPECT_FLOAT_EQ(c.billboard->GetPosition().z, fist.z);

  // Without mask bit 0 the kind-0 fist is left out; kind 2 shows whatever the bits.
  d3d8::ClearRecordedCalls();
  c.hurtMask = 2;
  Clear(0);
  ASSERT_EQ(c.DrawHurtRange(), S_OK);
  d3d8::StopRecording();
  EXPECT_EQ(Count(Call::DrawPrimitive), 1);
  // The fist's spot stays black because no range was drawn there.
  EXPECT_TRUE(vq::test::ColourNear(PixelAt(fist), 0x000000, 4));
  EXPECT_TRUE(vq::test::ColourNear(PixelAt(D3DXVECTOR3(body.x, body.y - 2, body.z)), 0xFF0000, 4));
}

}  // namespace
}  // namespace fighter3

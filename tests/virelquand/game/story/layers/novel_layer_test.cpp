// A story picture layer on a headless device: the pictures' names, a layer
// unseen until coloured, values that reach their targets on the plane, shakes,
// the overlay that follows its picture, the textures released, and the pixels
// of the plain, masked and overlaid drawing.
#include "virelquand/game/story/layers/novel_layer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "demo/writers/texture_writers.h"
#include "tests/support/d3d8_test_env.h"
#include "tests/support/pixels.h"
#include "virelquand/engine/draw/d3d_square.h"
#include "virelquand/engine/draw/manage_d3d.h"
#include "virelquand/engine/draw/manage_texture.h"

using namespace vq3;

namespace {

// The environment is created at 800 x 600, so layer coordinates are in those units and land on the
// back buffer at a fifth.
constexpr int kWidth = 160, kHeight = 120;  // the 800 x 600 screen at a fifth
constexpr float kPi = 3.14159265358979323846f;

std::vector<writers::Dat1File> Pictures() {
  // 1: left column red, right column green. 2: only as ".bma". 3: a mask,
  // opaque above and clear below. 4: an overlay, clear on the left, half
  // opaque blue on the right, 4 x 2 texels.
  return {
      {"obj/tex_nv0001.bmt", writers::BuildBmt(2, 2, {0xFFFF0000, 0xFF00FF00}, {0, 1, 0, 1})},
      {"obj/tex_nv0002.bma", writers::BuildBma(4, 4, std::vector<std::uint32_t>(16, 0xFF808080))},
      {"obj/tex_nv0003.bmt", writers::BuildBmt(2, 2, {0xFFFFFFFF, 0x00FFFFFF}, {0, 0, 1, 1})},
      {"obj/tex_nv0004.bmt", writers::BuildBmt(4, 2, {0x00FFFFFF, 0x800000FF}, {0, 0, 1, 1, 0, 0, 1, 1})},
  };
}

class NovelLayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Culling is turned off so that the quad is drawn whatever its winding after a turn, and depth
    // testing is off because there is no depth buffer.
    ASSERT_NE(device_.device(), nullptr);
    ASSERT_EQ(env_.Create(device_.device(), 32, 0xFF00FF, 0, 800.0f, 600.0f), S_OK);
    env_.SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    env_.SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    layer_.SetEnvironment(&env_);
  }
  // The shared test surface is reset after each test so that recorded calls and pixels do not
  // carry over.
  void TearDown() override { platform::d3d8::ResetTestSurface(); }

  DWORD Pixel(int x, int y) { return platform::d3d8::ReadPixel(device_.device(), x, y); }
  const CD3DSquare& Plane() { return *layer_.GetPlane(); }
  // A slot's reference count is how the tests prove that the layer gave back a texture.
  int References(int texture) { return env_.GetTextureManager()->Slot(texture).referenceCount; }
  std::string TextureName(int texture) {
    // The buffer is zero-filled so the returned string is terminated even if no name is written.
    char name[CManageTexture::kNameLength] = {};
    env_.GetTextureManager()->GetTextureName(name, texture);
    return name;
  }
  // A 400 x 300 layer in the middle of the screen (back-buffer pixels 40 to
  // 120 across, 30 to 90 down), opaque white, drawn over the clear colour.
  void ShowInMiddle(int picture, const float (&colour)[4] = {1, 1, 1, 1}) {
    // Size, position and colour are all set with 0 frames, so the layer is ready to draw without
    // any update.
    ASSERT_EQ(layer_.LoadPicture(picture), S_OK);
    layer_.SetSizeTo(400, 300, 0);
    layer_.SetPositionTo(400, 300, 0, 0);
    layer_.SetColourTo(colour[0], colour[1], colour[2], colour[3], 0);
  }
  void DrawOnClear() {
    // The clear colour makes every uncovered pixel read 0x000040, the value the background checks
    // expect.
    device_.device()->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000040, 1.0f, 0);
    ASSERT_EQ(layer_.Draw(), S_OK);
  }

  // Members are destroyed in reverse order, so the layer goes first while the environment, archive
  // and device it uses still exist.
  vq::test::TestDevice8 device_{kWidth, kHeight};
  vq::test::TestArchive archive_{Pictures()};
  vq::test::LogCapture log_;
  CManageD3D env_;
  CNovelLayer layer_;
};

TEST_F(NovelLayerTest, PicturesFallBackToBmaButAMaskNeverDoes) {
  ASSERT_EQ(layer_.LoadPicture(1), S_OK);
  EXPECT_EQ(TextureName(layer_.GetPictureTexture()), "obj/tex_nv0001.bmt");
  // A textured picture uses the vertex type with two coordinate sets, and the picture width is its
  // texel width.
  EXPECT_EQ(Plane().GetVertexType(), VERTEXTYPE_TLV_T2);
  EXPECT_EQ(layer_.PictureWidth(), 2.0f);
  ASSERT_EQ(layer_.LoadPicture(2), S_OK);
  EXPECT_EQ(TextureName(layer_.GetPictureTexture()), "obj/tex_nv0002.bma");
  EXPECT_EQ(layer_.PictureWidth(), 4.0f);
  // An overlay falls back to ".bma" as a picture does; a mask does not, and its texture stays 0.
  ASSERT_EQ(layer_.LoadOverlay(2), S_OK);
  EXPECT_EQ(TextureName(layer_.GetOverlayTexture()), "obj/tex_nv0002.bma");
  EXPECT_EQ(layer_.LoadMask(2), E_FAIL);
  EXPECT_EQ(layer_.GetMaskTexture(), 0);
  EXPECT_EQ(layer_.LoadMask(3), S_OK);
  EXPECT_EQ(TextureName(layer_.GetMaskTexture()), "obj/tex_nv0003.bmt");
  EXPECT_EQ(layer_.LoadPicture(9), E_FAIL) << "neither name exists";
  // The failed load also leaves the layer unused, although picture 2 was loaded before it, because
  // loading clears the layer first.
  EXPECT_FALSE(layer_.InUse());
  // 0 is an untextured quad.
  ASSERT_EQ(layer_.LoadPicture(0), S_OK);
  EXPECT_EQ(Plane().GetVertexType(), VERTEXTYPE_TLV);
  EXPECT_EQ(layer_.GetPictureTexture(), 0);
}

TEST_F(NovelLayerTest, ANewPictureIsUnseenUntilColouredAndTheColourReachesItsTarget) {
  ASSERT_EQ(layer_.LoadPicture(1), S_OK);
  EXPECT_TRUE(layer_.InUse());
  EXPECT_EQ(layer_.GetBlendMode(), BLEND_ALPHA);
  // A new picture starts with alpha 0 under alpha blending, so the recorded draw issues no
  // DrawPrimitive call.
  EXPECT_EQ(Plane().GetDiffuse()[3], 0.0f);
  platform::d3d8::ClearRecordedCalls();
  platform::d3d8::StartRecording();
  ASSERT_EQ(layer_.Draw(), S_OK);
  platform::d3d8::StopRecording();
  EXPECT_TRUE(platform::d3d8::RecordedCallsOf(platform::d3d8::Call::DrawPrimitive).empty());

  layer_.SetColourTo(1.0f, 1.0f, 1.0f, 1.0f, 30);
  // Over 30 frames the alpha stays below 1 for the first 29 updates and lands exactly on 1 at the
  // 30th.
  for (int frame = 1; frame < 30; ++frame) {
    ASSERT_EQ(layer_.Update(), S_OK);
    ASSERT_LT(Plane().GetDiffuse()[3], 1.0f) << frame;
  }
  ASSERT_EQ(layer_.Update(), S_OK);
  EXPECT_EQ(Plane().GetDiffuse()[3], 1.0f);
  EXPECT_FALSE(layer_.Colour().Moving());
}

TEST_F(NovelLayerTest, SizesPositionsAnglesAndScalesReachThePlane) {
  ASSERT_EQ(layer_.LoadPicture(1), S_OK);
  layer_.SetSizeTo(200, 100, 0);
  EXPECT_EQ(Plane().GetWidth(), 200.0f);
  // Size over 4 frames, position over 2 and angle over 3; only the scale, set with 0 frames,
  // reaches the plane at once.
  layer_.SetSizeTo(400, 300, 4);
  layer_.SetPositionTo(100, 200, 0, 2);
  layer_.SetAngleTo(90, 3);
  layer_.SetScaleTo(2, 0);
  EXPECT_EQ(Plane().GetScale(), 2.0f);
  EXPECT_EQ(Plane().GetWidth(), 200.0f) << "a timed size starts on the next update";
  layer_.Update();
  layer_.Update();
  // Halfway through its 4 frames the width is 200 + (400 - 200) / 2 = 300, while the position has
  // already arrived after its 2.
  EXPECT_FLOAT_EQ(Plane().GetWidth(), 300.0f);
  EXPECT_FLOAT_EQ(Plane().GetPosition().x, 100.0f);
  EXPECT_FLOAT_EQ(Plane().GetPosition().y, 200.0f);
  layer_.Update();
  layer_.Update();
  EXPECT_EQ(Plane().GetWidth(), 400.0f);
  EXPECT_EQ(Plane().GetHeight(), 300.0f);
  EXPECT_EQ(Plane().GetAngle(), 90.0f);
  // A layer without a plane keeps the values for the next picture.
  layer_.Clear();
  layer_.SetSizeTo(50, 60, 0);
  ASSERT_EQ(layer_.LoadPicture(1), S_OK);
  EXPECT_EQ(Plane().GetWidth(), 50.0f);
  EXPECT_EQ(Plane().GetAngle(), 90.0f);
  EXPECT_EQ(Plane().GetScale(), 2.0f);
}

TEST_F(NovelLayerTest, ShakesMoveThePlaneAroundItsPositionAndKeepTheLastOffsetUntilItMoves) {
  ASSERT_EQ(layer_.LoadPicture(1), S_OK);
  layer_.SetPositionTo(400, 300, 0, 0);
  layer_.SetShake(kShakeDecaying, 10, 0, 1, 60);
  // The offset follows the same formula as the decaying shake on its own, added to the position
  // 400; y does not move.
  for (int counter = 1; counter <= 60; ++counter) {
    ASSERT_EQ(layer_.Update(), S_OK);
    const float expected = 400.0f + std::cos((6.0f * counter + 90.0f) * kPi / 180.0f) * 10.0f * (1 - counter / 60.0f);
    ASSERT_NEAR(Plane().GetPosition().x, expected, 1e-3f) << counter;
    ASSERT_EQ(Plane().GetPosition().y, 300.0f) << counter;
  }
  // The 61st update ends the shake and puts the plane back exactly on its position.
  layer_.Update();
  EXPECT_EQ(layer_.Shake().kind, kShakeNone);
  EXPECT_EQ(Plane().GetPosition().x, 400.0f);

  // A steady shake keeps its size to the end and then stands still where it
  // stood, off its position, until the position next moves.
  layer_.SetShake(kShakeSteady, 4, 4, 5, 10);
  for (int counter = 1; counter <= 10; ++counter) layer_.Update();
  const float lastX = 400.0f + std::cos(300.0f * kPi / 180.0f) * 4.0f;
  const float lastY = 300.0f + std::sin(300.0f * kPi / 180.0f) * 4.0f;
  EXPECT_NEAR(Plane().GetPosition().x, lastX, 1e-3f);
  EXPECT_NEAR(Plane().GetPosition().y, lastY, 1e-3f);
  for (int i = 0; i < 5; ++i) layer_.Update();
  EXPECT_EQ(layer_.Shake().kind, kShakeNone);
  EXPECT_NEAR(Plane().GetPosition().x, lastX, 1e-3f) << "the last offset stays";
  EXPECT_NEAR(Plane().GetPosition().y, lastY, 1e-3f);
  // The next move starts from the position itself.
  layer_.SetPositionTo(420, 300, 0, 2);
  layer_.Update();
  EXPECT_FLOAT_EQ(Plane().GetPosition().x, 410.0f);
  EXPECT_FLOAT_EQ(Plane().GetPosition().y, 300.0f);
  layer_.SetShake(kShakeSteady, 4, 4, 5, 10);
  for (int counter = 1; counter <= 11; ++counter) layer_.Update();
  // Setting the position at once also replaces the offset kept from the finished shake.
  layer_.SetPositionTo(100, 200, 0, 0);
  EXPECT_EQ(Plane().GetPosition().x, 100.0f) << "set at once";
  EXPECT_EQ(Plane().GetPosition().y, 200.0f);
}

TEST_F(NovelLayerTest, TheOverlayFollowsThePictureRectangleOnTheSecondCoordinates) {
  ASSERT_EQ(layer_.LoadPicture(1), S_OK);  // 2 x 2 texels
  ASSERT_EQ(layer_.LoadOverlay(4), S_OK);  // 4 x 2 texels
  EXPECT_EQ(layer_.OverlayWidth(), 4.0f);
  // With following on, the second coordinates come from the picture rectangle through
  // DeriveOverlayRect, with the picture's 2 x 2 and the overlay's 4 x 2 texel sizes.
  layer_.SetOverlayFollows(true);
  const LayerRect whole{0.25f, 0.25f, 0.75f, 0.75f};
  layer_.SetUVTo(whole, 0);
  LayerRect derived;
  ASSERT_TRUE(DeriveOverlayRect(whole, 2, 2, 4, 2, derived));
  // Corner 0 carries the left and top values, and corner 2 the right and bottom values.
  EXPECT_FLOAT_EQ(Plane().Corner(0).u, 0.25f);
  EXPECT_FLOAT_EQ(Plane().Corner(0).u2, derived.l);
  EXPECT_FLOAT_EQ(Plane().Corner(2).u2, derived.r);
  EXPECT_FLOAT_EQ(Plane().Corner(2).v2, derived.b);
  EXPECT_FLOAT_EQ(layer_.OverlayRect().current[0], derived.l);
  // Over frames it follows every step.
  const LayerRect right{0.5f, 0.0f, 1.0f, 1.0f};
  // After 1 of 2 frames the picture rectangle is halfway: left 0.25 to 0.5 gives 0.375, top 0.25
  // to 0 gives 0.125, and right and bottom 0.75 to 1 give 0.875.
  layer_.SetUVTo(right, 2);
  layer_.Update();
  ASSERT_TRUE(DeriveOverlayRect({0.375f, 0.125f, 0.875f, 0.875f}, 2, 2, 4, 2, derived));
  EXPECT_FLOAT_EQ(Plane().Corner(0).u2, derived.l);
  EXPECT_FLOAT_EQ(Plane().Corner(0).v2, derived.t);
  // Not following: the second coordinates stay.
  layer_.SetOverlayFollows(false);
  layer_.SetUVTo(whole, 0);
  EXPECT_FLOAT_EQ(Plane().Corner(0).u2, derived.l);
}

TEST_F(NovelLayerTest, MaskAndOverlayRectanglesNeedTheirPictures) {
  ASSERT_EQ(layer_.LoadPicture(1), S_OK);
  const float before = Plane().Corner(2).u2;
  // Without a mask or overlay both setters still return S_OK, but the mask rectangle and the
  // second coordinates stay unchanged.
  EXPECT_EQ(layer_.SetMaskUVTo({0.1f, 0.2f, 0.3f, 0.4f}, 0), S_OK);
  EXPECT_EQ(layer_.SetOverlayUVTo({0.1f, 0.2f, 0.3f, 0.4f}, 0), S_OK);
  EXPECT_EQ(layer_.MaskRect().current[0], 0.0f);
  EXPECT_EQ(Plane().Corner(2).u2, before);
  ASSERT_EQ(layer_.LoadMask(3), S_OK);
  // One of 4 frames from 0 to -0.5 gives -0.125, and it shows on the second coordinates of corner
  // 0.
  layer_.SetMaskUVTo({-0.5f, 0.0f, 0.5f, 1.0f}, 4);
  layer_.Update();
  EXPECT_FLOAT_EQ(Plane().Corner(0).u2, -0.125f);
  // A new mask starts from the whole texture again.
  ASSERT_EQ(layer_.LoadMask(3), S_OK);
  EXPECT_EQ(layer_.MaskRect().current[0], 0.0f);
  EXPECT_FALSE(layer_.MaskRect().Moving());
}

TEST_F(NovelLayerTest, ClearingAndReplacingReleaseEveryTexture) {
  ASSERT_EQ(layer_.LoadPicture(1), S_OK);
  ASSERT_EQ(layer_.LoadMask(3), S_OK);
  ASSERT_EQ(layer_.LoadOverlay(4), S_OK);
  const int picture = layer_.GetPictureTexture(), mask = layer_.GetMaskTexture(), overlay = layer_.GetOverlayTexture();
  EXPECT_EQ(References(picture), 1);
  EXPECT_EQ(References(mask), 1);
  layer_.SetShake(kShakeSteady, 1, 1, 1, 100);
  layer_.SetOverlayFollows(true);
  // Loading drops the mask and the overlay and resets the shake and the following flag; the new
  // picture holds one reference.
  ASSERT_EQ(layer_.LoadPicture(1), S_OK);  // clears first
  EXPECT_EQ(References(mask), 0);
  EXPECT_EQ(References(overlay), 0);
  EXPECT_EQ(References(layer_.GetPictureTexture()), 1);
  EXPECT_EQ(layer_.Shake().kind, kShakeNone);
  EXPECT_FALSE(layer_.GetOverlayFollows());
  ASSERT_EQ(layer_.Clear(), S_OK);
  EXPECT_EQ(References(picture), 0);
  EXPECT_FALSE(layer_.InUse());
  EXPECT_EQ(layer_.GetPlane(), nullptr);
  // An empty layer with no plane still updates and draws without error.
  EXPECT_EQ(layer_.Update(), S_OK);
  EXPECT_EQ(layer_.Draw(), S_OK);
}

TEST_F(NovelLayerTest, APlainPictureIsDrawnInItsColour) {
  ShowInMiddle(1, {1, 1, 1, 1});
  DrawOnClear();
  // At x 60 the left, red column shows; at x 100 the right, green one; x 20 is outside the layer.
  EXPECT_TRUE(vq::test::ColourNear(Pixel(60, 60), 0xFF0000));
  EXPECT_TRUE(vq::test::ColourNear(Pixel(100, 60), 0x00FF00));
  EXPECT_TRUE(vq::test::ColourNear(Pixel(20, 60), 0x000040));
  layer_.SetColourTo(1, 0.5f, 1, 0.5f, 0);
  DrawOnClear();
  // Green at half strength is 0x80, and drawn at half alpha over 0x40 blue it becomes green 0x40
  // and blue 0x20.
  EXPECT_TRUE(vq::test::ColourNear(Pixel(100, 60), 0x004020, 3));
  // An untextured layer is its colour.
  ShowInMiddle(0, {0, 1, 0, 1});
  DrawOnClear();
  EXPECT_TRUE(vq::test::ColourNear(Pixel(60, 60), 0x00FF00));
}

TEST_F(NovelLayerTest, AMaskCutsThePictureByItsAlpha) {
  ShowInMiddle(1);
  ASSERT_EQ(layer_.LoadMask(3), S_OK);
  DrawOnClear();
  // y 40 falls in the upper half of the layer (rows 30 to 60) and y 80 in the lower half.
  EXPECT_TRUE(vq::test::ColourNear(Pixel(60, 40), 0xFF0000)) << "the mask's opaque half";
  EXPECT_TRUE(vq::test::ColourNear(Pixel(60, 80), 0x000040)) << "its clear half";
  // The rectangle moved by half a texture down, sampled with wrapping: the halves change places.
  layer_.SetMaskUVTo({0.0f, 0.5f, 1.0f, 1.5f}, 0);
  DrawOnClear();
  EXPECT_TRUE(vq::test::ColourNear(Pixel(60, 40), 0x000040));
  EXPECT_TRUE(vq::test::ColourNear(Pixel(60, 80), 0xFF0000));
}

TEST_F(NovelLayerTest, AnOverlayIsPaintedOverThePictureAndTintedWithIt) {
  ShowInMiddle(1);
  ASSERT_EQ(layer_.LoadOverlay(4), S_OK);
  layer_.SetOverlayUVTo({0.0f, 0.0f, 1.0f, 1.0f}, 0);
  // Left: the overlay is clear, the picture's red shows; right: half blue over green.
  DrawOnClear();
  EXPECT_TRUE(vq::test::ColourNear(Pixel(60, 60), 0xFF0000));
  EXPECT_TRUE(vq::test::ColourNear(Pixel(100, 60), 0x007F80, 3));

  struct Case {
    const char* name;
    int blend;
    float colour[4];
    DWORD left, right;
  };
  // In the alpha-blended case the left is red 0xFF x 0.5 = 0x80 with blue 0x40 x 0.5 = 0x20; the
  // opaque case shows the tinted colours as they are; the additive case adds colour x alpha to the
  // background, so blue gets 0x20 + 0x40 = 0x60 on the right.
  const Case cases[] = {
      // colour x mix(picture, overlay): (0, 0x80, 0x40) on the right, at half alpha over 0x40 blue.
      {"tinted, alpha blend", BLEND_ALPHA, {1, 1, 0.5f, 0.5f}, 0x800020, 0x004040},
      {"tinted, opaque", BLEND_ALPHA, {0.5f, 1, 0.5f, 1}, 0x800000, 0x008040},
      // Added to the clear colour.
      {"tinted, additive", BLEND_ADD, {1, 1, 0.5f, 0.5f}, 0x800040, 0x004060},
  };
  for (const Case& c : cases) {
    layer_.SetBlendMode(c.blend);
    layer_.SetColourTo(c.colour[0], c.colour[1], c.colour[2], c.colour[3], 0);
    DrawOnClear();
    EXPECT_TRUE(vq::test::ColourNear(Pixel(60, 60), c.left, 4)) << c.name;
    EXPECT_TRUE(vq::test::ColourNear(Pixel(100, 60), c.right, 4)) << c.name;
    EXPECT_TRUE(vq::test::ColourNear(Pixel(20, 60), 0x000040)) << c.name << ": the background untouched";
    // Drawing leaves the environment's blend mode set to the layer's.
    EXPECT_EQ(env_.GetBlendMode(), c.blend) << c.name;
  }
}

}  // namespace

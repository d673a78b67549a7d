#include "virelquand4/effect/trail/effect_trail.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "tests/virelquand4/effect/effect_fixture.h"
#include "virelquand4/engine/draw/manage_texture.h"

using namespace vq4;

namespace {

using Point = std::array<float, 3>;

// A trail on its own manager: the eight points live in the test, as the
// character's bone samples live in its mesh.
class TrailTest : public vq::test::EffectTest {
 protected:
  // Adds 160 (type 1) or 174 (type 2) under key 5 and hands it the points.
  CEffectTrail* AddTrail(int number, int life, float history, std::vector<float> colour, bool givePoints = true) {
    colour_ = std::move(colour);
    if (manager_.Add(5, number, nullptr, nullptr, life, history, colour_.empty() ? nullptr : colour_.data(), nullptr,
                     0) != S_OK)
      return nullptr;
    if (givePoints) GivePoints();
    return Trail();
  }
  void GivePoints() {
    for (int i = 0; i < CEffectTrail::kPoints; ++i)
      manager_.SetParam(5, reinterpret_cast<std::intptr_t>(points_[i].data()), i);
  }
  CEffectTrail* Trail() const {
    CEffect* last = manager_.GetHead();
    while (last && last->next) last = last->next;
    return dynamic_cast<CEffectTrail*>(last);
  }
  // Pair k runs from (k, y, 0) to (k, y + length, 0).
  void PlacePairs(float y, float length) {
    for (int k = 0; k < 4; ++k) {
      points_[k] = {static_cast<float>(k), y, 0.0f};
      points_[k + 4] = {static_cast<float>(k), y + length, 0.0f};
    }
  }
  // The x of front strip 0's column j (its first vertex): which pair and
  // which step it was sampled from.
  float ColumnX(int j) const { return Trail()->Vertices()[static_cast<std::size_t>(2 * j)].x; }
  float ColumnY(int j) const { return Trail()->Vertices()[static_cast<std::size_t>(2 * j)].y; }

  std::array<Point, 8> points_{};
  std::vector<float> colour_;
};

TEST_F(TrailTest, BlendModeColourAndTextureByType) {
  struct Case {
    int number;
    std::vector<float> colour;
    int blend;
    std::vector<float> kept;
    const char* texture;
  };
  const Case cases[] = {
      {160, {0.2f, 0.2f, 0.2f, 0.3f}, BLEND_DARKEN, {0.8f, 0.8f, 0.8f, 1.0f}, "obj/tex_sys18.bmt"},
      {160, {0.5f, 0.5f, 0.5f, 1.0f}, BLEND_DARKEN, {0.5f, 0.5f, 0.5f, 1.0f}, "obj/tex_sys18.bmt"},
      {160, {0.6f, 0.0f, 0.0f, 0.4f}, BLEND_ADD, {0.6f, 0.0f, 0.0f, 0.4f}, "obj/tex_sys18.bmt"},
      {160, {0.0f, 0.0f, 0.51f, 1.0f}, BLEND_ADD, {0.0f, 0.0f, 0.51f, 1.0f}, "obj/tex_sys18.bmt"},
      {174, {0.1f, 0.2f, 0.3f, 0.4f}, BLEND_ALPHA, {0.1f, 0.2f, 0.3f, 0.4f}, "obj/tex_sys75.bmt"},
      // A missing colour counts as white.
      {160, {}, BLEND_ADD, {1, 1, 1, 1}, "obj/tex_sys18.bmt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    UseFlags(kEffectFlagDetail);
    CEffectTrail* trail = AddTrail(c.number, 10, 2, c.colour, false);
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->blendMode, c.blend);
    EXPECT_EQ(trail->key, 5);
    EXPECT_EQ(trail->lifetime, 10);
    EXPECT_EQ(trail->History(), 2);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(trail->Colour()[i], c.kept[i]) << i;
    int slot = 0;
    ASSERT_EQ(environment_.GetTextureManager()->Find(&slot, c.texture), S_OK);
    EXPECT_EQ(trail->Texture(), slot);
  }
}

// The strip count comes from pair 0's length when the last point arrives.
TEST_F(TrailTest, StripCountFromPairZero) {
  for (auto [length, strips] : {std::pair{4.9f, 1}, {5.0f, 2}, {9.9f, 2}, {12.0f, 3}}) {
    SCOPED_TRACE(length);
    UseFlags(kEffectFlagDetail);
    PlacePairs(0.0f, length);
    points_[5] = {1.0f, 40.0f, 0.0f};  // the other pairs do not count
    CEffectTrail* trail = AddTrail(160, 10, 1, {1, 1, 1, 1});
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->StripCount(), strips);
    EXPECT_EQ(trail->Vertices().size(), static_cast<std::size_t>(2 * strips * 16));
  }
}

// Texture coordinates: u from 1 at column 0 to 0 at the last, v across the
// strips; the back strips swap each pair.
TEST_F(TrailTest, TextureCoordinatesOfFrontAndBackStrips) {
  PlacePairs(0.0f, 5.0f);  // two strips
  CEffectTrail* trail = AddTrail(160, 10, 1, {1, 1, 1, 1});
  ASSERT_NE(trail, nullptr);
  const std::vector<VertexLVT>& v = trail->Vertices();
  const int b = trail->StripVertices();
  ASSERT_EQ(b, 16);
  // Strip 1 (front), column 3: u = 1 - 3/7, v from 0.5 to 1.
  EXPECT_FLOAT_EQ(v[16 + 6].u, 1.0f - 3.0f / 7.0f);
  EXPECT_FLOAT_EQ(v[16 + 6].v, 0.5f);
  EXPECT_FLOAT_EQ(v[16 + 7].v, 1.0f);
  EXPECT_FLOAT_EQ(v[0].u, 1.0f);
  EXPECT_FLOAT_EQ(v[15].u, 0.0f);
  // Strip 3 is the back of strip 1.
  EXPECT_FLOAT_EQ(v[3 * 16 + 6].v, 1.0f);
  EXPECT_FLOAT_EQ(v[3 * 16 + 7].v, 0.5f);
  ASSERT_EQ(Updates(1), 0);
  // Positions: front strip 1 runs from the middle of each pair to its end;
  // its back face the other way round.
  EXPECT_FLOAT_EQ(v[16].y, 2.5f);
  EXPECT_FLOAT_EQ(v[17].y, 5.0f);
  EXPECT_FLOAT_EQ(v[3 * 16].y, 5.0f);
  EXPECT_FLOAT_EQ(v[3 * 16 + 1].y, 2.5f);
}

// N = 3: the first sample lands in the oldest group with the rest collapsed
// on pair 0; the next samples fill toward the head; from f = 4 on each step
// shifts the history first. Each step's pairs stand at the height f.
TEST_F(TrailTest, FillThenShift) {
  PlacePairs(0.0f, 1.0f);
  CEffectTrail* trail = AddTrail(160, 30, 3, {1, 1, 1, 1});
  ASSERT_NE(trail, nullptr);
  auto step = [&](int f) {
    PlacePairs(static_cast<float>(f), 1.0f);
    ASSERT_EQ(manager_.Update(), S_OK);
  };
  step(0);
  for (int j = 0; j < 12; ++j) EXPECT_FLOAT_EQ(ColumnX(j), 0.0f) << j;  // on pair 0
  for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(ColumnX(12 + k), static_cast<float>(k));
  step(1);
  EXPECT_FLOAT_EQ(ColumnX(9), 1.0f);  // the second sample: group 2
  EXPECT_FLOAT_EQ(ColumnY(9), 1.0f);
  EXPECT_FLOAT_EQ(ColumnY(13), 0.0f);  // the first stays in group 3
  step(2);
  for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(ColumnX(4 + k), static_cast<float>(k));
  EXPECT_FLOAT_EQ(ColumnY(4), 2.0f);
  EXPECT_FLOAT_EQ(ColumnY(0), 2.0f);  // still collapsed on pair 0
  EXPECT_FLOAT_EQ(ColumnX(1), 0.0f);
  step(3);
  EXPECT_FLOAT_EQ(ColumnY(1), 3.0f);  // f = 3: group 0 without a shift
  EXPECT_FLOAT_EQ(ColumnY(5), 2.0f);
  EXPECT_FLOAT_EQ(ColumnY(13), 0.0f);
  step(4);
  EXPECT_FLOAT_EQ(ColumnY(1), 4.0f);  // shifted: every group one older
  EXPECT_FLOAT_EQ(ColumnY(5), 3.0f);
  EXPECT_FLOAT_EQ(ColumnY(9), 2.0f);
  EXPECT_FLOAT_EQ(ColumnY(13), 1.0f);
  // The back strip (from vertex 8N + 8 = 32) holds the same samples.
  EXPECT_FLOAT_EQ(trail->Vertices()[32 + 2 * 13 + 1].y, 1.0f);
}

// A hold of one step: the held step still rebuilds, the step after it does
// not, and the rebuilds resume one step later.
TEST_F(TrailTest, HoldFreezesTheBandOneStepLater) {
  PlacePairs(0.0f, 1.0f);
  CEffectTrail* trail = AddTrail(160, 30, 0, {1, 1, 1, 1});
  ASSERT_NE(trail, nullptr);
  const std::vector<float> expected = {1, 2, 2, 4};
  for (int i = 1; i <= 4; ++i) {
    PlacePairs(static_cast<float>(i), 1.0f);
    if (i == 2) manager_.Hold(5);
    ASSERT_EQ(manager_.Update(), S_OK);
    EXPECT_FLOAT_EQ(ColumnY(0), expected[static_cast<std::size_t>(i - 1)]) << "update " << i;
  }
  EXPECT_EQ(trail->frame, 3);
}

TEST_F(TrailTest, EndsByAgeAndGoesWithItsKey) {
  PlacePairs(0.0f, 1.0f);
  ASSERT_NE(AddTrail(160, 3, 2, {1, 1, 1, 1}), nullptr);
  EXPECT_EQ(Updates(2), 0);
  ASSERT_NE(manager_.GetHead(), nullptr);
  EXPECT_EQ(Updates(1), 0);
  EXPECT_EQ(manager_.GetHead(), nullptr);
  ASSERT_NE(AddTrail(174, 30, 2, {1, 1, 1, 1}), nullptr);
  manager_.DeleteByKey(5);
  EXPECT_EQ(manager_.GetHead(), nullptr);
}

TEST_F(TrailTest, PointIndexOutsideTheEightIsRefused) {
  CEffectTrail* trail = AddTrail(160, 10, 1, {1, 1, 1, 1}, false);
  ASSERT_NE(trail, nullptr);
  float p[3] = {0, 0, 0};
  EXPECT_EQ(trail->SetParam(reinterpret_cast<std::intptr_t>(p), 8), E_FAIL);
  EXPECT_EQ(trail->SetParam(reinterpret_cast<std::intptr_t>(p), -1), E_FAIL);
  EXPECT_FALSE(trail->HasBuffer());
  EXPECT_TRUE(trail->Vertices().empty());
}

// Before its points arrive the trail only ages and draws nothing.
TEST_F(TrailTest, WithoutItsPointsItOnlyAges) {
  ASSERT_NE(AddTrail(160, 3, 1, {1, 1, 1, 1}, false), nullptr);
  EXPECT_EQ(Updates(1), 0);
  EXPECT_EQ(DrawTrace(), "");
  EXPECT_EQ(lastDraw_, S_OK);
  EXPECT_EQ(Updates(2), 0);
  EXPECT_EQ(manager_.GetHead(), nullptr);
}

// A vertex buffer that cannot be made is logged, and the trail ends at its
// next step instead of staying in the list with nothing to draw.
TEST_F(TrailTest, BufferThatCannotBeMadeEndsTheTrail) {
  vq::test::LogCapture log;
  PlacePairs(0.0f, 1.0f);
  platform::d3d9::FailNext(platform::d3d9::Call::CreateVertexBuffer, E_OUTOFMEMORY);
  CEffectTrail* trail = AddTrail(160, 30, 2, {1, 1, 1, 1});
  ASSERT_NE(trail, nullptr);
  EXPECT_FALSE(trail->HasBuffer());
  EXPECT_TRUE(log.Has("エフェクトクラス（軌跡）：クラス生成：頂点バッファ（VERTEXTYPE_LV_T）の生成に失敗しました。\n", 1));
  EXPECT_EQ(DrawTrace(), "");
  EXPECT_EQ(Updates(1), 0);
  EXPECT_EQ(manager_.GetHead(), nullptr);
}

// A buffer that cannot be locked fails the step with its line, and the
// manager passes the failure up; the next step, with the lock back, goes on.
TEST_F(TrailTest, BufferThatCannotBeLockedFailsTheStep) {
  vq::test::LogCapture log;
  PlacePairs(0.0f, 1.0f);
  CEffectTrail* trail = AddTrail(160, 30, 2, {1, 1, 1, 1});
  ASSERT_NE(trail, nullptr);
  ASSERT_TRUE(trail->HasBuffer());
  platform::d3d9::FailNext(platform::d3d9::Call::LockBuffer, D3DERR_INVALIDCALL);
  EXPECT_EQ(Updates(1), E_FAIL);
  EXPECT_TRUE(log.Has(
      "エフェクトクラス（軌跡）：頂点バッファへの受け渡し：頂点バッファ（VERTEXTYPE_LV_T）のロックに失敗しました。\n", 1));
  EXPECT_EQ(Updates(1), 0);
  EXPECT_EQ(Trail(), trail);
}

// A point the mesh could not give (null) ends the trail the same way.
TEST_F(TrailTest, MissingPointEndsTheTrail) {
  PlacePairs(0.0f, 1.0f);
  CEffectTrail* trail = AddTrail(160, 30, 2, {1, 1, 1, 1}, false);
  ASSERT_NE(trail, nullptr);
  for (int i = 0; i < 7; ++i) manager_.SetParam(5, reinterpret_cast<std::intptr_t>(points_[i].data()), i);
  EXPECT_EQ(trail->SetParam(0, 7), E_FAIL);
  EXPECT_EQ(Updates(1), 0);
  EXPECT_EQ(manager_.GetHead(), nullptr);
}

TEST_F(TrailTest, MissingTextureFailsTheAdd) {
  for (auto [number, file] : {std::pair{160, "obj/tex_sys18.bmt"}, {174, "obj/tex_sys75.bmt"}}) {
    SCOPED_TRACE(number);
    vq::test::LogCapture log;
    vq::test::TestArchive without{vq::test::EffectFilesWithout(file)};
    float colour[4] = {1, 1, 1, 1};
    EXPECT_EQ(manager_.Add(5, number, nullptr, nullptr, 10, 2, colour, nullptr, 0), E_FAIL);
    EXPECT_EQ(manager_.GetHead(), nullptr);
    EXPECT_TRUE(log.Has("平面オブジェクトクラス：クラス生成：テクスチャの生成に失敗しました。\n", 0));
    EXPECT_TRUE(log.Has("エフェクト管理クラス：追加：エフェクトオブジェクトの生成に失敗しました（ID = " +
                            std::to_string(number) + "）\n",
                        1));
  }
}

// Each strip is drawn front and back with 8N triangles, depth test on and
// no depth writing; N = 0 asks for none.
TEST_F(TrailTest, DrawCallsPerStrip) {
  for (auto [history, length, trace] : {std::tuple{2, 6.0f, "W0 T1 P P P P"}, {0, 1.0f, "W0 T1 P P"}}) {
    SCOPED_TRACE(history);
    UseFlags(kEffectFlagDetail);
    PlacePairs(0.0f, length);
    ASSERT_NE(AddTrail(160, 10, static_cast<float>(history), {1, 1, 1, 1}), nullptr);
    ASSERT_EQ(Updates(1), 0);
    EXPECT_EQ(DrawTrace(), trace);
    std::vector<platform::d3d9::RecordedCall> draws;
    for (const auto& c : platform::d3d9::RecordedCalls())
      if (c.call == platform::d3d9::Call::DrawPrimitive) draws.push_back(c);
    const DWORD perStrip = static_cast<DWORD>(8 * history + 8);
    const DWORD strips = static_cast<DWORD>(draws.size() / 2);
    for (DWORD i = 0; i < strips; ++i) {
      EXPECT_EQ(draws[2 * i].a, static_cast<DWORD>(D3DPT_TRIANGLESTRIP));
      EXPECT_EQ(draws[2 * i].b, i * perStrip);
      EXPECT_EQ(draws[2 * i].c, static_cast<DWORD>(8 * history));
      EXPECT_EQ(draws[2 * i + 1].b, (strips + i) * perStrip);
    }
  }
}

// ---- pixels ----------------------------------------------------------------------------

// A white additive band swept by pairs standing upright and moving right:
// it covers what the pairs swept over the kept steps and nothing beyond.
TEST_F(TrailTest, BandCoversTheSweptArea) {
  vq::test::SetFrameDrawStates(environment_);
  const D3DXVECTOR3 eye(0, 0, -60), target(0, 0, 0), up(0, 1, 0);
  environment_.SetViewMatrix(&eye, &target, &up);
  environment_.SetProjectionMatrix(45.0f, 800.0f / 600.0f, 1.0f, 1000.0f);
  // Pairs 0 to 3 at x, x + 1, x + 2, x + 3, from y = -5 to 5.
  auto place = [&](float x) {
    for (int k = 0; k < 4; ++k) {
      points_[k] = {x + static_cast<float>(k), -5.0f, 0.0f};
      points_[k + 4] = {x + static_cast<float>(k), 5.0f, 0.0f};
    }
  };
  place(-20.0f);
  ASSERT_NE(AddTrail(160, 30, 3, {1, 1, 1, 1}), nullptr);
  for (int i = 0; i < 6; ++i) {
    place(-20.0f + 4.0f * static_cast<float>(i));
    ASSERT_EQ(manager_.Update(), S_OK);
  }
  // Kept: the samples of x = -12 to 0 (the newest pairs reach x = 3, the
  // oldest's pairs 1 to 3 stay undrawn): the band spans x = -12 to 3.
  IDirect3DDevice9* d = device_.device();
  d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  d->BeginScene();
  ASSERT_EQ(manager_.Draw(), S_OK);
  d->EndScene();
  // One world unit is about 12 pixels at this distance; the centre is 400.
  auto lit = [&](float worldX, float worldY) {
    const int x = 400 + static_cast<int>(worldX * 12.07f);
    const int y = 300 - static_cast<int>(worldY * 12.07f);
    return (platform::d3d9::ReadPixel(d, x, y) & 0xFFFFFF) != 0;
  };
  EXPECT_TRUE(lit(-6.0f, 0.0f));
  EXPECT_TRUE(lit(1.0f, 2.0f));
  EXPECT_FALSE(lit(-16.0f, 0.0f));  // older samples are gone
  EXPECT_FALSE(lit(6.0f, 0.0f));    // ahead of the pairs
  EXPECT_FALSE(lit(-4.0f, 8.0f));   // above the band
}

}  // namespace

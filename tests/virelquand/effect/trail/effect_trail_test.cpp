// The trail (160): its vertex copy after k updates (history, the points that
// have no history yet, the smoothing rungs), under a hold, its colours and
// blend modes, the draw calls it sends, and the failures of its buffer.
#include "virelquand/effect/trail/effect_trail.h"

#include <gtest/gtest.h>

#include "tests/virelquand/effect/effect_test_fixture.h"

namespace {

using Vertex = vq3::CEffectTrail::Vertex;
using platform::d3d8::Call;

class TrailTest : public vq3::test::EffectTest {
 protected:
  // Adds the trail following p_ and q_ (param1 life, param2 segments).
  HRESULT AddTrail(int life, int segments, const std::vector<float>& colour = {1, 1, 1, 1}, int step = 1) {
    colour_ = colour;
    return manager_.Add(step, 160, p_, q_, nullptr, life, segments, colour_.empty() ? nullptr : colour_.data(), 0);
  }
  CEffectTrail* Trail() const { return dynamic_cast<CEffectTrail*>(NewestEffect()); }
  // The points of update k: P = (k^2, 0, 0), Q = (k^2, 10, k).
  void MoveTo(int k) {
    const float x = static_cast<float>(k * k);
    p_[0] = x;
    p_[1] = 0;
    p_[2] = 0;
    q_[0] = x;
    q_[1] = 10;
    q_[2] = static_cast<float>(k);
  }
  // Update k: the points move, then the manager steps.
  HRESULT UpdateTo(int k) {
    MoveTo(k);
    return manager_.Update();
  }
  static std::vector<float> Xyz(const Vertex& v) { return {v.x, v.y, v.z}; }
  static std::vector<float> P(int k) { return {static_cast<float>(k * k), 0, 0}; }
  static std::vector<float> Q(int k) { return {static_cast<float>(k * k), 10, static_cast<float>(k)}; }
  // Vertex k of strip A (0) or B (1).
  const Vertex& At(int strip, int k) const {
    return Trail()->Vertices()[static_cast<std::size_t>(strip * Trail()->StripVertices() + k)];
  }
  // Sample rung of segment s (rung 2s) in strip A holds update k's points.
  void ExpectSampleOf(int s, int k) const {
    EXPECT_EQ(Xyz(At(0, 4 * s)), P(k)) << "segment " << s;
    EXPECT_EQ(Xyz(At(0, 4 * s + 1)), Q(k)) << "segment " << s;
  }

  float p_[3] = {0, 0, 0};
  float q_[3] = {0, 10, 0};
  std::vector<float> colour_;
};

TEST_F(TrailTest, CreateBuildsBothStripsOnTheCurrentPoints) {
  MoveTo(2);
  ASSERT_EQ(AddTrail(20, 10), S_OK);
  CEffectTrail* trail = Trail();
  ASSERT_NE(trail, nullptr);
  EXPECT_EQ(trail->lifetime, 20);
  EXPECT_EQ(trail->key, 1);
  ASSERT_EQ(trail->Vertices().size(), 88u);  // 8 (n + 1)
  for (int j = 0; j < 22; ++j) {
    const float u = 1.0f - static_cast<float>(j) / 22.0f;
    SCOPED_TRACE(j);
    EXPECT_EQ(Xyz(At(0, 2 * j)), P(2));
    EXPECT_EQ(Xyz(At(0, 2 * j + 1)), Q(2));
    EXPECT_EQ(Xyz(At(1, 2 * j)), Q(2));
    EXPECT_EQ(Xyz(At(1, 2 * j + 1)), P(2));
    EXPECT_FLOAT_EQ(At(0, 2 * j).u, u);
    EXPECT_EQ(At(0, 2 * j).v, 0);
    EXPECT_EQ(At(0, 2 * j + 1).v, 1);
    EXPECT_FLOAT_EQ(At(1, 2 * j).u, u);
    EXPECT_EQ(At(1, 2 * j).v, 1);
    EXPECT_EQ(At(1, 2 * j + 1).v, 0);
  }
}

// With n = 10: the first update lays every segment on the points; the fifth
// leaves segments 7 to 10 on updates 4 to 1; the history first moves on the
// twelfth update.
TEST_F(TrailTest, SegmentsWithoutHistoryLieOnTheCurrentPoints) {
  MoveTo(0);
  ASSERT_EQ(AddTrail(20, 10), S_OK);
  ASSERT_EQ(UpdateTo(1), S_OK);
  for (int s = 0; s <= 10; ++s) {
    ExpectSampleOf(s, 1);
    EXPECT_EQ(Xyz(At(0, 4 * s + 2)), P(1));
    EXPECT_EQ(Xyz(At(0, 4 * s + 3)), Q(1));
  }
  for (int k = 2; k <= 5; ++k) ASSERT_EQ(UpdateTo(k), S_OK);
  for (int s = 0; s <= 6; ++s) ExpectSampleOf(s, 5);
  for (int s = 0; s <= 5; ++s) EXPECT_EQ(Xyz(At(0, 4 * s + 2)), P(5)) << s;
  ExpectSampleOf(7, 4);
  ExpectSampleOf(8, 3);
  ExpectSampleOf(9, 2);
  ExpectSampleOf(10, 1);
  for (int k = 6; k <= 11; ++k) ASSERT_EQ(UpdateTo(k), S_OK);
  for (int s = 0; s <= 10; ++s) ExpectSampleOf(s, 11 - s);
  ASSERT_EQ(UpdateTo(12), S_OK);
  for (int s = 0; s <= 10; ++s) ExpectSampleOf(s, 12 - s);
}

// With n = 3, after five updates: the history moved once, segment 0 is the
// newest sample, and each smoothing rung continues the ribbon's direction
// at the sample before it.
TEST_F(TrailTest, SmoothingRungsContinueTheDirectionOfTheEarlierSample) {
  MoveTo(0);
  ASSERT_EQ(AddTrail(20, 3), S_OK);
  for (int k = 1; k <= 5; ++k) ASSERT_EQ(UpdateTo(k), S_OK);
  const std::vector<std::vector<float>> expected = {
      {25, 0, 0},        {25, 10, 5},         {20.259259f, 0, 0},   {20.259259f, 10, 4.506173f},
      {16, 0, 0},        {16, 10, 4},         {12.222222f, 0, 0},   {12.222222f, 10, 3.481481f},
      {9, 0, 0},         {9, 10, 3},          {6.333333f, 0, 0},    {6.333333f, 10, 2.555556f},
      {4, 0, 0},         {4, 10, 2},          {2, 0, 0},            {2, 10, 1.333333f},
  };
  ASSERT_EQ(Trail()->StripVertices(), 16);
  for (int k = 0; k < 16; ++k) {
    SCOPED_TRACE(k);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(Xyz(At(0, k))[static_cast<std::size_t>(i)], expected[k][i], 1e-4f);
    // Strip B: the same rungs with their two vertices swapped.
    EXPECT_EQ(Xyz(At(1, k)), Xyz(At(0, k ^ 1)));
  }
  // The texture coordinates never move.
  EXPECT_FLOAT_EQ(At(0, 6).u, 1.0f - 3.0f / 8.0f);
}

// Held on three consecutive frames: it still moves on the first, keeps its
// shape on the next two and on the first frame after the hold, and moves
// again on the frame after that.
TEST_F(TrailTest, AHoldFreezesTheRibbonFromTheStepAfterIt) {
  MoveTo(0);
  ASSERT_EQ(AddTrail(30, 4), S_OK);
  for (int k = 1; k <= 6; ++k) ASSERT_EQ(UpdateTo(k), S_OK);
  const int key = Trail()->key;
  struct Step {
    bool hold;
    bool moves;
    int frameAfter;
  };
  const Step steps[] = {{true, true, 6}, {true, false, 6}, {true, false, 6}, {false, false, 7}, {false, true, 8}};
  int k = 7;
  for (const Step& s : steps) {
    SCOPED_TRACE(k);
    const std::vector<Vertex> before = Trail()->Vertices();
    if (s.hold) {
      ASSERT_EQ(manager_.Hold(key), S_OK);
    }
    ASSERT_EQ(UpdateTo(k), S_OK);
    const bool moved = std::memcmp(before.data(), Trail()->Vertices().data(), before.size() * sizeof(Vertex)) != 0;
    EXPECT_EQ(moved, s.moves);
    if (s.moves) ExpectSampleOf(0, k);
    EXPECT_EQ(Trail()->frame, s.frameAfter);
    ++k;
  }
}

struct ColourCase {
  std::vector<float> given;
  int blend;
  std::vector<float> drawn;
};

// A dark colour darkens by its inverse (blend 1); any channel above 0.5
// draws additively with the colour as given; none is white.
TEST_F(TrailTest, ColourChoosesTheBlendMode) {
  const ColourCase cases[] = {
      {{0.2f, 0.2f, 0.2f, 1}, 1, {0.8f, 0.8f, 0.8f, 1}},
      {{0.6f, 0.1f, 0.1f, 1}, 3, {0.6f, 0.1f, 0.1f, 1}},
      {{0.5f, 0.5f, 0.5f, 1}, 1, {0.5f, 0.5f, 0.5f, 1}},
      {{0.1f, 0.2f, 0.3f, 0.4f}, 1, {0.9f, 0.8f, 0.7f, 1}},
      {{}, 3, {1, 1, 1, 1}},
  };
  for (const ColourCase& c : cases) {
    UseFlags(0xFFFF);
    ASSERT_EQ(AddTrail(20, 10, c.given), S_OK);
    EXPECT_EQ(Trail()->blendMode, c.blend);
    const float* drawn = Trail()->Colour();
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(drawn[i], c.drawn[static_cast<std::size_t>(i)]) << i;
  }
}

// The draw: depth write off and test on, the blend mode, the trail's
// texture, view x projection and the colour as constants, the buffer with a
// stride of 20, and two strips of 4n triangles from vertices 0 and 4n + 4.
TEST_F(TrailTest, DrawSendsBothStripsWithTheirStates) {
  MoveTo(1);
  ASSERT_EQ(AddTrail(20, 10, {0.2f, 0.2f, 0.2f, 1}), S_OK);
  ASSERT_EQ(UpdateTo(2), S_OK);
  environment_.SetRenderState(D3DRS_ZWRITEENABLE, 1);
  environment_.SetRenderState(D3DRS_ZENABLE, 0);
  platform::d3d8::ClearRecordedCalls();
  platform::d3d8::StartRecording();
  EXPECT_EQ(manager_.Draw(), S_OK);
  platform::d3d8::StopRecording();
  EXPECT_EQ(environment_.GetCachedRenderState(D3DRS_ZWRITEENABLE), 0);
  EXPECT_EQ(environment_.GetCachedRenderState(D3DRS_ZENABLE), 1);
  EXPECT_EQ(environment_.GetBlendMode(), 1);
  EXPECT_EQ(environment_.GetTextureManager()->CurrentTexture(0), Trail()->textureIndex);
  char name[CManageTexture::kNameLength] = {};
  ASSERT_EQ(environment_.GetTextureManager()->GetTextureName(name, Trail()->textureIndex), S_OK);
  EXPECT_STREQ(name, "obj/tex_sys18.bmt");

  const auto constants = platform::d3d8::RecordedCallsOf(Call::SetVertexShaderConstant);
  ASSERT_EQ(constants.size(), 2u);
  EXPECT_EQ(constants[0].a, 0u);
  EXPECT_EQ(constants[0].b, 4u);
  EXPECT_EQ(constants[1].a, 4u);
  EXPECT_EQ(constants[1].b, 1u);
  EXPECT_EQ(vq::test::VertexConstants8(device_.device(), 4), (std::vector<float>{0.8f, 0.8f, 0.8f, 1}));
  D3DXMATRIX vp = environment_.GetViewMatrix() * environment_.GetProjectionMatrix();
  const std::vector<float> m = vq::test::VertexConstants8(device_.device(), 0, 4);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(m[static_cast<std::size_t>(4 * r + c)], vp(c, r), 1e-5f) << r << c;
  const auto streams = platform::d3d8::RecordedCallsOf(Call::SetStreamSource);
  ASSERT_EQ(streams.size(), 1u);
  EXPECT_EQ(streams[0].a, 0u);
  EXPECT_EQ(streams[0].c, 20u);
  const auto draws = platform::d3d8::RecordedCallsOf(Call::DrawPrimitive);
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0], (platform::d3d8::RecordedCall{Call::DrawPrimitive, D3DPT_TRIANGLESTRIP, 0, 40}));
  EXPECT_EQ(draws[1], (platform::d3d8::RecordedCall{Call::DrawPrimitive, D3DPT_TRIANGLESTRIP, 44, 40}));
}

TEST_F(TrailTest, LivesItsLifetimeWithTheRunningKey) {
  ASSERT_EQ(AddTrail(20, 10, {1, 1, 1, 1}, 7), S_OK);
  EXPECT_EQ(Trail()->key, 7);
  for (int k = 1; k < 20; ++k) ASSERT_EQ(UpdateTo(k), S_OK);
  ASSERT_NE(Trail(), nullptr);
  ASSERT_EQ(UpdateTo(20), S_OK);
  EXPECT_EQ(manager_.GetHead(), nullptr);
}

// A buffer that cannot be made fails the add; one that cannot be locked on a
// step ends the trail with its shown line, instead of failing every step.
TEST_F(TrailTest, BufferFailuresEndTheTrailWithALogLine) {
  {
    vq3::test::LogCapture log;
    platform::d3d8::FailNext(Call::CreateVertexBuffer, E_OUTOFMEMORY);
    EXPECT_EQ(AddTrail(20, 10), E_FAIL);
    EXPECT_EQ(manager_.GetHead(), nullptr);
    EXPECT_TRUE(log.Has(
        "エフェクトクラス（軌跡）：クラス生成：頂点バッファ（VERTEXTYPE_LV_T）の生成に失敗しました。\n", 1));
  }
  {
    vq3::test::LogCapture log;
    ASSERT_EQ(AddTrail(20, 10), S_OK);
    platform::d3d8::FailNext(Call::LockBuffer, E_FAIL);
    EXPECT_EQ(UpdateTo(1), S_OK);
    EXPECT_EQ(manager_.GetHead(), nullptr);
    EXPECT_TRUE(log.Has(
        "エフェクトクラス（軌跡）：頂点バッファへの受け渡し：頂点バッファ（VERTEXTYPE_LV_T）のロックに失敗しました。\n",
        1));
  }
  {
    // The ribbon is written into the buffer at creation too, so that a draw
    // before the first step shows the points: a lock failing then fails the add.
    vq3::test::LogCapture log;
    platform::d3d8::FailNext(Call::LockBuffer, E_FAIL);
    EXPECT_EQ(AddTrail(20, 10), E_FAIL);
    EXPECT_EQ(manager_.GetHead(), nullptr);
    EXPECT_TRUE(log.Contains("のロックに失敗しました。"));
  }
  {
    vq3::test::LogCapture log;
    vq3::test::TestArchive without(vq3::test::EffectFilesWithout("obj/tex_sys18.bmt"));
    EXPECT_EQ(AddTrail(20, 10), E_FAIL);
    EXPECT_TRUE(log.Has("平面オブジェクトクラス：クラス生成：テクスチャの生成に失敗しました。\n", 0));
  }
}

// A negative count is logged and makes a trail of no segments, which draws
// nothing; null points read as the origin.
TEST_F(TrailTest, BadSegmentsAndMissingPointsAreGuarded) {
  vq3::test::LogCapture log;
  ASSERT_EQ(AddTrail(20, -4), S_OK);
  EXPECT_TRUE(log.Has("エフェクトクラス（軌跡）：クラス生成：分割数が負の値です。\n", 0));
  EXPECT_EQ(Trail()->Segments(), 0);
  EXPECT_EQ(Trail()->Vertices().size(), 8u);
  ASSERT_EQ(UpdateTo(1), S_OK);
  platform::d3d8::ClearRecordedCalls();
  platform::d3d8::StartRecording();
  EXPECT_EQ(manager_.Draw(), S_OK);
  platform::d3d8::StopRecording();
  EXPECT_TRUE(platform::d3d8::RecordedCallsOf(Call::DrawPrimitive).empty());

  UseFlags(0xFFFF);
  ASSERT_EQ(manager_.Add(1, 160, nullptr, nullptr, nullptr, 20, 2, nullptr, 0), S_OK);
  ASSERT_EQ(manager_.Update(), S_OK);
  EXPECT_EQ(Xyz(At(0, 0)), (std::vector<float>{0, 0, 0}));
  EXPECT_EQ(manager_.Draw(), S_OK);
}

// The trail gives its texture reference back when it ends.
TEST_F(TrailTest, TheTextureIsGivenBackAtTheEnd) {
  ASSERT_EQ(AddTrail(20, 10), S_OK);
  const int texture = Trail()->textureIndex;
  ASSERT_NE(texture, 0);
  ASSERT_EQ(manager_.DeleteAll(), S_OK);
  char name[CManageTexture::kNameLength] = {};
  ASSERT_EQ(environment_.GetTextureManager()->GetTextureName(name, texture), S_OK);
  EXPECT_STREQ(name, "");
}

}  // namespace

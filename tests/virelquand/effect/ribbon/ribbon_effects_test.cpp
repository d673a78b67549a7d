// The swing trail (1814) and the rising ribbon (2007) on the ribbon piece:
// their vertex copies after k updates and under holds, the colour rule
// (exactly 0.5 darkens), the triangles they draw, the rising ribbon's
// recording, floating and fading, and the guards of their sample counts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "tests/virelquand/effect/effect_test_fixture.h"
#include "virelquand/effect/ribbon/ribbon_effect.h"
#include "virelquand/effect/set18/effect_set18.h"
#include "virelquand/effect/set20/effect_set20.h"

namespace {

using Vertex = vq3::CRibbonEffect::Vertex;
using platform::d3d8::Call;
using platform::d3d8::RecordedCall;

class RibbonTest : public vq3::test::EffectTest {
 protected:
  // Adds `number` following a_ and b_ (param1 life, param2 samples).
  HRESULT AddRibbon(int number, int life, int samples, const std::vector<float>& colour = {1, 1, 1, 1}) {
    colour_ = colour;
    return manager_.Add(1, number, a_, b_, nullptr, life, samples, colour_.empty() ? nullptr : colour_.data(), 0);
  }
  CRibbonEffect* Ribbon() const { return dynamic_cast<CRibbonEffect*>(NewestEffect()); }
  // The points of update k: A = (k^2, 0, 0), B = (k^2, 10, k).
  void MoveTo(int k) {
    const float x = static_cast<float>(k * k);
    a_[0] = x;
    a_[1] = 0;
    a_[2] = 0;
    b_[0] = x;
    b_[1] = 10;
    b_[2] = static_cast<float>(k);
  }
  HRESULT UpdateTo(int k) {
    MoveTo(k);
    return manager_.Update();
  }
  static std::vector<float> Xyz(const Vertex& v) { return {v.x, v.y, v.z}; }
  static std::vector<float> A(int k, float rise = 0) { return {static_cast<float>(k * k), rise, 0}; }
  static std::vector<float> B(int k, float rise = 0) {
    return {static_cast<float>(k * k), 10 + rise, static_cast<float>(k)};
  }
  const Vertex& At(int strip, int k) const {
    return Ribbon()->Vertices()[static_cast<std::size_t>(strip * Ribbon()->StripVertices() + k)];
  }
  // Sample k (rung k) in strip A holds update u's points raised by `rise`,
  // and strip B the same two swapped.
  void ExpectSample(int k, int u, float rise = 0) const {
    SCOPED_TRACE("sample " + std::to_string(k));
    const std::vector<float> a = Xyz(At(0, 2 * k)), b = Xyz(At(0, 2 * k + 1));
    const std::vector<float> ea = A(u, rise), eb = B(u, rise);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(a[static_cast<std::size_t>(i)], ea[static_cast<std::size_t>(i)], 1e-4f);
      EXPECT_NEAR(b[static_cast<std::size_t>(i)], eb[static_cast<std::size_t>(i)], 1e-4f);
    }
    EXPECT_EQ(Xyz(At(1, 2 * k)), Xyz(At(0, 2 * k + 1)));
    EXPECT_EQ(Xyz(At(1, 2 * k + 1)), Xyz(At(0, 2 * k)));
  }
  std::vector<RecordedCall> DrawCalls() {
    platform::d3d8::ClearRecordedCalls();
    platform::d3d8::StartRecording();
    lastDraw_ = manager_.Draw();
    platform::d3d8::StopRecording();
    return platform::d3d8::RecordedCallsOf(Call::DrawPrimitive);
  }
  std::string TextureName(int index) {
    char name[CManageTexture::kNameLength] = {};
    environment_.GetTextureManager()->GetTextureName(name, index);
    return name;
  }

  float a_[3] = {0, 0, 0};
  float b_[3] = {0, 10, 0};
  std::vector<float> colour_;
};

// Both ribbons lay m + 1 samples on the points, the second strip swapped,
// with u = 1 - k / (m + 1); their textures.
TEST_F(RibbonTest, CreateLaysEverySampleOnThePoints) {
  for (int number : {1814, 2007}) {
    SCOPED_TRACE(number);
    UseFlags(0xFFFF);
    MoveTo(2);
    ASSERT_EQ(AddRibbon(number, 20, 3), S_OK);
    ASSERT_NE(Ribbon(), nullptr);
    EXPECT_EQ(Ribbon()->lifetime, 20);
    ASSERT_EQ(Ribbon()->Vertices().size(), 16u);  // 4 (m + 1)
    EXPECT_EQ(Ribbon()->StripVertices(), 8);
    for (int k = 0; k <= 3; ++k) {
      ExpectSample(k, 2);
      const float u = 1.0f - static_cast<float>(k) / 4.0f;
      EXPECT_FLOAT_EQ(At(0, 2 * k).u, u);
      EXPECT_EQ(At(0, 2 * k).v, 0);
      EXPECT_EQ(At(0, 2 * k + 1).v, 1);
      EXPECT_FLOAT_EQ(At(1, 2 * k).u, u);
      EXPECT_EQ(At(1, 2 * k).v, 1);
      EXPECT_EQ(At(1, 2 * k + 1).v, 0);
    }
    EXPECT_EQ(TextureName(Ribbon()->textureIndex), number == 1814 ? "obj/tex_eff148.bmt" : "obj/tex_eff183.bmt");
  }
}

// The swing trail with m = 3: during its first m updates the samples
// without history lie on the current points; from update m + 1 on it is a
// moving window of the last m + 1 positions.
TEST_F(RibbonTest, TheSwingTrailGrowsThenKeepsAWindow) {
  MoveTo(0);
  ASSERT_EQ(AddRibbon(1814, 20, 3), S_OK);
  ASSERT_EQ(UpdateTo(1), S_OK);
  for (int k = 0; k <= 3; ++k) ExpectSample(k, 1);
  ASSERT_EQ(UpdateTo(2), S_OK);
  for (int k = 0; k <= 2; ++k) ExpectSample(k, 2);
  ExpectSample(3, 1);
  ASSERT_EQ(UpdateTo(3), S_OK);
  ExpectSample(0, 3);
  ExpectSample(1, 3);
  ExpectSample(2, 2);
  ExpectSample(3, 1);
  ASSERT_EQ(UpdateTo(4), S_OK);
  for (int k = 0; k <= 3; ++k) ExpectSample(k, 4 - k);
  for (int u = 5; u <= 9; ++u) {
    ASSERT_EQ(UpdateTo(u), S_OK);
    for (int k = 0; k <= 3; ++k) ExpectSample(k, u - k);
  }
  // The texture coordinates never move.
  EXPECT_FLOAT_EQ(At(0, 6).u, 0.25f);
}

// Held on three consecutive steps: the first still records, the next two
// and the first after the hold record nothing, the one after records again.
TEST_F(RibbonTest, AHoldStopsRecordingFromTheStepAfterIt) {
  for (int number : {1814, 2007}) {
    SCOPED_TRACE(number);
    UseFlags(0xFFFF);
    MoveTo(0);
    // 2007 long enough to record through the holds.
    ASSERT_EQ(AddRibbon(number, 40, number == 1814 ? 4 : 30), S_OK);
    for (int k = 1; k <= 6; ++k) ASSERT_EQ(UpdateTo(k), S_OK);
    const int key = Ribbon()->key;
    struct Step {
      bool hold;
      bool moves;
      int frameAfter;
      int flagAfter;
    };
    const Step steps[] = {
        {true, true, 6, 0}, {true, false, 6, 0}, {true, false, 6, 0}, {false, false, 7, 1}, {false, true, 8, 1}};
    int k = 7;
    for (const Step& s : steps) {
      SCOPED_TRACE(k);
      const std::vector<Vertex> before = Ribbon()->Vertices();
      if (s.hold) {
        ASSERT_EQ(manager_.Hold(key), S_OK);
      }
      ASSERT_EQ(UpdateTo(k), S_OK);
      const bool moved =
          std::memcmp(before.data(), Ribbon()->Vertices().data(), before.size() * sizeof(Vertex)) != 0;
      EXPECT_EQ(moved, s.moves);
      if (s.moves) ExpectSample(0, k);
      EXPECT_EQ(Ribbon()->frame, s.frameAfter);
      EXPECT_EQ(Ribbon()->RecordFlag(), s.flagAfter);
      ++k;
    }
  }
}

struct ColourCase {
  std::vector<float> given;
  int blend;
  std::vector<float> drawn;
};

// Any of red, green and blue above 0.5 draws additively with the colour as
// given; otherwise (exactly 0.5 too) the inverse darkens at alpha 1. The
// trail (160), the swing trail (1814) and the rule itself agree.
TEST_F(RibbonTest, TheColourChoosesTheBlendModeAndExactlyHalfDarkens) {
  const ColourCase cases[] = {
      {{0.5f, 0.5f, 0.5f, 1}, 1, {0.5f, 0.5f, 0.5f, 1}},
      {{0.5f, 0.5f, 0.5f, 0.3f}, 1, {0.5f, 0.5f, 0.5f, 1}},
      {{0.50001f, 0, 0, 0.3f}, 3, {0.50001f, 0, 0, 0.3f}},
      {{0, 0, 0.6f, 1}, 3, {0, 0, 0.6f, 1}},
      {{0.2f, 0.2f, 0.2f, 1}, 1, {0.8f, 0.8f, 0.8f, 1}},
      {{0.6f, 0, 0, 1}, 3, {0.6f, 0, 0, 1}},
      {{}, 3, {1, 1, 1, 1}},
  };
  for (const ColourCase& c : cases) {
    float drawn[4];
    EXPECT_EQ(BlendFromColour(c.given.empty() ? nullptr : c.given.data(), drawn), c.blend);
    for (int number : {160, 1814}) {
      SCOPED_TRACE(number);
      UseFlags(0xFFFF);
      ASSERT_EQ(AddRibbon(number, 20, 3, c.given), S_OK);
      EXPECT_EQ(Ribbon()->blendMode, c.blend);
      for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(Ribbon()->Colour()[i], c.drawn[static_cast<std::size_t>(i)]) << i;
        EXPECT_FLOAT_EQ(drawn[i], c.drawn[static_cast<std::size_t>(i)]) << i;
      }
    }
  }
  // The rising ribbon takes no colour: white, alpha blended.
  UseFlags(0xFFFF);
  ASSERT_EQ(AddRibbon(2007, 20, 3, {0.1f, 0.1f, 0.1f, 1}), S_OK);
  EXPECT_EQ(Ribbon()->blendMode, 2);
  EXPECT_EQ(std::vector<float>(Ribbon()->Colour(), Ribbon()->Colour() + 4), (std::vector<float>{1, 1, 1, 1}));
}

// Both draw two strips of 2m triangles, from vertex 0 and from 2m + 2, with
// the depth test, their blend mode, texture and colour; the trail of n
// segments draws 4n from 0 and 4n + 4; a ribbon of one sample draws nothing.
TEST_F(RibbonTest, TheStripsAndTheirTriangles) {
  struct Case {
    int number, samples;
    std::vector<float> colour;
    int blend;
    std::vector<RecordedCall> draws;
  };
  const std::vector<Case> cases = {
      {1814, 5, {0.2f, 0.2f, 0.2f, 1}, 1,
       {{Call::DrawPrimitive, D3DPT_TRIANGLESTRIP, 0, 10}, {Call::DrawPrimitive, D3DPT_TRIANGLESTRIP, 12, 10}}},
      {1814, 1, {1, 1, 1, 1}, 3,
       {{Call::DrawPrimitive, D3DPT_TRIANGLESTRIP, 0, 2}, {Call::DrawPrimitive, D3DPT_TRIANGLESTRIP, 4, 2}}},
      {2007, 4, {}, 2,
       {{Call::DrawPrimitive, D3DPT_TRIANGLESTRIP, 0, 8}, {Call::DrawPrimitive, D3DPT_TRIANGLESTRIP, 10, 8}}},
      {160, 3, {1, 1, 1, 1}, 3,
       {{Call::DrawPrimitive, D3DPT_TRIANGLESTRIP, 0, 12}, {Call::DrawPrimitive, D3DPT_TRIANGLESTRIP, 16, 12}}},
      {1814, 0, {1, 1, 1, 1}, 3, {}},
      {2007, 0, {}, 2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.number) + " m " + std::to_string(c.samples));
    UseFlags(0xFFFF);
    ASSERT_EQ(AddRibbon(c.number, 20, c.samples, c.colour), S_OK);
    ASSERT_EQ(UpdateTo(1), S_OK);
    environment_.SetRenderState(D3DRS_ZENABLE, 0);
    EXPECT_EQ(DrawCalls(), c.draws);
    EXPECT_EQ(lastDraw_, S_OK);
    if (c.draws.empty()) continue;
    EXPECT_EQ(environment_.GetCachedRenderState(D3DRS_ZENABLE), 1);
    EXPECT_EQ(environment_.GetCachedRenderState(D3DRS_ZWRITEENABLE), 0);
    EXPECT_EQ(environment_.GetBlendMode(), c.blend);
    EXPECT_EQ(environment_.GetTextureManager()->CurrentTexture(0), Ribbon()->textureIndex);
    const std::vector<float> constant = vq::test::VertexConstants8(device_.device(), 4);
    EXPECT_EQ(constant, std::vector<float>(Ribbon()->Colour(), Ribbon()->Colour() + 4));
  }
}

// The rising ribbon with m = 3: while recording, every older sample is one
// step further back and 0.4 higher; from its fifth step it floats, sample i
// rising 0.1 + 0.3 i / m a step, and fades over its last m frames.
TEST_F(RibbonTest, TheRisingRibbonRecordsThenFloatsAndFades) {
  MoveTo(0);
  ASSERT_EQ(AddRibbon(2007, 20, 3), S_OK);
  ASSERT_EQ(UpdateTo(1), S_OK);
  ExpectSample(0, 1);
  for (int k = 1; k <= 3; ++k) ExpectSample(k, 1, 0.4f);
  ASSERT_EQ(UpdateTo(2), S_OK);
  ExpectSample(0, 2);
  for (int k = 1; k <= 3; ++k) ExpectSample(k, 2, 0.4f);
  ASSERT_EQ(UpdateTo(3), S_OK);
  ExpectSample(0, 3);
  ExpectSample(1, 3, 0.4f);
  ExpectSample(2, 3, 0.4f);
  ExpectSample(3, 2, 0.8f);
  ASSERT_EQ(UpdateTo(4), S_OK);
  ExpectSample(0, 4);
  ExpectSample(1, 4, 0.4f);
  ExpectSample(2, 3, 0.8f);
  ExpectSample(3, 3, 0.8f);
  // Floating: the points no longer matter.
  ASSERT_EQ(UpdateTo(50), S_OK);
  ExpectSample(0, 4, 0.1f);
  ExpectSample(1, 4, 0.6f);
  ExpectSample(2, 3, 1.1f);
  ExpectSample(3, 3, 1.2f);
  EXPECT_FLOAT_EQ(Ribbon()->Colour()[3], 1.0f);
  ASSERT_EQ(UpdateTo(51), S_OK);
  ExpectSample(0, 4, 0.2f);
  ExpectSample(3, 3, 1.6f);
  // Frames 6 to 17 float at full alpha; 18 and 19 fade ((L - f) / m).
  for (int k = 52; k <= 63; ++k) ASSERT_EQ(UpdateTo(k), S_OK);
  EXPECT_EQ(Ribbon()->frame, 18);
  EXPECT_FLOAT_EQ(Ribbon()->Colour()[3], 1.0f);
  ASSERT_EQ(UpdateTo(64), S_OK);
  EXPECT_NEAR(Ribbon()->Colour()[3], 2.0f / 3.0f, 1e-6f);
  ASSERT_EQ(UpdateTo(65), S_OK);
  EXPECT_EQ(manager_.GetHead(), nullptr);
}

// L <= m never floats and ends at full alpha; L = 2m records m + 1 steps,
// then floats from alpha (m - 1) / m.
TEST_F(RibbonTest, TheRisingRibbonsPhasesFollowItsLifetime) {
  MoveTo(0);
  ASSERT_EQ(AddRibbon(2007, 3, 5), S_OK);
  for (int k = 1; k <= 2; ++k) ASSERT_EQ(UpdateTo(k), S_OK);
  ExpectSample(0, 2);
  EXPECT_FLOAT_EQ(Ribbon()->Colour()[3], 1.0f);
  ASSERT_EQ(UpdateTo(3), S_OK);
  EXPECT_EQ(manager_.GetHead(), nullptr);

  UseFlags(0xFFFF);
  MoveTo(0);
  ASSERT_EQ(AddRibbon(2007, 8, 4), S_OK);
  for (int k = 1; k <= 5; ++k) ASSERT_EQ(UpdateTo(k), S_OK);
  ExpectSample(0, 5);
  EXPECT_FLOAT_EQ(Ribbon()->Colour()[3], 1.0f);
  ASSERT_EQ(UpdateTo(6), S_OK);
  ExpectSample(0, 5, 0.1f);
  EXPECT_FLOAT_EQ(Ribbon()->Colour()[3], 0.75f);
  ASSERT_EQ(UpdateTo(7), S_OK);
  EXPECT_FLOAT_EQ(Ribbon()->Colour()[3], 0.5f);
}

// A rising ribbon of one sample (m = 0) has no m to spread its float over:
// logged, its sample rises at the base rate and its alpha stays finite.
TEST_F(RibbonTest, ARisingRibbonOfOneSampleIsGuarded) {
  vq3::test::LogCapture log;
  MoveTo(1);
  ASSERT_EQ(AddRibbon(2007, 10, 0), S_OK);
  EXPECT_TRUE(log.Has(kRibbonOneSampleText, 0));
  EXPECT_EQ(Ribbon()->Vertices().size(), 4u);
  ASSERT_EQ(UpdateTo(1), S_OK);
  ASSERT_EQ(UpdateTo(2), S_OK);
  ExpectSample(0, 1, 0.1f);
  for (int k = 3; k <= 9; ++k) ASSERT_EQ(UpdateTo(k), S_OK);
  ExpectSample(0, 1, 0.8f);
  EXPECT_TRUE(std::isfinite(Ribbon()->Colour()[3]));
  EXPECT_FLOAT_EQ(Ribbon()->Colour()[3], 1.0f);
  EXPECT_EQ(log.Count(), 1u);
}

// A negative count is logged and taken as one sample; a buffer that cannot
// be made fails the add; one that cannot be written ends the ribbon; null
// points read as the origin.
TEST_F(RibbonTest, BadCountsBuffersAndPointsAreGuarded) {
  for (int number : {1814, 2007}) {
    SCOPED_TRACE(number);
    {
      vq3::test::LogCapture log;
      UseFlags(0xFFFF);
      ASSERT_EQ(AddRibbon(number, 20, -4), S_OK);
      EXPECT_TRUE(log.Has(kRibbonNegativeCountText, 0));
      EXPECT_EQ(Ribbon()->Vertices().size(), 4u);
      EXPECT_EQ(DrawCalls(), std::vector<RecordedCall>{});
    }
    {
      vq3::test::LogCapture log;
      UseFlags(0xFFFF);
      platform::d3d8::FailNext(Call::CreateVertexBuffer, E_OUTOFMEMORY);
      EXPECT_EQ(AddRibbon(number, 20, 3), E_FAIL);
      EXPECT_EQ(manager_.GetHead(), nullptr);
      EXPECT_TRUE(log.Has(kRibbonBufferFailedText, 1));
    }
    {
      vq3::test::LogCapture log;
      UseFlags(0xFFFF);
      ASSERT_EQ(AddRibbon(number, 20, 3), S_OK);
      platform::d3d8::FailNext(Call::LockBuffer, E_FAIL);
      EXPECT_EQ(UpdateTo(1), S_OK);
      EXPECT_EQ(manager_.GetHead(), nullptr);
      EXPECT_TRUE(log.Has(kRibbonLockFailedText, 1));
    }
    {
      UseFlags(0xFFFF);
      ASSERT_EQ(manager_.Add(1, number, nullptr, nullptr, nullptr, 20, 2, nullptr, 0), S_OK);
      ASSERT_EQ(manager_.Update(), S_OK);
      EXPECT_EQ(Xyz(At(0, 0)), (std::vector<float>{0, 0, 0}));
      EXPECT_EQ(manager_.Draw(), S_OK);
    }
  }
}

}  // namespace

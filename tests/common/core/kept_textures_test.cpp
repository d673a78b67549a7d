// The run-long texture list both editions' environments keep: numbers taken
// from the manager, a full list refused, a failed texture logged and not
// kept, and a clear that stops at the first number the manager refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/core/kept_textures.h"
#include "tests/support/log_capture.h"

namespace {

struct FakeTextures {
  int next = 1;
  int refuseRelease = -1;
  std::vector<int> released;

  HRESULT GetTexture(int* number, const char* name) {
    if (std::string(name) == "bad") return E_FAIL;
    *number = next++;
    return S_OK;
  }
  HRESULT ReleaseTexture(int number) {
    if (number == refuseRelease) return E_FAIL;
    released.push_back(number);
    return S_OK;
  }
};

using Kept = vq::KeptTextures<FakeTextures>;

TEST(KeptTexturesTest, AddsTakeNumbersFromTheManager) {
  struct Case {
    const char* name;
    bool withManager;
    HRESULT result;
    int count;
    int number;
    std::size_t logLines;
  };
  const Case cases[] = {
      {"a.bmp", true, S_OK, 1, 1, 0},
      {nullptr, true, S_OK, 1, 0, 0},   // a null name keeps 0
      {nullptr, false, S_OK, 1, 0, 0},  // no manager needed for it
      {"bad", true, E_FAIL, 0, 0, 1},
      {"a.bmp", false, E_FAIL, 0, 0, 1},  // a name with no manager to make it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name ? c.name : "(null)");
    vq::test::LogCapture log;
    FakeTextures textures;
    Kept kept;
    EXPECT_EQ(kept.Add(c.withManager ? &textures : nullptr, c.name), c.result);
    EXPECT_EQ(kept.count, c.count);
    EXPECT_EQ(kept.numbers[0], c.number);
    EXPECT_EQ(log.Count(), c.logLines);
  }
}

TEST(KeptTexturesTest, TheListHoldsAtMost999) {
  FakeTextures textures;
  Kept kept;
  for (int i = 0; i < Kept::kMax - 1; ++i) ASSERT_EQ(kept.Add(&textures, "a.bmp"), S_OK);
  EXPECT_EQ(kept.Add(&textures, "a.bmp"), 1);
  EXPECT_EQ(kept.count, Kept::kMax - 1);
}

TEST(KeptTexturesTest, ClearStopsAtTheFirstRefusedNumber) {
  vq::test::LogCapture log;
  FakeTextures textures;
  Kept kept;
  for (int i = 0; i < 3; ++i) kept.Add(&textures, "a.bmp");
  textures.refuseRelease = 2;
  EXPECT_EQ(kept.Clear(&textures), E_FAIL);
  EXPECT_EQ(textures.released, std::vector<int>({1}));
  EXPECT_EQ(kept.count, 3);
  EXPECT_EQ(kept.numbers[0], 0);
  EXPECT_EQ(kept.numbers[1], 2);
  EXPECT_EQ(log.Count(), 1u);

  textures.refuseRelease = -1;
  EXPECT_EQ(kept.Clear(&textures), S_OK);
  EXPECT_EQ(kept.count, 0);
  ASSERT_GE(textures.released.size(), 3u);
  EXPECT_EQ(std::vector<int>(textures.released.end() - 2, textures.released.end()), std::vector<int>({2, 3}));
}

TEST(KeptTexturesTest, ClearWithNoManagerKeepsTheList) {
  FakeTextures textures;
  Kept kept;
  kept.Add(&textures, "a.bmp");
  EXPECT_EQ(kept.Clear(nullptr), S_OK);
  EXPECT_EQ(kept.count, 1);
  EXPECT_EQ(kept.numbers[0], 1);
}

}  // namespace

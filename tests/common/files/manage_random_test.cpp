/*
 * Tests CManageRandom, a table of 16-bit values that Load reads from "dat/random.dat" through the
 * process-wide g_pExtFile reader. Each test writes an archive holding that file into a scratch
 * directory, adds it to a CExtFile and points the global at it. TearDown clears the global again,
 * so a test that never calls Serve sees no reader at all. After Load the position is 0, and Next
 * steps forward before reading, so its first call returns the second value. Load failures are
 * checked through the messages that LogCapture records.
 */
#include "common/files/manage_random.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "common/files/ext_file.h"
#include "demo/writers/dat1_writer.h"
#include "tests/support/log_capture.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

const char kMissing[] = "乱数管理ファイル「random.dat」がありません。\n";
const char kBad[] = "乱数管理ファイルが不正です。\n";

// Serves "dat/random.dat" from an archive through the process-wide reader.
class RandomTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.ok()); }
  // ext_ is destroyed with the fixture, so the global must not keep pointing at it;
  // NoReaderIsReportedAsMissing depends on it being null.
  void TearDown() override { g_pExtFile = nullptr; }

  // The name parameter lets a test store the data under another path, so that the lookup of
  // dat/random.dat fails.
  void Serve(const Bytes& randomDat, const char* name = "dat/random.dat") {
    std::string path = dir_.File("vsdat.dat");
    ASSERT_TRUE(writers::WriteBytes(path, writers::BuildDat1({{name, randomDat}})));
    ASSERT_EQ(ext_.AddArchive(path.c_str()), S_OK);
    g_pExtFile = &ext_;
  }

  fixtures::TempDir dir_{"vq_random"};
  CExtFile ext_;
  vq::test::LogCapture log_;
};

TEST_F(RandomTest, ProcessWideTableStartsNull) { EXPECT_EQ(g_pManageRandom, nullptr); }

// With no Load, count is 0: Next returns 0 and Seed succeeds without moving the position, so an
// empty table never takes a modulo by zero.
TEST_F(RandomTest, EmptyTableIsHarmless) {
  CManageRandom r;
  EXPECT_EQ(r.count, 0u);
  EXPECT_EQ(r.position, 0u);
  EXPECT_EQ(r.Next(), 0);
  EXPECT_EQ(r.Seed(7), S_OK);
  EXPECT_EQ(r.position, 0u);
}

// Trace with count 3: position 0 -> 1 gives 20, -> 2 gives 30, wraps to 0 gives 10, and the cycle
// repeats.
TEST_F(RandomTest, NextStartsAfterTheFirstValueAndWraps) {
  Serve(writers::BuildRandomDat({10, 20, 30}));
  CManageRandom r;
  ASSERT_EQ(r.Load(), S_OK);
  EXPECT_EQ(r.count, 3u);
  EXPECT_EQ(r.position, 0u);
  std::vector<WORD> got;
  for (int i = 0; i < 7; ++i) got.push_back(r.Next());
  EXPECT_EQ(got, (std::vector<WORD>{20, 30, 10, 20, 30, 10, 20}));
  EXPECT_TRUE(log_.Shown().empty());
}

// 0xFFFF and 0x8001 have the top bit set, so these checks also show that no value loses bits or
// changes sign.
TEST_F(RandomTest, ValuesAreLittleEndianAndFullRange) {
  Serve(writers::BuildRandomDat({0x0000, 0x1234, 0xFFFF, 0x8001}));
  CManageRandom r;
  ASSERT_EQ(r.Load(), S_OK);
  EXPECT_EQ(r.values, (std::vector<WORD>{0x0000, 0x1234, 0xFFFF, 0x8001}));
  EXPECT_EQ(r.Next(), 0x1234);
  EXPECT_EQ(r.Next(), 0xFFFF);
}

struct SeedCase {
  DWORD seed;
  DWORD position;
  WORD next;
};
void PrintTo(const SeedCase& c, std::ostream* os) { *os << "Seed(" << c.seed << ")"; }

class RandomSeedTest : public RandomTest, public ::testing::WithParamInterface<SeedCase> {};

// The two Next calls leave the position at 2; Seed replaces it outright, so the result depends
// only on the seed.
TEST_P(RandomSeedTest, SeedSetsThePositionModuloTheCount) {
  Serve(writers::BuildRandomDat({10, 20, 30}));
  CManageRandom r;
  ASSERT_EQ(r.Load(), S_OK);
  r.Next();
  r.Next();
  const SeedCase& c = GetParam();
  EXPECT_EQ(r.Seed(c.seed), S_OK);
  EXPECT_EQ(r.position, c.position);
  EXPECT_EQ(r.Next(), c.next);
}

// For example Seed(5): 5 % 3 = 2, then Next wraps from 2 to 0 and returns 10.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomSeedTest,
                         ::testing::Values(SeedCase{0, 0, 20}, SeedCase{1, 1, 30}, SeedCase{2, 2, 10},
                                           SeedCase{5, 2, 10}, SeedCase{3, 0, 20},
                                           SeedCase{0xFFFFFFFFu, 0, 20}));  // 2^32 - 1 = 3 * 1431655765

// b is seeded with a.position + 291; 291 is 3 * 97, so it reduces to the same position modulo the
// count and both tables must then return the same sequence.
TEST_F(RandomTest, TwoTablesSeededAlikeStayInStep) {
  std::vector<std::uint16_t> values;
  for (int i = 0; i < 97; ++i) values.push_back(static_cast<std::uint16_t>(i * 7919 + 13));
  Serve(writers::BuildRandomDat(values));
  CManageRandom a, b;
  ASSERT_EQ(a.Load(), S_OK);
  ASSERT_EQ(b.Load(), S_OK);
  for (int i = 0; i < 50; ++i) a.Next();
  b.Seed(a.position + 97 * 3);
  for (int i = 0; i < 200; ++i) ASSERT_EQ(a.Next(), b.Next()) << i;
}

struct FileCase {
  const char* what;
  Bytes file;
  HRESULT result;
  const char* shown;  // nullptr: no box
};
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.what; }

class RandomFileTest : public RandomTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(RandomFileTest, LoadChecksTheFile) {
  const FileCase& c = GetParam();
  Serve(c.file);
  CManageRandom r;
  // Clear drops anything recorded during Serve, so only Load's own messages are counted.
  log_.Clear();
  EXPECT_EQ(r.Load(), c.result);
  if (c.shown) {
    ASSERT_EQ(log_.Shown().size(), 1u);
    EXPECT_EQ(log_.Shown()[0], c.shown);
    EXPECT_EQ(r.count, 0u);
    EXPECT_TRUE(r.values.empty());
  } else {
    EXPECT_TRUE(log_.Shown().empty());
    EXPECT_GT(r.count, 0u);
  }
}

// Drops the last n bytes; n must not exceed the size.
Bytes Cut(Bytes b, std::size_t n) {
  b.resize(b.size() - n);
  return b;
}

// The second builder argument is the magic and the third overrides the stored count. The magic is
// matched without regard to letter case, but a changed fourth character is refused. A count of
// zero, a count larger than the values present, 2^32 - 1, or a truncated value all fail, while a
// count smaller than the data is accepted and the extra bytes are ignored.
INSTANTIATE_TEST_SUITE_P(
    Files, RandomFileTest,
    ::testing::Values(FileCase{"lower-case magic", writers::BuildRandomDat({1, 2}), S_OK, nullptr},
                      FileCase{"capital magic", writers::BuildRandomDat({1, 2}, "RND_"), S_OK, nullptr},
                      FileCase{"mixed magic", writers::BuildRandomDat({1}, "Rnd_"), S_OK, nullptr},
                      FileCase{"extra bytes after the values", writers::BuildRandomDat({1, 2, 3}, "rnd_", 2), S_OK,
                               nullptr},
                      FileCase{"wrong magic", writers::BuildRandomDat({1, 2}, "rnd-"), E_FAIL, kBad},
                      FileCase{"count of zero", writers::BuildRandomDat({}), E_FAIL, kBad},
                      FileCase{"count of zero before values", writers::BuildRandomDat({1, 2}, "rnd_", 0), E_FAIL, kBad},
                      FileCase{"count above the values", writers::BuildRandomDat({1, 2}, "rnd_", 3), E_FAIL, kBad},
                      FileCase{"huge count", writers::BuildRandomDat({1, 2}, "rnd_", 0xFFFFFFFFLL), E_FAIL, kBad},
                      FileCase{"last value cut in half", Cut(writers::BuildRandomDat({1, 2}), 1), E_FAIL, kBad},
                      FileCase{"no count", Bytes{'r', 'n', 'd', '_'}, E_FAIL, kBad},
                      FileCase{"empty file", Bytes{}, E_FAIL, kBad}));

// Stored under another name, so the reader shows its own message first and the table then adds the
// missing-file message.
TEST_F(RandomTest, MissingFileIsReported) {
  Serve(writers::BuildRandomDat({1, 2}), "dat/other.dat");
  CManageRandom r;
  log_.Clear();
  EXPECT_EQ(r.Load(), E_FAIL);
  // The reader's own box first, then the table's.
  ASSERT_EQ(log_.Shown().size(), 2u);
  EXPECT_EQ(log_.Shown()[1], kMissing);
}

// The file is written as Dat/Random.dat, so Load succeeding here requires the plain-file lookup to
// match "dat/random.dat" without regard to case.
TEST_F(RandomTest, ReadsThePlainFileWhileNoArchiveWasAdded) {
  ASSERT_TRUE(writers::WriteBytes(dir_.File("Dat/Random.dat"), writers::BuildRandomDat({4, 5, 6})));
  const fs::path previous = fs::current_path();
  fs::current_path(dir_.path());
  g_pExtFile = &ext_;
  CManageRandom r;
  const HRESULT hr = r.Load();
  // The working directory is restored before any assertion, so a failure cannot leave later tests
  // running inside the scratch directory.
  fs::current_path(previous);
  ASSERT_EQ(hr, S_OK);
  EXPECT_EQ(r.Next(), 5);
  EXPECT_EQ(r.Next(), 6);
  EXPECT_EQ(r.Next(), 4);
}

// TearDown of the previous test left g_pExtFile null, so Load fails with only the missing-file
// message.
TEST_F(RandomTest, NoReaderIsReportedAsMissing) {
  CManageRandom r;
  EXPECT_EQ(r.Load(), E_FAIL);
  ASSERT_EQ(log_.Shown().size(), 1u);
  EXPECT_EQ(log_.Shown()[0], kMissing);
}

}  // namespace

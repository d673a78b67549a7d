/*
 * Tests CExtFile, which loads named files either from added "dat1" archives or, while none has
 * been added, from plain files on disk. Each test writes archives built by writers::BuildDat1 into
 * a temporary folder, adds them and then loads entries. Failures are checked by their HRESULT and
 * by the exact error text logged as a shown line, which LogCapture collects. Loaded buffers are
 * freed with ::operator delete.
 */
#include "common/files/ext_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "demo/writers/dat1_writer.h"
#include "tests/support/log_capture.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// LoadFile's not-found text ends with the requested name, so each test appends the name and "\n"
// to it.
const char kNotFound[] = "拡張ファイルクラス：ファイルのオープン：対象のファイルが存在しません。\n  FileName = ";
const char kArchiveOpenFailed[] = "拡張ファイルクラス：ファイルのオープン：ファイルのオープン（拡張）に失敗しました。\n";
const char kArchiveReadFailed[] = "拡張ファイルクラス：ファイルのオープン：データの読み込み（拡張）に失敗しました。\n";
const char kPlainOpenFailed[] = "拡張ファイルクラス：ファイルのオープン：ファイルのオープン（通常）に失敗しました。\n";
const char kAddOpenFailed[] = "拡張ファイルクラス：クラス生成：結合ファイルの読込に失敗しました。\n";
const char kAddBadMagic[] = "拡張ファイルクラス：クラス生成：結合ファイルの情報が不正です。\n";

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Each test gets a fresh scratch folder and log capture, so shown lines from one test never reach
// the next.
class ExtFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.ok()); }

  std::string Write(const std::string& name, const Bytes& bytes) {
    std::string path = dir_.File(name);
    EXPECT_TRUE(writers::WriteBytes(path, bytes));
    return path;
  }

  // Loads a file and returns its first `size` bytes; fails the test when the load fails.
  Bytes LoadSized(CExtFile& ext, const char* name, std::size_t size) {
    BYTE* buffer = nullptr;
    // The value 12345 is a sentinel that proves LoadFile writes the size and does not leave it as
    // it was.
    DWORD loaded = 12345;
    HRESULT hr = ext.LoadFile(&buffer, name, &loaded);
    EXPECT_EQ(hr, S_OK) << name;
    if (hr != S_OK || !buffer) return {};
    EXPECT_EQ(loaded, size) << name;
    Bytes out(buffer, buffer + size);
    ::operator delete(buffer);
    return out;
  }

  // Expects a failing load with exactly one shown line of the given text.
  void ExpectLoadFails(CExtFile& ext, const char* name, const std::string& text) {
    log_.Clear();
    // The non-null buffer and the 12345 size are sentinels. A failed load must reset them to
    // nullptr and 0.
    BYTE* buffer = reinterpret_cast<BYTE*>(1);
    DWORD size = 12345;
    EXPECT_EQ(ext.LoadFile(&buffer, name, &size), E_FAIL) << name;
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(size, 0u);
    std::vector<vq::test::LogLine> shown;
    // Unshown log lines are allowed. Only the shown lines must be exactly the one expected.
    for (const vq::test::LogLine& l : log_.Lines())
      if (l.show) shown.push_back(l);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].isError, 1);
    EXPECT_EQ(shown[0].text, text);
  }

  fixtures::TempDir dir_{"vq_ext_file"};
  vq::test::LogCapture log_;
};

// No process-wide reader exists until the program sets one.
TEST_F(ExtFileTest, ProcessWideReaderStartsNull) { EXPECT_EQ(g_pExtFile, nullptr); }

// Both archives hold "dat/x.dat", and the first one added supplies it. EntryCount of 4 shows that
// duplicate names are all kept in the table, not merged.
TEST_F(ExtFileTest, FirstArchiveAddedWinsAndEveryArchiveIsSearched) {
  std::string a = Write("a.dat", writers::BuildDat1({{"dat/x.dat", Text("first")}, {"dat/only_a.dat", Text("A")}}));
  std::string b = Write("b.dat", writers::BuildDat1({{"dat/x.dat", Text("second")}, {"dat/only_b.dat", Text("BB")}}));
  CExtFile ext;
  ASSERT_EQ(ext.AddArchive(a.c_str()), S_OK);
  ASSERT_EQ(ext.AddArchive(b.c_str()), S_OK);
  EXPECT_EQ(ext.ArchiveCount(), 2);
  EXPECT_EQ(ext.EntryCount(), 4);

  EXPECT_EQ(LoadSized(ext, "dat/x.dat", 5), Text("first"));
  EXPECT_EQ(LoadSized(ext, "dat/only_a.dat", 1), Text("A"));
  EXPECT_EQ(LoadSized(ext, "dat/only_b.dat", 2), Text("BB"));
  EXPECT_TRUE(log_.Shown().empty());
}

struct NameCase {
  const char* requested;
  int exists;
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << '"' << c.requested << '"'; }

class ExtFileNameTest : public ExtFileTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(ExtFileNameTest, NamesAreMatchedWithoutRegardToCase) {
  std::string a = Write("a.dat", writers::BuildDat1({{"dat/random.dat", Text("r")}, {"obj/Tex_A.bmt", Text("t")}}));
  CExtFile ext;
  ASSERT_EQ(ext.AddArchive(a.c_str()), S_OK);
  const NameCase& c = GetParam();
  // Exists returns 1 or 0, not a BOOL of any other value.
  EXPECT_EQ(ext.Exists(c.requested), c.exists);
  if (c.exists) {
    EXPECT_FALSE(LoadSized(ext, c.requested, 1).empty());
  } else {
    ExpectLoadFails(ext, c.requested, std::string(kNotFound) + c.requested + "\n");
  }
}

// Only letter case folds. A shorter or longer name fails, so the whole name must match. A
// backslash is not taken for "/" inside archives, and an empty name gets the ordinary not-found
// text.
INSTANTIATE_TEST_SUITE_P(Names, ExtFileNameTest,
                         ::testing::Values(NameCase{"dat/random.dat", 1}, NameCase{"DAT/RANDOM.DAT", 1},
                                           NameCase{"Dat/Random.Dat", 1}, NameCase{"obj/tex_a.bmt", 1},
                                           NameCase{"OBJ/TEX_A.BMT", 1}, NameCase{"dat/random.da", 0},
                                           NameCase{"dat/random.dat2", 0}, NameCase{"dat\\random.dat", 0},
                                           NameCase{"", 0}));

struct MagicCase {
  const char* magic;
  HRESULT result;
};
// Four bytes are taken because a magic may hold a NUL, as "dat\0" does. c_str() then prints only
// up to that NUL.
void PrintTo(const MagicCase& c, std::ostream* os) { *os << '"' << std::string(c.magic, 4).c_str() << '"'; }

class ExtFileMagicTest : public ExtFileTest, public ::testing::WithParamInterface<MagicCase> {};

TEST_P(ExtFileMagicTest, MagicIsComparedWithoutRegardToCase) {
  const MagicCase& c = GetParam();
  std::string a = Write("a.dat", writers::BuildDat1({{"dat/x.dat", Text("x")}}, c.magic));
  CExtFile ext;
  EXPECT_EQ(ext.AddArchive(a.c_str()), c.result);
  if (c.result == S_OK) {
    EXPECT_EQ(ext.Exists("dat/x.dat"), 1);
    EXPECT_TRUE(log_.Shown().empty());
  } else {
    // Refused: the table is unchanged.
    EXPECT_EQ(ext.ArchiveCount(), 0);
    EXPECT_EQ(ext.Exists("dat/x.dat"), 0);
    auto shown = log_.Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], kAddBadMagic);
  }
}

// Only letters fold. "dat2" differs in a digit and is refused like a foreign magic.
INSTANTIATE_TEST_SUITE_P(Magics, ExtFileMagicTest,
                         ::testing::Values(MagicCase{"dat1", S_OK}, MagicCase{"DAT1", S_OK}, MagicCase{"dAt1", S_OK},
                                           MagicCase{"dat2", E_FAIL}, MagicCase{"rnd_", E_FAIL},
                                           MagicCase{"dat\0", E_FAIL}));

TEST_F(ExtFileTest, AddArchiveFailuresLeaveTheTableUnchanged) {
  std::string good = Write("good.dat", writers::BuildDat1({{"dat/x.dat", Text("x")}}));
  std::string tiny = Write("tiny.dat", Text("da"));
  CExtFile ext;
  // A null path returns E_POINTER with no log line. A path that will not open also returns
  // E_POINTER but shows a line. A two-byte file, too short for the magic, returns E_FAIL with the
  // bad-magic text.
  EXPECT_EQ(ext.AddArchive(nullptr), E_POINTER);
  EXPECT_TRUE(log_.Lines().empty());

  EXPECT_EQ(ext.AddArchive(dir_.File("missing.dat").c_str()), E_POINTER);
  ASSERT_EQ(log_.Shown().size(), 1u);
  EXPECT_EQ(log_.Shown()[0], kAddOpenFailed);

  log_.Clear();
  EXPECT_EQ(ext.AddArchive(tiny.c_str()), E_FAIL);
  ASSERT_EQ(log_.Shown().size(), 1u);
  EXPECT_EQ(log_.Shown()[0], kAddBadMagic);
  EXPECT_EQ(ext.ArchiveCount(), 0);

  // The caller may go on and add the next archive.
  EXPECT_EQ(ext.AddArchive(good.c_str()), S_OK);
  EXPECT_EQ(LoadSized(ext, "dat/x.dat", 1), Text("x"));
}

TEST_F(ExtFileTest, ArchivePathsAreFoundWithoutRegardToCaseAndSeparator) {
  fs::create_directories(dir_.File("Data"));
  Write("Data/VsObj.dat", writers::BuildDat1({{"dat/x.dat", Text("x")}}));
  CExtFile ext;
  // The archive path on disk is found even with backslashes and different letter case. For
  // example, "\data\vsobj.DAT" reaches "Data/VsObj.dat".
  std::string path = dir_.path() + "\\data\\vsobj.DAT";
  ASSERT_EQ(ext.AddArchive(path.c_str()), S_OK);
  EXPECT_EQ(LoadSized(ext, "dat/x.dat", 1), Text("x"));
}

// An archive with no entries still counts as added, which is enough to stop the fallback to plain
// files.
TEST_F(ExtFileTest, EmptyArchiveAddsOnlyItsPathAndHidesThePlainFiles) {
  std::string a = Write("empty.dat", writers::BuildDat1({}));
  std::string plain = Write("plain.txt", Text("plain"));
  CExtFile ext;
  ASSERT_EQ(ext.AddArchive(a.c_str()), S_OK);
  EXPECT_EQ(ext.ArchiveCount(), 1);
  EXPECT_EQ(ext.EntryCount(), 0);
  // Once an archive is open, names no archive holds are not looked for on disk.
  EXPECT_EQ(ext.Exists(plain.c_str()), 0);
  ExpectLoadFails(ext, plain.c_str(), std::string(kNotFound) + plain + "\n");
}

TEST_F(ExtFileTest, WithoutArchivesPlainFilesAreReadAndExistsIsZero) {
  fs::create_directories(dir_.File("Dat"));
  Write("Dat/Random.dat", Text("plain bytes"));
  CExtFile ext;
  std::string exact = dir_.File("Dat/Random.dat");
  std::string folded = dir_.path() + "\\dat\\RANDOM.DAT";
  EXPECT_EQ(LoadSized(ext, exact.c_str(), 11), Text("plain bytes"));
  EXPECT_EQ(LoadSized(ext, folded.c_str(), 11), Text("plain bytes"));
  // Exists reports only archive entries, so a plain file that loads still gives 0.
  EXPECT_EQ(ext.Exists(exact.c_str()), 0);
  EXPECT_TRUE(log_.Shown().empty());

  ExpectLoadFails(ext, dir_.File("none.dat").c_str(), kPlainOpenFailed);
  // A name that opens but cannot be read (a folder) fails rather than giving an empty file.
  log_.Clear();
  BYTE* buffer = reinterpret_cast<BYTE*>(1);
  // The size argument can be left out. A folder opens but cannot be read, and the load fails with
  // one shown line.
  EXPECT_EQ(ext.LoadFile(&buffer, dir_.File("dat").c_str()), E_FAIL);
  EXPECT_EQ(buffer, nullptr);
  EXPECT_EQ(log_.Shown().size(), 1u);
}

TEST_F(ExtFileTest, ArchiveRemovedAfterAddingFailsToOpen) {
  std::string a = Write("a.dat", writers::BuildDat1({{"dat/x.dat", Text("x")}}));
  CExtFile ext;
  ASSERT_EQ(ext.AddArchive(a.c_str()), S_OK);
  fs::remove(a);
  // Exists answers from the index kept in memory, so it still says 1. LoadFile reopens the archive
  // and fails with the archive-open text.
  EXPECT_EQ(ext.Exists("dat/x.dat"), 1);
  ExpectLoadFails(ext, "dat/x.dat", kArchiveOpenFailed);
}

TEST_F(ExtFileTest, LoadedBufferHoldsExactlyTheEntryBytes) {
  // 70000 bytes is more than 65535, so the size cannot pass through 16 bits. The zero bytes in
  // zeros.bin show the copy does not stop at a NUL.
  Bytes big(70000);
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 7 + 3);
  Bytes withZeros = {0, 1, 0, 2, 0};
  std::string a = Write("a.dat", writers::BuildDat1({{"big.bin", big}, {"empty.bin", {}}, {"zeros.bin", withZeros}}));
  CExtFile ext;
  ASSERT_EQ(ext.AddArchive(a.c_str()), S_OK);
  EXPECT_EQ(LoadSized(ext, "big.bin", big.size()), big);
  EXPECT_EQ(LoadSized(ext, "zeros.bin", withZeros.size()), withZeros);
  BYTE* empty = nullptr;
  DWORD size = 12345;
  // An empty entry still gives a non-null buffer of size 0, and the caller must delete it like any
  // other.
  EXPECT_EQ(ext.LoadFile(&empty, "empty.bin", &size), S_OK);
  EXPECT_NE(empty, nullptr);
  EXPECT_EQ(size, 0u);
  ::operator delete(empty);
}

// A damaged install: entries or the index reach past the end of the archive.
struct DamageCase {
  const char* what;
  // Changes the built archive; `p` tells where each file's fields are.
  void (*damage)(Bytes& archive, const std::vector<writers::Dat1Placement>& p);
};
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.what; }

class ExtFileDamageTest : public ExtFileTest, public ::testing::WithParamInterface<DamageCase> {};

// The good entry is loaded before and after the failure, so a bad entry leaves the reader usable.
TEST_P(ExtFileDamageTest, DamagedEntryFailsToReadAndTheRestStaysUsable) {
  std::vector<writers::Dat1Placement> p;
  Bytes archive = writers::BuildDat1({{"good.dat", Text("good")}, {"bad.dat", Text("bad!")}}, "dat1", &p);
  GetParam().damage(archive, p);
  std::string a = Write("a.dat", archive);
  CExtFile ext;
  ASSERT_EQ(ext.AddArchive(a.c_str()), S_OK);
  EXPECT_EQ(LoadSized(ext, "good.dat", 4), Text("good"));
  ExpectLoadFails(ext, "bad.dat", kArchiveReadFailed);
  EXPECT_EQ(LoadSized(ext, "good.dat", 4), Text("good"));
}

// The size field sits 4 bytes after the offset field. Since good.dat still loads after the last
// byte is cut, that byte lies in bad.dat's data.
INSTANTIATE_TEST_SUITE_P(
    Damage, ExtFileDamageTest,
    ::testing::Values(
        DamageCase{"offset past the end", [](Bytes& b, const std::vector<writers::Dat1Placement>& p) {
                     writers::SetU32(b, p[1].offsetField, static_cast<std::uint32_t>(b.size() + 10));
                   }},
        DamageCase{"offset near 4 GiB", [](Bytes& b, const std::vector<writers::Dat1Placement>& p) {
                     writers::SetU32(b, p[1].offsetField, 0xFFFFFFF0u);
                   }},
        DamageCase{"size past the end", [](Bytes& b, const std::vector<writers::Dat1Placement>& p) {
                     writers::SetU32(b, p[1].offsetField + 4, 0xFFFFFFFFu);
                   }},
        DamageCase{"file cut short", [](Bytes& b, const std::vector<writers::Dat1Placement>&) { b.resize(b.size() - 1); }}),
    [](const ::testing::TestParamInfo<DamageCase>& info) {
      // gtest parameter names may hold only letters, digits and underscores, so the spaces become
      // underscores.
      std::string n = info.param.what;
      for (char& c : n)
        if (c == ' ') c = '_';
      return n;
    });

TEST_F(ExtFileTest, IndexCutShortKeepsTheWholeEntries) {
  std::vector<writers::Dat1Placement> p;
  Bytes archive = writers::BuildDat1({{"one.dat", Text("1")}, {"two.dat", Text("2")}}, "dat1", &p);
  // Claim a million entries: the index ends long before that.
  writers::SetU32(archive, 4, 1000000);
  std::string a = Write("a.dat", archive);
  CExtFile ext;
  ASSERT_EQ(ext.AddArchive(a.c_str()), S_OK);
  EXPECT_EQ(ext.Exists("one.dat"), 1);
  EXPECT_EQ(ext.Exists("two.dat"), 1);
  EXPECT_EQ(LoadSized(ext, "two.dat", 1), Text("2"));

  // A name length that runs past the end takes nothing from there on.
  Bytes cut = writers::BuildDat1({{"one.dat", Text("1")}, {"two.dat", Text("2")}}, "dat1", &p);
  // The name length of the second index entry is changed, so entries from that one on are dropped
  // while "one.dat" stays.
  writers::SetU32(cut, p[1].indexEntry, 0x7FFFFFFF);
  std::string c = Write("c.dat", cut);
  CExtFile ext2;
  ASSERT_EQ(ext2.AddArchive(c.c_str()), S_OK);
  EXPECT_EQ(ext2.Exists("one.dat"), 1);
  EXPECT_EQ(ext2.Exists("two.dat"), 0);
  EXPECT_EQ(LoadSized(ext2, "one.dat", 1), Text("1"));
}

TEST_F(ExtFileTest, EleventhArchiveIsRefused) {
  CExtFile ext;
  // kMaxArchives is the limit of archives the table holds. All earlier archives stay searchable
  // after the extra one is refused with one shown line.
  for (int i = 0; i < CExtFile::kMaxArchives; ++i) {
    std::string name = "f" + std::to_string(i) + ".dat";
    std::string a = Write("a" + std::to_string(i) + ".dat", writers::BuildDat1({{name, Text(name)}}));
    ASSERT_EQ(ext.AddArchive(a.c_str()), S_OK) << i;
  }
  std::string extra = Write("extra.dat", writers::BuildDat1({{"extra.dat", Text("x")}}));
  log_.Clear();
  EXPECT_EQ(ext.AddArchive(extra.c_str()), E_FAIL);
  EXPECT_EQ(log_.Shown().size(), 1u);
  EXPECT_EQ(ext.ArchiveCount(), CExtFile::kMaxArchives);
  EXPECT_EQ(ext.Exists("extra.dat"), 0);
  EXPECT_EQ(LoadSized(ext, "f0.dat", 6), Text("f0.dat"));
  EXPECT_EQ(LoadSized(ext, "f9.dat", 6), Text("f9.dat"));
}

TEST_F(ExtFileTest, NullOutPointerIsRefused) {
  CExtFile ext;
  // A null out pointer is refused before any name lookup.
  EXPECT_EQ(ext.LoadFile(nullptr, "x"), E_POINTER);
}

}  // namespace

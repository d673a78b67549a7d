// The earlier edition's CExtFile::LoadFile: the same archive reading as the
// later edition, with texts of its own (a missing name is not named).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/files/ext_file.h"
#include "demo/writers/dat1_writer.h"
#include "tests/support/log_capture.h"
#include "tests/support/scratch_dir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

class EarlierLoadFileTest : public ::testing::Test {
 protected:
  // Every test writes its archives and plain files into this scratch directory, so a directory
  // that cannot be used stops the test before anything runs.
  void SetUp() override { ASSERT_TRUE(dir_.ok()); }

  // Builds a DAT1 archive from the given entries and writes it to a.dat. A failed write is
  // recorded, but the path is still returned, so the AddArchive that follows is what then fails.
  std::string Archive(const std::vector<writers::Dat1File>& files) {
    std::string path = dir_.File("a.dat");
    EXPECT_TRUE(writers::WriteBytes(path, writers::BuildDat1(files)));
    return path;
  }

  // A failing load shows exactly `text` and hands back nothing.
  void ExpectFailure(CExtFile& ext, const char* name, const char* text) {
    // Clearing the capture first means the comparison below sees only the lines written by this
    // one load.
    log_.Clear();
    // The buffer starts as a non-null value, so the null check below proves that LoadFile itself
    // cleared it on failure rather than leaving it untouched.
    BYTE* buffer = reinterpret_cast<BYTE*>(1);
    EXPECT_EQ(ext.LoadFile(&buffer, name), E_FAIL);
    EXPECT_EQ(buffer, nullptr);
    // The whole list of shown lines is compared, so an extra line fails the check as surely as a
    // different text does. The name is streamed so the failing case can be identified.
    EXPECT_EQ(log_.Shown(), std::vector<std::string>{text}) << name;
  }

  fixtures::TempDir dir_{"vq3_ext"};
  vq::test::LogCapture log_;
};

TEST_F(EarlierLoadFileTest, ArchivedFilesAreFoundWithoutRegardToCase) {
  CExtFile ext;
  // The entry is stored in mixed case and looked up in capitals below, so S_OK shows the lookup
  // ignores case.
  ASSERT_EQ(ext.AddArchive(Archive({{"dat/Random.dat", Bytes{1, 2, 3}}}).c_str()), S_OK);
  BYTE* buffer = nullptr;
  DWORD size = 0;
  ASSERT_EQ(ext.LoadFile(&buffer, "DAT/RANDOM.DAT", &size), S_OK);
  EXPECT_EQ(Bytes(buffer, buffer + size), (Bytes{1, 2, 3}));
  ::operator delete(buffer);
}

TEST_F(EarlierLoadFileTest, FailuresShowThisEditionsTexts) {
  CExtFile ext;
  const std::string path = Archive({{"inside.dat", Bytes(8, 7)}});
  ASSERT_EQ(ext.AddArchive(path.c_str()), S_OK);
  // The archive holds only inside.dat, so this name takes the not-found path.
  ExpectFailure(ext, "missing.dat", "拡張ファイルクラス：ファイルのオープン：対象のファイルが存在しません。\n");
  // Deleting the archive file after it was added leaves the entry registered but its archive
  // unopenable, which triggers the extended-open failure.
  ASSERT_TRUE(std::filesystem::remove(path));
  ExpectFailure(ext, "inside.dat", "拡張ファイルクラス：ファイルのオープン：ファイルのオープン（拡張）に失敗しました。\n");

  // An entry reaching past the end of its archive is a read failure.
  CExtFile cut;
  Bytes archive = writers::BuildDat1({{"big.dat", Bytes(64, 1)}});
  // The archive's index still promises 64 bytes for big.dat, but cutting 10 bytes from the end
  // leaves too few to read.
  archive.resize(archive.size() - 10);
  const std::string cutPath = dir_.File("cut.dat");
  ASSERT_TRUE(writers::WriteBytes(cutPath, archive));
  ASSERT_EQ(cut.AddArchive(cutPath.c_str()), S_OK);
  ExpectFailure(cut, "big.dat", "拡張ファイルクラス：ファイルのオープン：データの読み込み（拡張）に失敗しました。\n");

  CExtFile plain;
  // With no archive added, LoadFile goes to the file system, and none.bmp was never written.
  ExpectFailure(plain, dir_.File("none.bmp").c_str(),
                "拡張ファイルクラス：ファイルのオープン：ファイルのオープン（通常）に失敗しました。\n");
}

TEST_F(EarlierLoadFileTest, WithoutArchivesPlainFilesAreReadWhole) {
  const std::string path = dir_.File("plain.bin");
  ASSERT_TRUE(writers::WriteBytes(path, Bytes{9, 8, 7, 6}));
  CExtFile ext;
  BYTE* buffer = nullptr;
  DWORD size = 0;
  // No archive is registered, so the path is read from disk and size reports all four bytes.
  ASSERT_EQ(ext.LoadFile(&buffer, path.c_str(), &size), S_OK);
  EXPECT_EQ(Bytes(buffer, buffer + size), (Bytes{9, 8, 7, 6}));
  ::operator delete(buffer);
}

}  // namespace

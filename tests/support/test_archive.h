#pragma once
// An archive of test files made in a scratch folder, or the archives of a made
// data set, installed as the process-wide reader while they live (the tests of
// both editions).
#include <string>
#include <vector>

#include "common/files/ext_file.h"
#include "demo/writers/dat1_writer.h"
#include "tests/support/scratch_dir.h"

namespace vq::test {

// An archive of the given files, made in a scratch folder and served by the
// process-wide reader while this object lives.
class TestArchive {
 public:
  explicit TestArchive(const std::vector<writers::Dat1File>& files) {
    path_ = dir_.File("test.dat");
    writers::WriteBytes(path_, writers::BuildDat1(files));
    previous_ = g_pExtFile;
    g_pExtFile = &reader_;
    reader_.AddArchive(path_.c_str());
  }
  ~TestArchive() { g_pExtFile = previous_; }
  TestArchive(const TestArchive&) = delete;
  TestArchive& operator=(const TestArchive&) = delete;

  // A plain file beside the archive (bitmaps are read from plain files).
  std::string WritePlain(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    std::string path = dir_.File(name);
    writers::WriteBytes(path, bytes);
    return path;
  }

 private:
  fixtures::TempDir dir_{"vq_tex"};
  std::string path_;
  CExtFile reader_;
  CExtFile* previous_ = nullptr;
};

// The archives of a made data set (the demo data's folder), served by the
// process-wide reader while this object lives.
class FolderArchives {
 public:
  explicit FolderArchives(const std::string& folder,
                          const std::vector<std::string>& archives = {"vsobj.dat", "vsdat.dat"}) {
    previous_ = g_pExtFile;
    g_pExtFile = &reader_;
    for (const std::string& archive : archives)
      if (FAILED(reader_.AddArchive((folder + "/" + archive).c_str()))) missing_ += archive + " ";
  }
  ~FolderArchives() { g_pExtFile = previous_; }
  FolderArchives(const FolderArchives&) = delete;
  FolderArchives& operator=(const FolderArchives&) = delete;

  // The archives that could not be opened, or empty.
  const std::string& missing() const { return missing_; }

 private:
  CExtFile reader_;
  CExtFile* previous_ = nullptr;
  std::string missing_;
};

}  // namespace vq::test

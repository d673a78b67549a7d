/*
 * Checks that an instance claim, keyed by a window class and title, belongs to the current working
 * directory. A forked child takes the claim in one folder and holds it while the parent probes
 * with FindWindowA and its own InstanceClaim, first from that folder and then from another. The
 * child's claim must vanish once the child exits. A claim released inside one process must be free
 * for a second InstanceClaim to take.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/win/instance_claim.h"
#include "platform/win/winuser.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// A second process that holds the claim for "Virelquand" in `folder` until
// its pipe is closed.
class OtherCopy {
 public:
  // ready carries one byte from child to parent saying whether Acquire succeeded; release is never
  // written, and the child reads it until the parent closes its end, which gives end of file.
  explicit OtherCopy(const fs::path& folder) {
    int ready[2], release[2];
    if (::pipe(ready) != 0 || ::pipe(release) != 0) std::abort();
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(release[1]);
      // Exit codes 2 and 3 mark a failed chdir or a failed report; the parent never inspects them,
      // but a missing byte reads as not acquired.
      if (::chdir(folder.c_str()) != 0) ::_exit(2);
      platform::InstanceClaim claim;
      char ok = claim.Acquire("VqClass", "Virelquand") ? 1 : 0;
      if (::write(ready[1], &ok, 1) != 1) ::_exit(3);
      char c;
      while (::read(release[0], &c, 1) > 0) {
      }
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    releaseFd_ = release[1];
    char ok = 0;
    if (::read(ready[0], &ok, 1) != 1) ok = 0;
    ::close(ready[0]);
    acquired_ = ok == 1;
  }
  ~OtherCopy() { End(); }
  // Returns at once when pid_ is not positive, so the destructor after an explicit End, or after a
  // failed fork, neither closes nor waits again.
  void End() {
    if (pid_ <= 0) return;
    ::close(releaseFd_);
    int status;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }
  bool acquired() const { return acquired_; }

 private:
  pid_t pid_ = -1;
  int releaseFd_ = -1;
  bool acquired_ = false;
};

class InstanceClaimTest : public ::testing::Test {
 protected:
  // The working directory is saved because the tests change it to choose which folder a claim
  // belongs to; TearDown puts it back.
  void SetUp() override {
    old_ = fs::current_path();
    ASSERT_TRUE(base_.ok());
    fs::create_directories(base_.File("a"));
    fs::create_directories(base_.File("b"));
  }
  void TearDown() override { fs::current_path(old_); }
  fixtures::TempDir base_{"vq_claim"};
  fs::path old_;
};

TEST_F(InstanceClaimTest, SecondCopyInTheSameFolderIsSeenAnotherFolderIsNot) {
  OtherCopy other(base_.File("a"));
  ASSERT_TRUE(other.acquired());

  fs::current_path(base_.File("a"));
  EXPECT_NE(FindWindowA("VqClass", "Virelquand"), nullptr);
  EXPECT_NE(FindWindowA("vqclass", "VIRELQUAND"), nullptr);  // names ignore case
  EXPECT_EQ(FindWindowA("VqClass", "Another title"), nullptr);
  platform::InstanceClaim mine;
  EXPECT_FALSE(mine.Acquire("VqClass", "Virelquand"));

  fs::current_path(base_.File("b"));
  EXPECT_EQ(FindWindowA("VqClass", "Virelquand"), nullptr);
  EXPECT_TRUE(mine.Acquire("VqClass", "Virelquand"));  // copies in two folders run side by side

  other.End();
  fs::current_path(base_.File("a"));
  EXPECT_EQ(FindWindowA("VqClass", "Virelquand"), nullptr);  // the claim ends with its process
}

TEST_F(InstanceClaimTest, ReleasedClaimCanBeTakenAgain) {
  fs::current_path(base_.File("a"));
  platform::InstanceClaim first, second;
  ASSERT_TRUE(first.Acquire("VqClass", "Virelquand"));
  EXPECT_TRUE(first.Held());
  EXPECT_FALSE(second.Acquire("VqClass", "Virelquand"));
  EXPECT_FALSE(second.Held());
  first.Release();
  EXPECT_TRUE(second.Acquire("VqClass", "Virelquand"));
}

}  // namespace

// The launcher's files and texts: "netvs.dat" as it opens and closes the
// dialog, "log.txt", the names between code page 932 and the dialog, the
// entries' parsing, and the start of a program by its path.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "platform/core/messagebox.h"
#include "tests/tools/netvstool/launcher_test_util.h"
#include "tools/netvstool/launcher_log.h"
#include "tools/netvstool/name_text.h"

namespace {

using namespace netvstool;
using nvtool::TestLauncher;

// Clears the recorded message boxes before and after each test so it sees only its own.
class LauncherFiles : public ::testing::Test {
 protected:
  void SetUp() override { platform::ClearShownBoxes(); }
  void TearDown() override { platform::ClearShownBoxes(); }
  Launcher& l() { return t.launcher; }
  TestLauncher t{"vq_netvstool_files"};
};

TEST_F(LauncherFiles, StoredSettingsFillTheDialogButNotTheRole) {
  // NetVsOf builds the file from name, role, port, rate and optional address; here a stored role 2
  // is read but neither controls nor values take it, and the single stored port fills both port
  // fields.
  nvtool::WriteBytes(t.File("netvs.dat"), nvtool::NetVsOf("abc", 2, 12345, 30, {10, 0, 0, 7}));
  l().Open();
  EXPECT_EQ(l().controls().name, "abc");
  EXPECT_EQ(l().controls().role, 0);
  EXPECT_EQ(l().values().role, 0);
  EXPECT_EQ(l().controls().serverPort, "12345");  // the one port in both fields
  EXPECT_EQ(l().controls().clientPort, "12345");
  EXPECT_EQ(l().controls().address, "10.0.0.7");
  EXPECT_EQ(l().controls().frameRate, 30);
  EXPECT_TRUE(platform::ShownBoxes().empty());
}

TEST_F(LauncherFiles, NameInCodePage932IsShownAsItsCharacters) {
  // The bytes of two code page 932 characters and then 'x', shown to the dialog as UTF-8.
  nvtool::WriteBytes(t.File("netvs.dat"), nvtool::NetVsOf("\x82\xA0\x82\xA2x", 0, 11000, 60));
  l().Open();
  EXPECT_EQ(l().controls().name, "あいx");
}

TEST_F(LauncherFiles, BadFilesAreToldAndTheStartValuesKept) {
  std::vector<std::uint8_t> longName = nvtool::NetVsOf(std::string(255, 'n'), 1, 12000, 50);
  // Bytes 4 to 7 hold the name length little-endian; 255 becomes 0,1, that is 256, one above the
  // limit.
  longName[4] = 0;  // length 256
  longName[5] = 1;
  std::vector<std::uint8_t> short1 = nvtool::NetVsOf("abc", 1, 12000, 50);
  short1.pop_back();  // one byte short of N + 24
  // Four rejected files: three bytes, one byte short of the 24 fixed bytes plus the name, a length
  // of 256, and a 24-byte file with an empty name and the wrong first four bytes.
  const std::vector<std::vector<std::uint8_t>> files = {
      {'n', 'v', 's'},
      short1,
      longName,
      {'c', 'f', 'g', '_', 0, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 127, 0, 0, 1, 60, 0, 0, 0},
  };
  for (const auto& bytes : files) {
    // A fresh launcher per file, so each starts from its defaults.
    TestLauncher fresh("vq_netvstool_bad");
    nvtool::WriteBytes(fresh.File("netvs.dat"), bytes);
    platform::ClearShownBoxes();
    EXPECT_EQ(fresh.launcher.ReadNetVsInfo(), E_FAIL);
    fresh.launcher.FillOptionControls();
    const auto boxes = platform::ShownBoxes();
    ASSERT_EQ(boxes.size(), 1u) << bytes.size();
    EXPECT_EQ(boxes[0].caption, "Error!");
    EXPECT_EQ(boxes[0].text, "ネット対戦情報ファイルの情報が不正です。");
    EXPECT_EQ(fresh.launcher.controls().name, "");
    EXPECT_EQ(fresh.launcher.controls().serverPort, "0");
    EXPECT_EQ(fresh.launcher.controls().address, "0.0.0.0");
    EXPECT_EQ(fresh.launcher.controls().frameRate, 60);
  }
}

TEST_F(LauncherFiles, CapitalMagicIsAccepted) {
  auto bytes = nvtool::NetVsOf("cap", 1, 13000, 20);
  // The comma operator sets all three bytes; the upper-case magic is read like the lower-case one.
  bytes[0] = 'N', bytes[1] = 'V', bytes[2] = 'S';
  nvtool::WriteBytes(t.File("netvs.dat"), bytes);
  EXPECT_EQ(l().ReadNetVsInfo(), S_OK);
  EXPECT_EQ(l().values().name, "cap");
  EXPECT_EQ(l().values().frameRate, 20);
}

TEST_F(LauncherFiles, CloseSavesTheControlsAndTheClientPortComesBackInBothFields) {
  l().Open();
  l().Command(kIdClientRole);
  l().controls().name = "あ";
  l().controls().serverPort = "11111";
  l().controls().clientPort = "23456";
  l().controls().address = "192.168.1.20";
  l().Command(kIdClose);
  EXPECT_TRUE(l().Ended());
  // The client role saves the client port 23456, not the server's 11111, with role 2 and the name
  // as code page 932 bytes.
  EXPECT_EQ(t.NetVsBytes(), nvtool::NetVsOf("\x82\xA0", 2, 23456, 60, {192, 168, 1, 20}));

  TestLauncher next("vq_netvstool_next");
  // A second launcher reads that file back and puts its one port in both fields.
  nvtool::WriteBytes(next.File("netvs.dat"), t.NetVsBytes());
  next.launcher.Open();
  EXPECT_EQ(next.launcher.controls().serverPort, "23456");
  EXPECT_EQ(next.launcher.controls().clientPort, "23456");
  EXPECT_EQ(next.launcher.controls().name, "あ");
}

TEST_F(LauncherFiles, CloseWithoutARoleSavesRoleZeroAndTheCloseBoxSavesNothing) {
  l().Open();
  l().controls().name = "n";
  l().controls().clientPort = "15000";
  l().Command(kIdRate20);  // disabled until a role is chosen: the rate stays
  l().Command(kIdClose);
  // With no role the saved port still comes from the client field (15000), the rate stays 60 and
  // role 0 is written.
  EXPECT_EQ(t.NetVsBytes(), nvtool::NetVsOf("n", 0, 15000, 60));

  TestLauncher other("vq_netvstool_box");
  other.launcher.Open();
  other.launcher.controls().name = "unsaved";
  // CloseBox ends the dialog without writing netvs.dat or log.txt.
  other.launcher.CloseBox();
  EXPECT_TRUE(other.launcher.Ended());
  EXPECT_FALSE(other.HasNetVs());
  EXPECT_FALSE(std::ifstream(other.File("log.txt")).good());
}

TEST_F(LauncherFiles, RateNotOnAButtonIsReadAsTen) {
  nvtool::WriteBytes(t.File("netvs.dat"), nvtool::NetVsOf("r", 1, 11000, 45));
  l().Open();
  l().Command(kIdClose);
  // Stored rate 45 matches no rate button, so close saves 10; the stored role 1 was not taken, so
  // role 0 is written.
  EXPECT_EQ(t.NetVsBytes(), nvtool::NetVsOf("r", 0, 11000, 10));
}

TEST_F(LauncherFiles, WrongAddressTextKeepsTheLastGoodOne) {
  l().Open();
  l().controls().address = "300.1.1.1";
  l().Command(kIdClose);
  EXPECT_EQ(t.NetVsBytes(), nvtool::NetVsOf("", 0, 11000, 60, {127, 0, 0, 1}));
}

TEST_F(LauncherFiles, LogLinesAreAppendedAndShownLinesBoxed) {
  // The second argument decides whether a box is shown and the third whether the line is an error,
  // which adds the "  error!：" prefix in the log and picks the error caption.
  AppendLog(t.dir.path(), 0, 0, "plain\n");
  AppendLog(t.dir.path(), 0, 1, "quiet error\n");
  AppendLog(t.dir.path(), 1, 0, "notice\n");
  AppendLog(t.dir.path(), 1, 1, "loud error\n");
  EXPECT_EQ(t.Log(), "plain\n  error!：quiet error\nnotice\n  error!：loud error\n");
  const auto boxes = platform::ShownBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].caption, "Virelquand notice");
  EXPECT_EQ(boxes[0].text, "notice\n");
  EXPECT_EQ(boxes[1].caption, "Virelquand error");
  EXPECT_EQ(boxes[1].text, "loud error\n");  // the text, not the prefixed line
  // A log that cannot be written still shows its box.
  AppendLog(t.dir.path() + "/no/such/folder", 1, 1, "still shown\n");
  EXPECT_EQ(platform::ShownBoxes().size(), 3u);
}

TEST(LauncherTexts, NamesBetweenTheDialogAndTheWire) {
  // NameBytes turns UTF-8 into code page 932 within a byte limit, cutting only between characters:
  // two 2-byte characters under a limit of 3 keep 2 bytes.
  EXPECT_EQ(NameBytes("abc", 255), "abc");
  EXPECT_EQ(NameBytes("あい", 255), "\x82\xA0\x82\xA2");
  EXPECT_EQ(NameBytes("あい", 3), "\x82\xA0");  // never half a character
  EXPECT_EQ(NameBytes(std::string(300, 'z'), 255), std::string(255, 'z'));
  // NameText goes back to UTF-8, writing '?' for a cut or unfinished character and for each
  // control byte.
  EXPECT_EQ(NameText("\x82\xA0x", 255), "あx");
  EXPECT_EQ(NameText("a\x82", 255), "a?");      // a lead byte at the end
  EXPECT_EQ(NameText("a\x82\xA0", 2), "a?");    // cut inside a character
  EXPECT_EQ(NameText("a\tb\x7F", 255), "a?b?");  // control characters
  EXPECT_EQ(NameText(std::string(300, 'q'), 255), std::string(255, 'q'));
  EXPECT_EQ(CutCp932("\x82\xA0\x82\xA0", 3), "\x82\xA0");
  // Each あ is 3 bytes in UTF-8, so a limit of 4 keeps one.
  EXPECT_EQ(CutUtf8("ああ", 4), "あ");
  EXPECT_EQ(CutUtf8("ab", 5), "ab");
}

TEST(LauncherTexts, PortsAndAddressesAsTheDialogReadsThem) {
  const std::pair<const char*, int> ports[] = {{"11000", 11000}, {"", 0},   {"abc", 0},
                                               {"12ab", 12},      {" 80", 80}, {"0065535", 65535}};
  // Leading spaces are skipped, digits are read up to the first other character, no digits give 0,
  // and leading zeros are allowed.
  for (auto [text, value] : ports) EXPECT_EQ(PortOfText(text), value) << text;
  // Very long: above every port, never wrapped round into one.
  EXPECT_GT(PortOfText("99999999999999999999"), 65535);
  EXPECT_GT(PortOfText("4294967297"), 65535);
  struct AddressCase {
    const char* text;
    bool ok;
    std::uint8_t bytes[4];
  };
  // Only four dot-separated decimal parts, each 0 to 255, are accepted, with surrounding spaces
  // allowed.
  const AddressCase addresses[] = {
      {"127.0.0.1", true, {127, 0, 0, 1}}, {"255.255.255.255", true, {255, 255, 255, 255}},
      {" 10.1.2.3 ", true, {10, 1, 2, 3}}, {"256.0.0.1", false, {}}, {"1.2.3", false, {}},
      {"1.2.3.4.", false, {}},             {"1.2.3.4.5", false, {}}, {"1..2.3", false, {}},
      {"01234.1.1.1", false, {}},          {"a.b.c.d", false, {}},   {"", false, {}},
      {"-1.2.3.4", false, {}},
  };
  for (const AddressCase& a : addresses) {
    // Filled with 9 so a failed parse can be seen to leave the output alone; only the first byte
    // is checked.
    std::uint8_t out[4] = {9, 9, 9, 9};
    EXPECT_EQ(ParseAddress(a.text, out), a.ok) << a.text;
    if (a.ok) {
      EXPECT_EQ(std::memcmp(out, a.bytes, 4), 0) << a.text;
    } else {
      EXPECT_EQ(out[0], 9) << a.text;  // untouched
    }
  }
}

TEST(LauncherSpawn, StartsAProgramByItsPathWithTheOneWord) {
  fixtures::TempDir dir("vq_netvstool_spawn");
  const std::string script = dir.File("fake game");
  const std::string out = dir.File("word.txt");
  // A script whose path has a space writes its first argument and argument count to word.txt.
  std::ofstream(script) << "#!/bin/sh\nprintf '%s|%s' \"$1\" \"$#\" > '" << out << "'\n";
  ::chmod(script.c_str(), 0755);
  ASSERT_TRUE(SpawnProgram(script, "netvscl"));
  std::string word;
  // Polls up to 500 times 10 ms, about 5 seconds, until the script has written its line.
  for (int i = 0; i < 500 && word.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    std::getline(in, word);
  }
  EXPECT_EQ(word, "netvscl|1");
  // Reaps finished children without blocking.
  while (::waitpid(-1, nullptr, WNOHANG) > 0) {
  }
  // Never a search of PATH, never a program that is not there.
  EXPECT_FALSE(SpawnProgram("sh", "netvssv"));
  // A path to no file, and an empty path, both fail.
  EXPECT_FALSE(SpawnProgram(dir.File("virelquand"), "netvssv"));
  EXPECT_FALSE(SpawnProgram("", "netvssv"));
}

}  // namespace

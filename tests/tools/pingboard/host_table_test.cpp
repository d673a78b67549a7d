// The reference hosts' file: good lines fill their place, bad ones are told
// with their line number and left out, and the table shipped beside the
// program is whole and answers nowhere.
#include <arpa/inet.h>

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/scratch_dir.h"
#include "tools/pingboard/host_table.h"

namespace {

// Each line is network, row and host, both numbers counted from 1, and it lands at
// table[network-1][row-1]. For example "4 9 host-name.example" fills table[3][8], and "3 05" is
// read as row 5, so it fills table[2][4]. Comment lines, blank lines, runs of spaces or tabs, a
// trailing "#" remark and a CRLF ending are all accepted without a problem.
TEST(HostTableTest, LinesFillTheirPlaces) {
  pingboard::HostTable table;
  std::vector<std::string> problems;
  const std::string text =
      "# a comment\n"
      "\n"
      "1 1 127.0.0.2\n"
      "  1   17\t127.0.0.18   # 浙江\n"
      "4 9 host-name.example\r\n"
      "3 05 a_b.example\n";
  EXPECT_EQ(pingboard::ParseHostTable(text, table, problems), S_OK);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(table[0][0], "127.0.0.2");
  EXPECT_EQ(table[0][16], "127.0.0.18");
  EXPECT_EQ(table[3][8], "host-name.example");
  EXPECT_EQ(table[2][4], "a_b.example");
  // A place that no line names stays an empty string.
  EXPECT_EQ(table[0][1], "");  // not given
}

TEST(HostTableTest, BadLinesAreToldAndLeftOut) {
  const struct {
    const char* line;
    const char* why;
  } cases[] = {
      {"1 1", "three fields"},
      {"1 1 a b", "three fields"},
      {"0 1 127.0.0.1", "network"},
      {"5 1 127.0.0.1", "network"},
      {"x 1 127.0.0.1", "network"},
      {"1 0 127.0.0.1", "row"},
      {"1 18 127.0.0.1", "row"},
      {"1 -1 127.0.0.1", "row"},
      {"1 1 127.0.0.1;rm", "host"},
      {"1 1 ../../etc", "host"},
      {"1 1 上海", "host"},
  };
  for (const auto& c : cases) {
    pingboard::HostTable table;
    std::vector<std::string> problems;
    // A fresh table for each case lets table[0][0] prove the bad line wrote nothing, since most of
    // the cases aim at network 1, row 1.
    EXPECT_EQ(pingboard::ParseHostTable(std::string("2 2 127.0.0.3\n") + c.line + "\n", table, problems), S_FALSE)
        << c.line;
    ASSERT_EQ(problems.size(), 1u) << c.line;
    // rfind from position 0 only matches at the start, so this checks a prefix.
    EXPECT_EQ(problems[0].rfind("line 2: ", 0), 0u) << problems[0];
    EXPECT_NE(problems[0].find(c.why), std::string::npos) << problems[0];
    EXPECT_EQ(table[1][1], "127.0.0.3") << c.line;  // the good line still counts
    EXPECT_EQ(table[0][0], "") << c.line;
  }
}

// The second line for the same place is reported and does not overwrite the first.
TEST(HostTableTest, APlaceGivenTwiceKeepsTheFirst) {
  pingboard::HostTable table;
  std::vector<std::string> problems;
  EXPECT_EQ(pingboard::ParseHostTable("1 3 127.0.0.4\n1 3 127.0.0.5\n", table, problems), S_FALSE);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("twice"), std::string::npos);
  EXPECT_EQ(table[0][2], "127.0.0.4");
}

// A name of exactly kMaxHostLength characters is kept, and one character more is refused.
TEST(HostTableTest, ALongNameIsRefused) {
  pingboard::HostTable table;
  std::vector<std::string> problems;
  const std::string longest(pingboard::kMaxHostLength, 'a');
  EXPECT_EQ(pingboard::ParseHostTable("1 1 " + longest + "\n1 2 " + longest + "a\n", table, problems), S_FALSE);
  EXPECT_EQ(table[0][0], longest);
  EXPECT_EQ(table[0][1], "");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].rfind("line 2: ", 0), 0u);
}

// A file that will not open gives E_FAIL and one problem naming the path. The same table then
// loads normally from a real file.
TEST(HostTableTest, MissingFileIsAFailure) {
  fixtures::TempDir dir("vq_pingboard_hosts");
  pingboard::HostTable table;
  std::vector<std::string> problems;
  EXPECT_EQ(pingboard::LoadHostTable(dir.File("none.txt"), table, problems), E_FAIL);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("none.txt"), std::string::npos);

  // The temporary stream is flushed and closed at the end of this statement, so the file is
  // complete before it is loaded.
  std::ofstream(dir.File("hosts.txt")) << "2 17 127.0.0.7\n";
  problems.clear();
  EXPECT_EQ(pingboard::LoadHostTable(dir.File("hosts.txt"), table, problems), S_OK);
  EXPECT_EQ(table[1][16], "127.0.0.7");
}

// Every place in the kNetworks × kRows grid is checked, so an empty or missing entry fails too.
TEST(HostTableTest, ShippedTableIsWholeAndAnswersNowhere) {
  pingboard::HostTable table;
  std::vector<std::string> problems;
  // The copy beside the program in the build tree.
  ASSERT_EQ(pingboard::LoadHostTable(VQ_PINGBOARD_HOSTS, table, problems), S_OK)
      << (problems.empty() ? "" : problems[0]);
  for (int network = 0; network < pingboard::kNetworks; ++network) {
    for (int row = 0; row < pingboard::kRows; ++row) {
      const std::string& host = table[network][row];
      in_addr address{};
      // inet_pton returns 1 only for a valid dotted IPv4 address; an empty string or a host name
      // fails here.
      ASSERT_EQ(inet_pton(AF_INET, host.c_str(), &address), 1) << network << " " << row << " " << host;
      // 192.0.2.0/24, 198.51.100.0/24 and 203.0.113.0/24: documentation only.
      const std::uint32_t net = ntohl(address.s_addr) & 0xFFFFFF00u;
      EXPECT_TRUE(net == 0xC0000200u || net == 0xC6336400u || net == 0xCB007100u) << host;
    }
  }
  // If the path had no '/', rfind gives npos, and npos + 1 wraps to 0, so the whole path is
  // compared.
  EXPECT_EQ(pingboard::DefaultHostTablePath().substr(pingboard::DefaultHostTablePath().rfind('/') + 1),
            pingboard::kHostFileName);
}

}  // namespace

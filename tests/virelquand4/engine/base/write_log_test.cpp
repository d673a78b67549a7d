// The later edition's logging function: its captions are "Error" and "Notice".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/core/log.h"
#include "platform/core/messagebox.h"
#include "tests/support/log_capture.h"

namespace {

// show asks for a box, isError picks its caption with any nonzero value meaning an error, and a
// null caption means no box is expected.
struct LogCase {
  int show;
  int isError;
  const char* caption;  // nullptr: no box
};

class WriteLogTest : public ::testing::TestWithParam<LogCase> {};

TEST_P(WriteLogTest, ShowsABoxOnlyWithTheShowFlag) {
  const LogCase& c = GetParam();
  vq::test::LogCapture log;
  // Boxes are recorded process-wide, so earlier cases are cleared first.
  platform::ClearShownBoxes();
  EXPECT_EQ(WriteLog(c.show, c.isError, "メイン：テスト：失敗しました。\n"), c.caption ? IDOK : 0);

  // The message is logged exactly once whether or not a box appears.
  ASSERT_EQ(log.Count(), 1u);
  EXPECT_EQ(log.Lines()[0].text, "メイン：テスト：失敗しました。\n");
  auto boxes = platform::ShownBoxes();
  if (!c.caption) {
    EXPECT_TRUE(boxes.empty());
  } else {
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, c.caption);
    EXPECT_EQ(boxes[0].text, "メイン：テスト：失敗しました。\n");
    EXPECT_EQ(boxes[0].type, MB_OK);
  }
}

INSTANTIATE_TEST_SUITE_P(Captions, WriteLogTest,
                         ::testing::Values(LogCase{0, 1, nullptr}, LogCase{0, 0, nullptr}, LogCase{1, 0, "Notice"},
                                           LogCase{1, 1, "Error"}, LogCase{1, 7, "Error"}));

}  // namespace

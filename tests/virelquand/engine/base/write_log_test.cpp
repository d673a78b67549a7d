// The earlier edition's logging function: its boxes are captioned
// "Virelquand error" and "Virelquand notice", and a shown box's answer is returned.
#include <gtest/gtest.h>

#include "common/core/log.h"
#include "platform/core/messagebox.h"
#include "tests/support/log_capture.h"

namespace {

struct LogCase {
  int show;
  int isError;
  const char* caption;  // nullptr: no box
};

class EarlierWriteLogTest : public ::testing::TestWithParam<LogCase> {};

TEST_P(EarlierWriteLogTest, CaptionsOfThisEdition) {
  const LogCase& c = GetParam();
  vq::test::LogCapture log;
  platform::ClearShownBoxes();
  EXPECT_EQ(WriteLog(c.show, c.isError, "テスト\n"), c.caption ? IDOK : 0);
  ASSERT_EQ(log.Count(), 1u);
  std::vector<platform::ShownBox> boxes = platform::ShownBoxes();
  if (!c.caption) {
    EXPECT_TRUE(boxes.empty());
  } else {
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, c.caption);
    EXPECT_EQ(boxes[0].text, "テスト\n");
  }
}

INSTANTIATE_TEST_SUITE_P(Captions, EarlierWriteLogTest,
                         ::testing::Values(LogCase{1, 1, "Virelquand error"}, LogCase{1, 0, "Virelquand notice"},
                                           LogCase{1, 5, "Virelquand error"}, LogCase{0, 1, nullptr},
                                           LogCase{0, 0, nullptr}));

}  // namespace

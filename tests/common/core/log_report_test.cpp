// The reporting both editions' WriteLog share: the sink sees every line, a
// shown line becomes one box with the edition's caption, a silent one none.
#include <gtest/gtest.h>

#include "common/core/log.h"
#include "platform/core/messagebox.h"
#include "tests/support/log_capture.h"

namespace {

TEST(ReportLogTest, ShownLinesTakeTheCaptionOfTheirKind) {
  vq::test::LogCapture log;
  platform::ClearShownBoxes();
  EXPECT_EQ(vq::ReportLog(1, 1, "a\n", "Bad", "Note"), IDOK);
  EXPECT_EQ(vq::ReportLog(1, 0, "b\n", "Bad", "Note"), IDOK);
  EXPECT_EQ(vq::ReportLog(0, 1, "c\n", "Bad", "Note"), 0);
  EXPECT_EQ(vq::ReportLog(0, 0, nullptr, "Bad", "Note"), 0);
  std::vector<platform::ShownBox> boxes = platform::ShownBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].caption, "Bad");
  EXPECT_EQ(boxes[0].text, "a\n");
  EXPECT_EQ(boxes[1].caption, "Note");
  ASSERT_EQ(log.Count(), 4u);
  EXPECT_EQ(log.Lines()[2].text, "c\n");
  EXPECT_EQ(log.Lines()[3].text, "") << "a null text is logged as empty";
}

}  // namespace

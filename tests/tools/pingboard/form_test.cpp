// The latency board's window, headless, with its buttons clicked as a user
// clicks them: one pass over loopback hosts fills the grid, each rating in
// its colour, frame after frame; with no ICMP socket allowed every row shows
// no answer after one box; Close ends the window.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/core/messagebox.h"
#include "platform/d3d9/d3d9_test_surface.h"
#include "platform/win/window_services.h"
#include "tests/support/pixels.h"
#include "tools/pingboard/echo.h"
#include "tools/pingboard/window/form.h"

namespace {

using namespace std::chrono_literals;
using pingboard::Rating;
using pingboard::TForm1;

constexpr int kNoHostRow = 17;

// Loopback hosts 127.0.0.2 to 127.0.0.17 for rows 1 to 16 of the first
// network; row 17 has none.
pingboard::FormOptions LoopbackOptions() {
  pingboard::FormOptions options;
  for (int row = 1; row < kNoHostRow; ++row) options.hosts[0][row - 1] = "127.0.0." + std::to_string(row + 1);
  options.stepPauseMs = 0;
  return options;
}

HINSTANCE Instance() {
  static char tag;
  return reinterpret_cast<HINSTANCE>(&tag);
}

class FormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetMessageBoxesEnabled(false);
    platform::ResetMessageQueue();
    platform::ClearShownBoxes();
    pingboard::CPing::Instance().SetDenial({});
    pingboard::CPing::Instance().Reset();
  }
  void TearDown() override {
    form_.reset();
    platform::ResetMessageQueue();
    platform::DestroyRetiredWindows();
    pingboard::CPing::Instance().SetDenial({});
    pingboard::CPing::Instance().Reset();
  }

  void Open(pingboard::FormOptions options) {
    form_ = std::make_unique<TForm1>(std::move(options));
    ASSERT_EQ(form_->Create(Instance(), SW_SHOWDEFAULT), S_OK);
    ASSERT_TRUE(form_->Step());
  }

  // A left click at a point of the client area, as the mouse gives it.
  void Click(POINT at) {
    const LPARAM where = MAKELPARAM(at.x, at.y);
    PostMessageA(form_->hwnd(), WM_MOUSEMOVE, 0, where);
    PostMessageA(form_->hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, where);
    PostMessageA(form_->hwnd(), WM_LBUTTONUP, 0, where);
    for (int i = 0; i < 4; ++i) form_->Step();
  }

  // Steps the window until the measurement has ended and every row shows its pass.
  bool StepUntilMeasured() {
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    for (;;) {
      form_->Step();
      bool filled = !form_->session().Running();
      for (int row = 1; row <= pingboard::kRows; ++row) filled = filled && form_->StringGrid1().Cell(4, row).text == "1";
      if (filled) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(5ms);
    }
  }

  // Pixels of a cell drawn near a colour.
  int PixelsNear(int column, int row, DWORD vcl) {
    const RECT cell = pingboard::CellRect(column, row);
    const DWORD wanted = D3DCOLOR_XRGB(pingboard::Red(vcl), pingboard::Green(vcl), pingboard::Blue(vcl));
    int near = 0;
    for (int y = cell.top; y < cell.bottom; ++y)
      for (int x = cell.left; x < cell.right; ++x)
        near += vq::test::ColourNear(platform::d3d9::ReadPixel(form_->device(), x, y), wanted, 40) ? 1 : 0;
    return near;
  }

  // The drawn text of a cell in the last frame.
  const TForm1::DrawnText* Drawn(int column, int row) {
    for (const TForm1::DrawnText& d : form_->layout().cells)
      if (d.column == column && d.row == row) return &d;
    return nullptr;
  }

  std::unique_ptr<TForm1> form_;
};

TEST_F(FormTest, OpensWithCaptionsProvincesAndDefaultChoices) {
  Open(LoopbackOptions());
  RECT client{};
  GetClientRect(form_->hwnd(), &client);
  EXPECT_EQ(client.right - client.left, pingboard::kClientWidth);
  EXPECT_EQ(client.bottom - client.top, pingboard::kClientHeight);
  EXPECT_EQ(form_->ComboBox1ItemIndex, 0);
  EXPECT_EQ(form_->ComboBox2ItemIndex, 9);
  const TForm1::DrawnText* caption = Drawn(3, 0);
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->text, "  效果");
  const TForm1::DrawnText* province = Drawn(0, 7);
  ASSERT_NE(province, nullptr);
  EXPECT_EQ(province->text, "  黑龙江");
  EXPECT_EQ(Drawn(1, 1), nullptr);  // nothing measured yet
  // The panel's light blue, the captions' fixed colour and the white cells.
  EXPECT_TRUE(vq::test::ColourNear(platform::d3d9::ReadPixel(form_->device(), 3, 390), D3DCOLOR_XRGB(0x32, 0xA8, 0xFF)));
  const RECT fixed = pingboard::CellRect(1, 0), cell = pingboard::CellRect(2, 5);
  EXPECT_TRUE(vq::test::ColourNear(platform::d3d9::ReadPixel(form_->device(), fixed.right - 1, fixed.bottom - 1),
                                   D3DCOLOR_XRGB(0x96, 0xC9, 0xFA)));
  EXPECT_TRUE(vq::test::ColourNear(platform::d3d9::ReadPixel(form_->device(), cell.right - 1, cell.bottom - 1),
                                   D3DCOLOR_XRGB(255, 255, 255)));
}

TEST_F(FormTest, OnePassOverLoopbackFillsTheGrid) {
  if (pingboard::LoadIcmp() != 1)
    GTEST_SKIP() << "no ICMP socket here: the process's group is outside net.ipv4.ping_group_range and it lacks "
                    "CAP_NET_RAW";
  Open(LoopbackOptions());
  form_->ComboBox2ItemIndex = 0;  // "1"
  Click(form_->layout().start);
  ASSERT_TRUE(StepUntilMeasured());
  form_->Step();

  const pingboard::BoardGrid& grid = form_->StringGrid1();
  for (int row = 1; row < kNoHostRow; ++row) {
    const int delay = std::stoi(grid.Cell(1, row).text);
    EXPECT_GE(delay, 0) << row;
    EXPECT_LT(delay, 2000) << row;  // answered within the time-out
    EXPECT_EQ(grid.Cell(2, row).text, "100%") << row;
    // Loopback answers at once on an idle machine ("excellent"); a loaded one
    // may take longer, and the row then shows the rating its delay earns.
    const pingboard::Rating rating = pingboard::RateRow(delay, 1, 1);
    if (delay <= 100) {
      EXPECT_EQ(rating, pingboard::Rating::kExcellent) << row;
    }
    EXPECT_EQ(grid.Cell(3, row).text, pingboard::RatingText(rating)) << row;
    EXPECT_EQ(grid.Cell(3, row).color, pingboard::RatingColor(rating)) << row;
    EXPECT_EQ(grid.Cell(4, row).text, "1") << row;
  }
  EXPECT_EQ(grid.Cell(1, kNoHostRow).text, " 连接超时");
  EXPECT_EQ(grid.Cell(2, kNoHostRow).text, " 无");
  EXPECT_EQ(grid.Cell(3, kNoHostRow).text, " 无效");
  EXPECT_EQ(grid.Cell(3, kNoHostRow).color, 0x800080u);

  // The rating is drawn where the board always drew it: (167, 2 + 16 x row)
  // inside the grid's border, in its colour.
  for (int row : {1, 9, kNoHostRow}) {
    const TForm1::DrawnText* rating = Drawn(3, row);
    ASSERT_NE(rating, nullptr) << row;
    EXPECT_EQ(rating->text, grid.Cell(3, row).text);
    EXPECT_EQ(rating->color, grid.Cell(3, row).color);
    EXPECT_EQ(rating->at.x, pingboard::kGridLeft + pingboard::kGridBorder + 167);
    EXPECT_EQ(rating->at.y, pingboard::kGridTop + pingboard::kGridBorder + 2 + 16 * row);
  }
  // The colours stay on screen frame after frame, and after a paint request.
  for (int frame = 0; frame < 3; ++frame) {
    PostMessageA(form_->hwnd(), WM_PAINT, 0, 0);
    form_->Step();
    EXPECT_GT(PixelsNear(3, 1, grid.Cell(3, 1).color), 3) << frame;
    EXPECT_GT(PixelsNear(3, kNoHostRow, pingboard::RatingColor(Rating::kNone)), 3) << frame;
    EXPECT_EQ(PixelsNear(3, 1, pingboard::RatingColor(Rating::kNone)), 0) << frame;
  }
  EXPECT_TRUE(platform::ShownBoxes().empty());
}

TEST_F(FormTest, NoIcmpSocketAllowedShowsNoAnswerEverywhereAfterOneBox) {
  pingboard::CPing::Instance().SetDenial({true, true});
  Open(LoopbackOptions());
  form_->ComboBox2ItemIndex = 0;
  Click(form_->layout().start);
  ASSERT_TRUE(StepUntilMeasured());
  for (int row = 1; row <= pingboard::kRows; ++row) {
    EXPECT_EQ(form_->StringGrid1().Cell(1, row).text, " 连接超时") << row;
    EXPECT_EQ(form_->StringGrid1().Cell(2, row).text, " 无") << row;
    EXPECT_EQ(form_->StringGrid1().Cell(3, row).text, " 无效") << row;
    EXPECT_EQ(form_->StringGrid1().Cell(3, row).color, 0x800080u) << row;
  }
  form_->Step();
  EXPECT_GT(PixelsNear(3, 4, pingboard::RatingColor(Rating::kNone)), 3);
  const std::vector<platform::ShownBox> boxes = platform::ShownBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find("ping_group_range"), std::string::npos);

  // A second start tells nothing more.
  Click(form_->layout().start);
  ASSERT_TRUE(StepUntilMeasured());
  EXPECT_EQ(platform::ShownBoxes().size(), 1u);
}

TEST_F(FormTest, StartAgainEmptiesTheGridAndChosenNetworkIsMeasured) {
  pingboard::FormOptions options = LoopbackOptions();
  std::vector<std::string> asked;
  std::mutex mutex;
  std::condition_variable gate;
  bool open = false;
  // The third network's host answers only when the test lets it.
  options.pinger = [&](const std::string& host, DWORD& roundTrip) {
    std::unique_lock<std::mutex> lock(mutex);
    asked.push_back(host);
    if (host == "127.0.0.33") gate.wait(lock, [&] { return open; });
    roundTrip = 42;
    return true;
  };
  options.hosts[2][0] = "127.0.0.33";
  Open(std::move(options));
  form_->ComboBox2ItemIndex = 0;
  Click(form_->layout().start);
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (form_->StringGrid1().Cell(4, 1).text.empty() && std::chrono::steady_clock::now() < deadline) form_->Step();
  ASSERT_EQ(form_->StringGrid1().Cell(1, 1).text, "42");

  form_->ComboBox1ItemIndex = 2;
  Click(form_->layout().start);
  for (int column = 1; column < pingboard::kColumns; ++column)
    EXPECT_EQ(form_->StringGrid1().Cell(column, 1).text, "") << column;  // emptied at once
  {
    std::lock_guard<std::mutex> lock(mutex);
    open = true;
  }
  gate.notify_all();
  ASSERT_TRUE(StepUntilMeasured());
  EXPECT_EQ(form_->StringGrid1().Cell(1, 1).text, "42");
  EXPECT_EQ(form_->StringGrid1().Cell(3, 2).text, " 无效");  // the third network has no other host
  form_.reset();  // its workers end before what their pinger uses
  EXPECT_EQ(std::count(asked.begin(), asked.end(), "127.0.0.33"), 1);
}

TEST_F(FormTest, CloseEndsTheWindow) {
  Open(LoopbackOptions());
  Click(form_->layout().close);
  bool running = true;
  for (int i = 0; i < 20 && running; ++i) running = form_->Step();
  EXPECT_FALSE(running);
  EXPECT_EQ(form_->hwnd(), nullptr);
}

}  // namespace

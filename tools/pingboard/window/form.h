#pragma once
// The latency board's window: the grid of provinces, the network and pass
// choosers and the two buttons, drawn with Dear ImGui through the window's
// Direct3D 9 device. Every frame draws the whole grid from its cells, so a
// rating keeps its colour whatever redraws the window.
#include <memory>
#include <string>
#include <vector>

#include "platform/d3d9/d3d9.h"
#include "platform/imgui/imgui_window.h"
#include "tools/pingboard/host_table.h"
#include "tools/pingboard/measure.h"

namespace pingboard {

inline constexpr const char* kTitle = "Veyra测速  ";
inline constexpr const char* kClassName = "TForm1";
inline constexpr int kClientWidth = 286, kClientHeight = 395;
// A dialog's frame: a caption, no sizing, no minimise or maximise box.
inline constexpr DWORD kWindowStyle = WS_CAPTION | WS_SYSMENU;

inline constexpr const char* kNetworkLabel = " 目标网络       ";
inline constexpr const char* kPassLabel = " 测试次数    ";
inline constexpr const char* kStartText = " 开始测速  ";
inline constexpr const char* kCloseText = " 关闭测速  ";
inline constexpr int kDefaultPassIndex = 9;  // "10"

// Colours of the form, as VCL colour values (0x00BBGGRR).
inline constexpr DWORD kPanelColor = 16755250;
inline constexpr DWORD kFixedRowColor = 16435350;
inline constexpr DWORD kCellColor = 0xFFFFFF;
inline constexpr DWORD kGridLineColor = 0xC0C0C0;
inline constexpr DWORD kButtonFrameColor = 7617536;
inline constexpr DWORD kButtonColor = 15791348;

// The grid at (8, 8), 270 x 291, with a 2-pixel border; cells of 15 pixels
// between 1-pixel lines.
inline constexpr int kGridLeft = 8, kGridTop = 8, kGridWidth = 270, kGridHeight = 291, kGridBorder = 2;
inline constexpr int kRowHeight = 15, kLineWidth = 1;
inline constexpr std::array<int, kColumns> kColumnWidths = {52, 59, 51, 43, 57};
// Text starts this far into its cell.
inline constexpr int kTextInset = 2;
inline constexpr float kFontPixels = 13.0f;

// The cell's rectangle in client pixels.
RECT CellRect(int column, int row);

struct FormOptions {
  HostTable hosts;
  Pinger pinger = BoardPing;
  DWORD stepPauseMs = kStepPauseMs;
};

class TForm1 {
 public:
  explicit TForm1(FormOptions options);
  ~TForm1();
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // Registers the class, makes the window of a 286 x 395 client area, its
  // device and its drawing, and shows it; E_FAIL (nothing left open) when
  // the window or the device cannot be made. One form per process.
  HRESULT Create(HINSTANCE instance, int showCommand);
  HWND hwnd() const { return hwnd_; }
  IDirect3DDevice9* device() const { return device_; }

  // Writes the captions and the provinces into the grid.
  void FormCreate();
  // Start: empties the measures, abandons a running measurement and starts a
  // new one over the chosen network's hosts and pass count.
  void RzBitBtn1Click();
  // Close: closes the window, which ends the program.
  void RzBitBtn2Click();

  // Handles what is pending and draws one frame; false once the window is
  // gone and the quit message came.
  bool Step();
  // Steps until the quit message, a frame every 15 ms.
  void Run();

  // The choosers' items: the network (0 to 3) and the pass count index (0 to 19).
  int ComboBox1ItemIndex = 0;
  int ComboBox2ItemIndex = kDefaultPassIndex;

  const BoardGrid& StringGrid1() const { return session_.grid(); }
  const MeasureSession& session() const { return session_; }

  // What the last frame drew, in client pixels: the controls' centres (tests
  // click them) and each grid cell's text with its colour and position.
  struct DrawnText {
    int column = 0, row = 0;
    std::string text;
    DWORD color = 0;  // VCL colour value
    POINT at{};
  };
  struct Layout {
    POINT start{}, close{}, network{}, passes{};
    std::vector<DrawnText> cells;
  };
  const Layout& layout() const { return layout_; }

 private:
  static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  // The six row messages (WM_USER + 1 to 6, one per rating) take the queued rows into the grid.
  bool Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
  void WMRowResult();
  HRESULT InitDevice();
  void ReleaseDevice();
  void Paint();
  void DrawGrid();
  void DrawControls();

  FormOptions options_;
  MeasureSession session_;
  HINSTANCE instance_ = nullptr;
  HWND hwnd_ = nullptr;
  IDirect3D9* d3d_ = nullptr;
  IDirect3DDevice9* device_ = nullptr;
  std::unique_ptr<platform::ImGuiWindow> ui_;
  bool quit_ = false;
  Layout layout_;
};

// Reads the reference hosts from the file the command line names, else from
// the file beside the program (a problem with it is told in one box), opens
// the form and runs it until it is closed; 0.
int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);

}  // namespace pingboard

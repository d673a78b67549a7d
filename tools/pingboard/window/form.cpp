/*
 * Hosts the board in one Win32 window drawn with Direct3D 9 and Dear ImGui, polled from Run rather
 * than from a blocking message loop. Create registers the class, makes the window and device, then
 * writes the grid headings; each Step handles pending messages, joins ended workers and paints a
 * frame. The Start button hands one network's hosts to the MeasureSession; each queued row then
 * posts a message whose number is the row's rating, and Dispatch answers any such message by
 * draining the queue into the grid. The static window procedure reaches the single form through
 * g_form.
 */
#include "tools/pingboard/window/form.h"

#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/core/messagebox.h"

namespace pingboard {
namespace {

// The one form the static window procedure forwards to; Create refuses a second form while it is
// set.
TForm1* g_form = nullptr;

// The three converters take the same colour value apart with Red, Green and Blue, so ImGui and
// Direct3D draw the same shade, always fully opaque.
ImU32 ToImColor(DWORD vcl) { return IM_COL32(Red(vcl), Green(vcl), Blue(vcl), 255); }
ImVec4 ToImVec(DWORD vcl) { return ImGui::ColorConvertU32ToFloat4(ToImColor(vcl)); }
D3DCOLOR ToD3DColor(DWORD vcl) { return D3DCOLOR_XRGB(Red(vcl), Green(vcl), Blue(vcl)); }

// The centre of the widget just submitted; DrawControls keeps one in layout_ for each control.
POINT CentreOfLastItem() {
  const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
  return POINT{static_cast<LONG>((a.x + b.x) / 2), static_cast<LONG>((a.y + b.y) / 2)};
}

// Every text the window draws, for the font.
std::string AllTexts() {
  // Handed to the UI so the font holds a glyph for each character the window shows.
  std::string all = std::string(kNetworkLabel) + kPassLabel + kStartText + kCloseText + kTimedOut + kNoShare;
  for (const char* text : kCaptions) all += text;
  for (const char* text : kProvinces) all += text;
  for (const char* text : kNetworkNames) all += text;
  // Walks every integer from kNone to kExcellent, each cast to a Rating.
  for (UINT r = static_cast<UINT>(Rating::kNone); r <= static_cast<UINT>(Rating::kExcellent); ++r)
    all += RatingText(static_cast<Rating>(r));
  return all;
}

const char* PassCountText(int index) {
  // Built once on first call: index i holds the text of i + 1, matching the pass count
  // RzBitBtn1Click derives from the same index.
  static const std::array<std::string, kMaxPasses> texts = [] {
    std::array<std::string, kMaxPasses> out;
    for (int i = 0; i < kMaxPasses; ++i) out[i] = std::to_string(i + 1);
    return out;
  }();
  // No range check here; the index must be 0..kMaxPasses-1.
  return texts[static_cast<std::size_t>(index)].c_str();
}

}  // namespace

RECT CellRect(int column, int row) {
  LONG left = kGridLeft + kGridBorder;
  // Each earlier column adds its width and one grid line, so column 2 starts at kGridLeft +
  // kGridBorder + kColumnWidths[0] + kColumnWidths[1] + 2 * kLineWidth.
  for (int c = 0; c < column; ++c) left += kColumnWidths[c] + kLineWidth;
  // Rows are uniform, so row r's top is r times one row height plus one line below the grid's
  // inner edge.
  const LONG top = kGridTop + kGridBorder + row * (kRowHeight + kLineWidth);
  return RECT{left, top, left + kColumnWidths[column], top + kRowHeight};
}

TForm1::TForm1(FormOptions options)
    : options_(std::move(options)), session_(options_.pinger, options_.stepPauseMs) {}

TForm1::~TForm1() {
  // The window may already be gone after WM_DESTROY, which also released the device; ReleaseDevice
  // nulls what it frees, so a second call does nothing.
  if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
  ReleaseDevice();
  if (instance_) UnregisterClassA(kClassName, instance_);
  // Only the form that claimed g_form clears it.
  if (g_form == this) g_form = nullptr;
}

HRESULT TForm1::Create(HINSTANCE instance, int showCommand) {
  if (g_form && g_form != this) return E_FAIL;
  // Set before CreateWindowExA because the window receives messages during creation, while hwnd_
  // is still null; Proc forwards those to this form.
  g_form = this;
  instance_ = instance;
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_CLASSDC;
  wc.lpfnWndProc = Proc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = kClassName;
  RegisterClassExA(&wc);

  RECT frame{0, 0, kClientWidth, kClientHeight};
  // Grows the rectangle by the frame and caption so the client area comes out at kClientWidth by
  // kClientHeight.
  AdjustWindowRectEx(&frame, kWindowStyle, FALSE, 0);
  hwnd_ = CreateWindowExA(0, kClassName, kTitle, kWindowStyle, CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left,
                          frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
  if (!hwnd_) return E_FAIL;
  if (FAILED(InitDevice())) {
    // DestroyWindow sends WM_DESTROY, whose handler releases whatever part of the device was made
    // and posts a quit.
    DestroyWindow(hwnd_);
    hwnd_ = nullptr;
    MSG quit;
    PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);  // the quit the destruction asked for
    return E_FAIL;
  }
  FormCreate();
  ShowWindow(hwnd_, showCommand);
  UpdateWindow(hwnd_);
  return S_OK;
}

HRESULT TForm1::InitDevice() {
  if (!(d3d_ = Direct3DCreate9(D3D_SDK_VERSION))) return E_FAIL;
  D3DDISPLAYMODE desktop{};
  if (FAILED(d3d_->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &desktop))) return E_FAIL;
  D3DPRESENT_PARAMETERS pp{};
  pp.Windowed = TRUE;
  pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
  // The back buffer uses the desktop's format and the fixed client size that Create gave the
  // window.
  pp.BackBufferFormat = desktop.Format;
  pp.BackBufferWidth = kClientWidth;
  pp.BackBufferHeight = kClientHeight;
  if (FAILED(d3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, hwnd_, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp,
                                &device_)))
    return E_FAIL;
  ui_ = std::make_unique<platform::ImGuiWindow>();
  // A failure here leaves d3d_ and device_ set; Create's DestroyWindow releases them through
  // WM_DESTROY.
  if (FAILED(ui_->Create(hwnd_, device_, kFontPixels))) return E_FAIL;
  ui_->NeedText(AllTexts());
  return S_OK;
}

void TForm1::ReleaseDevice() {
  // The UI goes first, before the device it draws with.
  ui_.reset();
  if (device_) device_->Release();
  device_ = nullptr;
  if (d3d_) d3d_->Release();
  d3d_ = nullptr;
}

void TForm1::FormCreate() { session_.grid().WriteHeadings(); }

void TForm1::RzBitBtn1Click() {
  // Combo indices are clamped and the pass index is zero-based, so index 0 starts one pass and
  // index kMaxPasses - 1 starts kMaxPasses.
  const int network = std::clamp(ComboBox1ItemIndex, 0, kNetworks - 1);
  const int passes = std::clamp(ComboBox2ItemIndex, 0, kMaxPasses - 1) + 1;
  // The handle is copied into the callback, so the worker reads nothing from the form.
  const HWND hwnd = hwnd_;
  // Called on the worker's thread: a message wakes the window, which takes the rows itself.
  session_.Start(options_.hosts[network], passes, [hwnd](Rating rating, int row) {
    // The message number is the rating's value, wParam the rating column and lParam the row;
    // Dispatch reads none of the parameters.
    PostMessageA(hwnd, static_cast<UINT>(rating), kColumnRating, row);
  });
}

void TForm1::RzBitBtn2Click() {
  // Posted rather than sent, so the close is handled from the queue in a later Step, after this
  // frame's drawing.
  if (hwnd_) PostMessageA(hwnd_, WM_CLOSE, 0, 0);
}

LRESULT TForm1::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Messages go to the form when they are for its window, or while hwnd_ is unset (during creation
  // and after WM_DESTROY); other windows of the class get default handling.
  if (g_form && (g_form->hwnd_ == hwnd || !g_form->hwnd_)) return g_form->WndProc(hwnd, message, wParam, lParam);
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

LRESULT TForm1::WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Rating-numbered messages are taken first, before ImGui or the switch below see them.
  if (Dispatch(message, wParam, lParam)) return 0;
  if (ui_ && ui_->HandleMessage(message, wParam, lParam)) return 0;
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_DESTROY:
      // The device goes with the window; hwnd_ is nulled so the destructor and RzBitBtn2Click no
      // longer use it.
      ReleaseDevice();
      hwnd_ = nullptr;
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

bool TForm1::Dispatch(UINT message, WPARAM, LPARAM) {
  switch (message) {
    // Any message whose number equals a Rating value counts as a row wake; the drain takes every
    // queued row, so a wake that finds the queue already emptied drains nothing.
    case static_cast<UINT>(Rating::kNone):
    case static_cast<UINT>(Rating::kBad):
    case static_cast<UINT>(Rating::kPoor):
    case static_cast<UINT>(Rating::kFair):
    case static_cast<UINT>(Rating::kGood):
    case static_cast<UINT>(Rating::kExcellent):
      WMRowResult();
      return true;
    default:
      return false;
  }
}

void TForm1::WMRowResult() { session_.Drain(); }

bool TForm1::Step() {
  MSG msg;
  // Handles every pending message of the thread, stopping at WM_QUIT; once quit_ is set, later
  // calls dispatch nothing and paint nothing.
  while (!quit_ && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      quit_ = true;
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  // Joins, on the window's thread, the abandoned workers whose threads have ended; running ones
  // are left for a later step.
  session_.Reap();
  if (!quit_) Paint();
  return !quit_;
}

// About 15 ms between steps, so messages are handled and the window repainted at a steady rate.
void TForm1::Run() {
  while (Step()) std::this_thread::sleep_for(std::chrono::milliseconds(15));
}

void TForm1::Paint() {
  if (!device_ || !ui_) return;
  // The clear and Present run even when the scene cannot begin or the UI frame fails.
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, ToD3DColor(kPanelColor), 1.0f, 0);
  if (SUCCEEDED(device_->BeginScene())) {
    if (SUCCEEDED(ui_->NewFrame())) {
      ImGuiStyle& style = ImGui::GetStyle();
      style.WindowPadding = ImVec2(0, 0);
      style.WindowBorderSize = 0;
      style.FrameBorderSize = 1;
      style.FrameRounding = 0;
      style.PopupRounding = 0;
      // A frame is the font height plus twice this padding, so the combos come out about 21 pixels
      // high, as the buttons are.
      style.FramePadding = ImVec2(4, (21 - kFontPixels) / 2);
      style.Colors[ImGuiCol_WindowBg] = ToImVec(kPanelColor);
      style.Colors[ImGuiCol_Text] = ImVec4(0, 0, 0, 1);
      ImGui::SetNextWindowPos(ImVec2(0, 0));
      ImGui::SetNextWindowSize(ImVec2(kClientWidth, kClientHeight));
      // One undecorated window covering the whole client area holds the grid and the controls.
      ImGui::Begin("form", nullptr,
                   ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                       ImGuiWindowFlags_NoBringToFrontOnFocus);
      DrawGrid();
      DrawControls();
      ImGui::End();
      ui_->Render();
    }
    device_->EndScene();
  }
  device_->Present(nullptr, nullptr, nullptr, nullptr);
}

void TForm1::DrawGrid() {
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ImVec2 outer(kGridLeft, kGridTop), outerEnd(kGridLeft + kGridWidth, kGridTop + kGridHeight);
  // A sunken border: dark above and left, light below and right.
  draw->AddRectFilled(outer, outerEnd, IM_COL32(255, 255, 255, 255));
  // White first, then gray over all but the last pixel on the right and bottom, leaving a white
  // edge there; the dark fill starts one pixel up and left of the inner area for the inner shadow.
  draw->AddRectFilled(outer, ImVec2(outerEnd.x - 1, outerEnd.y - 1), IM_COL32(128, 128, 128, 255));
  const ImVec2 inner(kGridLeft + kGridBorder, kGridTop + kGridBorder);
  const ImVec2 innerEnd(kGridLeft + kGridWidth - kGridBorder, kGridTop + kGridHeight - kGridBorder);
  draw->AddRectFilled(ImVec2(inner.x - 1, inner.y - 1), innerEnd, IM_COL32(64, 64, 64, 255));
  // The inner area gets the line colour; cells drawn over it leave kLineWidth gaps that show as
  // grid lines.
  draw->AddRectFilled(inner, innerEnd, ToImColor(kGridLineColor));

  // Rebuilt each frame with the text of every cell that has some, its colour and where it was
  // drawn.
  layout_.cells.clear();
  const BoardGrid& grid = session_.grid();
  draw->PushClipRect(inner, innerEnd, true);
  for (int row = 0; row < kGridRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const RECT cell = CellRect(column, row);
      const ImVec2 a(static_cast<float>(cell.left), static_cast<float>(cell.top));
      const ImVec2 b(static_cast<float>(cell.right), static_cast<float>(cell.bottom));
      // Row 0 is the heading row.
      draw->AddRectFilled(a, b, ToImColor(row == 0 ? kFixedRowColor : kCellColor));
      const GridCell& content = grid.Cell(column, row);
      if (content.text.empty()) continue;
      const ImVec2 at(a.x + kTextInset, a.y + kTextInset);
      // Text is clipped to its own cell so a long text never spills into the next one.
      draw->PushClipRect(a, b, true);
      draw->AddText(at, ToImColor(content.color), content.text.c_str());
      draw->PopClipRect();
      layout_.cells.push_back(DrawnText{column, row, content.text, content.color,
                                        POINT{static_cast<LONG>(at.x), static_cast<LONG>(at.y)}});
    }
  }
  draw->PopClipRect();
}

void TForm1::DrawControls() {
  ImGui::SetCursorPos(ImVec2(17, 332));
  ImGui::TextUnformatted(kNetworkLabel);
  ImGui::SetCursorPos(ImVec2(18, 372));
  ImGui::TextUnformatted(kPassLabel);

  ImGui::PushStyleColor(ImGuiCol_FrameBg, ToImVec(kCellColor));
  ImGui::PushStyleColor(ImGuiCol_PopupBg, ToImVec(kCellColor));
  ImGui::PushStyleColor(ImGuiCol_Border, ImVec4(0.5f, 0.5f, 0.5f, 1));
  ImGui::SetCursorPos(ImVec2(80, 320));
  ImGui::SetNextItemWidth(97);
  // kNetworkNames is indexed without a check, so ComboBox1ItemIndex must stay in 0..kNetworks-1,
  // as the selectables below keep it.
  if (ImGui::BeginCombo("##network", kNetworkNames[static_cast<std::size_t>(ComboBox1ItemIndex)])) {
    for (int i = 0; i < kNetworks; ++i)
      if (ImGui::Selectable(kNetworkNames[static_cast<std::size_t>(i)], i == ComboBox1ItemIndex))
        ComboBox1ItemIndex = i;
    ImGui::EndCombo();
  }
  layout_.network = CentreOfLastItem();
  ImGui::SetCursorPos(ImVec2(80, 360));
  ImGui::SetNextItemWidth(97);
  if (ImGui::BeginCombo("##passes", PassCountText(ComboBox2ItemIndex))) {
    for (int i = 0; i < kMaxPasses; ++i)
      if (ImGui::Selectable(PassCountText(i), i == ComboBox2ItemIndex)) ComboBox2ItemIndex = i;
    ImGui::EndCombo();
  }
  layout_.passes = CentreOfLastItem();
  ImGui::PopStyleColor(3);

  // The buttons: a dark blue frame on a pale face, lighter under the pointer.
  ImGui::PushStyleColor(ImGuiCol_Button, ToImVec(kButtonColor));
  ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ToImVec(0xFFFFFF));
  ImGui::PushStyleColor(ImGuiCol_ButtonActive, ToImVec(0xE0D8D0));
  ImGui::PushStyleColor(ImGuiCol_Border, ToImVec(kButtonFrameColor));
  ImGui::SetCursorPos(ImVec2(192, 320));
  const bool start = ImGui::Button(kStartText, ImVec2(81, 21));
  layout_.start = CentreOfLastItem();
  ImGui::SetCursorPos(ImVec2(192, 360));
  const bool close = ImGui::Button(kCloseText, ImVec2(81, 21));
  layout_.close = CentreOfLastItem();
  ImGui::PopStyleColor(4);

  // Clicks are acted on only after both buttons are drawn and their colours popped.
  if (start) RzBitBtn1Click();
  if (close) RzBitBtn2Click();
}

int WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand) {
  // The whole command line, when given, is the table's path; otherwise the file beside the
  // program.
  const std::string named = commandLine ? commandLine : "";
  const std::string path = named.empty() ? DefaultHostTablePath() : named;
  FormOptions options;
  std::vector<std::string> problems;
  // Any result but S_OK, a bad line or an unreadable file, brings up the box; the window still
  // opens with whatever lines were good.
  if (LoadHostTable(path, options.hosts, problems) != S_OK) {
    std::string text = "参考主机表有误：" + path;
    // At most ten problems are listed, with "..." when there are more.
    constexpr std::size_t kShown = 10;
    for (std::size_t i = 0; i < problems.size() && i < kShown; ++i) text += "\n" + problems[i];
    if (problems.size() > kShown) text += "\n...";
    MessageBoxA(nullptr, text.c_str(), "ERROR", MB_OK | MB_ICONWARNING);
  }
  TForm1 form(std::move(options));
  // Run only after Create succeeded; WinMain returns 0 either way.
  if (SUCCEEDED(form.Create(instance, showCommand))) form.Run();
  return 0;
}

}  // namespace pingboard

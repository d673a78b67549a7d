/*
 * Drives window creation, message queues, focus, keyboard, mouse, sizing and full-screen handling
 * through Win32-style calls and checks what reaches one recording window procedure. Most tests
 * push SDL events addressed to the SDL window behind hwnd_ and then drain the queue, so those
 * events surface as Win32 messages. Each test starts with a newly created, hidden window and an
 * empty record. TearDown destroys the window and clears retired windows and queued messages. A
 * separate parameterised suite checks the letterboxing arithmetic of FitRect.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <ostream>
#include <thread>
#include <vector>

#include "platform/core/hwnd.h"
#include "platform/win/window_services.h"
#include "platform/win/window_table.h"
#include "platform/win/winuser.h"

namespace {

struct Seen {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// Every message the recording procedure receives, in arrival order; SetUp clears it after creation
// so counts start from zero in each test.
std::vector<Seen> g_seen;

// What a focus listener heard, and what the window had heard by then.
struct FocusReport {
  HWND hwnd;
  bool focused;
  // Size of g_seen when the listener ran, later compared with the index of the matching
  // WM_ACTIVATE to show the listener came first.
  std::size_t messagesBefore;
};
std::vector<FocusReport> g_focus;
void RecordFocus(HWND hwnd, bool focused) { g_focus.push_back({hwnd, focused, g_seen.size()}); }

LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  g_seen.push_back({message, wParam, lParam});
  // A distinctive result lets SendMessageA and DispatchMessageA be shown to pass back what the
  // procedure returned.
  if (message == WM_USER + 7) return 1234;
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

constexpr DWORD kGameStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

class WindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = RecordingProc;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = "WindowTestClass";
    ASSERT_NE(RegisterClassExA(&wc), 0);
  }

  void SetUp() override {
    platform::ResetMessageQueue();
    // Outer size as the game computes it for a 640 x 480 client area.
    int w = 640 + 2 * GetSystemMetrics(SM_CXBORDER) + 4;
    int h = 480 + 2 * GetSystemMetrics(SM_CYBORDER) + GetSystemMetrics(SM_CYCAPTION) + 4;
    hwnd_ = CreateWindowExA(WS_EX_APPWINDOW, "WindowTestClass", "Window test", kGameStyle, CW_USEDEFAULT,
                            CW_USEDEFAULT, w, h, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd_, nullptr);
    // Creation messages are dispatched and then dropped from the record so they never count in a
    // test.
    Drain();
    g_seen.clear();
  }

  void TearDown() override {
    if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
    platform::ResetMessageQueue();
    platform::DestroyRetiredWindows();
    g_seen.clear();
  }

  // Dispatches every pending message, as a message loop would.
  void Drain() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // A WM_QUIT taken out is posted again and the loop stops, so draining neither swallows a
      // quit request nor dispatches it to a window.
      if (msg.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }

  void PushWindowEvent(Uint8 event, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    // The event names the SDL window behind hwnd_ by its ID and turns into messages only when the
    // queue is next drained.
    e.window.windowID = SDL_GetWindowID(platform::WindowFromHandle(hwnd_));
    e.window.event = event;
    e.window.data1 = data1;
    e.window.data2 = data2;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }

  void PushKey(SDL_Scancode code, bool down, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SDL_GetWindowID(platform::WindowFromHandle(hwnd_));
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    e.key.keysym.mod = mod;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }

  int Count(UINT message) const {
    int n = 0;
    for (const Seen& s : g_seen) n += s.message == message;
    return n;
  }

  // Searches from the end so the latest of several messages of one kind is returned; null when
  // none was seen, which callers check with ASSERT_NE before dereferencing.
  const Seen* Last(UINT message) const {
    for (auto it = g_seen.rbegin(); it != g_seen.rend(); ++it)
      if (it->message == message) return &*it;
    return nullptr;
  }

  HWND hwnd_ = nullptr;
};

TEST_F(WindowTest, ClassRegistrationRefusesBadRecordsAndDuplicates) {
  WNDCLASSEXA wc{};
  // A record whose cbSize is one byte short is refused; the later name, differing from the
  // registered class only in case, is refused as a duplicate.
  wc.cbSize = sizeof wc - 1;
  wc.lpfnWndProc = RecordingProc;
  wc.lpszClassName = "Other";
  EXPECT_EQ(RegisterClassExA(&wc), 0);
  wc.cbSize = sizeof wc;
  wc.lpszClassName = "windowtestclass";  // class names ignore case
  EXPECT_EQ(RegisterClassExA(&wc), 0);
  EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "x", kGameStyle, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr),
            nullptr);
}

TEST_F(WindowTest, OuterSizeFromTheGameBordersLeavesTheAskedClientArea) {
  EXPECT_EQ(GetSystemMetrics(SM_CXBORDER), 1);
  EXPECT_EQ(GetSystemMetrics(SM_CYBORDER), 1);
  EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 19);
  EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
  RECT client, outer;
  ASSERT_TRUE(GetClientRect(hwnd_, &client));
  ASSERT_TRUE(GetWindowRect(hwnd_, &outer));
  EXPECT_EQ(client.right, 640);
  EXPECT_EQ(client.bottom, 480);
  // Taking 6 across and 25 down from the 646 x 505 outer size leaves exactly the 640 x 480 client
  // area asked for.
  EXPECT_EQ(outer.right - outer.left, 646);
  EXPECT_EQ(outer.bottom - outer.top, 505);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(hwnd_, GWL_STYLE)), 0x80CB0000u);  // hidden until shown
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(hwnd_, GWL_EXSTYLE)), WS_EX_APPWINDOW);
  EXPECT_NE(platform::WindowFromHandle(hwnd_), nullptr);
  EXPECT_EQ(SDL_GetWindowFlags(platform::WindowFromHandle(hwnd_)) & SDL_WINDOW_OPENGL, SDL_WINDOW_OPENGL);
}

TEST_F(WindowTest, ShowWithoutActivationSizesButDoesNotActivate) {
  // ShowWindow returns the earlier visibility, so FALSE for the hidden window here and TRUE for
  // the second call; the first show sends WM_SIZE with width in the low word and height in the
  // high word.
  EXPECT_FALSE(ShowWindow(hwnd_, SW_SHOWNOACTIVATE));
  EXPECT_TRUE(IsWindowVisible(hwnd_));
  ASSERT_NE(Last(WM_SIZE), nullptr);
  EXPECT_EQ(Last(WM_SIZE)->wParam, SIZE_RESTORED);
  EXPECT_EQ(Last(WM_SIZE)->lParam, MAKELPARAM(640, 480));
  EXPECT_EQ(Count(WM_ACTIVATE), 0);
  EXPECT_EQ(GetActiveWindow(), nullptr);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(hwnd_, GWL_STYLE)) & WS_VISIBLE, WS_VISIBLE);

  EXPECT_TRUE(ShowWindow(hwnd_, SW_SHOW));
  ASSERT_EQ(Count(WM_ACTIVATE), 1);
  EXPECT_EQ(LOWORD(Last(WM_ACTIVATE)->wParam), WA_ACTIVE);
  EXPECT_EQ(GetActiveWindow(), hwnd_);
  EXPECT_EQ(Count(WM_SIZE), 1);  // sized once, when first shown
}

TEST_F(WindowTest, PeekWithAndWithoutRemovingAndFilters) {
  ASSERT_TRUE(PostMessageA(hwnd_, WM_USER + 1, 11, 12));
  ASSERT_TRUE(PostMessageA(hwnd_, WM_USER + 2, 21, 22));
  MSG msg{};
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, WM_USER + 1u);
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, WM_USER + 1u);  // still there
  // Filtering by window and by the range WM_USER+2 to WM_USER+2 removes the second message ahead
  // of the first, which stays at the head.
  ASSERT_TRUE(PeekMessageA(&msg, hwnd_, WM_USER + 2, WM_USER + 2, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 21u);
  EXPECT_EQ(msg.lParam, 22);
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER + 1u);
  EXPECT_EQ(msg.hwnd, hwnd_);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(WindowTest, QuitComesAfterThePostedMessagesAndEndsGetMessage) {
  // The quit is posted first, yet it comes out only after the ordinary posted message, and
  // GetMessageA returns FALSE for it with exit code 3 in wParam.
  PostQuitMessage(3);
  ASSERT_TRUE(PostMessageA(hwnd_, WM_USER + 1, 0, 0));
  MSG msg{};
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, WM_USER + 1u);
  EXPECT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_USER + 1u);
  EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 3u);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));  // taken once
}

TEST_F(WindowTest, GetMessageWaitsForAMessageFromAnotherThread) {
  HWND target = hwnd_;
  // The message arrives about 30 ms later from another thread, so GetMessageA has to wait on the
  // empty queue; join runs before the checks so the poster has finished.
  std::thread poster([target] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    PostMessageA(target, WM_USER + 3, 5, 6);
  });
  MSG msg{};
  EXPECT_TRUE(GetMessageA(&msg, nullptr, WM_USER, WM_USER + 10));
  poster.join();
  EXPECT_EQ(msg.message, WM_USER + 3u);
  EXPECT_EQ(msg.wParam, 5u);
}

TEST_F(WindowTest, SendCallsTheProcedureAtOnceAndDispatchDeliversPostedMessages) {
  // SendMessageA runs the procedure at once and returns its 1234; the posted copy reaches the
  // procedure only through DispatchMessageA, which returns the same result.
  EXPECT_EQ(SendMessageA(hwnd_, WM_USER + 7, 0, 0), 1234);
  ASSERT_EQ(g_seen.size(), 1u);
  PostMessageA(hwnd_, WM_USER + 7, 1, 2);
  EXPECT_EQ(g_seen.size(), 1u);  // posting does not call
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(DispatchMessageA(&msg), 1234);
  EXPECT_EQ(g_seen.size(), 2u);
}

TEST_F(WindowTest, CloseDestroysTheWindowAndForgetsItsMessages) {
  PostMessageA(hwnd_, WM_USER + 1, 0, 0);
  SendMessageA(hwnd_, WM_CLOSE, 0, 0);  // DefWindowProcA destroys
  // Afterwards the handle is dead: the table no longer maps it, one retired record waits for
  // DestroyRetiredWindows in TearDown, the queued WM_USER+1 is gone, posting fails and sending
  // yields 0.
  EXPECT_EQ(Count(WM_DESTROY), 1);
  EXPECT_FALSE(IsWindow(hwnd_));
  EXPECT_EQ(platform::WindowFromHandle(hwnd_), nullptr);
  EXPECT_EQ(platform::RetiredWindowCount(), 1);
  MSG msg;
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_FALSE(PostMessageA(hwnd_, WM_USER + 1, 0, 0));
  EXPECT_EQ(SendMessageA(hwnd_, WM_USER + 7, 0, 0), 0);
}

TEST_F(WindowTest, FocusEventsActivateAndOnlyTheFocusedWindowHearsKeys) {
  PushKey(SDL_SCANCODE_F4, true);
  Drain();
  EXPECT_EQ(GetAsyncKeyState(VK_F4), 0);  // no focus yet

  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  PushKey(SDL_SCANCODE_F4, true);
  Drain();
  ASSERT_NE(Last(WM_ACTIVATE), nullptr);
  EXPECT_EQ(LOWORD(Last(WM_ACTIVATE)->wParam), WA_ACTIVE);
  ASSERT_NE(Last(WM_KEYDOWN), nullptr);
  EXPECT_EQ(Last(WM_KEYDOWN)->wParam, static_cast<WPARAM>(VK_F4));
  // The high bit 0x8000 of GetAsyncKeyState marks a key held down; it clears again on release.
  EXPECT_NE(GetAsyncKeyState(VK_F4) & 0x8000, 0);

  PushKey(SDL_SCANCODE_F4, false);
  Drain();
  EXPECT_EQ(Last(WM_KEYUP)->wParam, static_cast<WPARAM>(VK_F4));
  EXPECT_EQ(GetAsyncKeyState(VK_F4), 0);

  // A key pressed in the same drain as the focus loss is not left held, and no window remains
  // active.
  PushKey(SDL_SCANCODE_A, true);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  Drain();
  EXPECT_EQ(LOWORD(Last(WM_ACTIVATE)->wParam), WA_INACTIVE);
  EXPECT_EQ(GetAsyncKeyState('A'), 0);
  EXPECT_EQ(GetActiveWindow(), nullptr);
}

TEST_F(WindowTest, FocusListenersHearGainAndLossBeforeTheWindowDoes) {
  g_focus.clear();
  platform::AddFocusListener(&RecordFocus);
  platform::AddFocusListener(&RecordFocus);  // once is enough
  EXPECT_TRUE(g_focus.empty()) << "no window has the focus yet";
  // Gain and loss are each reported once, and the gain pushed after removal goes unheard, so
  // exactly two reports remain.
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  Drain();
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  Drain();
  platform::RemoveFocusListener(&RecordFocus);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  Drain();
  ASSERT_EQ(g_focus.size(), 2u);
  EXPECT_EQ(g_focus[0].hwnd, hwnd_);
  EXPECT_TRUE(g_focus[0].focused);
  EXPECT_EQ(g_focus[1].hwnd, hwnd_);
  EXPECT_FALSE(g_focus[1].focused);
  // Each report came before the WM_ACTIVATE that goes with it.
  const std::size_t activations[2] = {
      static_cast<std::size_t>(std::find_if(g_seen.begin(), g_seen.end(), [](const Seen& m) { return m.message == WM_ACTIVATE; }) - g_seen.begin()),
      static_cast<std::size_t>(std::find_if(g_seen.rbegin(), g_seen.rend(), [](const Seen& m) { return m.message == WM_ACTIVATE && LOWORD(m.wParam) == WA_INACTIVE; }).base() - g_seen.begin() - 1)};
  // The first index is the earliest WM_ACTIVATE; the second comes from a reverse search whose
  // base() points one past the match, so subtracting begin and 1 gives the match's index: if it is
  // the last of five entries, base() is at 5 and the index is 4.
  EXPECT_LE(g_focus[0].messagesBefore, activations[0]);
  EXPECT_LE(g_focus[1].messagesBefore, activations[1]);
}

TEST_F(WindowTest, AListenerAddedLaterHearsOfTheFocusedWindowAtOnce) {
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  Drain();
  g_focus.clear();
  // Adding a listener while a window holds focus calls it at once with that window, before
  // RemoveFocusListener runs.
  platform::AddFocusListener(&RecordFocus);
  platform::RemoveFocusListener(&RecordFocus);
  ASSERT_EQ(g_focus.size(), 1u);
  EXPECT_EQ(g_focus[0].hwnd, hwnd_);
  EXPECT_TRUE(g_focus[0].focused);
}

TEST_F(WindowTest, AltMakesSystemKeysAndAltF4Closes) {
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  // Alt pressed with its own modifier set gives WM_SYSKEYDOWN for VK_MENU and marks both the
  // generic and the left Alt key as held.
  PushKey(SDL_SCANCODE_LALT, true, KMOD_LALT);
  Drain();
  ASSERT_NE(Last(WM_SYSKEYDOWN), nullptr);
  EXPECT_EQ(Last(WM_SYSKEYDOWN)->wParam, static_cast<WPARAM>(VK_MENU));
  EXPECT_NE(GetAsyncKeyState(VK_MENU) & 0x8000, 0);
  EXPECT_NE(GetAsyncKeyState(VK_LMENU) & 0x8000, 0);
  // F4 with Alt held is a system key, never WM_KEYDOWN, and it brings one WM_CLOSE, which the
  // default procedure turns into destruction.
  PushKey(SDL_SCANCODE_F4, true, KMOD_LALT);
  Drain();
  EXPECT_EQ(Last(WM_SYSKEYDOWN)->wParam, static_cast<WPARAM>(VK_F4));
  EXPECT_EQ(Count(WM_KEYDOWN), 0);
  EXPECT_EQ(Count(WM_CLOSE), 1);
  EXPECT_FALSE(IsWindow(hwnd_));
}

TEST_F(WindowTest, DesktopStateChangesBecomeSizeMessages) {
  struct Case {
    Uint8 event;
    WPARAM expected;
  };
  // Each step from the previous state must give exactly one WM_SIZE of the matching kind; g_seen
  // is cleared per case so counts are per event.
  const Case cases[] = {
      {SDL_WINDOWEVENT_MINIMIZED, SIZE_MINIMIZED},
      {SDL_WINDOWEVENT_RESTORED, SIZE_RESTORED},
      {SDL_WINDOWEVENT_MAXIMIZED, SIZE_MAXIMIZED},
      {SDL_WINDOWEVENT_RESTORED, SIZE_RESTORED},
  };
  for (const Case& c : cases) {
    g_seen.clear();
    PushWindowEvent(c.event);
    Drain();
    ASSERT_EQ(Count(WM_SIZE), 1) << int(c.event);
    EXPECT_EQ(Last(WM_SIZE)->wParam, c.expected) << int(c.event);
  }
  g_seen.clear();
  PushWindowEvent(SDL_WINDOWEVENT_RESTORED);  // nothing to restore
  Drain();
  EXPECT_EQ(Count(WM_SIZE), 0);
}

TEST_F(WindowTest, MaximisedReportInFullScreenIsNotARequest) {
  // Entering full screen brings messages of its own, which are drained and cleared before the
  // maximised report is pushed.
  ASSERT_TRUE(platform::SetWindowFullscreen(hwnd_, true));
  EXPECT_TRUE(platform::IsWindowFullscreen(hwnd_));
  Drain();
  g_seen.clear();
  PushWindowEvent(SDL_WINDOWEVENT_MAXIMIZED);
  Drain();
  // The report may or may not bring a WM_SIZE; only SIZE_MAXIMIZED is ruled out.
  for (const Seen& s : g_seen) {
    if (s.message == WM_SIZE) {
      EXPECT_NE(s.wParam, SIZE_MAXIMIZED);
    }
  }
  ASSERT_TRUE(platform::SetWindowFullscreen(hwnd_, false));
  EXPECT_FALSE(platform::IsWindowFullscreen(hwnd_));
}

// Full screen asks for the whole display itself, so that the window covers it
// even where no window manager grants the full-screen state; leaving it gives
// the window its place and size back.
TEST_F(WindowTest, FullScreenCoversTheDisplayAndLeavingGivesThePlaceBack) {
  // The SDL window behind hwnd_ is moved directly to (40, 30) to give a known place to return to.
  SDL_Window* sdl = platform::win::FindRecord(hwnd_)->sdl;
  SDL_SetWindowPosition(sdl, 40, 30);
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(sdl, &x, &y);
  SDL_GetWindowSize(sdl, &w, &h);
  SDL_Rect display{};
  ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
  // If the window already had the display's size, the checks on entering and leaving could pass
  // without anything changing.
  ASSERT_TRUE(display.w != w || display.h != h) << "the display must differ from the window";

  ASSERT_TRUE(platform::SetWindowFullscreen(hwnd_, true));
  SDL_GetWindowPosition(sdl, &x, &y);
  int fw = 0, fh = 0;
  SDL_GetWindowSize(sdl, &fw, &fh);
  EXPECT_EQ(x, display.x);
  EXPECT_EQ(y, display.y);
  EXPECT_EQ(fw, display.w);
  EXPECT_EQ(fh, display.h);

  ASSERT_TRUE(platform::SetWindowFullscreen(hwnd_, false));
  int bx = 0, by = 0, bw = 0, bh = 0;
  SDL_GetWindowPosition(sdl, &bx, &by);
  SDL_GetWindowSize(sdl, &bw, &bh);
  // Leaving must restore exactly the position and size read before entering.
  EXPECT_EQ(bx, 40);
  EXPECT_EQ(by, 30);
  EXPECT_EQ(bw, w);
  EXPECT_EQ(bh, h);
}

TEST_F(WindowTest, CloseButtonPostsCloseAndExposePaintsOnce) {
  // Two exposes in one drain give a single WM_PAINT, and the close button gives a WM_CLOSE that
  // destroys the window.
  PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
  PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  Drain();
  EXPECT_EQ(Count(WM_PAINT), 1);
  EXPECT_EQ(Count(WM_CLOSE), 1);
  EXPECT_FALSE(IsWindow(hwnd_));
}

TEST_F(WindowTest, AQuitRequestFromOutsideClosesTheWindowOnce) {
  // Ctrl+C or SIGTERM reach SDL as a quit event; twice in a row still means one close.
  SDL_Event e{};
  e.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  Drain();
  EXPECT_EQ(Count(WM_CLOSE), 1);
  EXPECT_FALSE(IsWindow(hwnd_));
}

TEST_F(WindowTest, MouseMotionAsksForTheCursorAndReportsClientPosition) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = SDL_GetWindowID(platform::WindowFromHandle(hwnd_));
  e.motion.x = 120;
  e.motion.y = 45;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  Drain();
  ASSERT_NE(Last(WM_SETCURSOR), nullptr);
  // WM_SETCURSOR carries the hit-test code in the low word of lParam; after HTCLIENT the current
  // cursor is the class's arrow.
  EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(Last(WM_SETCURSOR)->lParam)), HTCLIENT);
  ASSERT_NE(Last(WM_MOUSEMOVE), nullptr);
  EXPECT_EQ(GET_X_LPARAM(Last(WM_MOUSEMOVE)->lParam), 120);
  EXPECT_EQ(GET_Y_LPARAM(Last(WM_MOUSEMOVE)->lParam), 45);
  EXPECT_EQ(platform::CurrentCursor(), LoadCursorA(nullptr, IDC_ARROW));  // the class cursor
  POINT p;
  // The cursor position is kept in screen coordinates, and converting back gives the client point
  // 120, 45 that the event carried.
  ASSERT_TRUE(GetCursorPos(&p));
  ASSERT_TRUE(ScreenToClient(hwnd_, &p));
  EXPECT_EQ(p.x, 120);
  EXPECT_EQ(p.y, 45);
  // SetCursor returns the cursor it replaces, and passing null leaves no current cursor.
  EXPECT_EQ(SetCursor(nullptr), LoadCursorA(nullptr, IDC_ARROW));
  EXPECT_EQ(platform::CurrentCursor(), nullptr);
}

TEST_F(WindowTest, SetWindowPosPlacesTheOuterRectangleAndReportsTheNewSize) {
  // An outer 806 x 625 at (50, 60) leaves 800 x 600 inside, so the frame takes 6 across and 25
  // down; the client origin at (53, 82) puts 3 pixels on the left and 22 on top, which is 3 plus
  // the 19-pixel caption.
  ASSERT_TRUE(SetWindowPos(hwnd_, HWND_NOTOPMOST, 50, 60, 806, 625, SWP_SHOWWINDOW));
  RECT outer, client;
  GetWindowRect(hwnd_, &outer);
  GetClientRect(hwnd_, &client);
  EXPECT_EQ(outer.left, 50);
  EXPECT_EQ(outer.top, 60);
  EXPECT_EQ(outer.right, 856);
  EXPECT_EQ(outer.bottom, 685);
  EXPECT_EQ(client.right, 800);
  EXPECT_EQ(client.bottom, 600);
  EXPECT_TRUE(IsWindowVisible(hwnd_));
  ASSERT_NE(Last(WM_SIZE), nullptr);
  EXPECT_EQ(Last(WM_SIZE)->lParam, MAKELPARAM(800, 600));
  POINT p{0, 0};
  ClientToScreen(hwnd_, &p);
  EXPECT_EQ(p.x, 53);
  EXPECT_EQ(p.y, 82);
}

TEST_F(WindowTest, StyleChangesKeepVisibilityApart) {
  ShowWindow(hwnd_, SW_SHOW);
  // After SW_SHOW the old style read back includes WS_VISIBLE, and a later style without that bit
  // does not hide the window.
  LONG old = SetWindowLongA(hwnd_, GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_VISIBLE));
  EXPECT_EQ(static_cast<DWORD>(old), kGameStyle | WS_VISIBLE);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(hwnd_, GWL_STYLE)), WS_POPUP | WS_VISIBLE);
  SetWindowLongA(hwnd_, GWL_STYLE, static_cast<LONG>(kGameStyle));
  EXPECT_TRUE(IsWindowVisible(hwnd_));
}

struct FitCase {
  int srcW, srcH, dstW, dstH;
  RECT expected;
  // Lets gtest print each parameter by its sizes in test names and failures instead of as raw
  // bytes.
  friend void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.srcW << "x" << c.srcH << " into " << c.dstW << "x" << c.dstH;
  }
};

class FitRectTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitRectTest, KeepsTheAspectCentred) {
  const FitCase& c = GetParam();
  // Each expected rectangle is the source scaled to fit and centred: 800 x 600 into 1920 x 1080
  // scales by 1.8 to 1440 x 1080, leaving 240 at each side, and into 1280 x 1024 it scales by 1.6
  // to 1280 x 960, leaving 32 above and below.
  RECT r = platform::FitRect(c.srcW, c.srcH, c.dstW, c.dstH);
  EXPECT_EQ(r.left, c.expected.left);
  EXPECT_EQ(r.top, c.expected.top);
  EXPECT_EQ(r.right, c.expected.right);
  EXPECT_EQ(r.bottom, c.expected.bottom);
}

INSTANTIATE_TEST_SUITE_P(Shapes, FitRectTest,
                         ::testing::Values(FitCase{800, 600, 1920, 1080, {240, 0, 1680, 1080}},  // bars at the sides
                                           FitCase{800, 600, 1280, 1024, {0, 32, 1280, 992}},    // bars above/below
                                           FitCase{1024, 768, 1024, 768, {0, 0, 1024, 768}},     // same size
                                           FitCase{640, 480, 800, 600, {0, 0, 800, 600}},        // same aspect
                                           FitCase{800, 600, 0, 0, {0, 0, 0, 0}}));              // nothing to fill

}  // namespace

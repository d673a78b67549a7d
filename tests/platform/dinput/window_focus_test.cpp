// The input devices and the window services together: DirectInput hears of
// a real window's focus through the window services' focus listeners.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/hwnd.h"
#include "platform/dinput/dinput.h"
#include "platform/dinput/focus.h"
#include "platform/dinput/scripted_input.h"
#include "platform/win/window_services.h"
#include "platform/win/winuser.h"

namespace {

const HINSTANCE kInstance = reinterpret_cast<HINSTANCE>(0x400000);

// Deleter for the unique_ptrs below: releases the COM object once and skips a null pointer, so
// TearDown can run after a failed OpenKeyboard.
struct Releaser {
  void operator()(IUnknown* p) const {
    if (p) p->Release();
  }
};

class WindowFocusTest : public ::testing::Test {
 protected:
  // The window class is registered once for the whole suite, and each test's SetUp creates its
  // window from it.
  static void SetUpTestSuite() {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "FocusTestClass";
    ASSERT_NE(RegisterClassExA(&wc), 0);
  }
  void SetUp() override {
    platform::ResetMessageQueue();
    // The fixture's ScriptedInput becomes the devices' source, so keys set on keys_ are what the
    // keyboard reads.
    platform::SetInputSource(&keys_);
    hwnd_ = CreateWindowExA(0, "FocusTestClass", "Focus test", WS_POPUP | WS_CAPTION, 0, 0, 320, 240, nullptr,
                            nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd_, nullptr);
    // Messages from creating the window are dispatched before the test starts, so the focus the
    // test sees comes only from its own events.
    Drain();
  }
  void TearDown() override {
    // The keyboard is released before the DirectInput object that created it. The window then goes
    // and its last messages are dispatched, before the source and queue are reset.
    keyboard_.reset();
    di_.reset();
    if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
    Drain();
    platform::SetInputSource(nullptr);
    platform::ResetMessageQueue();
    platform::DestroyRetiredWindows();
  }

  void Drain() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  // Pushes an SDL window event for this window's SDL window and drains the queue, during which the
  // window services pass the focus change on to DirectInput.
  void Focus(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(platform::WindowFromHandle(hwnd_));
    e.window.event = event;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    Drain();
  }
  // A foreground keyboard of the window, not yet acquired.
  void OpenKeyboard() {
    IDirectInput8A* di = nullptr;
    ASSERT_EQ(DirectInput8Create(kInstance, DIRECTINPUT_VERSION, IID_IDirectInput8A, reinterpret_cast<LPVOID*>(&di),
                                 nullptr),
              DI_OK);
    di_.reset(di);
    IDirectInputDevice8A* keyboard = nullptr;
    ASSERT_EQ(di_->CreateDevice(GUID_SysKeyboard, &keyboard, nullptr), DI_OK);
    keyboard_.reset(keyboard);
    ASSERT_EQ(keyboard_->SetDataFormat(&c_dfDIKeyboard), DI_OK);
    ASSERT_EQ(keyboard_->SetCooperativeLevel(hwnd_, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND), DI_OK);
  }

  platform::ScriptedInput keys_;
  HWND hwnd_ = nullptr;
  std::unique_ptr<IDirectInput8A, Releaser> di_;
  std::unique_ptr<IDirectInputDevice8A, Releaser> keyboard_;
};

TEST_F(WindowFocusTest, AForegroundKeyboardFollowsTheWindowsFocus) {
  OpenKeyboard();
  EXPECT_FALSE(platform::WindowHasFocus(hwnd_));
  // Without focus, a foreground keyboard cannot be acquired.
  EXPECT_EQ(keyboard_->Acquire(), DIERR_OTHERAPPHASPRIO);

  Focus(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_TRUE(platform::WindowHasFocus(hwnd_));
  ASSERT_EQ(keyboard_->Acquire(), DI_OK);
  keys_.SetKey(DIK_Z, true);
  BYTE state[256];
  ASSERT_EQ(keyboard_->GetDeviceState(sizeof state, state), DI_OK);
  // A held key reads as 0x80, set straight on the source with no script step.
  EXPECT_EQ(state[DIK_Z], 0x80);

  Focus(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_FALSE(platform::WindowHasFocus(hwnd_));
  // Losing the focus takes the acquired keyboard away, so the next read fails with
  // DIERR_INPUTLOST.
  EXPECT_EQ(keyboard_->GetDeviceState(sizeof state, state), DIERR_INPUTLOST);
}

// The game makes its window, and it may have the focus already, before it
// creates DirectInput.
TEST_F(WindowFocusTest, AWindowFocusedBeforeDirectInputExistsCountsAsFocused) {
  Focus(SDL_WINDOWEVENT_FOCUS_GAINED);
  OpenKeyboard();
  EXPECT_TRUE(platform::WindowHasFocus(hwnd_));
  // Focus gained before the keyboard existed still lets it acquire.
  EXPECT_EQ(keyboard_->Acquire(), DI_OK);
}

}  // namespace

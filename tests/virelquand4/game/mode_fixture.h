#pragma once
// What the mode screens' tests share: a headless device and environment, the
// input manager read from scripted keys with the game's default keys, a game
// system manager with the roster of the game, and an archive holding a small
// picture for every sheet the modes load (and the win messages, the sounds
// and the sound table), so each test names only what it changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "common/files/manage_random.h"
#include "common/input/manage_input.h"
#include "common/replay/manage_replay.h"
#include "demo/writers/config_writer.h"
#include "demo/writers/message_writer.h"
#include "demo/writers/sound_writers.h"
#include "demo/writers/texture_writers.h"
#include "platform/core/messagebox.h"
#include "platform/dinput/dik_codes.h"
#include "platform/dinput/focus.h"
#include "platform/dinput/scripted_input.h"
#include "platform/win/window_services.h"
#include "platform/win/window_table.h"
#include "platform/win/winuser.h"
#include "tests/support/d3d_test_env.h"
#include "tests/support/drawn_quads.h"
#include "virelquand4/engine/draw/manage_d3d.h"
#include "virelquand4/engine/frame/app_window.h"
#include "virelquand4/game/modes/mode_base.h"
#include "virelquand4/game/system/config_file.h"
#include "virelquand4/game/system/manage_sound.h"
#include "virelquand4/game/system/manage_system.h"

// Test code names the later edition's classes as the game does.
using namespace vq4;

namespace vq::test {

// The default keys of the two players (inputs left, right, up, down, buttons 1 to 4).
struct PlayerKeys {
  int left, right, up, down, b1, b2, b3, b4;
};
constexpr PlayerKeys kKeys[2] = {
    {DIK_G, DIK_J, DIK_Y, DIK_H, DIK_Z, DIK_X, DIK_C, DIK_V},
    {DIK_LEFT, DIK_RIGHT, DIK_UP, DIK_DOWN, DIK_COMMA, DIK_PERIOD, DIK_SLASH, DIK_BACKSLASH},
};

inline std::string Numbered(const char* format, int n) {
  char text[64];
  std::snprintf(text, sizeof text, format, n);
  return text;
}

inline std::vector<std::uint8_t> Picture(int width = 16, int height = 16, std::uint32_t colour = 0xFFC08040u) {
  return writers::BuildBmt(width, height, {colour},
                           std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, 0));
}

// A win-message file: one entry per grade for any opponent.
inline std::vector<std::uint8_t> Messages(int character) {
  std::vector<writers::MessageEntry> entries;
  for (int grade = 0; grade < 4; ++grade) {
    // Two full-width characters per line: "\x82\x60" is Ａ, and the grade's digit.
    const std::string line = std::string("\x82\x60") + static_cast<char>('\x82') + static_cast<char>(0x4F + grade);
    entries.push_back({99, grade, {{line, Numbered("\x82%c", 0x4F + character)}}, std::nullopt});
  }
  return writers::BuildMessageFile(entries);
}

// A second of tone, still sounding when the test looks.
inline std::vector<std::uint8_t> Tone(double hz) {
  return writers::BuildWave(1, 22050, 16, writers::PcmBytes(writers::ToneSamples(1, 22050, 22050, hz)));
}

// Every file the mode screens read, but those named in `without`.
inline std::vector<writers::Dat1File> ModeScreenFiles(std::initializer_list<std::string> without = {}) {
  std::vector<writers::Dat1File> files;
  auto add = [&](const std::string& name, std::vector<std::uint8_t> bytes) {
    if (std::find(without.begin(), without.end(), name) == without.end()) files.push_back({name, std::move(bytes)});
  };
  for (int c = 0; c < kCharacterCount; ++c) {
    add(Numbered("obj/tex_ic%02d.bmt", c), Picture());
    add(Numbered("obj/tex_sell%02d.bmt", c), Picture());
    add(Numbered("obj/tex_rdy%02d.bmt", c), Picture());
    add(Numbered("dat/msg_chr%02d.dat", c), Messages(c));
  }
  for (int n : {5,  6,  11, 12, 13, 19, 22, 23, 24, 25, 26, 27, 31, 42, 44, 47, 48, 49, 50, 51, 53, 54, 56, 59,
                60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 76, 77, 78, 79, 81, 82, 83, 84, 85, 86})
    add(Numbered("obj/tex_sys%02d.bmt", n), Picture());
  add("obj/tex_sys87.bma", writers::BuildBma(4, 4, std::vector<std::uint32_t>(16, 0x80FFFFFFu)));
  for (int n : {1, 3, 4, 5, 6, 7, 9, 10, 11, 41, 42, 43, 44, 45, 46, 62, 63, 64, 65, 66, 67})
    add(Numbered("obj/tex_eff%03d.bmt", n), Picture());
  for (int n : {0, 1, 5}) add(Numbered("obj/tex_cutin%02d.bmt", n), Picture());
  add("wav/se_001.wav", Tone(880.0));
  add("wav/se_002.wav", Tone(990.0));
  add("wav/se_003.wav", Tone(660.0));
  // A voice of characters 0, 1 and 4, so that adding the battle's voices shows.
  add("wav/vo0000.wav", Tone(300.0));
  add("wav/vo0200.wav", Tone(310.0));
  add("wav/vo0800.wav", Tone(320.0));
  add("dat/system.dat", writers::BuildSystemDat({}));
  return files;
}

// A random table whose values are 1, 2, 3, ... (value n at position n), so
// that the draws of a test can be counted.
class CountingRandomTable {
 public:
  CountingRandomTable() {
    table_.count = 1000;
    table_.values.resize(1000);
    for (int i = 0; i < 1000; ++i) table_.values[i] = static_cast<WORD>(i);
    table_.position = 0;
    previous_ = g_pManageRandom;
    g_pManageRandom = &table_;
  }
  ~CountingRandomTable() { g_pManageRandom = previous_; }
  CountingRandomTable(const CountingRandomTable&) = delete;
  CountingRandomTable& operator=(const CountingRandomTable&) = delete;
  // The value the n-th next draw gives (1 for the first).
  int Draw(int n) const { return static_cast<int>((table_.position + n) % 1000); }
  CManageRandom& table() { return table_; }

 private:
  CManageRandom table_;
  CManageRandom* previous_ = nullptr;
};

// The game's window as the application object's, with the focus, so that the
// Escape key the modes read can be pressed; `focused` false leaves the focus
// elsewhere.
class EscapeKey {
 public:
  explicit EscapeKey(bool focused = true) {
    static const bool registered = [] {
      WNDCLASSEXA wc{};
      wc.cbSize = sizeof wc;
      wc.lpfnWndProc = DefWindowProcA;
      wc.lpszClassName = "ModeFixtureWindow";
      return RegisterClassExA(&wc) != 0;
    }();
    (void)registered;
    window_ =
        CreateWindowExA(0, "ModeFixtureWindow", "game", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr, nullptr, nullptr);
    other_ =
        CreateWindowExA(0, "ModeFixtureWindow", "other", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr, nullptr, nullptr);
    app_ = std::make_unique<App>(window_);
    platform::win::Activate(focused ? window_ : other_);
  }
  ~EscapeKey() {
    platform::win::SetKeyDown(VK_ESCAPE, false);
    app_.reset();
    DestroyWindow(window_);
    DestroyWindow(other_);
    platform::ResetMessageQueue();
  }
  EscapeKey(const EscapeKey&) = delete;
  EscapeKey& operator=(const EscapeKey&) = delete;

  void Hold(bool down) { platform::win::SetKeyDown(VK_ESCAPE, down); }

 private:
  class App : public CAppWindow {
   public:
    explicit App(HWND hwnd) { window = hwnd; }
  };
  HWND window_ = nullptr;
  HWND other_ = nullptr;
  std::unique_ptr<App> app_;
};

class ModeFixture : public testing::Test {
 protected:
  static inline const HWND kWindow = reinterpret_cast<HWND>(0x7272);
  static inline const HINSTANCE kInstance = reinterpret_cast<HINSTANCE>(0x400000);

  void SetUp() override {
    platform::SetMessageBoxesEnabled(false);
    platform::SetInputSource(&keys_);
    platform::SetWindowFocus(kWindow, true);
    ASSERT_NE(device_.device(), nullptr);
    ASSERT_EQ(environment_.Create(device_.device(), 32, 0xFF00FF, 0, 800.0f, 600.0f), S_OK);
    environment_.SetScreenSize(800.0f, 600.0f);
    system_.input = new CManageInput;
    ASSERT_EQ(system_.input->Create(kWindow, kInstance, 0, 1), S_OK);
    ASSERT_EQ(system_.input->Update(0), S_OK);
    system_.replay = new CManageReplay;
    SetDefaultConfig(system_.settings);
    system_.rules.characterCount = kCharacterCount;
    system_.rules.effectFlags = 15;
    system_.InitRoster();
    system_.sideCount = 2;
    system_.winsNeeded = 2;
    system_.replayState = 1;
    for (int s = 0; s < 2; ++s) system_.sides[s] = SideSelection{s, s == 0 ? 0 : 2, s == 0 ? 0 : 1, 0, 0, 0};
  }
  void TearDown() override {
    platform::SetWindowFocus(kWindow, false);
    platform::SetInputSource(nullptr);
  }

  // The game's sound manager over the test archive.
  void WithSound() {
    system_.sound = new CManageSound;  // the system manager deletes it
    ASSERT_EQ(system_.sound->Create(kWindow, 1, 1), S_OK);
    system_.sound->SetSeVolume(70);
    system_.sound->SetBgmVolume(70);
  }

  // One logic step of `mode` with exactly these keys held: the input read, then the mode.
  HRESULT StepMode(CModeBase& mode, std::initializer_list<int> held = {}) {
    keys_.ReleaseAll();
    for (int key : held) keys_.SetKey(key, true);
    if (FAILED(system_.input->Update(16))) return E_FAIL;
    return mode.FrameShift();
  }
  // Steps with nothing held; false when the mode failed or finished.
  bool IdleMode(CModeBase& mode, int steps) {
    for (int i = 0; i < steps; ++i)
      if (StepMode(mode) != S_OK) return false;
    return true;
  }
  // A press and then enough idle steps for every repeat timer to run out.
  bool PressMode(CModeBase& mode, int key) { return StepMode(mode, {key}) == S_OK && IdleMode(mode, 14); }
  // Steps until the mode reports its end; the number of steps, or -1.
  int RunToEnd(CModeBase& mode, int limit = 400) {
    for (int i = 1; i <= limit; ++i) {
      const HRESULT r = StepMode(mode);
      if (r == 1) return i;
      if (r != S_OK) return -1;
    }
    return -1;
  }

  template <class Draw>
  static std::vector<platform::d3d9::RecordedDraw> DrawnBy(Draw draw) {
    return vq::test::DrawnBy(draw);
  }
  static bool HasQuad(const std::vector<platform::d3d9::RecordedDraw>& all, const platform::d3d9::RecordedDraw& one) {
    return vq::test::HasQuad(all, one);
  }

  LogCapture log_;
  TestDevice device_;
  TestArchive archive_{ModeScreenFiles()};
  CManageD3D environment_;
  platform::ScriptedInput keys_;
  CManageSystem system_;
};

}  // namespace vq::test

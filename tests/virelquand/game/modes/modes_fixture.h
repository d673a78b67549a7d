#pragma once
// What the tests of this edition's mode screens share: a headless Direct3D 8
// device and environment on the 800 x 600 screen, the input manager read
// from scripted keys with the default keys, the game system manager with its
// sound bank and music (the tracks as plain files of the scratch folder the
// test runs in), the stand-ins of the system effects, and an archive with a
// picture of a known colour for every sheet the modes load, the win
// messages, the menu sounds and "dat/system.dat".
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "common/input/manage_input.h"
#include "common/replay/manage_replay.h"
#include "common/sound/sound_bank.h"
#include "common/sound/sound_buffer.h"
#include "demo/writers/message_writer.h"
#include "demo/writers/sound_writers.h"
#include "demo/writers/staff_roll_writer.h"
#include "demo/writers/texture_writers.h"
#include "platform/core/messagebox.h"
#include "platform/dinput/dik_codes.h"
#include "platform/dinput/focus.h"
#include "platform/dinput/scripted_input.h"
#include "platform/dmusic/dmusic.h"
#include "platform/win/window_table.h"
#include "platform/win/winuser.h"
#include "tests/support/d3d8_test_env.h"
#include "tests/support/log_capture.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_archive.h"
#include "tests/virelquand/game/modes/recorded_effects.h"
#include "virelquand/battle/system/manage_game_system.h"
#include "virelquand/engine/draw/manage_d3d.h"
#include "virelquand/engine/frame/d3d_app_frame.h"
#include "virelquand/engine/sound/manage_music.h"
#include "virelquand/game/modes/battle_info.h"
#include "virelquand/game/modes/mode_base.h"
#include "virelquand/game/system/config_file.h"
#include "virelquand/game/system/record_file.h"

namespace vq3::test {

using Bytes = std::vector<std::uint8_t>;

// The default keys of the two players: left, right, up, down, buttons 1 to 4.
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

// A picture of one colour.
inline Bytes Plain(std::uint32_t colour, int width = 8, int height = 8) {
  return writers::BuildBmt(width, height, {colour}, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, 0));
}

// A picture of two halves side by side (left, right).
inline Bytes Halves(std::uint32_t left, std::uint32_t right, int width = 16, int height = 16) {
  std::vector<std::uint32_t> indices;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) indices.push_back(x < width / 2 ? 0u : 1u);
  return writers::BuildBmt(width, height, {left, right}, indices);
}

// Colours of the test pictures.
constexpr std::uint32_t kTitleColour = 0xFF2040A0;
constexpr std::uint32_t kOptionsColour = 0xFF40A020;
constexpr std::uint32_t kLabelColour = 0xFFE0E0E0;
constexpr std::uint32_t kBackgroundColour = 0xFF604020;
inline std::uint32_t PortraitColour(int c) { return 0xFF000000u | static_cast<std::uint32_t>(0x10 + 0x10 * c) << 16 | 0x80u; }

// The title atlas at a quarter of its size (the pieces are cut by fractions):
// the title picture, the options background, and every label and value cell
// in light grey.
inline Bytes TitleAtlas() {
  constexpr int kSize = 256;
  std::vector<std::uint32_t> indices(kSize * kSize, 3);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      std::uint32_t& i = indices[static_cast<std::size_t>(y) * kSize + x];
      if (x < 200 && y < 150)
        i = 0;
      else if (x < 100 && y >= 150 && y < 225)
        i = 1;
      else
        i = 2;
    }
  return writers::BuildBmt(kSize, kSize, {kTitleColour, kOptionsColour, kLabelColour, 0}, indices);
}

// Win messages: per grade an entry for any opponent whose lines name the
// grade ("Ａ" and the grade's digit, then the character's digit).
inline Bytes Messages(int character) {
  std::vector<writers::MessageEntry> entries;
  for (int grade = 0; grade < 4; ++grade) {
    const std::string first = std::string("\x82\x60") + "\x82" + static_cast<char>(0x4F + grade);
    const std::string second = std::string("\x82") + static_cast<char>(0x4F + character % 10);
    entries.push_back({99, grade, {{first, second}}, std::nullopt});
  }
  return writers::BuildMessageFile(entries);
}

inline Bytes Tone(double hz, int samples = 2205) {
  return writers::BuildWave(1, 22050, 16, writers::PcmBytes(writers::ToneSamples(1, 22050, samples, hz)));
}

// The sheets the battle keeps for every battle and the characters' effect pictures.
inline std::vector<std::string> KeptPictures() {
  std::vector<std::string> names;
  for (int n : {1, 2, 4, 6, 10, 13, 14, 16, 18, 20, 22, 23, 53, 54, 55, 56}) names.push_back(Numbered("obj/tex_sys%02d.bmt", n));
  for (int n : {1,   2,   3,   4,   5,   6,   7,   8,   21,  22,  23,  24,  25,  26,  27,  41,  42,  61,
                62,  63,  64,  65,  81,  82,  83,  84,  101, 102, 104, 121, 122, 123, 141, 142, 143, 145,
                146, 147, 148, 149, 161, 163, 164, 165, 166, 167, 168, 181, 182, 183, 184, 221, 222, 223,
                241, 242, 243})
    names.push_back(Numbered("obj/tex_eff%03d.bmt", n));
  return names;
}

// Every file the mode screens read, with "dat/system.dat" holding this staff roll.
inline std::vector<writers::Dat1File> ModeFiles(const Bytes& staffRoll = writers::BuildStaffRollSection({})) {
  std::vector<writers::Dat1File> files;
  files.push_back({"obj/tex_sys44.bmt", TitleAtlas()});
  for (int c = 0; c < kCharacterCount; ++c) {
    files.push_back({Numbered("obj/tex_sels%02d.bmt", c), Halves(0xFF808080u, 0xFFFFFF00u)});
    // Character 12's portrait is only a ".bma".
    if (c == 12)
      files.push_back({"obj/tex_sell12.bma", writers::BuildBma(8, 8, std::vector<std::uint32_t>(64, PortraitColour(c)))});
    else
      files.push_back({Numbered("obj/tex_sell%02d.bmt", c), Plain(PortraitColour(c))});
    files.push_back({Numbered("obj/tex_rdy%02d.bmt", c), Plain(PortraitColour(c))});
    files.push_back({Numbered("dat/msg_chr%02d.dat", c), Messages(c)});
    // Every fighter's data file is there (only its presence is asked here).
    files.push_back({Numbered("dat/skl_chr%02d.dat", c), {0}});
  }
  // The cursor frame: a border of 2 texels, clear inside.
  {
    std::vector<std::uint32_t> indices;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) indices.push_back(x % 16 < 1 || x % 16 > 14 || y < 1 || y > 30 ? 0u : 1u);
    files.push_back({"obj/tex_sys51.bmt", writers::BuildBmt(32, 32, {kLabelColour, 0x00000000u}, indices)});
  }
  for (int n : {5, 11, 12, 24, 25, 26, 27, 28, 30, 31, 42, 47, 48, 49, 50})
    files.push_back({Numbered("obj/tex_sys%02d.bmt", n), Plain(kLabelColour)});
  files.push_back({"obj/tex_sys19.bmt", Plain(kBackgroundColour)});
  for (const std::string& name : KeptPictures()) files.push_back({name, Plain(0xFF102030)});
  // Sounds long enough to be still playing when a test looks.
  for (int n = 1; n <= 3; ++n) files.push_back({Numbered("wav/se_%03d.wav", n), Tone(440.0 * n, 22050)});
  // One voice of each of characters 0 and 1 (voice sets 0 and 2).
  files.push_back({"wav/vo0000.wav", Tone(300.0)});
  files.push_back({"wav/vo0400.wav", Tone(310.0)});
  files.push_back({"dat/system.dat", writers::BuildEarlierSystemDat({{400, 20}}, staffRoll)});
  return files;
}

// The game's window as the application's, with the focus unless `focused`
// is false, so that the Escape key the modes read can be pressed.
class EscapeKey {
 public:
  explicit EscapeKey(bool focused = true) {
    static const bool registered = [] {
      WNDCLASSEXA wc{};
      wc.cbSize = sizeof wc;
      wc.lpfnWndProc = DefWindowProcA;
      wc.lpszClassName = "Vq3ModesWindow";
      return RegisterClassExA(&wc) != 0;
    }();
    (void)registered;
    window_ = CreateWindowExA(0, "Vq3ModesWindow", "game", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr, nullptr, nullptr);
    other_ = CreateWindowExA(0, "Vq3ModesWindow", "other", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr, nullptr, nullptr);
    app_ = std::make_unique<App>(window_);
    platform::win::Activate(focused ? window_ : other_);
  }
  ~EscapeKey() {
    platform::win::SetKeyDown(VK_ESCAPE, false);
    app_.reset();
    DestroyWindow(window_);
    DestroyWindow(other_);
  }
  EscapeKey(const EscapeKey&) = delete;
  EscapeKey& operator=(const EscapeKey&) = delete;

  void Hold(bool down) { platform::win::SetKeyDown(VK_ESCAPE, down); }

 private:
  class App : public CD3DAppFrame {
   public:
    explicit App(HWND hwnd) { window = hwnd; }
  };
  HWND window_ = nullptr;
  HWND other_ = nullptr;
  std::unique_ptr<App> app_;
};

class ModesFixture : public testing::Test {
 protected:
  static inline const HWND kWindow = reinterpret_cast<HWND>(0x7373);
  static inline const HINSTANCE kInstance = reinterpret_cast<HINSTANCE>(0x400000);

  void SetUp() override {
    ASSERT_TRUE(scratch_.ok());
    platform::SetMessageBoxesEnabled(false);
    platform::SetInputSource(&keys_);
    platform::SetWindowFocus(kWindow, true);
    ASSERT_NE(device_.device(), nullptr);
    ASSERT_EQ(environment_.Create(device_.device(), 32, 0xFF00FF, 0, 800.0f, 600.0f), S_OK);
    // The states the application sets for every screen.
    environment_.SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    environment_.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    environment_.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    environment_.SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    environment_.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    environment_.SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    environment_.SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    ASSERT_EQ(input_.Create(kWindow, kInstance, 0, 1), S_OK);
    ASSERT_EQ(input_.Update(0), S_OK);
    ASSERT_EQ(bank_.Create(kWindow, 1, 0), S_OK);
    ASSERT_EQ(music_.Create(kWindow, 1, 96, DMUS_APATH_DYNAMIC_STEREO), S_OK);
    std::filesystem::create_directories("wav");
    for (int track : {10, 11, 12, 13, 300})
      writers::WriteBytes(Numbered("wav/bgm_%03d.wav", track), Tone(200.0 + track));
    ASSERT_EQ(system_.Create(&music_, &bank_, 1, 1), S_OK);
    savedRoster_ = Roster();
    Roster() = RosterLimits{};
    SetDefaultConfig(settings_);
    SetDefaultRecords(records_);
    info_ = BattleInfo{};
    info_.word[kInfoCharacter] = 0;
    info_.word[kInfoCharacter + 1] = 1;
    info_.word[kInfoRounds] = 2;
    info_.word[kInfoEffectFlags] = 15;
    info_.word[kInfoStage] = 2;
    info_.word[kInfoReplayState] = kReplayRecord;
  }
  void TearDown() override {
    Roster() = savedRoster_;
    platform::SetWindowFocus(kWindow, false);
    platform::SetInputSource(nullptr);
    platform::d3d8::ResetTestSurface();
  }

  // One logic step of `mode` with exactly these keys held: the input read, then the mode.
  HRESULT Step(CModeBase& mode, std::initializer_list<int> held = {}) {
    keys_.ReleaseAll();
    for (int key : held) keys_.SetKey(key, true);
    if (FAILED(input_.Update(16))) return E_FAIL;
    return mode.FrameShift(&input_);
  }
  // Steps with nothing held; false when the mode failed or finished.
  bool Idle(CModeBase& mode, int steps) {
    for (int i = 0; i < steps; ++i)
      if (Step(mode) != S_OK) return false;
    return true;
  }
  // A press and enough idle steps for every repeat delay to run out.
  bool Press(CModeBase& mode, int key) { return Step(mode, {key}) == S_OK && Idle(mode, 14); }
  // Steps until the mode reports its end: the number of steps, or -1.
  int RunToEnd(CModeBase& mode, int limit = 1000) {
    for (int i = 1; i <= limit; ++i) {
      const HRESULT r = Step(mode);
      if (r == 1) return i;
      if (r != S_OK) return -1;
    }
    return -1;
  }
  // Draws the mode into the back buffer.
  HRESULT DrawMode(CModeBase& mode) {
    device_.device()->BeginScene();
    const HRESULT r = mode.Draw();
    device_.device()->EndScene();
    return r;
  }
  DWORD Pixel(int x, int y) { return platform::d3d8::ReadPixel(device_.device(), x, y); }
  // The menu sounds (1 to 3) that have been played since the last look, in
  // number order; they are stopped for the next look.
  std::vector<int> Sounds() {
    std::vector<int> played;
    for (int n = 1; n <= 3; ++n) {
      CSoundBuffer* sound = bank_.FindSound(n);
      if (!sound || !sound->IsPlaying()) continue;
      played.push_back(n);
      sound->Stop();
      sound->Rewind();
    }
    return played;
  }

  vq::test::LogCapture log_;
  fixtures::ScratchDir scratch_;
  RecordedEffects effects_;
  vq::test::TestDevice8 device_{800, 600};
  vq::test::TestArchive archive_{ModeFiles()};
  CManageD3D environment_;
  platform::ScriptedInput keys_;
  CManageInput input_;
  CSoundBank bank_;
  CManageMusic music_;
  CManageGameSystem system_;
  RosterLimits savedRoster_;
  BattleInfo info_ = {};
  ConfigBlock settings_ = {};
  RecordFile records_ = {};
};

}  // namespace vq3::test

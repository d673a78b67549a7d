#pragma once
// Runs the earlier edition's whole game headless inside the test program, on
// a copy of its demo data, driven by an input script: the entry routine
// itself (settings, records, archives, random table, window, the modes and
// the transition table, the effects), taking screenshots at given drawn
// frames. The game's clock follows the run's frames, not the machine's
// speed: every run starts at the same time (the game seeds its random
// choices from the clock) and sees the same times frame by frame. A run that
// does not end by itself within its time limit aborts the program.
#include <algorithm>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/core/frame_clock.h"
#include "platform/core/messagebox.h"
#include "platform/core/mmtime.h"
#include "platform/dinput/input_source.h"
#include "platform/dinput/scripted_input.h"
#include "platform/gl/gl_api.h"
#include "platform/win/entry.h"
#include "tests/support/log_capture.h"
#include "tests/virelquand4/game/game_process.h"
#include "virelquand/game/app/main_app.h"
#include "virelquand/game/app/win_main.h"

namespace vq3::test {

using vq::test::GameFolder;
using vq::test::LoadPicture;
using vq::test::Picture;
using vq::test::ReadText;
using vq::test::Script;

struct GameRunResult {
  int exitCode = -1;
  bool scriptParsed = false;
  std::vector<vq::test::LogLine> log;
  // Whether a line holds this text.
  bool Logged(const std::string& part) const {
    for (const auto& line : log)
      if (line.text.find(part) != std::string::npos) return true;
    return false;
  }
  // The lines shown in a box (errors and notices).
  std::string Shown() const {
    std::string text;
    for (const auto& line : log)
      if (line.show) text += line.text;
    return text;
  }
  // The errors shown in a box.
  std::string ShownErrors() const {
    std::string text;
    for (const auto& line : log)
      if (line.show && line.isError) text += line.text;
    return text;
  }
};

// The game's clock in a run: it stands still but for the game's own sleeps
// and a drawn frame's length (at the game's drawing rate, as a paced frame
// lasts) with each keyboard read, which the game makes once a drawn frame.
// Every run starts it at the same time, so the game's start seeds its
// random choices (the demonstration's fighters and stage, the computer's
// play, the watch camera) alike in every run: the runtime's own first seed.
class FrameClock final : public platform::DrivenClock {
 public:
  static constexpr DWORD kStartMs = 1;
  FrameClock() : DrivenClock(kStartMs) {}
  void NextFrame() {
    const auto* app = dynamic_cast<const vq3::CMainApp*>(vq3::CD3DAppFrame::Application());
    Advance(vq::FrameLength(fraction_, app ? app->GetDrawRate() : 60));
  }

 private:
  float fraction_ = 0.0f;
};

// An input source that hands everything to another: the runs' players and
// the clock derive from it and add what they do at each step.
class ForwardedInput : public platform::InputSource {
 public:
  explicit ForwardedInput(platform::InputSource& input) : input_(input) {}
  void NextStep() override { input_.NextStep(); }
  bool Focused() override { return input_.Focused(); }
  unsigned FocusLosses() override { return input_.FocusLosses(); }
  void ReadKeyboard(BYTE keys[256]) override { input_.ReadKeyboard(keys); }
  void TakeMouseEvents(std::vector<platform::MouseEvent>* events) override { input_.TakeMouseEvents(events); }
  void ListPads(std::vector<platform::PadDescription>* pads) override { input_.ListPads(pads); }
  bool OpenPad(int id) override { return input_.OpenPad(id); }
  void ClosePad(int id) override { input_.ClosePad(id); }
  bool ReadPad(int id, platform::PadReading* reading) override { return input_.ReadPad(id, reading); }

 private:
  platform::InputSource& input_;
};

// A player whose keys are a script it writes as it goes: `keys_` is handed
// everything the game asks, and each step the player adds to it before it
// moves on (ForwardedInput::NextStep).
class ScriptedPlayer : public ForwardedInput {
 protected:
  ScriptedPlayer() : ForwardedInput(keys_) {}
  platform::ScriptedInput keys_;
};

// An input source that moves the run's clock on by a frame with each step.
class ClockedInput final : public ForwardedInput {
 public:
  ClockedInput(platform::InputSource& input, FrameClock& clock) : ForwardedInput(input), clock_(clock) {}
  void NextStep() override {
    clock_.NextFrame();
    ForwardedInput::NextStep();
  }

 private:
  FrameClock& clock_;
};

class GameRun {
 public:
  // Plays the script in `folder` (the working folder meanwhile), screenshots
  // "shot_<frame>.png" there at the drawn frames listed ("300,620"); the
  // entry routine's result and everything logged.
  static GameRunResult Run(const std::filesystem::path& folder, const Script& script, const std::string& shots,
                           std::chrono::seconds limit = std::chrono::seconds(240)) {
    platform::ScriptedInput input;
    std::string error;
    if (!input.Parse(script.Text(), &error)) {
      std::fprintf(stderr, "script: %s\n", error.c_str());
      return GameRunResult{};
    }
    // Escape and F4 are read from the window's key state too.
    input.MirrorWindowKeys(true);
    // An empty list has always meant the first frame.
    GameRunResult result = Run(folder, input, shots.empty() ? "1" : shots, limit);
    result.scriptParsed = true;
    return result;
  }

  // The same with any input source in place of a script, for a player that
  // reacts to what the game shows; the caller keeps it alive. An empty list
  // of frames takes no screenshot.
  static GameRunResult Run(const std::filesystem::path& folder, platform::InputSource& input,
                           const std::string& shots, std::chrono::seconds limit) {
    GameRunResult result;
    result.scriptParsed = true;
    FrameClock clock;
    ClockedInput clocked(input, clock);
    platform::SetClockSource(&clock);
    platform::SetInputSource(&clocked);
    platform::SetMessageBoxesEnabled(false);
    ::setenv("VQ_UNPACED", "1", 1);
    if (!shots.empty()) {
      ::setenv("VQ_SCREENSHOT", (folder / "shot.png").c_str(), 1);
      ::setenv("VQ_SCREENSHOT_FRAME", shots.c_str(), 1);
    }
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    {
      vq::test::LogCapture log;
      Watchdog watchdog(limit);
      char name[] = "virelquand";
      char* argv[] = {name, nullptr};
      result.exitCode = platform::RunWinMain(1, argv, WinMain, SW_SHOWNORMAL);
      result.log = log.Lines();
    }
    std::filesystem::current_path(previous);
    ::unsetenv("VQ_SCREENSHOT");
    ::unsetenv("VQ_SCREENSHOT_FRAME");
    platform::SetInputSource(nullptr);
    platform::SetClockSource(nullptr);
    return result;
  }

 private:
  // Aborts the program when the run outlives its limit (a RunLimit on this
  // process): a game that never quits would otherwise hold the test until
  // its time-out.
  class Watchdog {
   public:
    explicit Watchdog(std::chrono::seconds limit)
        : thread_([this, limit] {
            const vq::test::RunLimit runLimit = vq::test::RunLimit::OfThisProcess(limit);
            std::unique_lock<std::mutex> lock(mutex_);
            while (!done_.wait_for(lock, std::chrono::milliseconds(250), [this] { return finished_; })) {
              if (!runLimit.Over()) continue;
              std::fputs("the game run did not end within its time limit\n", stderr);
              std::abort();
            }
          }) {}
    ~Watchdog() {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        finished_ = true;
      }
      done_.notify_one();
      thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

   private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread thread_;
  };
};

// The number of pixels near `rgb` in a rectangle of the logical screen.
inline int CountNear(const Picture& shot, double x0, double y0, double x1, double y1, std::uint32_t rgb,
                     int tolerance = 24) {
  const int r = static_cast<int>(rgb >> 16 & 0xFF), g = static_cast<int>(rgb >> 8 & 0xFF),
            b = static_cast<int>(rgb & 0xFF);
  return shot.Count(x0, y0, x1, y1, [&](const unsigned char* p) {
    return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
  });
}

// Pixels that differ by more than a little between two shots in a rectangle
// of the logical screen, sampled every second logical pixel.
inline int Changed(const Picture& a, const Picture& b, double x0, double y0, double x1, double y1) {
  int n = 0;
  for (double y = y0; y < y1; y += 2.0)
    for (double x = x0; x < x1; x += 2.0) {
      const unsigned char* p = a.At(x, y);
      const unsigned char* q = b.At(x, y);
      n += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 30;
    }
  return n;
}

// A word of the settings, records or replay files as stored after their
// four-byte magic (little-endian); INT32_MIN past the end.
inline std::int32_t FileWord(const std::string& bytes, int word) {
  if (word < 0 || bytes.size() < 8 + 4 * static_cast<std::size_t>(word)) return INT32_MIN;
  std::int32_t v = 0;
  for (int i = 0; i < 4; ++i)
    v |= static_cast<std::int32_t>(static_cast<unsigned char>(bytes[4 + 4 * word + i])) << (8 * i);
  return v;
}

// The frame the game presented last, for a player that looks at the screen
// from its input source (the game reads its input on the main thread, before
// it draws the next frame over the back buffer). False before the game has a
// frame to show.
inline bool ReadDrawnFrame(int width, int height, Picture& out) {
  GLint framebuffer = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &framebuffer);
  if (framebuffer == 0) return false;
  std::vector<unsigned char> rows(static_cast<std::size_t>(width) * height * 4);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  out.width = width;
  out.height = height;
  out.rgba.resize(rows.size());
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y)
    std::copy_n(&rows[(static_cast<std::size_t>(height) - 1 - y) * row], row, &out.rgba[y * row]);
  return true;
}

// The drawn frames to screenshot, as GameRun::Run takes them ("300,620").
inline std::string ShotFrames(const std::vector<int>& frames) {
  std::string shots;
  for (int f : frames) shots += (shots.empty() ? "" : ",") + std::to_string(f);
  return shots;
}

}  // namespace vq3::test

#pragma once
// A scripted input source: keys, pad buttons and pad axes set by a test, or
// played step by step from a script, in place of SDL.
//
// Script text (the file named by VQ_INPUT_SCRIPT is read with this format when
// the game creates its DirectInput object; no SDL input is used then):
//
//   # a comment; blank lines are ignored
//   pads 2                       from here on 2 pads are attached (0 to 8; 0 at the start)
//   30                           30 steps with nothing held
//   8 key G key Z                8 steps holding G and Z
//   4 key 0x22 key LEFT          codes by number (decimal or 0x hex) or by name
//   20 pad 0 x -1000 pad 1 button 3
//   60 nofocus                   60 steps without the window focus
//   1 close                      the windows' close buttons are pressed
//
// Every line but "pads" is one run of steps: a step count (1 or more)
// followed by what is held during those steps; everything else is released
// and the pad axes are centred. Items:
//   key <code>            a DirectInput key code 1..255 (a number is always a
//                         code), or the key's name with or without "DIK_" (G,
//                         LEFT, RETURN, F1, COMMA, ...; case ignored); the digit
//                         keys need the prefix: DIK_1 ... DIK_0
//   pad <p> button <b>    button b (0..31) of pad p (0-based, attached)
//   pad <p> x <v>         the pad's X axis, -1000..1000 (left/right)
//   pad <p> y <v>         the pad's Y axis, -1000..1000 (up/down)
//   nofocus               the window does not have the focus
//   close                 every window is asked to close, as by its close
//                         button (on each step of the run)
//
// One step is one keyboard read: the input manager reads the keyboard once per
// logic step, so step n of the script is what the n-th update sees (counting
// from 0; the first update after creation only acquires the devices and reads
// nothing). After the last step everything is released and the script has
// finished (InputScriptFinished).
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dinput/input_source.h"

namespace platform {

class ScriptedInput final : public InputSource {
 public:
  static constexpr int kMaxPads = 8;
  static constexpr int kPadButtons = 32;
  static constexpr int kPadAxes = 2;
  static constexpr int kMaxStepsPerLine = 1000000;

  struct PadState {
    std::bitset<kPadButtons> buttons;
    int axes[kPadAxes] = {0, 0};  // -1000..1000
  };
  // What is held in one step.
  struct Step {
    std::bitset<256> keys;
    PadState pads[kMaxPads];
    int padCount = 0;
    bool focused = true;
    bool close = false;
  };

  ScriptedInput() = default;

  // ---- the state reads see now ----
  void SetKey(int dik, bool down);
  void SetPadButton(int pad, int button, bool down);
  // axis 0 is X, 1 is Y; value -1000..1000, clamped.
  void SetPadAxis(int pad, int axis, int value);
  // Plugs pads in (new ids) or pulls the last ones out, 0..kMaxPads.
  void SetPadCount(int count);
  int PadCount() const { return live_.padCount; }
  void SetFocused(bool focused);
  void PushMouseEvent(DWORD offset, DWORD data);
  // Releases every key and button and centres the axes.
  void ReleaseAll();

  // ---- script steps ----
  // Queues `count` steps of the state; each keyboard read applies the next.
  void AddSteps(const Step& step, int count);
  // Parses script text and queues its steps; false (queuing nothing) with a
  // message naming the line when the text is not a valid script.
  bool Parse(const std::string& text, std::string* error);
  bool LoadFile(const std::string& path, std::string* error);
  // With `on`, each applied step also sets the window keys that the game
  // reads with GetAsyncKeyState (Escape, Return, F1, F4, F10, F12): the script named
  // by VQ_INPUT_SCRIPT stands for the whole keyboard.
  void MirrorWindowKeys(bool on) { mirrorWindowKeys_ = on; }
  // Steps applied so far, and whether every queued step has been applied.
  long long StepsTaken() const { return taken_; }
  bool Finished() const;

  // ---- InputSource ----
  void NextStep() override;
  bool Focused() override { return live_.focused; }
  unsigned FocusLosses() override { return focusLosses_; }
  void ReadKeyboard(BYTE keys[256]) override;
  void TakeMouseEvents(std::vector<MouseEvent>* events) override;
  void ListPads(std::vector<PadDescription>* pads) override;
  bool OpenPad(int id) override;
  void ClosePad(int id) override {}
  bool ReadPad(int id, PadReading* reading) override;

  // The raw axis value (-32768..32767) of a value in -1000..1000.
  static LONG RawAxis(int value);

 private:
  // One thing held during a run of steps: a key, a pad button or an axis.
  // Runs keep only what they hold, so a script's memory follows its length.
  struct Held {
    enum Kind : std::uint8_t { kKey, kButton, kAxisX, kAxisY };
    Kind kind;
    std::uint8_t pad;
    std::int16_t value;  // key code, button number or axis value
  };
  struct Run {
    int count;
    std::uint32_t firstHeld;  // into held_
    std::uint32_t heldCount;
    std::uint8_t padCount;
    bool focused;
    bool close = false;
  };
  void Apply(const Step& step);
  Step StepOfRun(const Run& run) const;
  int SlotOfPad(int id) const;

  Step live_;
  int padIds_[kMaxPads] = {};
  int nextPadId_ = 1;
  unsigned focusLosses_ = 0;
  std::vector<MouseEvent> mouse_;
  std::vector<Run> runs_;
  std::vector<Held> held_;
  std::size_t run_ = 0;       // the run the next step comes from
  int stepInRun_ = 0;
  long long taken_ = 0;
  bool queued_ = false;       // steps were queued at some time
  bool releasedAtEnd_ = false;
  bool mirrorWindowKeys_ = false;
};

// The script named by VQ_INPUT_SCRIPT, loaded on first call; null when the
// variable is not set or the script is not valid (then *error says why).
ScriptedInput* InputScriptFromEnvironment(std::string* error);
// True when a VQ_INPUT_SCRIPT script is in use and all its steps have been played.
bool InputScriptFinished();

}  // namespace platform

#pragma once
// Where the DirectInput devices get their input from. By default that is SDL
// (the keyboard state of the focused SDL window, SDL's joysticks, mouse
// events); a test, or the VQ_INPUT_SCRIPT variable, puts a scripted source in
// its place (scripted_input.h).
#include <string>
#include <vector>

#include "platform/core/com.h"
#include "platform/core/win32_types.h"

namespace platform {

// One attached game pad. `id` names this attachment: a pad unplugged and
// plugged in again gets a new id.
struct PadDescription {
  int id = 0;
  std::string name;
  GUID product{};
};

// A pad's controls as the source sees them; axes span -32768..32767 with the
// centre at 0, buttons are 0x80 while down, hats in hundredths of a degree
// clockwise from up, 0xFFFFFFFF when centred.
struct PadReading {
  static constexpr int kMaxAxes = 8;
  static constexpr int kMaxButtons = 32;
  static constexpr int kMaxHats = 4;
  int axisCount = 0;
  LONG axes[kMaxAxes] = {};
  int buttonCount = 0;
  BYTE buttons[kMaxButtons] = {};
  int hatCount = 0;
  DWORD hats[kMaxHats] = {};
};

// One buffered mouse record: the offset of the control in the mouse state
// (DIMOFS_X ... DIMOFS_BUTTON3) and its data (motion, or 0x80 / 0 for a button).
struct MouseEvent {
  DWORD offset = 0;
  DWORD data = 0;
  DWORD time = 0;
};

class InputSource {
 public:
  virtual ~InputSource() = default;
  // Called before every read of a keyboard: the game reads its keyboard once
  // per logic step, so a scripted source moves on by one step here.
  virtual void NextStep() {}
  // False while the source's own window focus is away (scripted runs).
  virtual bool Focused() { return true; }
  // Counts the source's own focus losses (see WindowFocusLosses).
  virtual unsigned FocusLosses() { return 0; }
  // Fills 256 bytes, 0x80 for every DirectInput key code that is down.
  virtual void ReadKeyboard(BYTE keys[256]) = 0;
  // Moves the mouse records gathered since the last call into *events.
  virtual void TakeMouseEvents(std::vector<MouseEvent>* events) = 0;
  virtual void ListPads(std::vector<PadDescription>* pads) = 0;
  virtual bool OpenPad(int id) = 0;
  virtual void ClosePad(int id) = 0;
  // False once the pad has been unplugged.
  virtual bool ReadPad(int id, PadReading* reading) = 0;
};

// Installs a source for the DirectInput objects created from now on; nullptr
// goes back to SDL (or to the VQ_INPUT_SCRIPT script). The caller keeps
// ownership and keeps the source alive while such objects exist.
void SetInputSource(InputSource* source);

}  // namespace platform

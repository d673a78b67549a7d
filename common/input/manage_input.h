#pragma once
// The input manager: reads the keyboard, the mouse and up to two game pads
// through DirectInput 8 and turns them into ten logical inputs for each of
// two players, with held, previous and triggered states and a repeat timer
// per input. It packs a player's inputs into the 16-bit input word the battle,
// the replays and the network carry, and unpacks such a word back.
//
// Inputs: 0 left, 1 right, 2 up, 3 down, 4 to 7 buttons 1 to 4, 8 and 9 the
// two function inputs. Input word bits: 0x0001 right, 0x0002 down, 0x0004
// left, 0x0008 up, 0x0010 to 0x0080 buttons 1 to 4, 0x4000 input 8, 0x8000
// input 9; bits 8 to 13 are always 0.
#include <cstdint>

#include "platform/core/win32_types.h"
#include "platform/dinput/dinput.h"

// One device slot: what kind of device it holds and the device.
struct InputDeviceSlot {
  int kind;  // CManageInput::kDeviceNone ... kDevicePad
  LPDIRECTINPUTDEVICE8 device;
};

class CManageInput {
 public:
  static constexpr int kPlayers = 2;
  static constexpr int kInputs = 10;
  static constexpr int kAssignmentWords = 16;  // 10 key codes, then 6 pad buttons (inputs 4 to 9)
  static constexpr int kSlots = 9;
  static constexpr int kMaxControllers = 9;

  enum DeviceKind { kDeviceNone = 0, kDeviceKeyboard = 1, kDeviceMouse = 2, kDevicePad = 3 };
  enum SlotIndex { kSlotKeyboard = 0, kSlotMouse = 1, kSlotPad1 = 2, kSlotPad2 = 3 };

  CManageInput();
  ~CManageInput();
  CManageInput(const CManageInput&) = delete;
  CManageInput& operator=(const CManageInput&) = delete;

  // Opens DirectInput and the devices, sets the cooperative levels and the
  // default assignment. S_OK, E_POINTER (null window or instance) or E_FAIL,
  // each failure logged with a box where it arises. No device is acquired
  // here; the first Update does that.
  HRESULT Create(HWND window, HINSTANCE instance, BOOL exclusive, BOOL foreground);
  // One step of all devices. 0; 1 when the mouse cannot be re-acquired
  // (no focus: the step ends with nothing held and the triggered flags as
  // they were); a DirectInput failure code from re-acquiring the mouse; or
  // E_FAIL when a pad's state cannot be read.
  HRESULT Update(int elapsedMs);
  // Ten key codes for inputs 0 to 9, then six pad buttons for inputs 4 to 9.
  // A code outside 0..255 or a button outside 0..31 takes the input's default.
  HRESULT SetAssignment(int player, const int codes[kAssignmentWords]);
  HRESULT SetDefaultAssignment();
  WORD GetInputWord(int player) const;
  // Sets the player's held states from a word (replays, the network) and
  // recomputes the triggered flags; run after the step's Update.
  HRESULT SetInputWord(int player, WORD word);
  int IsHeld(int player, int input) const;
  // 0 while the input's repeat timer runs, else its triggered flag.
  int IsTriggered(int player, int input) const;
  // Starts the repeat timer: 120 ms for the directions, 200 ms for the rest.
  HRESULT SetRepeatDelay(int player, int input);

  // The mouse of the current step: whether button 0 (left) to 3 went down
  // during it (1 or 0; 0 for any other number), the summed movement in x and
  // y, and the summed wheel movement (positive away from the user).
  int GetMouseButton(int button) const {
    return button >= 0 && button < 4 ? mouse.buttons[button] : 0;
  }
  int GetMouseX() const { return mouse.x; }
  int GetMouseY() const { return mouse.y; }
  int GetMouseWheel() const { return mouse.wheel; }

  // Called in every Update after both players' held values have been
  // gathered and before the triggered flags are derived, with the held
  // values as kPlayers x kInputs words (player-major); what it leaves there
  // is taken back. Null (the default): nothing.
  using GatheredHook = void (*)(std::int32_t* held, std::int32_t players, std::int32_t inputs);
  void SetGatheredHook(GatheredHook hook) { gatheredHook = hook; }

 private:
  struct InputState {
    int held;       // non-zero while held (0x80 from keys and pad buttons, 1 from axes and words)
    int previous;   // held of the step before
    int triggered;  // 0 or 1
    int repeat;     // repeat timer in milliseconds, never below 0
  };
  struct MouseState {
    int buttons[4];  // 1 when the button went down during the step
    int x;
    int y;
    int wheel;
  };

  static BOOL EnumControllerCallback(LPCDIDEVICEINSTANCEA instance, LPVOID ref);
  static BOOL EnumAxisCallback(LPCDIDEVICEOBJECTINSTANCEA object, LPVOID ref);
  // Acquires, again for as long as the device answers DIERR_INPUTLOST.
  static HRESULT AcquireDevice(LPDIRECTINPUTDEVICE8 device);
  HRESULT OpenPad(int player, int* controllerIndex);
  HRESULT UpdateMouse();
  HRESULT UpdatePad(int player);
  void UpdateTriggers(int player);

  HWND window;
  LPDIRECTINPUT8 directInput;
  DIDEVCAPS padCaps;  // of the pad opened last
  int buttonRepeat;   // 1: buttons trigger like directions, with the repeat timer
  BYTE keyState[256];
  DIJOYSTATE padState[kPlayers];
  MouseState mouse;
  InputDeviceSlot* slots[kSlots];
  InputState state[kPlayers][kInputs];
  int assignment[kPlayers][kAssignmentWords];
  GatheredHook gatheredHook = nullptr;
};

/*
 * Reads a keyboard, a mouse and up to two game pads through DirectInput 8 and folds them into held
 * flags for each player and input. Create opens the devices into the slots. Update, called once a
 * step, moves held into previous, counts the repeat timers down, and gathers keyboard keys through
 * the assignment table, then the mouse records, then each pad's axes and buttons. It then hands
 * the held flags to an optional hook and derives the triggered flags. SetRepeatDelay keeps an
 * input's trigger off for a while. Pad enumeration fills a table at file scope that all managers
 * share.
 */
#include "common/input/manage_input.h"

#include <cstring>

#include "common/core/log.h"

namespace {

// The attached game controllers found by the last enumeration.
DIDEVICEINSTANCEA g_controllers[CManageInput::kMaxControllers];
// The number of entries EnumControllerCallback has filled; each constructor resets it to 0.
int g_controllerCount = 0;

// Scan codes for each player's inputs 0 to 9: left, right, up, down, then four buttons and two
// function keys.
constexpr int kDefaultKeys[CManageInput::kPlayers][CManageInput::kInputs] = {
    {DIK_G, DIK_J, DIK_Y, DIK_H, DIK_Z, DIK_X, DIK_C, DIK_V, DIK_F1, DIK_F2},
    {DIK_LEFT, DIK_RIGHT, DIK_UP, DIK_DOWN, DIK_COMMA, DIK_PERIOD, DIK_SLASH, DIK_BACKSLASH, DIK_F1, DIK_F2},
};
// Inputs from 4 on are buttons that take pad buttons, and they may trigger by edge instead of by
// repeat. Inputs 0 to 3 are directions, read from the pad's axes.
constexpr int kFirstButtonInput = 4;
constexpr int kPadButtonCount = 32;

// Input word bit of each input.
constexpr WORD kWordBits[CManageInput::kInputs] = {0x0004, 0x0001, 0x0008, 0x0002, 0x0010,
                                                    0x0020, 0x0040, 0x0080, 0x4000, 0x8000};

// EnumAxisCallback sets each axis to -1000..1000, so a pad direction counts as held past half
// deflection.
constexpr int kAxisThreshold = 500;
// Milliseconds an input's trigger stays off after SetRepeatDelay: 120 for directions, 200 for
// buttons.
constexpr int kDirectionRepeatMs = 120;
constexpr int kButtonRepeatMs = 200;
// Both the size of the mouse's event buffer and the size of the array UpdateMouse reads it into,
// so one read can take the whole buffer.
constexpr DWORD kMouseBufferSize = 32;

HRESULT LogFailure(HRESULT result, const char* text) {
  WriteLog(1, 1, text);
  return result;
}

}  // namespace

CManageInput::CManageInput()
    : window(nullptr),
      directInput(nullptr),
      padCaps{},
      buttonRepeat(1),
      keyState{},
      padState{},
      mouse{},
      slots{},
      state{},
      assignment{} {
  std::memset(g_controllers, 0, sizeof g_controllers);
  // A manager made after another must not find the table already full of the
  // old one's controllers.
  g_controllerCount = 0;
}

CManageInput::~CManageInput() {
  // Without a DirectInput object, Create never allocated the slots. After a later failure in
  // Create, the slots and any devices already opened are released here.
  if (!directInput) return;
  for (InputDeviceSlot*& slot : slots) {
    if (!slot) continue;
    if (slot->device) {
      slot->device->Unacquire();
      slot->device->Release();
    }
    delete slot;
    slot = nullptr;
  }
  directInput->Release();
  directInput = nullptr;
}

BOOL CManageInput::EnumControllerCallback(LPCDIDEVICEINSTANCEA instance, LPVOID) {
  // Controllers beyond kMaxControllers are not recorded, and the enumeration stops.
  if (g_controllerCount >= kMaxControllers) return DIENUM_STOP;  // the table is full
  g_controllers[g_controllerCount++] = *instance;
  return DIENUM_CONTINUE;
}

BOOL CManageInput::EnumAxisCallback(LPCDIDEVICEOBJECTINSTANCEA object, LPVOID ref) {
  auto device = static_cast<LPDIRECTINPUTDEVICE8>(ref);
  DIPROPRANGE range{};
  range.diph.dwSize = sizeof(DIPROPRANGE);
  range.diph.dwHeaderSize = sizeof(DIPROPHEADER);
  range.diph.dwHow = DIPH_BYID;
  range.diph.dwObj = object->dwType;
  range.lMin = -1000;
  range.lMax = 1000;
  if (FAILED(device->SetProperty(DIPROP_RANGE, &range.diph))) return DIENUM_STOP;
  return DIENUM_CONTINUE;
}

// Retries Acquire for as long as it reports lost input; any other result, success or failure, is
// returned.
HRESULT CManageInput::AcquireDevice(LPDIRECTINPUTDEVICE8 device) {
  HRESULT hr;
  do {
    hr = device->Acquire();
  } while (hr == DIERR_INPUTLOST);
  return hr;
}

HRESULT CManageInput::Create(HWND windowHandle, HINSTANCE instance, BOOL exclusive, BOOL foreground) {
  if (!windowHandle)
    return LogFailure(E_POINTER, "入力管理クラス：クラス生成：アプリケーションのハンドルに NULL を指定しました。\n");
  if (!instance)
    return LogFailure(E_POINTER, "入力管理クラス：クラス生成：インスタンスのハンドルに NULL を指定しました。\n");

  // This system's instance handle is the process's own module handle.
  if (FAILED(DirectInput8Create(instance, DIRECTINPUT_VERSION, IID_IDirectInput8A,
                                reinterpret_cast<LPVOID*>(&directInput), nullptr))) {
    directInput = nullptr;
    return LogFailure(E_FAIL, "入力管理クラス：クラス生成：DirectInputオブジェクトの生成に失敗しました。\n");
  }
  window = windowHandle;
  // Every slot gets an empty entry first, so each slot is non-null from here on. A slot without a
  // device keeps kind kDeviceNone and is skipped.
  for (InputDeviceSlot*& slot : slots) slot = new InputDeviceSlot{kDeviceNone, nullptr};

  InputDeviceSlot* keyboard = slots[kSlotKeyboard];
  keyboard->kind = kDeviceKeyboard;
  // Failures from here on return with directInput set, so the destructor releases whatever was
  // made.
  if (FAILED(directInput->CreateDevice(GUID_SysKeyboard, &keyboard->device, nullptr)))
    return LogFailure(E_FAIL, "入力管理クラス：クラス生成：キーボードデバイスの生成に失敗しました。\n");
  if (FAILED(keyboard->device->SetDataFormat(&c_dfDIKeyboard)))
    return LogFailure(E_FAIL, "入力管理クラス：クラス生成：データ形式の設定に失敗しました。\n");

  InputDeviceSlot* mouseSlot = slots[kSlotMouse];
  mouseSlot->kind = kDeviceMouse;
  if (FAILED(directInput->CreateDevice(GUID_SysMouse, &mouseSlot->device, nullptr)))
    return LogFailure(E_FAIL, "入力管理クラス：クラス生成：マウスデバイスの生成に失敗しました。\n");
  if (FAILED(mouseSlot->device->SetDataFormat(&c_dfDIMouse)))
    return LogFailure(E_FAIL, "入力管理クラス：クラス生成：データ形式の設定に失敗しました。\n");
  DIPROPDWORD bufferSize{};
  bufferSize.diph.dwSize = sizeof(DIPROPDWORD);
  bufferSize.diph.dwHeaderSize = sizeof(DIPROPHEADER);
  bufferSize.diph.dwObj = 0;
  bufferSize.diph.dwHow = DIPH_DEVICE;
  bufferSize.dwData = kMouseBufferSize;
  // UpdateMouse reads this buffered data, 32 records at most per read.
  if (FAILED(mouseSlot->device->SetProperty(DIPROP_BUFFERSIZE, &bufferSize.diph)))
    return LogFailure(E_FAIL, "入力管理クラス：クラス生成：マウスデバイスのプロパティ設定に失敗しました。\n");

  mouse = MouseState{};
  // Fills the shared controller table with the attached pads, in enumeration order.
  directInput->EnumDevices(DI8DEVCLASS_GAMECTRL, &CManageInput::EnumControllerCallback, nullptr,
                           DIEDFL_ATTACHEDONLY);

  int controllerIndex = 0;  // shared: player 2 gets the next pad after player 1's
  for (int player = 0; player < kPlayers; ++player)
    if (HRESULT hr = OpenPad(player, &controllerIndex); FAILED(hr)) return hr;

  // All devices get the same level: exclusive or not, foreground or background.
  DWORD level = (exclusive ? DISCL_EXCLUSIVE : DISCL_NONEXCLUSIVE) | (foreground ? DISCL_FOREGROUND : DISCL_BACKGROUND);
  for (InputDeviceSlot* slot : slots) {
    if (!slot->device) continue;
    if (FAILED(slot->device->SetCooperativeLevel(window, level)))
      return LogFailure(E_FAIL, "入力管理クラス：クラス生成：協調レベルの設定に失敗しました。\n");
  }

  // Assignments start at the defaults; SetAssignment can replace them afterwards.
  SetDefaultAssignment();
  return S_OK;
}

HRESULT CManageInput::OpenPad(int player, int* controllerIndex) {
  InputDeviceSlot* slot = slots[kSlotPad1 + player];
  LPDIRECTINPUTDEVICE8 device = nullptr;
  // Takes the next controller that opens. One that fails to open is passed over for good, because
  // the index is shared with the next player.
  while (*controllerIndex < g_controllerCount) {
    const GUID& guid = g_controllers[(*controllerIndex)++].guidInstance;
    if (SUCCEEDED(directInput->CreateDevice(guid, &device, nullptr))) break;
    device = nullptr;
  }
  if (!device) return S_OK;  // this player has no pad

  // The device goes into the slot before its set-up, so the destructor releases it if a later step
  // fails. The kind becomes kDevicePad only once the data format is set, so UpdatePad never reads
  // a pad without one.
  slot->device = device;
  if (FAILED(device->SetDataFormat(&c_dfDIJoystick)))
    return LogFailure(E_FAIL, "入力管理クラス：クラス生成：ジョイスティックデバイスの生成に失敗しました。\n");
  slot->kind = kDevicePad;
  // padCaps is a single field, so a second pad's capabilities overwrite the first pad's.
  padCaps.dwSize = sizeof(DIDEVCAPS);
  if (FAILED(device->GetCapabilities(&padCaps)))
    return LogFailure(E_FAIL, "入力管理クラス：クラス生成：デバイス能力の取得に失敗しました。\n");
  if (FAILED(device->EnumObjects(&CManageInput::EnumAxisCallback, device, DIDFT_AXIS)))
    return LogFailure(E_FAIL, "入力管理クラス：クラス生成：軸の列挙と範囲の設定に失敗しました。\n");
  return S_OK;
}

HRESULT CManageInput::Update(int elapsedMs) {
  // The mouse values are the current step's: a step whose mouse cannot be
  // read has none.
  mouse = MouseState{};
  // previous keeps the last step's held value for edge triggering. A repeat of 120 with 16 ms
  // steps reads 104, 88, and so on down to 8, then clamps to 0 on the eighth step.
  for (auto& player : state) {
    for (InputState& input : player) {
      input.previous = input.held;
      input.held = 0;
      if (input.repeat > 0) {
        input.repeat -= elapsedMs;
        if (input.repeat < 1) input.repeat = 0;
      }
    }
  }

  InputDeviceSlot* keyboard = slots[kSlotKeyboard];
  if (keyboard && keyboard->kind == kDeviceKeyboard) {
    std::memset(keyState, 0, sizeof keyState);
    // A failed read leaves every key released for this step and tries to acquire the keyboard
    // again.
    if (FAILED(keyboard->device->GetDeviceState(sizeof keyState, keyState))) {
      AcquireDevice(keyboard->device);
    } else {
      // held takes bit 0x80 of the assigned key's state, so a held value is nonzero rather than 1.
      for (int player = 0; player < kPlayers; ++player)
        for (int input = 0; input < kInputs; ++input)
          state[player][input].held |= keyState[assignment[player][input]] & 0x80;
    }
  }

  HRESULT hr = UpdateMouse();
  // Pads are read only when the mouse returned S_OK. The first pad failure is kept and stops the
  // pads after it.
  for (int player = 0; player < kPlayers && hr == S_OK; ++player) {
    const HRESULT pad = UpdatePad(player);
    if (FAILED(pad)) hr = pad;
  }

  // Called on every update, also when a device could not be read.
  if (gatheredHook) {
    // The values are flattened player by player at index player x kInputs + input. The hook may
    // change them, and they are written back.
    std::int32_t held[kPlayers * kInputs];
    for (int player = 0; player < kPlayers; ++player)
      for (int input = 0; input < kInputs; ++input) held[player * kInputs + input] = state[player][input].held;
    gatheredHook(held, kPlayers, kInputs);
    for (int player = 0; player < kPlayers; ++player)
      for (int input = 0; input < kInputs; ++input) state[player][input].held = held[player * kInputs + input];
  }
  // A mouse that cannot be read ends the step with the triggered flags as
  // they were; a pad that cannot be read, likewise with its failure.
  if (hr != S_OK) return hr;

  for (int player = 0; player < kPlayers; ++player) UpdateTriggers(player);
  return S_OK;
}

HRESULT CManageInput::UpdateMouse() {
  InputDeviceSlot* slot = slots[kSlotMouse];
  if (!slot || slot->kind != kDeviceMouse) return S_OK;
  DIDEVICEOBJECTDATA records[kMouseBufferSize];
  DWORD count = kMouseBufferSize;
  HRESULT hr = slot->device->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), records, &count, 0);
  // Any code but DI_OK leads to acquiring again. A failure drops the records, while a success code
  // keeps the ones read. Other-application priority or not-acquired returns 1 (the value of
  // S_FALSE), which Update passes back without updating the triggers.
  if (hr != DI_OK) {
    if (FAILED(hr)) count = 0;
    hr = AcquireDevice(slot->device);
    if (hr == DIERR_OTHERAPPHASPRIO || hr == DIERR_NOTACQUIRED) return 1;
    if (FAILED(hr)) return hr;
  }
  mouse = MouseState{};
  for (DWORD i = 0; i < count; ++i) {
    const DIDEVICEOBJECTDATA& record = records[i];
    // Axis records are summed over the step. A button is 1 if any of its records in the step has
    // bit 0x80 set, so a press and release within one step still shows.
    switch (record.dwOfs) {
      case DIMOFS_X: mouse.x += static_cast<LONG>(record.dwData); break;
      case DIMOFS_Y: mouse.y += static_cast<LONG>(record.dwData); break;
      case DIMOFS_Z: mouse.wheel += static_cast<LONG>(record.dwData); break;
      case DIMOFS_BUTTON0:
      case DIMOFS_BUTTON1:
      case DIMOFS_BUTTON2:
      case DIMOFS_BUTTON3:
        if (record.dwData & 0x80) mouse.buttons[record.dwOfs - DIMOFS_BUTTON0] = 1;
        break;
      default: break;
    }
  }
  return S_OK;
}

HRESULT CManageInput::UpdatePad(int player) {
  InputDeviceSlot* slot = slots[kSlotPad1 + player];
  if (!slot || slot->kind != kDevicePad) return S_OK;
  if (FAILED(slot->device->Poll())) {
    AcquireDevice(slot->device);
    return S_OK;  // this pad sits this step out
  }
  DIJOYSTATE& pad = padState[player];
  std::memset(&pad, 0, sizeof pad);
  if (FAILED(slot->device->GetDeviceState(sizeof pad, &pad)))
    return LogFailure(E_FAIL, "入力管理クラス：入力デバイスの状態を更新：デバイスステータスの取得に失敗しました。\n");
  InputState* inputs = state[player];
  // Pad directions are added to the keyboard's as true or false.
  inputs[0].held |= pad.lX < -kAxisThreshold;
  inputs[1].held |= pad.lX > kAxisThreshold;
  inputs[2].held |= pad.lY < -kAxisThreshold;
  inputs[3].held |= pad.lY > kAxisThreshold;
  for (int input = kFirstButtonInput; input < kInputs; ++input) {
    // Button inputs 4 to 9 use assignment entries 10 to 15: input 6 reads assignment[player][12].
    int button = assignment[player][kInputs + input - kFirstButtonInput];
    inputs[input].held |= pad.rgbButtons[button] & 0x80;
  }
  return S_OK;
}

void CManageInput::UpdateTriggers(int player) {
  for (int input = 0; input < kInputs; ++input) {
    InputState& s = state[player][input];
    // Directions, and buttons while buttonRepeat is set, trigger whenever they are held and their
    // repeat timer is zero, so holding one triggers again each step until SetRepeatDelay arms the
    // timer. Otherwise a button triggers only on the step it goes down.
    if (input < kFirstButtonInput || buttonRepeat)
      s.triggered = s.held != 0 && s.repeat == 0;
    else
      s.triggered = s.held != 0 && s.previous == 0;
  }
}

HRESULT CManageInput::SetAssignment(int player, const int codes[kAssignmentWords]) {
  // The codes come from config.dat, which a user can edit: each must index the
  // keyboard state or the pad's buttons.
  for (int input = 0; input < kInputs; ++input) {
    int code = codes[input];
    // A scan code outside 0..255, which would index past the keyboard state, falls back to the
    // player's default key.
    assignment[player][input] = (code >= 0 && code <= 255) ? code : kDefaultKeys[player][input];
  }
  for (int i = 0; i < kInputs - kFirstButtonInput; ++i) {
    int button = codes[kInputs + i];
    // A pad button number outside 0..31, DIJOYSTATE's button count, falls back to the button's own
    // order: a bad code in entry 12 (input 6) gives button 2.
    assignment[player][kInputs + i] = (button >= 0 && button < kPadButtonCount) ? button : i;
  }
  return S_OK;
}

HRESULT CManageInput::SetDefaultAssignment() {
  for (int player = 0; player < kPlayers; ++player) {
    for (int input = 0; input < kInputs; ++input) assignment[player][input] = kDefaultKeys[player][input];
    for (int i = 0; i < kInputs - kFirstButtonInput; ++i) assignment[player][kInputs + i] = i;
  }
  return S_OK;
}

WORD CManageInput::GetInputWord(int player) const {
  WORD word = 0;
  for (int input = 0; input < kInputs; ++input)
    if (state[player][input].held) word |= kWordBits[input];
  return word;
}

HRESULT CManageInput::SetInputWord(int player, WORD word) {
  for (int input = 0; input < kInputs; ++input) state[player][input].held = (word & kWordBits[input]) ? 1 : 0;
  // Trigger flags follow the replaced held values, using the previous and repeat values that
  // Update left.
  UpdateTriggers(player);
  return S_OK;
}

int CManageInput::IsHeld(int player, int input) const { return state[player][input].held; }

int CManageInput::IsTriggered(int player, int input) const {
  const InputState& s = state[player][input];
  // An armed repeat timer hides the trigger, whatever UpdateTriggers set.
  return s.repeat > 0 ? 0 : s.triggered;
}

HRESULT CManageInput::SetRepeatDelay(int player, int input) {
  // Directions wait 120 ms and buttons 200 ms; each Update subtracts its elapsed time from the
  // timer.
  state[player][input].repeat = input < kFirstButtonInput ? kDirectionRepeatMs : kButtonRepeatMs;
  return S_OK;
}

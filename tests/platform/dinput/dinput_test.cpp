/*
 * Drives the DirectInput 8 emulation through its COM-style interface against a ScriptedInput
 * source and checks the HRESULT each call answers. The DirectInputTest fixture installs the script
 * as the input source, gives the test window focus and creates the DirectInput object. Its helpers
 * create devices, set their format and bind them to the window, and the table-driven suites feed
 * combinations of arguments through the same calls. Between device calls, tests change keys, pads,
 * mouse events and focus through the script or SetWindowFocus, then read the effect through
 * Acquire, Poll, GetDeviceState and GetDeviceData. Injected failures and the input source are
 * global, so TearDown clears both before the next test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/dinput/dinput.h"
#include "platform/dinput/dinput_faults.h"
#include "platform/dinput/focus.h"
#include "platform/dinput/scripted_input.h"

namespace {

// The window handle every test binds devices to; SetUp gives it focus and the focus tests take
// focus away, so it must match the handle passed to SetCooperativeLevel.
const HWND kWindow = reinterpret_cast<HWND>(0x7710);
const HINSTANCE kInstance = reinterpret_cast<HINSTANCE>(0x400000);

// Deleter that drops one COM reference; unique_ptr skips the deleter for a null pointer, so a
// failed Create leaves nothing to release.
struct Releaser {
  void operator()(IDirectInputDevice8A* device) const { device->Release(); }
};
using DevicePtr = std::unique_ptr<IDirectInputDevice8A, Releaser>;

// Enumeration callback that copies each instance into the vector passed as ref and keeps going, so
// the vector ends up holding every matching device in enumeration order.
BOOL CollectDevices(LPCDIDEVICEINSTANCEA instance, LPVOID ref) {
  static_cast<std::vector<DIDEVICEINSTANCEA>*>(ref)->push_back(*instance);
  return DIENUM_CONTINUE;
}

// Counts its calls and asks enumeration to stop, so a test can check that the first DIENUM_STOP
// ends the walk.
BOOL StopAtFirst(LPCDIDEVICEINSTANCEA, LPVOID ref) {
  ++*static_cast<int*>(ref);
  return DIENUM_STOP;
}

BOOL CollectObjects(LPCDIDEVICEOBJECTINSTANCEA object, LPVOID ref) {
  static_cast<std::vector<DIDEVICEOBJECTINSTANCEA>*>(ref)->push_back(*object);
  return DIENUM_CONTINUE;
}

// Builds a DIPROPRANGE with the header sizes SetProperty accepts; how picks the whole device, an
// object ID or an offset, and with DIPH_DEVICE the object must be 0 or the call is refused.
DIPROPRANGE Range(DWORD how, DWORD object, LONG low, LONG high) {
  DIPROPRANGE range{};
  range.diph.dwSize = sizeof range;
  range.diph.dwHeaderSize = sizeof(DIPROPHEADER);
  range.diph.dwHow = how;
  range.diph.dwObj = object;
  range.lMin = low;
  range.lMax = high;
  return range;
}

// Builds the DIPROP_BUFFERSIZE value for the whole device; size is the number of mouse records
// kept before later ones are dropped, as the buffering test shows with 4.
DIPROPDWORD BufferSize(DWORD size) {
  DIPROPDWORD property{};
  property.diph.dwSize = sizeof property;
  property.diph.dwHeaderSize = sizeof(DIPROPHEADER);
  property.diph.dwHow = DIPH_DEVICE;
  property.dwData = size;
  return property;
}

class DirectInputTest : public testing::Test {
 protected:
  // The source is installed and the window focused before creation, so devices made in a test read
  // the fixture's script and foreground devices can be acquired at once.
  void SetUp() override {
    platform::SetInputSource(&input);
    platform::SetWindowFocus(kWindow, true);
    ASSERT_EQ(DirectInput8Create(kInstance, DIRECTINPUT_VERSION, IID_IDirectInput8A,
                                 reinterpret_cast<LPVOID*>(&di), nullptr),
              DI_OK);
  }
  // Injected failures and focus are global, so they are reset here; otherwise a leftover
  // FailDirectInputCall count or focus state would carry into the next test. di is null when a
  // test has released it itself.
  void TearDown() override {
    if (di) di->Release();
    platform::SetInputSource(nullptr);
    platform::ClearDirectInputFailures();
    platform::SetWindowFocus(kWindow, false);
  }

  // Uses EXPECT rather than ASSERT because gtest's fatal assertions only work in functions
  // returning void; on failure it returns an empty DevicePtr.
  DevicePtr Create(const GUID& guid) {
    LPDIRECTINPUTDEVICE8 device = nullptr;
    EXPECT_EQ(di->CreateDevice(guid, &device, nullptr), DI_OK);
    return DevicePtr(device);
  }
  // A device set up the way the game sets its devices up.
  DevicePtr Open(const GUID& guid, const DIDATAFORMAT* format, DWORD level = DISCL_NONEXCLUSIVE | DISCL_FOREGROUND) {
    DevicePtr device = Create(guid);
    // Stops at a null device so the set-up calls below never go through a null pointer.
    if (!device) return device;
    EXPECT_EQ(device->SetDataFormat(format), DI_OK);
    EXPECT_EQ(device->SetCooperativeLevel(kWindow, level), DI_OK);
    return device;
  }
  // Lists the attached devices of one class; the vector is empty when none are attached or the
  // call fails.
  std::vector<DIDEVICEINSTANCEA> Enumerate(DWORD deviceClass) {
    std::vector<DIDEVICEINSTANCEA> found;
    EXPECT_EQ(di->EnumDevices(deviceClass, &CollectDevices, &found, DIEDFL_ATTACHEDONLY), DI_OK);
    return found;
  }
  // Opens the pad at index, in enumeration order, with the joystick format; when fewer pads are
  // attached it records a failure and returns null, so callers must set a large enough pad count
  // first.
  DevicePtr OpenPad(int index) {
    auto pads = Enumerate(DI8DEVCLASS_GAMECTRL);
    if (static_cast<int>(pads.size()) <= index) {
      ADD_FAILURE() << "no pad " << index;
      return nullptr;
    }
    return Open(pads[index].guidInstance, &c_dfDIJoystick);
  }

  platform::ScriptedInput input;
  LPDIRECTINPUT8 di = nullptr;
};

// ---- creation ----

struct CreateCase {
  const char* name;
  HINSTANCE instance;
  DWORD version;
  const IID* iid;
  // False passes a null out pointer, which must be answered with E_POINTER.
  bool withOut;
  HRESULT expected;
};

// Each row is one DirectInput8Create call: only version 0x0800 with IID_IDirectInput8A, a non-null
// instance and an out pointer succeeds, and older and newer versions get different errors.
const CreateCase kCreateCases[] = {
    {"Valid", kInstance, 0x0800, &IID_IDirectInput8A, true, DI_OK},
    {"NullInstance", nullptr, 0x0800, &IID_IDirectInput8A, true, DIERR_INVALIDPARAM},
    {"OlderVersion", kInstance, 0x0700, &IID_IDirectInput8A, true, DIERR_OLDDIRECTINPUTVERSION},
    {"NewerVersion", kInstance, 0x0900, &IID_IDirectInput8A, true, DIERR_BETADIRECTINPUTVERSION},
    {"OtherInterface", kInstance, 0x0800, &IID_IUnknown, true, DIERR_NOINTERFACE},
    {"NoOutPointer", kInstance, 0x0800, &IID_IDirectInput8A, false, E_POINTER},
};

class CreateTable : public testing::TestWithParam<CreateCase> {};

TEST_P(CreateTable, AnswersAsExpected) {
  const CreateCase& c = GetParam();
  // This suite has no fixture, so it installs its own script as the input source and clears it at
  // the end.
  platform::ScriptedInput input;
  platform::SetInputSource(&input);
  // Seeded with a non-null value so the failure branch can tell that a refused call wrote nullptr
  // to the out pointer.
  LPVOID out = reinterpret_cast<LPVOID>(0x1);
  HRESULT hr = DirectInput8Create(c.instance, c.version, *c.iid, c.withOut ? &out : nullptr, nullptr);
  EXPECT_EQ(hr, c.expected);
  // A success must hand back an interface, which is released here; when an out pointer was given,
  // a failure must clear it.
  if (c.withOut && SUCCEEDED(hr)) {
    ASSERT_NE(out, nullptr);
    static_cast<IDirectInput8A*>(out)->Release();
  } else if (c.withOut) {
    EXPECT_EQ(out, nullptr);
  }
  platform::SetInputSource(nullptr);
}

// Each row's name becomes the test name, so names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(Arguments, CreateTable, testing::ValuesIn(kCreateCases),
                         [](const testing::TestParamInfo<CreateCase>& info) { return std::string(info.param.name); });

// GUID_XAxis names an object type, not a device, so creation answers DIERR_DEVICENOTREG and still
// nulls the out pointer.
TEST_F(DirectInputTest, CreateDeviceRefusesUnknownIdsAndNullOut) {
  LPDIRECTINPUTDEVICE8 device = reinterpret_cast<LPDIRECTINPUTDEVICE8>(0x1);
  EXPECT_EQ(di->CreateDevice(GUID_XAxis, &device, nullptr), DIERR_DEVICENOTREG);
  EXPECT_EQ(device, nullptr);
  EXPECT_EQ(di->CreateDevice(GUID_SysKeyboard, nullptr, nullptr), E_POINTER);
}

TEST_F(DirectInputTest, DevicesKeepTheirDirectInputAlive) {
  DevicePtr keyboard = Open(GUID_SysKeyboard, &c_dfDIKeyboard);
  // Releasing the DirectInput object must leave the existing device working, so the device holds
  // its own reference; di is nulled so TearDown does not release it a second time.
  di->Release();
  di = nullptr;
  input.SetKey(DIK_A, true);
  BYTE keys[256];
  ASSERT_EQ(keyboard->Acquire(), DI_OK);
  ASSERT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DI_OK);
  EXPECT_EQ(keys[DIK_A], 0x80);
}

// ---- enumeration ----

TEST_F(DirectInputTest, EnumeratesEachClass) {
  // With two pads attached, each pad gets its own instance GUID, the mouse and keyboard each
  // appear once under their system GUIDs, and DI8DEVCLASS_ALL lists all four.
  input.SetPadCount(2);
  auto pads = Enumerate(DI8DEVCLASS_GAMECTRL);
  ASSERT_EQ(pads.size(), 2u);
  EXPECT_FALSE(pads[0].guidInstance == pads[1].guidInstance);
  for (const auto& pad : pads) {
    EXPECT_EQ(pad.dwSize, sizeof(DIDEVICEINSTANCEA));
    // The low byte of dwDevType carries the device type.
    EXPECT_EQ(pad.dwDevType & 0xFF, DI8DEVTYPE_GAMEPAD);
  }
  auto mice = Enumerate(DI8DEVCLASS_POINTER);
  ASSERT_EQ(mice.size(), 1u);
  EXPECT_TRUE(mice[0].guidInstance == GUID_SysMouse);
  auto keyboards = Enumerate(DI8DEVCLASS_KEYBOARD);
  ASSERT_EQ(keyboards.size(), 1u);
  EXPECT_TRUE(keyboards[0].guidInstance == GUID_SysKeyboard);
  EXPECT_EQ(Enumerate(DI8DEVCLASS_ALL).size(), 4u);
}

TEST_F(DirectInputTest, EnumerationStopsWhenTheCallbackSaysSo) {
  input.SetPadCount(3);
  int calls = 0;
  // Three pads are attached, but StopAtFirst returns DIENUM_STOP, so it must run once and the call
  // still answers DI_OK.
  EXPECT_EQ(di->EnumDevices(DI8DEVCLASS_GAMECTRL, &StopAtFirst, &calls, DIEDFL_ATTACHEDONLY), DI_OK);
  EXPECT_EQ(calls, 1);
}

TEST_F(DirectInputTest, EnumerationRefusesBadArguments) {
  std::vector<DIDEVICEINSTANCEA> found;
  // A null callback is refused, and so is the class value in the second call, before any callback
  // runs, which is why found stays empty.
  EXPECT_EQ(di->EnumDevices(DI8DEVCLASS_GAMECTRL, nullptr, nullptr, 0), DIERR_INVALIDPARAM);
  EXPECT_EQ(di->EnumDevices(0x7F, &CollectDevices, &found, 0), DIERR_INVALIDPARAM);
  EXPECT_TRUE(found.empty());
}

TEST_F(DirectInputTest, PadsPluggedInLaterAreSeenAtTheNextEnumeration) {
  // No pads are attached until SetPadCount is called.
  EXPECT_TRUE(Enumerate(DI8DEVCLASS_GAMECTRL).empty());
  input.SetPadCount(1);
  auto first = Enumerate(DI8DEVCLASS_GAMECTRL);
  ASSERT_EQ(first.size(), 1u);
  input.SetPadCount(0);
  EXPECT_TRUE(Enumerate(DI8DEVCLASS_GAMECTRL).empty());
  LPDIRECTINPUTDEVICE8 device = nullptr;
  // After unplugging, the old instance GUID no longer names a device.
  EXPECT_EQ(di->CreateDevice(first[0].guidInstance, &device, nullptr), DIERR_DEVICENOTREG);
  input.SetPadCount(1);  // plugged in again: a new attachment
  auto again = Enumerate(DI8DEVCLASS_GAMECTRL);
  ASSERT_EQ(again.size(), 1u);
  // Re-attaching gives a new instance GUID but the same product GUID, so callers must enumerate
  // again rather than reuse the old instance GUID.
  EXPECT_FALSE(again[0].guidInstance == first[0].guidInstance);
  EXPECT_TRUE(again[0].guidProduct == first[0].guidProduct);
}

// ---- set-up calls ----

struct FormatCase {
  const char* name;
  int device;  // 0 keyboard, 1 mouse, 2 pad
  const DIDATAFORMAT* format;
  HRESULT expected;
};

const FormatCase kFormatCases[] = {
    {"KeyboardKeyboard", 0, &c_dfDIKeyboard, DI_OK},     {"KeyboardJoystick", 0, &c_dfDIJoystick, DIERR_INVALIDPARAM},
    {"MouseMouse", 1, &c_dfDIMouse, DI_OK},              {"MouseKeyboard", 1, &c_dfDIKeyboard, DIERR_INVALIDPARAM},
    {"PadJoystick", 2, &c_dfDIJoystick, DI_OK},          {"PadMouse", 2, &c_dfDIMouse, DIERR_INVALIDPARAM},
    {"KeyboardNull", 0, nullptr, DIERR_INVALIDPARAM},
};

class FormatTable : public DirectInputTest, public testing::WithParamInterface<FormatCase> {};

TEST_P(FormatTable, AcceptsOnlyTheDevicesOwnFormat) {
  const FormatCase& c = GetParam();
  // A pad is attached for every row so that device 2 has an instance GUID to enumerate; the
  // keyboard and mouse use their fixed system GUIDs.
  input.SetPadCount(1);
  GUID guid = c.device == 0 ? GUID_SysKeyboard : c.device == 1 ? GUID_SysMouse : Enumerate(DI8DEVCLASS_GAMECTRL)[0].guidInstance;
  DevicePtr device = Create(guid);
  ASSERT_TRUE(device);
  EXPECT_EQ(device->SetDataFormat(c.format), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Formats, FormatTable, testing::ValuesIn(kFormatCases),
                         [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

struct LevelCase {
  const char* name;
  bool window;
  DWORD flags;
  HRESULT expected;
};

// Exactly one of exclusive or non-exclusive and one of foreground or background must be set;
// DISCL_NOWINKEY may be added, an unknown extra bit is refused, and only background mode works
// without a window.
const LevelCase kLevelCases[] = {
    {"NonExclusiveForeground", true, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, DI_OK},
    {"ExclusiveBackground", true, DISCL_EXCLUSIVE | DISCL_BACKGROUND, DI_OK},
    {"NoWindowKey", true, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_NOWINKEY, DI_OK},
    {"BothExclusiveModes", true, DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, DIERR_INVALIDPARAM},
    {"NoForegroundChoice", true, DISCL_NONEXCLUSIVE, DIERR_INVALIDPARAM},
    {"BothForegroundChoices", true, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_BACKGROUND, DIERR_INVALIDPARAM},
    {"UnknownFlag", true, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | 0x100, DIERR_INVALIDPARAM},
    {"ForegroundWithoutWindow", false, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, DIERR_INVALIDPARAM},
    {"BackgroundWithoutWindow", false, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND, DI_OK},
};

class LevelTable : public DirectInputTest, public testing::WithParamInterface<LevelCase> {};

TEST_P(LevelTable, ChecksTheFlags) {
  const LevelCase& c = GetParam();
  DevicePtr keyboard = Create(GUID_SysKeyboard);
  // When c.window is false, a null window handle is passed.
  EXPECT_EQ(keyboard->SetCooperativeLevel(c.window ? kWindow : nullptr, c.flags), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelTable, testing::ValuesIn(kLevelCases),
                         [](const testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

TEST_F(DirectInputTest, CapabilitiesNeedTheRecordSize) {
  input.SetPadCount(1);
  DevicePtr pad = OpenPad(0);
  DIDEVCAPS caps{};
  // A record size of 40 is refused; 44, the size of the full DIDEVCAPS, is accepted, and a pad
  // reports 2 axes and 32 buttons.
  caps.dwSize = 40;
  EXPECT_EQ(pad->GetCapabilities(&caps), DIERR_INVALIDPARAM);
  caps.dwSize = 44;
  ASSERT_EQ(pad->GetCapabilities(&caps), DI_OK);
  EXPECT_EQ(caps.dwAxes, 2u);
  EXPECT_EQ(caps.dwButtons, 32u);
  EXPECT_EQ(caps.dwFlags & DIDC_ATTACHED, DIDC_ATTACHED);
  EXPECT_EQ(pad->GetCapabilities(nullptr), E_POINTER);
}

// ---- acquiring and focus ----

TEST_F(DirectInputTest, ForegroundKeyboardFollowsTheFocus) {
  DevicePtr keyboard = Open(GUID_SysKeyboard, &c_dfDIKeyboard);
  input.SetKey(DIK_G, true);
  BYTE keys[256];
  EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DIERR_NOTACQUIRED);  // not acquired after creation
  EXPECT_EQ(keyboard->Acquire(), DI_OK);
  EXPECT_EQ(keyboard->Acquire(), DI_NOEFFECT);
  ASSERT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DI_OK);
  EXPECT_EQ(keys[DIK_G], 0x80);
  EXPECT_EQ(keys[DIK_H], 0);

  // Losing focus unacquires a foreground device: the next read reports DIERR_INPUTLOST once, later
  // reads report DIERR_NOTACQUIRED, and Acquire is refused with DIERR_OTHERAPPHASPRIO until focus
  // returns.
  platform::SetWindowFocus(kWindow, false);
  EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DIERR_INPUTLOST);
  EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DIERR_NOTACQUIRED);
  EXPECT_EQ(keyboard->Acquire(), DIERR_OTHERAPPHASPRIO);

  platform::SetWindowFocus(kWindow, true);
  EXPECT_EQ(keyboard->Acquire(), DI_OK);
  EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DI_OK);
}

TEST_F(DirectInputTest, AFocusLostAndRegainedBetweenReadsStillLosesTheInput) {
  DevicePtr keyboard = Open(GUID_SysKeyboard, &c_dfDIKeyboard);
  ASSERT_EQ(keyboard->Acquire(), DI_OK);
  // Focus comes back before any read, yet the device stays unacquired: the loss itself, not only
  // the current focus, ends the acquisition, and one Acquire recovers it.
  platform::SetWindowFocus(kWindow, false);
  platform::SetWindowFocus(kWindow, true);
  BYTE keys[256];
  EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DIERR_INPUTLOST);
  EXPECT_EQ(keyboard->Acquire(), DI_OK);
  EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DI_OK);
}

TEST_F(DirectInputTest, TheScriptsFocusCountsLikeTheWindows) {
  DevicePtr keyboard = Open(GUID_SysKeyboard, &c_dfDIKeyboard);
  ASSERT_EQ(keyboard->Acquire(), DI_OK);
  // The script's own focus flag has the same effect as losing window focus.
  input.SetFocused(false);
  BYTE keys[256];
  EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DIERR_INPUTLOST);
  EXPECT_EQ(keyboard->Acquire(), DIERR_OTHERAPPHASPRIO);
  input.SetFocused(true);
  EXPECT_EQ(keyboard->Acquire(), DI_OK);
}

TEST_F(DirectInputTest, BackgroundDevicesReadWithoutFocus) {
  // A background device acquires and reads while the window has no focus.
  DevicePtr keyboard = Open(GUID_SysKeyboard, &c_dfDIKeyboard, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND);
  platform::SetWindowFocus(kWindow, false);
  input.SetKey(DIK_SPACE, true);
  BYTE keys[256];
  EXPECT_EQ(keyboard->Acquire(), DI_OK);
  ASSERT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DI_OK);
  EXPECT_EQ(keys[DIK_SPACE], 0x80);
}

TEST_F(DirectInputTest, AcquireNeedsADataFormat) {
  DevicePtr keyboard = Create(GUID_SysKeyboard);
  // Without SetDataFormat, Acquire is refused; Unacquire on a device that was never acquired
  // answers DI_NOEFFECT.
  EXPECT_EQ(keyboard->Acquire(), DIERR_INVALIDPARAM);
  EXPECT_EQ(keyboard->Unacquire(), DI_NOEFFECT);
}

TEST_F(DirectInputTest, SetUpCallsAreRefusedWhileAcquired) {
  DevicePtr mouse = Open(GUID_SysMouse, &c_dfDIMouse);
  ASSERT_EQ(mouse->Acquire(), DI_OK);
  // While the device is acquired, the buffer size, data format and cooperative level cannot
  // change; each answers DIERR_ACQUIRED until Unacquire.
  DIPROPDWORD size = BufferSize(8);
  EXPECT_EQ(mouse->SetProperty(DIPROP_BUFFERSIZE, &size.diph), DIERR_ACQUIRED);
  EXPECT_EQ(mouse->SetDataFormat(&c_dfDIMouse), DIERR_ACQUIRED);
  EXPECT_EQ(mouse->SetCooperativeLevel(kWindow, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND), DIERR_ACQUIRED);
  EXPECT_EQ(mouse->Unacquire(), DI_OK);
  EXPECT_EQ(mouse->SetProperty(DIPROP_BUFFERSIZE, &size.diph), DI_OK);
}

// Whatever state a device is in, Acquire does not answer DIERR_INPUTLOST, so
// loops that acquire again while it does always end.
TEST_F(DirectInputTest, AcquireNeverAnswersInputLost) {
  input.SetPadCount(1);
  DevicePtr pad = OpenPad(0);
  DevicePtr keyboard = Open(GUID_SysKeyboard, &c_dfDIKeyboard);
  // A mouse with no data format, whose Acquire answers DIERR_INVALIDPARAM in every round.
  DevicePtr bare = Create(GUID_SysMouse);
  std::vector<HRESULT> answers;
  auto acquireAll = [&] {
    for (auto* device : {pad.get(), keyboard.get(), bare.get()}) answers.push_back(device->Acquire());
  };
  acquireAll();                                // fresh
  acquireAll();                                // already acquired
  platform::SetWindowFocus(kWindow, false);
  acquireAll();                                // without focus
  platform::SetWindowFocus(kWindow, true);
  acquireAll();                                // focus back, input lost
  input.SetPadCount(0);
  acquireAll();                                // pad unplugged
  // Checks every answer from all five rounds, covering the fresh, repeated, unfocused, lost-input
  // and unplugged states.
  for (HRESULT hr : answers) EXPECT_NE(hr, DIERR_INPUTLOST);
}

// ---- keyboard ----

TEST_F(DirectInputTest, KeyboardStateChecksItsArguments) {
  DevicePtr keyboard = Open(GUID_SysKeyboard, &c_dfDIKeyboard);
  ASSERT_EQ(keyboard->Acquire(), DI_OK);
  BYTE keys[256];
  // A 128-byte buffer is smaller than the keyboard format needs and is refused; a null buffer
  // answers E_POINTER.
  EXPECT_EQ(keyboard->GetDeviceState(128, keys), DIERR_INVALIDPARAM);
  EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, nullptr), E_POINTER);
}

TEST_F(DirectInputTest, KeyboardReportsEveryKeyDown) {
  DevicePtr keyboard = Open(GUID_SysKeyboard, &c_dfDIKeyboard);
  ASSERT_EQ(keyboard->Acquire(), DI_OK);
  // DIK_MEDIASELECT has scan code 0xED, so the check reaches the upper half of the 256-byte table
  // too.
  for (int dik : {DIK_ESCAPE, DIK_LEFT, DIK_F2, DIK_MEDIASELECT}) input.SetKey(dik, true);
  BYTE keys[256];
  ASSERT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DI_OK);
  int down = 0;
  // Only bytes equal to 0x80 count as down, so exactly the four keys set above must show.
  for (int i = 0; i < 256; ++i) down += keys[i] == 0x80;
  EXPECT_EQ(down, 4);
  EXPECT_EQ(keys[DIK_MEDIASELECT], 0x80);
}

// ---- pads ----

struct AxisCase {
  const char* name;
  LONG low, high;
  int value;  // -1000..1000 of the stick's travel
  LONG expected;
};

// Values map linearly from -1000..1000 onto low..high. In -1000..1000 each value comes back
// unchanged, including around ±500. In 0..65535, centre 0 gives 32768 and the ends give 0 and
// 65535. In 0..10, centre gives 5 and full travel gives 10.
const AxisCase kAxisCases[] = {
    {"GameRangeLeftEnd", -1000, 1000, -1000, -1000}, {"GameRangeBeyondThreshold", -1000, 1000, -501, -501},
    {"GameRangeThreshold", -1000, 1000, -500, -500}, {"GameRangeCentre", -1000, 1000, 0, 0},
    {"GameRangeRightThreshold", -1000, 1000, 500, 500}, {"GameRangeBeyondRight", -1000, 1000, 501, 501},
    {"GameRangeRightEnd", -1000, 1000, 1000, 1000},  {"DefaultRangeLow", 0, 65535, -1000, 0},
    {"DefaultRangeHigh", 0, 65535, 1000, 65535},     {"DefaultRangeCentre", 0, 65535, 0, 32768},
    {"SmallRange", 0, 10, 1000, 10},                 {"SmallRangeCentre", 0, 10, 0, 5},
};

class AxisTable : public DirectInputTest, public testing::WithParamInterface<AxisCase> {};

TEST_P(AxisTable, ScalesIntoTheRange) {
  const AxisCase& c = GetParam();
  input.SetPadCount(1);
  DevicePtr pad = OpenPad(0);
  DIPROPRANGE range = Range(DIPH_DEVICE, 0, c.low, c.high);
  // Rows with the default 0..65535 range skip SetProperty, so they check the range a pad has
  // before any is set.
  if (c.low != 0 || c.high != 65535) {
    ASSERT_EQ(pad->SetProperty(DIPROP_RANGE, &range.diph), DI_OK);
  }
  // Both axes get the same value, so X and Y are checked against one expected number.
  input.SetPadAxis(0, 0, c.value);
  input.SetPadAxis(0, 1, c.value);
  ASSERT_EQ(pad->Acquire(), DI_OK);
  DIJOYSTATE state;
  ASSERT_EQ(pad->Poll(), DI_OK);
  ASSERT_EQ(pad->GetDeviceState(sizeof state, &state), DI_OK);
  EXPECT_EQ(state.lX, c.expected);
  EXPECT_EQ(state.lY, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Axes, AxisTable, testing::ValuesIn(kAxisCases),
                         [](const testing::TestParamInfo<AxisCase>& info) { return std::string(info.param.name); });

TEST_F(DirectInputTest, PadListsItsAxesAndTheRangeIsSetPerAxis) {
  input.SetPadCount(1);
  DevicePtr pad = OpenPad(0);
  std::vector<DIDEVICEOBJECTINSTANCEA> axes;
  // DIDFT_AXIS lists only the two axes, X first; Y sits at DIJOFS_Y with instance 1, and its
  // dwType is the ID used below.
  ASSERT_EQ(pad->EnumObjects(&CollectObjects, &axes, DIDFT_AXIS), DI_OK);
  ASSERT_EQ(axes.size(), 2u);
  EXPECT_TRUE(axes[0].guidType == GUID_XAxis);
  EXPECT_TRUE(axes[1].guidType == GUID_YAxis);
  EXPECT_EQ(axes[1].dwOfs, DIJOFS_Y);
  EXPECT_EQ(DIDFT_GETINSTANCE(axes[1].dwType), 1u);

  // Y alone gets -10..10 by ID and X gets -1000..1000 by offset, so at full travel of 1000 X reads
  // 1000 and Y reads 10, showing that one axis's range leaves the other alone.
  DIPROPRANGE yOnly = Range(DIPH_BYID, axes[1].dwType, -10, 10);
  ASSERT_EQ(pad->SetProperty(DIPROP_RANGE, &yOnly.diph), DI_OK);
  DIPROPRANGE xByOffset = Range(DIPH_BYOFFSET, DIJOFS_X, -1000, 1000);
  ASSERT_EQ(pad->SetProperty(DIPROP_RANGE, &xByOffset.diph), DI_OK);
  input.SetPadAxis(0, 0, 1000);
  input.SetPadAxis(0, 1, 1000);
  ASSERT_EQ(pad->Acquire(), DI_OK);
  DIJOYSTATE state;
  ASSERT_EQ(pad->GetDeviceState(sizeof state, &state), DI_OK);
  EXPECT_EQ(state.lX, 1000);
  EXPECT_EQ(state.lY, 10);

  std::vector<DIDEVICEOBJECTINSTANCEA> all;
  // DIDFT_ALL lists the 2 axes and the 32 buttons and no other objects.
  ASSERT_EQ(pad->EnumObjects(&CollectObjects, &all, DIDFT_ALL), DI_OK);
  EXPECT_EQ(all.size(), 2u + 32u);
}

struct RangeCase {
  const char* name;
  DWORD how, object;
  LONG low, high;
  // Replaces the header size that Range writes, so a wrong one can be tested.
  DWORD headerSize;
  HRESULT expected;
};

// The object must be an existing axis: instance 5, a button ID and the RZ offset are not found. A
// low above high, a header size of 12 and DIPH_DEVICE with a nonzero object are refused as
// invalid.
const RangeCase kRangeCases[] = {
    {"WholeDevice", DIPH_DEVICE, 0, -1000, 1000, sizeof(DIPROPHEADER), DI_OK},
    {"ById", DIPH_BYID, DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(0), -5, 5, sizeof(DIPROPHEADER), DI_OK},
    {"ByOffset", DIPH_BYOFFSET, DIJOFS_Y, -5, 5, sizeof(DIPROPHEADER), DI_OK},
    {"MissingAxisById", DIPH_BYID, DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(5), -5, 5, sizeof(DIPROPHEADER), DIERR_OBJECTNOTFOUND},
    {"ButtonId", DIPH_BYID, DIDFT_PSHBUTTON | DIDFT_MAKEINSTANCE(0), -5, 5, sizeof(DIPROPHEADER), DIERR_OBJECTNOTFOUND},
    {"MissingAxisByOffset", DIPH_BYOFFSET, DIJOFS_RZ, -5, 5, sizeof(DIPROPHEADER), DIERR_OBJECTNOTFOUND},
    {"Reversed", DIPH_DEVICE, 0, 5, -5, sizeof(DIPROPHEADER), DIERR_INVALIDPARAM},
    {"BadHeader", DIPH_DEVICE, 0, -5, 5, 12, DIERR_INVALIDPARAM},
    {"DeviceWithObject", DIPH_DEVICE, 4, -5, 5, sizeof(DIPROPHEADER), DIERR_INVALIDPARAM},
};

class RangeTable : public DirectInputTest, public testing::WithParamInterface<RangeCase> {};

TEST_P(RangeTable, ChecksTheProperty) {
  const RangeCase& c = GetParam();
  input.SetPadCount(1);
  DevicePtr pad = OpenPad(0);
  DIPROPRANGE range = Range(c.how, c.object, c.low, c.high);
  range.diph.dwHeaderSize = c.headerSize;
  EXPECT_EQ(pad->SetProperty(DIPROP_RANGE, &range.diph), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Ranges, RangeTable, testing::ValuesIn(kRangeCases),
                         [](const testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

TEST_F(DirectInputTest, RangeIsForPadsOnly) {
  DevicePtr keyboard = Create(GUID_SysKeyboard);
  DIPROPRANGE range = Range(DIPH_DEVICE, 0, -1000, 1000);
  // Only pads accept DIPROP_RANGE; a keyboard answers DIERR_UNSUPPORTED, and a null header is
  // refused.
  EXPECT_EQ(keyboard->SetProperty(DIPROP_RANGE, &range.diph), DIERR_UNSUPPORTED);
  EXPECT_EQ(keyboard->SetProperty(DIPROP_RANGE, nullptr), DIERR_INVALIDPARAM);
}

TEST_F(DirectInputTest, PadButtonsReadAsBit7) {
  input.SetPadCount(1);
  DevicePtr pad = OpenPad(0);
  ASSERT_EQ(pad->Acquire(), DI_OK);
  // Buttons set after Acquire still show in the next read; a pressed button reads 0x80 and a
  // released one reads 0.
  input.SetPadButton(0, 0, true);
  input.SetPadButton(0, 31, true);
  DIJOYSTATE state;
  ASSERT_EQ(pad->GetDeviceState(sizeof state, &state), DI_OK);
  EXPECT_EQ(state.rgbButtons[0], 0x80);
  EXPECT_EQ(state.rgbButtons[1], 0);
  EXPECT_EQ(state.rgbButtons[31], 0x80);
  EXPECT_EQ(state.rgdwPOV[0], 0xFFFFFFFFu);  // no hat: centred
}

TEST_F(DirectInputTest, TwoPadsReadApart) {
  input.SetPadCount(2);
  DevicePtr first = OpenPad(0);
  DevicePtr second = OpenPad(1);
  ASSERT_EQ(first->Acquire(), DI_OK);
  ASSERT_EQ(second->Acquire(), DI_OK);
  // Only pad 1's button 4 is pressed, so pad 0 must not report it.
  input.SetPadButton(1, 4, true);
  DIJOYSTATE a, b;
  ASSERT_EQ(first->GetDeviceState(sizeof a, &a), DI_OK);
  ASSERT_EQ(second->GetDeviceState(sizeof b, &b), DI_OK);
  EXPECT_EQ(a.rgbButtons[4], 0);
  EXPECT_EQ(b.rgbButtons[4], 0x80);
}

TEST_F(DirectInputTest, UnpluggedPadLosesItsInputOnceThenAnswersUnplugged) {
  input.SetPadCount(1);
  DevicePtr pad = OpenPad(0);
  ASSERT_EQ(pad->Acquire(), DI_OK);
  ASSERT_EQ(pad->Poll(), DI_OK);
  // Unplugging is seen at the next Poll: DIERR_INPUTLOST once, then DIERR_NOTACQUIRED, and Acquire
  // answers DIERR_UNPLUGGED while the pad is gone. GetCapabilities still works and clears
  // DIDC_ATTACHED.
  input.SetPadCount(0);
  EXPECT_EQ(pad->Poll(), DIERR_INPUTLOST);
  EXPECT_EQ(pad->Poll(), DIERR_NOTACQUIRED);
  EXPECT_EQ(pad->Acquire(), DIERR_UNPLUGGED);
  DIJOYSTATE state;
  EXPECT_EQ(pad->GetDeviceState(sizeof state, &state), DIERR_NOTACQUIRED);
  DIDEVCAPS caps{};
  caps.dwSize = sizeof caps;
  ASSERT_EQ(pad->GetCapabilities(&caps), DI_OK);
  EXPECT_EQ(caps.dwFlags & DIDC_ATTACHED, 0u);
}

// ---- mouse ----

TEST_F(DirectInputTest, MouseRecordsAreBufferedUpToTheBufferSize) {
  DevicePtr mouse = Open(GUID_SysMouse, &c_dfDIMouse);
  // With a buffer of 4, the event pushed before Acquire is not kept, four of the five later events
  // fit and the fifth is dropped, so reads report DI_BUFFEROVERFLOW.
  DIPROPDWORD size = BufferSize(4);
  ASSERT_EQ(mouse->SetProperty(DIPROP_BUFFERSIZE, &size.diph), DI_OK);
  input.PushMouseEvent(DIMOFS_X, 99);  // before the mouse is acquired: not reported
  ASSERT_EQ(mouse->Acquire(), DI_OK);
  input.PushMouseEvent(DIMOFS_X, 5);
  input.PushMouseEvent(DIMOFS_Y, static_cast<DWORD>(-3));
  input.PushMouseEvent(DIMOFS_BUTTON0, 0x80);
  input.PushMouseEvent(DIMOFS_Z, 120);
  input.PushMouseEvent(DIMOFS_BUTTON0, 0);  // beyond the buffer: lost

  DIDEVICEOBJECTDATA records[32];
  DWORD count = 32;
  // DIGDD_PEEK returns all 4 records without removing them.
  EXPECT_EQ(mouse->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), records, &count, DIGDD_PEEK), DI_BUFFEROVERFLOW);
  EXPECT_EQ(count, 4u);
  count = 2;
  // Reading 2 removes the first two in order, with rising sequence numbers; this read still
  // reports the overflow.
  EXPECT_EQ(mouse->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), records, &count, 0), DI_BUFFEROVERFLOW);
  ASSERT_EQ(count, 2u);
  EXPECT_EQ(records[0].dwOfs, DIMOFS_X);
  EXPECT_EQ(records[0].dwData, 5u);
  EXPECT_EQ(static_cast<LONG>(records[1].dwData), -3);
  EXPECT_LT(records[0].dwSequence, records[1].dwSequence);
  count = 32;
  // The remaining two come back with DI_OK, and a further read finds none.
  EXPECT_EQ(mouse->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), records, &count, 0), DI_OK);
  ASSERT_EQ(count, 2u);
  EXPECT_EQ(records[0].dwOfs, DIMOFS_BUTTON0);
  EXPECT_EQ(records[1].dwOfs, DIMOFS_Z);
  count = 32;
  EXPECT_EQ(mouse->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), records, &count, 0), DI_OK);
  EXPECT_EQ(count, 0u);
}

TEST_F(DirectInputTest, MouseDataFailuresReportNoRecords) {
  DevicePtr mouse = Open(GUID_SysMouse, &c_dfDIMouse);
  DIDEVICEOBJECTDATA records[4];
  DWORD count = 4;
  // Each failing GetDeviceData sets count to 0: unbuffered before DIPROP_BUFFERSIZE, not acquired
  // before Acquire, then input lost once focus goes, even with an event queued.
  EXPECT_EQ(mouse->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), records, &count, 0), DIERR_NOTBUFFERED);
  EXPECT_EQ(count, 0u);
  DIPROPDWORD size = BufferSize(4);
  ASSERT_EQ(mouse->SetProperty(DIPROP_BUFFERSIZE, &size.diph), DI_OK);
  count = 4;
  EXPECT_EQ(mouse->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), records, &count, 0), DIERR_NOTACQUIRED);
  EXPECT_EQ(count, 0u);
  ASSERT_EQ(mouse->Acquire(), DI_OK);
  count = 4;
  // A record size of 20 is refused.
  EXPECT_EQ(mouse->GetDeviceData(20, records, &count, 0), DIERR_INVALIDPARAM);
  input.PushMouseEvent(DIMOFS_X, 1);
  platform::SetWindowFocus(kWindow, false);
  count = 4;
  EXPECT_EQ(mouse->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), records, &count, 0), DIERR_INPUTLOST);
  EXPECT_EQ(count, 0u);
  // A null count pointer is refused.
  EXPECT_EQ(mouse->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), records, nullptr, 0), DIERR_INVALIDPARAM);
}

// ---- injected failures ----

TEST_F(DirectInputTest, InjectedFailuresHitTheChosenDeviceKindForTheChosenCount) {
  input.SetPadCount(1);
  DevicePtr pad = OpenPad(0);
  DevicePtr keyboard = Open(GUID_SysKeyboard, &c_dfDIKeyboard);
  // Fails the next two pad Acquire calls with DIERR_INPUTLOST; the keyboard is another device
  // kind, so its Acquire succeeds and does not use up the count.
  platform::FailDirectInputCall(platform::DiCall::kAcquire, platform::DiDevice::kPad, DIERR_INPUTLOST, 2);
  EXPECT_EQ(keyboard->Acquire(), DI_OK);
  EXPECT_EQ(pad->Acquire(), DIERR_INPUTLOST);
  EXPECT_EQ(pad->Acquire(), DIERR_INPUTLOST);
  EXPECT_EQ(pad->Acquire(), DI_OK);

  // With no count given, the failure hits only the next CreateDevice, for any device kind.
  platform::FailDirectInputCall(platform::DiCall::kCreateDevice, platform::DiDevice::kAny, E_OUTOFMEMORY);
  LPDIRECTINPUTDEVICE8 device = nullptr;
  EXPECT_EQ(di->CreateDevice(GUID_SysMouse, &device, nullptr), E_OUTOFMEMORY);
  EXPECT_EQ(di->CreateDevice(GUID_SysMouse, &device, nullptr), DI_OK);
  // This device is a raw pointer, not a DevicePtr, so it is released by hand.
  device->Release();
}

}  // namespace

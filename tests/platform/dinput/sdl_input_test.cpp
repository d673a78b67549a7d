/*
 * Checks the DirectInput devices when no scripted source is installed, so they read SDL. A
 * headless run offers exactly one keyboard and one mouse; the keyboard reads every key up and the
 * buffered mouse returns no records. A virtual SDL joystick is enumerated among SDL's pads and
 * reports its axis, button and POV counts as capabilities. Its state reads rescaled to the range
 * set on the device.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dinput/dinput.h"
#include "platform/dinput/focus.h"
#include "platform/dinput/input_source.h"
#include "tests/support/virtual_pad.h"

namespace {

// A handle value that is never created as a window; SetWindowFocus gives it the focus the
// foreground devices need.
const HWND kWindow = reinterpret_cast<HWND>(0x7730);

// Enumeration callback: counts each device into the int that ref points to and asks for the rest.
BOOL CountDevices(LPCDIDEVICEINSTANCEA, LPVOID ref) {
  ++*static_cast<int*>(ref);
  return DIENUM_CONTINUE;
}

// Copies each offered instance into the vector behind ref, so names and GUIDs outlive the
// enumeration.
BOOL CollectDevices(LPCDIDEVICEINSTANCEA instance, LPVOID ref) {
  static_cast<std::vector<DIDEVICEINSTANCEA>*>(ref)->push_back(*instance);
  return DIENUM_CONTINUE;
}

// Without a scripted source the devices read SDL. Headless there is no key
// down and no mouse motion.
TEST(SdlInputTest, ReadsTheRealDevicesThroughSdl) {
  ::unsetenv("VQ_INPUT_SCRIPT");
  // With both the environment script and any installed source cleared, the devices fall back to
  // SDL.
  platform::SetInputSource(nullptr);
  platform::SetWindowFocus(kWindow, true);
  LPDIRECTINPUT8 di = nullptr;
  ASSERT_EQ(DirectInput8Create(reinterpret_cast<HINSTANCE>(0x400000), DIRECTINPUT_VERSION, IID_IDirectInput8A,
                               reinterpret_cast<LPVOID*>(&di), nullptr),
            DI_OK);
  int keyboards = 0, mice = 0;
  EXPECT_EQ(di->EnumDevices(DI8DEVCLASS_KEYBOARD, &CountDevices, &keyboards, DIEDFL_ATTACHEDONLY), DI_OK);
  EXPECT_EQ(di->EnumDevices(DI8DEVCLASS_POINTER, &CountDevices, &mice, DIEDFL_ATTACHEDONLY), DI_OK);
  EXPECT_EQ(keyboards, 1);
  EXPECT_EQ(mice, 1);

  LPDIRECTINPUTDEVICE8 keyboard = nullptr;
  ASSERT_EQ(di->CreateDevice(GUID_SysKeyboard, &keyboard, nullptr), DI_OK);
  ASSERT_EQ(keyboard->SetDataFormat(&c_dfDIKeyboard), DI_OK);
  ASSERT_EQ(keyboard->SetCooperativeLevel(kWindow, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND), DI_OK);
  ASSERT_EQ(keyboard->Acquire(), DI_OK);
  BYTE keys[256];
  // Filled with 0xFF so that a read leaving any byte unwritten fails the all-zero check below.
  std::fill(std::begin(keys), std::end(keys), 0xFF);
  ASSERT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DI_OK);
  for (BYTE key : keys) EXPECT_EQ(key, 0);
  keyboard->Release();

  LPDIRECTINPUTDEVICE8 mouse = nullptr;
  ASSERT_EQ(di->CreateDevice(GUID_SysMouse, &mouse, nullptr), DI_OK);
  ASSERT_EQ(mouse->SetDataFormat(&c_dfDIMouse), DI_OK);
  // The mouse is read in buffered mode, which needs a buffer size, here 32 records, set before
  // Acquire.
  DIPROPDWORD size{{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, 32};
  ASSERT_EQ(mouse->SetProperty(DIPROP_BUFFERSIZE, &size.diph), DI_OK);
  ASSERT_EQ(mouse->SetCooperativeLevel(kWindow, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND), DI_OK);
  ASSERT_EQ(mouse->Acquire(), DI_OK);
  DIDEVICEOBJECTDATA records[32];
  DWORD count = 32;
  // count goes in as the capacity of records and comes back as the number filled, which is 0 with
  // no mouse motion.
  EXPECT_EQ(mouse->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), records, &count, 0), DI_OK);
  EXPECT_EQ(count, 0u);
  mouse->Release();

  di->Release();
  platform::SetWindowFocus(kWindow, false);
}

// A pad attached to SDL with known controls: offered with the other pads SDL
// sees, and read through DirectInput as the game reads it.
TEST(SdlInputTest, AVirtualPadIsOfferedAndReadThroughDirectInput) {
  ::unsetenv("VQ_INPUT_SCRIPT");
  platform::SetInputSource(nullptr);
  // Two axes, eight buttons and one hat, as the capabilities check below confirms.
  vq::test::VirtualPad pad(2, 8, 1, "Virtual test pad");
  ASSERT_TRUE(pad.ok()) << SDL_GetError();
  pad.SetAxis(0, -32768);
  pad.SetAxis(1, 32767);
  pad.SetButton(3, true);
  pad.SetHat(0, SDL_HAT_RIGHT);

  LPDIRECTINPUT8 di = nullptr;
  ASSERT_EQ(DirectInput8Create(reinterpret_cast<HINSTANCE>(0x400000), DIRECTINPUT_VERSION, IID_IDirectInput8A,
                               reinterpret_cast<LPVOID*>(&di), nullptr),
            DI_OK);
  std::vector<DIDEVICEINSTANCEA> pads;
  ASSERT_EQ(di->EnumDevices(DI8DEVCLASS_GAMECTRL, &CollectDevices, &pads, DIEDFL_ATTACHEDONLY), DI_OK);
  // Every pad that SDL reports is offered; the loop then picks out the virtual one by its instance
  // name.
  EXPECT_EQ(static_cast<int>(pads.size()), SDL_NumJoysticks()) << "every pad SDL sees is offered";
  const DIDEVICEINSTANCEA* ours = nullptr;
  for (const DIDEVICEINSTANCEA& p : pads)
    if (std::string(p.tszInstanceName) == "Virtual test pad") ours = &p;
  ASSERT_NE(ours, nullptr);

  LPDIRECTINPUTDEVICE8 device = nullptr;
  ASSERT_EQ(di->CreateDevice(ours->guidInstance, &device, nullptr), DI_OK);
  ASSERT_EQ(device->SetDataFormat(&c_dfDIJoystick), DI_OK);
  // Background access, so this pad needs no window focus, unlike the keyboard above.
  ASSERT_EQ(device->SetCooperativeLevel(kWindow, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND), DI_OK);
  DIDEVCAPS caps{};
  caps.dwSize = sizeof caps;
  ASSERT_EQ(device->GetCapabilities(&caps), DI_OK);
  EXPECT_EQ(caps.dwAxes, 2u);
  EXPECT_EQ(caps.dwButtons, 8u);
  EXPECT_EQ(caps.dwPOVs, 1u);
  DIPROPRANGE range{};
  range.diph.dwSize = sizeof range;
  range.diph.dwHeaderSize = sizeof(DIPROPHEADER);
  range.diph.dwHow = DIPH_DEVICE;
  range.lMin = -1000;
  range.lMax = 1000;
  // Axes are rescaled from SDL's -32768..32767 to the range set here, so the extremes set on the
  // pad read as -1000 and 1000.
  ASSERT_EQ(device->SetProperty(DIPROP_RANGE, &range.diph), DI_OK);
  ASSERT_EQ(device->Acquire(), DI_OK);

  DIJOYSTATE state;
  ASSERT_EQ(device->Poll(), DI_OK);
  ASSERT_EQ(device->GetDeviceState(sizeof state, &state), DI_OK);
  EXPECT_EQ(state.lX, -1000);
  EXPECT_EQ(state.lY, 1000);
  // POV is in hundredths of a degree clockwise from up, so a hat pushed right reads 9000.
  EXPECT_EQ(state.rgdwPOV[0], 9000u);
  for (int b = 0; b < 8; ++b) EXPECT_EQ(state.rgbButtons[b], b == 3 ? 0x80 : 0) << "button " << b;

  // What the pad does next is what the next read sees.
  pad.SetAxis(0, 0);
  pad.SetButton(3, false);
  pad.SetButton(5, true);
  pad.SetHat(0, SDL_HAT_CENTERED);
  ASSERT_EQ(device->Poll(), DI_OK);
  ASSERT_EQ(device->GetDeviceState(sizeof state, &state), DI_OK);
  EXPECT_EQ(state.lX, 0);
  EXPECT_EQ(state.lY, 1000);
  // A centred hat reads 0xFFFFFFFF. Axis 1 keeps its earlier value because only axis 0 changed.
  EXPECT_EQ(state.rgdwPOV[0], 0xFFFFFFFFu);
  for (int b = 0; b < 8; ++b) EXPECT_EQ(state.rgbButtons[b], b == 5 ? 0x80 : 0) << "button " << b;

  device->Release();
  di->Release();
}

}  // namespace

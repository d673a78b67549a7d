#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/dinput/dinput.h"
#include "platform/dinput/focus.h"
#include "platform/dinput/input_source.h"

namespace {

const HWND kWindow = reinterpret_cast<HWND>(0x7730);

BOOL CountDevices(LPCDIDEVICEINSTANCEA, LPVOID ref) {
  ++*static_cast<int*>(ref);
  return DIENUM_CONTINUE;
}

// Without a scripted source the devices read SDL. Headless there is no key
// down and no mouse motion, and the pads are what the machine has.
TEST(SdlInputTest, ReadsTheRealDevicesThroughSdl) {
  ::unsetenv("VQ_INPUT_SCRIPT");
  platform::SetInputSource(nullptr);
  platform::SetWindowFocus(kWindow, true);
  LPDIRECTINPUT8 di = nullptr;
  ASSERT_EQ(DirectInput8Create(reinterpret_cast<HINSTANCE>(0x400000), DIRECTINPUT_VERSION, IID_IDirectInput8A,
                               reinterpret_cast<LPVOID*>(&di), nullptr),
            DI_OK);
  int keyboards = 0, mice = 0, pads = -1;
  EXPECT_EQ(di->EnumDevices(DI8DEVCLASS_KEYBOARD, &CountDevices, &keyboards, DIEDFL_ATTACHEDONLY), DI_OK);
  EXPECT_EQ(di->EnumDevices(DI8DEVCLASS_POINTER, &CountDevices, &mice, DIEDFL_ATTACHEDONLY), DI_OK);
  pads = 0;
  EXPECT_EQ(di->EnumDevices(DI8DEVCLASS_GAMECTRL, &CountDevices, &pads, DIEDFL_ATTACHEDONLY), DI_OK);
  EXPECT_EQ(keyboards, 1);
  EXPECT_EQ(mice, 1);
  EXPECT_EQ(pads, SDL_NumJoysticks()) << "every pad SDL sees is offered";

  LPDIRECTINPUTDEVICE8 keyboard = nullptr;
  ASSERT_EQ(di->CreateDevice(GUID_SysKeyboard, &keyboard, nullptr), DI_OK);
  ASSERT_EQ(keyboard->SetDataFormat(&c_dfDIKeyboard), DI_OK);
  ASSERT_EQ(keyboard->SetCooperativeLevel(kWindow, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND), DI_OK);
  ASSERT_EQ(keyboard->Acquire(), DI_OK);
  BYTE keys[256];
  std::fill(std::begin(keys), std::end(keys), 0xFF);
  ASSERT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DI_OK);
  for (BYTE key : keys) EXPECT_EQ(key, 0);
  keyboard->Release();

  LPDIRECTINPUTDEVICE8 mouse = nullptr;
  ASSERT_EQ(di->CreateDevice(GUID_SysMouse, &mouse, nullptr), DI_OK);
  ASSERT_EQ(mouse->SetDataFormat(&c_dfDIMouse), DI_OK);
  DIPROPDWORD size{{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, 32};
  ASSERT_EQ(mouse->SetProperty(DIPROP_BUFFERSIZE, &size.diph), DI_OK);
  ASSERT_EQ(mouse->SetCooperativeLevel(kWindow, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND), DI_OK);
  ASSERT_EQ(mouse->Acquire(), DI_OK);
  DIDEVICEOBJECTDATA records[32];
  DWORD count = 32;
  EXPECT_EQ(mouse->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), records, &count, 0), DI_OK);
  EXPECT_EQ(count, 0u);
  mouse->Release();

  di->Release();
  platform::SetWindowFocus(kWindow, false);
}

}  // namespace

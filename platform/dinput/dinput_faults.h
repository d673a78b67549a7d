#pragma once
// Makes chosen DirectInput calls fail, so that tests can walk the callers'
// failure paths.
#include "platform/core/win32_types.h"

namespace platform {

enum class DiCall {
  kCreate,  // DirectInput8Create
  kCreateDevice,
  kSetDataFormat,
  kSetProperty,
  kSetCooperativeLevel,
  kGetCapabilities,
  kEnumObjects,
  kAcquire,
  kPoll,
  kGetDeviceState,
  kGetDeviceData,
};

enum class DiDevice { kAny, kKeyboard, kMouse, kPad };

// The next `times` calls of `call` on a device of the kind answer `result`
// without doing anything.
void FailDirectInputCall(DiCall call, DiDevice device, HRESULT result, int times = 1);
void ClearDirectInputFailures();

}  // namespace platform

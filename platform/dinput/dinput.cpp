/*
 * Implements DirectInput 8 keyboard, mouse and game pad devices on top of an InputSource. The
 * source is the one installed by SetInputSource, else a script from the environment, else a shared
 * SDL input. DirectInput8Create picks the source and returns a DirectInput object. Its
 * CreateDevice and EnumDevices describe the keyboard, the mouse and the pads the source lists.
 * Each Device keeps its owner alive and reads through owner_->source(), needing Acquire before
 * reads. A mutex-guarded list of injected failures lets chosen calls answer a given HRESULT a set
 * number of times.
 */
#include "platform/dinput/dinput.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/dinput/dinput_faults.h"
#include "platform/dinput/focus.h"
#include "platform/dinput/input_source.h"
#include "platform/dinput/scripted_input.h"
#include "platform/dinput/sdl_input.h"

namespace {
constexpr DWORD kDataFormatObjectSize = 24;
constexpr DWORD kRelativeAxes = 2;
constexpr DWORD kAbsoluteAxes = 1;
}  // namespace

// SetDataFormat accepts only these objects, compared by address, so a caller's copy with equal
// contents is refused.
const DIDATAFORMAT c_dfDIKeyboard = {sizeof(DIDATAFORMAT), kDataFormatObjectSize, kRelativeAxes, 256, 0, nullptr};
const DIDATAFORMAT c_dfDIMouse = {sizeof(DIDATAFORMAT), kDataFormatObjectSize, kRelativeAxes,
                                  sizeof(DIMOUSESTATE), 0, nullptr};
const DIDATAFORMAT c_dfDIJoystick = {sizeof(DIDATAFORMAT), kDataFormatObjectSize, kAbsoluteAxes,
                                     sizeof(DIJOYSTATE), 0, nullptr};

namespace platform {
namespace {

// ---- installed source and injected failures ----

std::mutex g_mutex;
// Shared by SetInputSource and DirectInput8Create under g_mutex. While it is null, the environment
// script and then SDL are tried.
InputSource* g_installed = nullptr;

// One injected failure: call answers result for the next times matches, and a device of kAny
// matches every device kind.
struct Failure {
  DiCall call;
  DiDevice device;
  HRESULT result;
  int times;
};
std::vector<Failure> g_failures;

// Takes the first matching entry in insertion order, so two entries for one call are used one
// after the other. An entry is erased when its count reaches zero.
bool TakeFailure(DiCall call, DiDevice device, HRESULT* result) {
  std::lock_guard<std::mutex> lock(g_mutex);
  for (auto it = g_failures.begin(); it != g_failures.end(); ++it) {
    if (it->call != call || (it->device != DiDevice::kAny && it->device != device)) continue;
    *result = it->result;
    if (--it->times <= 0) g_failures.erase(it);
    return true;
  }
  return false;
}

// ---- ids ----

// A pad's instance id carries the source's id of the attachment.
constexpr GUID kPadInstanceBase = {0, 0x5651, 0x5041, {'D', 'I', 'N', 'P', 'U', 'T', 'P', 'D'}};

// Only Data1 varies: the pad with source id 7 gets Data1 = 7 and the rest of kPadInstanceBase,
// which PadIdFromGuid reverses.
GUID PadInstanceGuid(int id) {
  GUID guid = kPadInstanceBase;
  guid.Data1 = static_cast<DWORD>(id);
  return guid;
}

// Any GUID whose other fields differ from the base is rejected, so such a GUID never yields a pad
// id.
bool PadIdFromGuid(REFGUID guid, int* id) {
  GUID base = guid;
  base.Data1 = 0;
  if (!(base == kPadInstanceBase)) return false;
  *id = static_cast<int>(guid.Data1);
  return true;
}

// snprintf cuts long names to MAX_PATH - 1 characters and always terminates them.
void CopyName(CHAR (&to)[MAX_PATH], const std::string& from) {
  std::snprintf(to, sizeof to, "%s", from.c_str());
}

// ---- the axes of a pad in DIJOYSTATE order ----

struct AxisInfo {
  const GUID* type;
  DWORD offset;
  const char* name;
};
// Indexed by axis number, in the order GetDeviceState fills DIJOYSTATE. The two sliders share the
// Slider type and differ only by offset.
constexpr AxisInfo kAxes[PadReading::kMaxAxes] = {
    {&GUID_XAxis, DIJOFS_X, "X Axis"},         {&GUID_YAxis, DIJOFS_Y, "Y Axis"},
    {&GUID_ZAxis, DIJOFS_Z, "Z Axis"},         {&GUID_RxAxis, DIJOFS_RX, "X Rotation"},
    {&GUID_RyAxis, DIJOFS_RY, "Y Rotation"},   {&GUID_RzAxis, DIJOFS_RZ, "Z Rotation"},
    {&GUID_Slider, DIJOFS_SLIDER(0), "Slider"}, {&GUID_Slider, DIJOFS_SLIDER(1), "Slider"},
};

// A raw axis value (-32768..32767) in the range [low, high], the centre
// landing on the middle of the range.
LONG ScaleAxis(LONG raw, LONG low, LONG high) {
  // Negative values scale by 32768 and positive ones by 32767, so both extremes reach the range
  // ends. With the default 0..65535, -32768 gives 0, 0 gives 32767.5 rounded to 32768, and 32767
  // gives 65535.
  double half = (static_cast<double>(high) - low) / 2.0;
  double centre = low + half;
  double value = raw < 0 ? centre + raw * half / 32768.0 : centre + raw * half / 32767.0;
  // Rounded before clamping, so float error cannot step outside [low, high].
  return static_cast<LONG>(std::clamp<double>(std::lround(value), low, high));
}

class DirectInput;

enum class Kind { kKeyboard, kMouse, kPad };

// Maps a device kind to the DiDevice value that injected failures are matched against.
DiDevice FaultKind(Kind kind) {
  switch (kind) {
    case Kind::kKeyboard: return DiDevice::kKeyboard;
    case Kind::kMouse: return DiDevice::kMouse;
    default: return DiDevice::kPad;
  }
}

// ---- DirectInput ----

class DirectInput final : public ComObject<IDirectInput8A> {
 public:
  // ownsSdl_ marks a source obtained from AcquireSdlInput, which the destructor hands back.
  DirectInput(InputSource* source, bool ownsSdl) : source_(source), ownsSdl_(ownsSdl) {}

  // Answers only IUnknown and IDirectInput8A, adding a reference for the caller.
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (!(iid == IID_IUnknown) && !(iid == IID_IDirectInput8A)) return E_NOINTERFACE;
    AddRef();
    *object = this;
    return S_OK;
  }

  HRESULT CreateDevice(REFGUID guid, LPDIRECTINPUTDEVICE8A* device, LPUNKNOWN outer) override;
  HRESULT EnumDevices(DWORD deviceType, LPDIENUMDEVICESCALLBACKA callback, LPVOID ref, DWORD flags) override;

  InputSource* source() const { return source_; }

 private:
  // Each device holds a reference on its owner, so the source outlives every device made from it.
  ~DirectInput() {
    if (ownsSdl_) ReleaseSdlInput();
  }

  InputSource* source_;
  bool ownsSdl_;
};

// A device whose instance and product carry one name.
void Describe(DIDEVICEINSTANCEA* d, const GUID& instance, const GUID& product, DWORD type, const std::string& name) {
  *d = DIDEVICEINSTANCEA{};
  d->dwSize = sizeof *d;
  d->guidInstance = instance;
  d->guidProduct = product;
  d->dwDevType = type;
  CopyName(d->tszInstanceName, name);
  CopyName(d->tszProductName, name);
}

void DescribeKeyboard(DIDEVICEINSTANCEA* d) {
  Describe(d, GUID_SysKeyboard, GUID_SysKeyboard, DI8DEVTYPE_KEYBOARD, "Keyboard");
}

void DescribeMouse(DIDEVICEINSTANCEA* d) { Describe(d, GUID_SysMouse, GUID_SysMouse, DI8DEVTYPE_MOUSE, "Mouse"); }

void DescribePad(const PadDescription& pad, DIDEVICEINSTANCEA* d) {
  Describe(d, PadInstanceGuid(pad.id), pad.product, DI8DEVTYPE_GAMEPAD, pad.name);
  d->wUsagePage = 0x01;  // generic desktop
  d->wUsage = 0x05;      // game pad
}

// ---- devices ----

class Device final : public ComObject<IDirectInputDevice8A> {
 public:
  // padShape_ fixes the counts of the pad's controls at creation. Every axis range starts at
  // 0..65535.
  Device(DirectInput* owner, Kind kind, const DIDEVICEINSTANCEA& description, int padId, const PadReading& pad)
      : owner_(owner), kind_(kind), description_(description), padId_(padId), padShape_(pad) {
    owner_->AddRef();
    for (int i = 0; i < PadReading::kMaxAxes; ++i) {
      rangeLow_[i] = 0;
      rangeHigh_[i] = 65535;
    }
  }

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (!(iid == IID_IUnknown) && !(iid == IID_IDirectInputDevice8A)) return E_NOINTERFACE;
    AddRef();
    *object = this;
    return S_OK;
  }

  HRESULT GetCapabilities(LPDIDEVCAPS caps) override {
    if (!caps) return E_POINTER;
    if (caps->dwSize != sizeof(DIDEVCAPS)) return DIERR_INVALIDPARAM;
    if (HRESULT hr; TakeFailure(DiCall::kGetCapabilities, FaultKind(kind_), &hr)) return hr;
    *caps = DIDEVCAPS{};
    caps->dwSize = sizeof(DIDEVCAPS);
    caps->dwDevType = description_.dwDevType;
    switch (kind_) {
      case Kind::kKeyboard:
        caps->dwFlags = DIDC_ATTACHED;
        caps->dwButtons = 128;
        break;
      case Kind::kMouse:
        caps->dwFlags = DIDC_ATTACHED;
        caps->dwAxes = 3;
        caps->dwButtons = 4;
        break;
      case Kind::kPad: {
        PadReading reading;
        // A pad reports DIDC_ATTACHED only while the source can still read it. The counts come
        // from creation time, not from this reading.
        caps->dwFlags = source()->ReadPad(padId_, &reading) ? DIDC_ATTACHED : 0;
        caps->dwAxes = padShape_.axisCount;
        caps->dwButtons = padShape_.buttonCount;
        caps->dwPOVs = padShape_.hatCount;
        break;
      }
    }
    return DI_OK;
  }

  // Lists a pad's axes, buttons and hats; keyboards and mice list nothing.
  HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, LPVOID ref, DWORD flags) override {
    if (!callback) return DIERR_INVALIDPARAM;
    if (HRESULT hr; TakeFailure(DiCall::kEnumObjects, FaultKind(kind_), &hr)) return hr;
    if (kind_ != Kind::kPad) return DI_OK;
    // DIDFT_ALL lists every kind of control; otherwise only the kinds whose bits are set in flags
    // are listed.
    bool all = DIDFT_GETTYPE(flags) == DIDFT_ALL;
    DIDEVICEOBJECTINSTANCEA object{};
    auto report = [&](const GUID& type, DWORD offset, DWORD objectType, const std::string& name) {
      object = DIDEVICEOBJECTINSTANCEA{};
      object.dwSize = sizeof object;
      object.guidType = type;
      object.dwOfs = offset;
      object.dwType = objectType;
      CopyName(object.tszName, name);
      // Returns false when the callback answers DIENUM_STOP, which ends the whole listing with
      // DI_OK.
      return callback(&object, ref) != DIENUM_STOP;
    };
    if (all || (flags & DIDFT_AXIS)) {
      for (int i = 0; i < padShape_.axisCount; ++i)
        if (!report(*kAxes[i].type, kAxes[i].offset, DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(i), kAxes[i].name))
          return DI_OK;
    }
    if (all || (flags & DIDFT_BUTTON)) {
      for (int i = 0; i < padShape_.buttonCount; ++i)
        if (!report(GUID_Button, DIJOFS_BUTTON(i), DIDFT_PSHBUTTON | DIDFT_MAKEINSTANCE(i),
                    "Button " + std::to_string(i)))
          return DI_OK;
    }
    if (all || (flags & DIDFT_POV)) {
      for (int i = 0; i < padShape_.hatCount; ++i)
        if (!report(GUID_POV, DIJOFS_POV(i), DIDFT_POV | DIDFT_MAKEINSTANCE(i), "Hat Switch"))
          return DI_OK;
    }
    return DI_OK;
  }

  HRESULT SetProperty(REFGUID property, LPCDIPROPHEADER header) override {
    if (!header) return DIERR_INVALIDPARAM;
    if (HRESULT hr; TakeFailure(DiCall::kSetProperty, FaultKind(kind_), &hr)) return hr;
    if (header->dwHeaderSize != sizeof(DIPROPHEADER)) return DIERR_INVALIDPARAM;
    // The buffer size may change only while the device is unacquired, and changing it drops any
    // queued records.
    if (property == DIPROP_BUFFERSIZE) {
      if (header->dwSize != sizeof(DIPROPDWORD) || header->dwHow != DIPH_DEVICE || header->dwObj != 0)
        return DIERR_INVALIDPARAM;
      if (acquired_) return DIERR_ACQUIRED;
      bufferSize_ = reinterpret_cast<const DIPROPDWORD*>(header)->dwData;
      buffer_.clear();
      return DI_OK;
    }
    if (property == DIPROP_RANGE) {
      if (kind_ != Kind::kPad) return DIERR_UNSUPPORTED;
      if (header->dwSize != sizeof(DIPROPRANGE)) return DIERR_INVALIDPARAM;
      const auto* range = reinterpret_cast<const DIPROPRANGE*>(header);
      // Equal bounds are accepted and map every raw value to that one number.
      if (range->lMin > range->lMax) return DIERR_INVALIDPARAM;
      int first = 0, last = padShape_.axisCount - 1;
      // By id or by offset the range applies to one axis. DIPH_DEVICE with object 0 applies it to
      // every axis the pad has.
      if (header->dwHow == DIPH_BYID || header->dwHow == DIPH_BYOFFSET) {
        int axis = FindAxis(header->dwHow, header->dwObj);
        if (axis < 0) return DIERR_OBJECTNOTFOUND;
        first = last = axis;
      } else if (header->dwHow != DIPH_DEVICE || header->dwObj != 0) {
        return DIERR_INVALIDPARAM;
      }
      for (int i = first; i <= last; ++i) {
        rangeLow_[i] = range->lMin;
        rangeHigh_[i] = range->lMax;
      }
      return DI_OK;
    }
    return DIERR_UNSUPPORTED;
  }

  HRESULT Acquire() override {
    // Never answers DIERR_INPUTLOST: callers repeat Acquire while it does.
    if (HRESULT hr; TakeFailure(DiCall::kAcquire, FaultKind(kind_), &hr)) return hr;
    // SetDataFormat must come before Acquire.
    if (!format_) return DIERR_INVALIDPARAM;
    if (kind_ == Kind::kPad) {
      PadReading reading;
      if (!source()->ReadPad(padId_, &reading)) {
        acquired_ = false;
        return DIERR_UNPLUGGED;
      }
    }
    if (!HasFocus()) {
      acquired_ = false;
      return DIERR_OTHERAPPHASPRIO;
    }
    // A repeated Acquire with no focus loss in between changes nothing. After a loss it acquires
    // again and records the new loss count.
    if (acquired_ && !LostFocusSinceAcquire()) return DI_NOEFFECT;
    acquired_ = true;
    lossesAtAcquire_ = FocusLosses();
    if (kind_ == Kind::kMouse) {  // what happened before the mouse was ours is not reported
      std::vector<MouseEvent> stale;
      source()->TakeMouseEvents(&stale);
      buffer_.clear();
      overflow_ = false;
    }
    return DI_OK;
  }

  HRESULT Unacquire() override {
    if (!acquired_) return DI_NOEFFECT;
    acquired_ = false;
    return DI_OK;
  }

  HRESULT GetDeviceState(DWORD size, LPVOID data) override {
    // Calls NextStep first, so every keyboard state call advances the source once, including calls
    // that then fail.
    if (kind_ == Kind::kKeyboard) source()->NextStep();
    if (HRESULT hr; TakeFailure(DiCall::kGetDeviceState, FaultKind(kind_), &hr)) return hr;
    if (!data) return E_POINTER;
    // The size is checked only once a format is set. An unacquired device fails in CheckReadable
    // anyway, and Acquire needs a format.
    if (format_ && size != format_->dwDataSize) return DIERR_INVALIDPARAM;
    if (kind_ == Kind::kMouse) return DIERR_UNSUPPORTED;  // the mouse is read buffered
    PadReading reading;
    if (HRESULT hr = CheckReadable(&reading); FAILED(hr)) return hr;
    if (kind_ == Kind::kKeyboard) {
      source()->ReadKeyboard(static_cast<BYTE*>(data));
      return DI_OK;
    }
    auto* state = static_cast<DIJOYSTATE*>(data);
    *state = DIJOYSTATE{};
    LONG* axes[PadReading::kMaxAxes] = {&state->lX,  &state->lY,  &state->lZ,           &state->lRx,
                                        &state->lRy, &state->lRz, &state->rglSlider[0], &state->rglSlider[1]};
    // Axes beyond the pad's count stay 0, and hats beyond it read 0xFFFFFFFF, which means centred.
    // Buttons keep only the pressed bit 0x80.
    for (int i = 0; i < reading.axisCount && i < PadReading::kMaxAxes; ++i)
      *axes[i] = ScaleAxis(reading.axes[i], rangeLow_[i], rangeHigh_[i]);
    for (int i = 0; i < 4; ++i) state->rgdwPOV[i] = i < reading.hatCount ? reading.hats[i] : 0xFFFFFFFFu;
    for (int i = 0; i < reading.buttonCount && i < 32; ++i) state->rgbButtons[i] = reading.buttons[i] & 0x80;
    return DI_OK;
  }

  HRESULT GetDeviceData(DWORD objectDataSize, LPDIDEVICEOBJECTDATA data, DWORD* inOut, DWORD flags) override {
    if (!inOut) return DIERR_INVALIDPARAM;
    // *inOut is zeroed first, so every failure reports no records.
    DWORD wanted = *inOut;
    *inOut = 0;
    if (HRESULT hr; TakeFailure(DiCall::kGetDeviceData, FaultKind(kind_), &hr)) return hr;
    if (objectDataSize != sizeof(DIDEVICEOBJECTDATA)) return DIERR_INVALIDPARAM;
    // A buffer size of 0, the default, means DIPROP_BUFFERSIZE was never set.
    if (bufferSize_ == 0) return DIERR_NOTBUFFERED;
    if (kind_ != Kind::kMouse) return DIERR_UNSUPPORTED;
    if (HRESULT hr = CheckReadable(nullptr); FAILED(hr)) return hr;

    std::vector<MouseEvent> events;
    source()->TakeMouseEvents(&events);
    for (const MouseEvent& e : events) {
      if (buffer_.size() >= bufferSize_) {  // a full buffer loses the newest records
        overflow_ = true;
        continue;
      }
      // Each record takes the next sequence number, and its last field is left 0.
      buffer_.push_back({e.offset, e.data, e.time, sequence_++, 0});
    }
    // With 10 records buffered and wanted = 4, four are copied and, without DIGDD_PEEK, removed,
    // leaving 6. A null data pointer still counts and removes them.
    DWORD count = static_cast<DWORD>(std::min<std::size_t>(wanted, buffer_.size()));
    if (data) std::copy(buffer_.begin(), buffer_.begin() + count, data);
    // An overflow is reported once and then cleared together with the records taken, while a peek
    // keeps it.
    HRESULT result = overflow_ ? DI_BUFFEROVERFLOW : DI_OK;
    if (!(flags & DIGDD_PEEK)) {
      buffer_.erase(buffer_.begin(), buffer_.begin() + count);
      overflow_ = false;
    }
    *inOut = count;
    return result;
  }

  HRESULT SetDataFormat(LPCDIDATAFORMAT format) override {
    if (HRESULT hr; TakeFailure(DiCall::kSetDataFormat, FaultKind(kind_), &hr)) return hr;
    if (!format) return DIERR_INVALIDPARAM;
    if (acquired_) return DIERR_ACQUIRED;
    // Each kind accepts only its own global format object.
    const DIDATAFORMAT* accepted = kind_ == Kind::kKeyboard ? &c_dfDIKeyboard
                                   : kind_ == Kind::kMouse  ? &c_dfDIMouse
                                                            : &c_dfDIJoystick;
    if (format != accepted) return DIERR_INVALIDPARAM;
    format_ = format;
    return DI_OK;
  }

  HRESULT SetCooperativeLevel(HWND window, DWORD flags) override {
    if (HRESULT hr; TakeFailure(DiCall::kSetCooperativeLevel, FaultKind(kind_), &hr)) return hr;
    bool exclusive = flags & DISCL_EXCLUSIVE, nonExclusive = flags & DISCL_NONEXCLUSIVE;
    bool foreground = flags & DISCL_FOREGROUND, background = flags & DISCL_BACKGROUND;
    constexpr DWORD kKnown = DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_BACKGROUND | DISCL_NOWINKEY;
    // Exactly one of exclusive and non-exclusive, and exactly one of foreground and background,
    // must be given, with no unknown bits. For example, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND is
    // accepted with a window.
    if (exclusive == nonExclusive || foreground == background || (flags & ~kKnown)) return DIERR_INVALIDPARAM;
    // Foreground or exclusive use needs a window, because foreground focus is checked on it.
    if (!window && (foreground || exclusive)) return DIERR_INVALIDPARAM;
    if (acquired_) return DIERR_ACQUIRED;
    window_ = window;
    cooperativeLevel_ = flags;
    return DI_OK;
  }

  HRESULT GetDeviceInfo(LPDIDEVICEINSTANCEA instance) override {
    if (!instance) return E_POINTER;
    if (instance->dwSize != sizeof(DIDEVICEINSTANCEA)) return DIERR_INVALIDPARAM;
    *instance = description_;
    return DI_OK;
  }

  HRESULT Poll() override {
    if (HRESULT hr; TakeFailure(DiCall::kPoll, FaultKind(kind_), &hr)) return hr;
    PadReading reading;
    if (HRESULT hr = CheckReadable(&reading); FAILED(hr)) return hr;
    // Succeeds for an acquired pad. An acquired keyboard or mouse answers DI_NOEFFECT.
    return kind_ == Kind::kPad ? DI_OK : DI_NOEFFECT;
  }

 private:
  ~Device() {
    // Closes the pad opened in CreateDevice before releasing the owner, so the source is still
    // reachable for ClosePad.
    if (kind_ == Kind::kPad) source()->ClosePad(padId_);
    owner_->Release();
  }

  InputSource* source() const { return owner_->source(); }
  bool Foreground() const { return cooperativeLevel_ & DISCL_FOREGROUND; }
  // Background devices always count as focused. Foreground ones need both the window and the
  // source to have focus.
  bool HasFocus() const { return !Foreground() || (WindowHasFocus(window_) && source()->Focused()); }
  // The sum of two loss counters. Acquire stores it, and any later change means focus went away at
  // least once.
  unsigned FocusLosses() const { return WindowFocusLosses(window_) + source()->FocusLosses(); }
  bool LostFocusSinceAcquire() const { return Foreground() && FocusLosses() != lossesAtAcquire_; }

  // DI_OK while the device is acquired and its input is still there (a pad's
  // controls then in *reading); the first read after the focus or the pad
  // went away answers DIERR_INPUTLOST and unacquires the device.
  HRESULT CheckReadable(PadReading* reading) {
    if (!acquired_) return DIERR_NOTACQUIRED;
    bool lost = !HasFocus() || LostFocusSinceAcquire();
    if (!lost && kind_ == Kind::kPad) {
      PadReading scratch;
      // A pad that can no longer be read counts as lost input.
      lost = !source()->ReadPad(padId_, reading ? reading : &scratch);
    }
    if (lost) {
      acquired_ = false;
      // Dropping buffered mouse records means nothing from before the loss is reported after the
      // next Acquire.
      buffer_.clear();
      overflow_ = false;
      return DIERR_INPUTLOST;
    }
    return DI_OK;
  }

  int FindAxis(DWORD how, DWORD object) const {
    for (int i = 0; i < padShape_.axisCount; ++i) {
      if (how == DIPH_BYOFFSET && object == kAxes[i].offset) return i;
      // DIPH_BYID matches the axis instance number that EnumObjects reports, and DIPH_BYOFFSET
      // matches the axis's DIJOYSTATE offset.
      if (how == DIPH_BYID && (DIDFT_GETTYPE(object) & DIDFT_AXIS) && DIDFT_GETINSTANCE(object) == static_cast<DWORD>(i))
        return i;
    }
    return -1;
  }

  DirectInput* owner_;
  Kind kind_;
  DIDEVICEINSTANCEA description_;
  int padId_;
  PadReading padShape_;  // the counts of a pad's controls
  const DIDATAFORMAT* format_ = nullptr;
  HWND window_ = nullptr;
  DWORD cooperativeLevel_ = DISCL_NONEXCLUSIVE | DISCL_BACKGROUND;  // until SetCooperativeLevel
  bool acquired_ = false;
  unsigned lossesAtAcquire_ = 0;
  LONG rangeLow_[PadReading::kMaxAxes];
  LONG rangeHigh_[PadReading::kMaxAxes];
  // Stays 0 until DIPROP_BUFFERSIZE sets it. It is the most records buffer_ holds.
  DWORD bufferSize_ = 0;
  std::deque<DIDEVICEOBJECTDATA> buffer_;
  bool overflow_ = false;
  // Increases with each buffered record and is never reset.
  DWORD sequence_ = 0;
};

HRESULT DirectInput::CreateDevice(REFGUID guid, LPDIRECTINPUTDEVICE8A* device, LPUNKNOWN outer) {
  if (!device) return E_POINTER;
  *device = nullptr;
  int padId = 0;
  // Any GUID other than the system keyboard and mouse is treated as a pad instance.
  Kind kind = guid == GUID_SysKeyboard ? Kind::kKeyboard : guid == GUID_SysMouse ? Kind::kMouse : Kind::kPad;
  if (HRESULT hr; TakeFailure(DiCall::kCreateDevice, FaultKind(kind), &hr)) return hr;
  DIDEVICEINSTANCEA description;
  PadReading shape;
  if (kind == Kind::kKeyboard) {
    DescribeKeyboard(&description);
  } else if (kind == Kind::kMouse) {
    DescribeMouse(&description);
  } else {
    // The pad must be decodable, listed by the source, openable and readable now. Each failing
    // step answers DIERR_DEVICENOTREG, and the pad is closed if it was already opened.
    if (!PadIdFromGuid(guid, &padId)) return DIERR_DEVICENOTREG;
    std::vector<PadDescription> pads;
    source_->ListPads(&pads);
    auto it = std::find_if(pads.begin(), pads.end(), [&](const PadDescription& p) { return p.id == padId; });
    if (it == pads.end() || !source_->OpenPad(padId)) return DIERR_DEVICENOTREG;
    if (!source_->ReadPad(padId, &shape)) {
      source_->ClosePad(padId);
      return DIERR_DEVICENOTREG;
    }
    DescribePad(*it, &description);
  }
  *device = new Device(this, kind, description, padId, shape);
  return DI_OK;
}

HRESULT DirectInput::EnumDevices(DWORD deviceType, LPDIENUMDEVICESCALLBACKA callback, LPVOID ref, DWORD flags) {
  if (!callback) return DIERR_INVALIDPARAM;
  if (deviceType > DI8DEVCLASS_GAMECTRL) return DIERR_INVALIDPARAM;
  std::vector<DIDEVICEINSTANCEA> found;
  DIDEVICEINSTANCEA d;
  if (deviceType == DI8DEVCLASS_ALL || deviceType == DI8DEVCLASS_KEYBOARD) {
    DescribeKeyboard(&d);
    found.push_back(d);
  }
  if (deviceType == DI8DEVCLASS_ALL || deviceType == DI8DEVCLASS_POINTER) {
    DescribeMouse(&d);
    found.push_back(d);
  }
  if (deviceType == DI8DEVCLASS_ALL || deviceType == DI8DEVCLASS_GAMECTRL) {
    std::vector<PadDescription> pads;
    source_->ListPads(&pads);  // pads plugged in since the last look are here
    for (const PadDescription& pad : pads) {
      DescribePad(pad, &d);
      found.push_back(d);
    }
  }
  // All descriptions are gathered before the callback runs, so the keyboard, mouse and pads come
  // in that order. DIENUM_STOP ends the listing early.
  for (const DIDEVICEINSTANCEA& instance : found)
    if (callback(&instance, ref) == DIENUM_STOP) break;
  return DI_OK;
}

}  // namespace

// Affects only later DirectInput8Create calls; existing objects keep their source.
void SetInputSource(InputSource* source) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_installed = source;
}

void FailDirectInputCall(DiCall call, DiDevice device, HRESULT result, int times) {
  // A count of zero or below adds nothing.
  if (times <= 0) return;
  std::lock_guard<std::mutex> lock(g_mutex);
  g_failures.push_back({call, device, result, times});
}

void ClearDirectInputFailures() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_failures.clear();
}

}  // namespace platform

HRESULT DirectInput8Create(HINSTANCE instance, DWORD version, REFIID iid, LPVOID* out, LPUNKNOWN outer) {
  using namespace platform;
  if (!out) return E_POINTER;
  *out = nullptr;
  // An injected kCreate failure is answered before the arguments are checked.
  if (HRESULT hr; TakeFailure(DiCall::kCreate, DiDevice::kAny, &hr)) return hr;
  if (!instance) return DIERR_INVALIDPARAM;
  if (version < DIRECTINPUT_VERSION) return DIERR_OLDDIRECTINPUTVERSION;
  if (version > DIRECTINPUT_VERSION) return DIERR_BETADIRECTINPUTVERSION;
  if (!(iid == IID_IDirectInput8A)) return DIERR_NOINTERFACE;
  ListenToWindowFocus();

  InputSource* source;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    // The installed source is read under the lock. The environment script is tried next, and SDL
    // last.
    source = g_installed;
  }
  bool ownsSdl = false;
  if (!source) {
    std::string error;
    source = InputScriptFromEnvironment(&error);
    // Creation falls through to SDL only when there is neither a source nor an error. An error is
    // printed and fails the call.
    if (!source && !error.empty()) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return DIERR_GENERIC;
    }
  }
  if (!source) {
    source = AcquireSdlInput();
    if (!source) return DIERR_GENERIC;
    // Only the SDL source is owned, so only it is released when the DirectInput object goes.
    ownsSdl = true;
  }
  *out = static_cast<IDirectInput8A*>(new DirectInput(source, ownsSdl));
  return DI_OK;
}

/*
 * Gives the DirectInput layer one shared InputSource built on SDL. AcquireSdlInput creates and
 * opens it for the first user and counts users; ReleaseSdlInput closes and deletes it when the
 * count reaches zero. Keyboard reads turn SDL's scancode state into a 256-byte DirectInput key
 * array. Mouse input reaches the source through an SDL event watch that queues events under a
 * mutex until TakeMouseEvents drains them. Pads are listed by SDL instance id and opened with
 * per-id user counts, so all devices on one pad share one SDL_Joystick.
 */
#include "platform/dinput/sdl_input.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/dinput/dinput.h"
#include "platform/dinput/scancode_table.h"

namespace platform {
namespace {

// Mouse events beyond this many pending are dropped until TakeMouseEvents drains the queue.
constexpr std::size_t kMaxPendingMouseEvents = 256;
// Each wheel notch becomes 120 on the Z offset: two notches down (y = -2) give -240, passed as a
// DWORD.
constexpr LONG kWheelDelta = 120;

class SdlInput final : public InputSource {
 public:
  bool Open() {
    // Whether a pad may be read without the focus is the cooperative level's
    // business (focus.h), so SDL keeps the pads' state up to date throughout.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // The watch is added only after the joystick subsystem starts, so a failed Open leaves nothing
    // to undo.
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return false;
    SDL_AddEventWatch(&SdlInput::WatchEvent, this);
    return true;
  }

  void Close() {
    // The watch is removed first so no event is queued during teardown; every open pad is closed
    // whatever its user count.
    SDL_DelEventWatch(&SdlInput::WatchEvent, this);
    for (auto& [id, pad] : joysticks_) SDL_JoystickClose(pad.joystick);
    joysticks_.clear();
    {
      std::lock_guard<std::mutex> lock(mouseMutex_);
      mouseEvents_.clear();
    }
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  }

  void ReadKeyboard(BYTE keys[256]) override {
    // Pumping first brings SDL's key state up to date before it is read.
    SDL_PumpEvents();
    std::memset(keys, 0, 256);
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    for (int sc = 0; sc < count; ++sc) {
      if (!state[sc]) continue;
      // Scancodes without a DirectInput code give 0 and are skipped, so keys[0] is never set.
      if (int dik = DikFromScancode(sc)) keys[dik] = 0x80;
    }
  }

  void TakeMouseEvents(std::vector<MouseEvent>* events) override {
    // Pumping before the lock lets events SDL has not yet delivered pass through the watch and be
    // taken in this same call.
    SDL_PumpEvents();
    std::lock_guard<std::mutex> lock(mouseMutex_);
    events->insert(events->end(), mouseEvents_.begin(), mouseEvents_.end());
    mouseEvents_.clear();
  }

  void ListPads(std::vector<PadDescription>* pads) override {
    SDL_JoystickUpdate();  // notices pads plugged in or out since the last look
    pads->clear();
    int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
      PadDescription pad;
      pad.id = SDL_JoystickGetDeviceInstanceID(i);
      if (pad.id < 0) continue;
      const char* name = SDL_JoystickNameForIndex(i);
      pad.name = name ? name : "Game pad";
      SDL_JoystickGUID guid = SDL_JoystickGetDeviceGUID(i);
      static_assert(sizeof guid.data == sizeof(GUID));
      // The product is SDL's 16-byte joystick GUID copied byte for byte; the static_assert keeps
      // the two sizes equal.
      std::memcpy(&pad.product, guid.data, sizeof(GUID));
      pads->push_back(std::move(pad));
    }
  }

  bool OpenPad(int id) override {
    if (auto it = joysticks_.find(id); it != joysticks_.end()) {
      // Every device opened on a pad adds a user, so ClosePad closes the SDL_Joystick only when
      // the last user goes.
      ++it->second.users;
      return true;
    }
    SDL_JoystickUpdate();
    for (int i = 0, n = SDL_NumJoysticks(); i < n; ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) != id) continue;
      SDL_Joystick* joystick = SDL_JoystickOpen(i);
      // A failed open, or an id that is no longer listed, gives false with nothing recorded.
      if (!joystick) return false;
      joysticks_[id] = {joystick, 1};
      return true;
    }
    return false;
  }

  void ClosePad(int id) override {
    auto it = joysticks_.find(id);
    if (it == joysticks_.end() || --it->second.users > 0) return;
    SDL_JoystickClose(it->second.joystick);
    joysticks_.erase(it);
  }

  bool ReadPad(int id, PadReading* reading) override {
    auto it = joysticks_.find(id);
    if (it == joysticks_.end()) return false;
    SDL_JoystickUpdate();
    SDL_Joystick* joystick = it->second.joystick;
    // An unplugged pad reads as a failure, but its entry stays open until ClosePad.
    if (!SDL_JoystickGetAttached(joystick)) return false;
    *reading = PadReading{};
    // Counts are capped at PadReading's limits, so extra axes, buttons and hats are not read; the
    // axes keep SDL's raw -32768..32767.
    reading->axisCount = SDL_min(SDL_JoystickNumAxes(joystick), PadReading::kMaxAxes);
    for (int i = 0; i < reading->axisCount; ++i) reading->axes[i] = SDL_JoystickGetAxis(joystick, i);
    reading->buttonCount = SDL_min(SDL_JoystickNumButtons(joystick), PadReading::kMaxButtons);
    for (int i = 0; i < reading->buttonCount; ++i)
      reading->buttons[i] = SDL_JoystickGetButton(joystick, i) ? 0x80 : 0;
    reading->hatCount = SDL_min(SDL_JoystickNumHats(joystick), PadReading::kMaxHats);
    for (int i = 0; i < reading->hatCount; ++i) reading->hats[i] = HatAngle(SDL_JoystickGetHat(joystick, i));
    return true;
  }

 private:
  static DWORD HatAngle(Uint8 hat) {
    // Hats give hundredths of a degree clockwise from up, so right-down is 13500; centred or any
    // other value gives 0xFFFFFFFF.
    switch (hat) {
      case SDL_HAT_UP: return 0;
      case SDL_HAT_RIGHTUP: return 4500;
      case SDL_HAT_RIGHT: return 9000;
      case SDL_HAT_RIGHTDOWN: return 13500;
      case SDL_HAT_DOWN: return 18000;
      case SDL_HAT_LEFTDOWN: return 22500;
      case SDL_HAT_LEFT: return 27000;
      case SDL_HAT_LEFTUP: return 31500;
      default: return 0xFFFFFFFFu;
    }
  }

  static int WatchEvent(void* self, SDL_Event* event) {
    static_cast<SdlInput*>(self)->OnEvent(*event);
    return 0;
  }

  void OnEvent(const SDL_Event& e) {
    switch (e.type) {
      case SDL_MOUSEMOTION:
        // Motion is split into separate X and Y events, each only when it is nonzero, with the
        // signed offset carried as a DWORD.
        if (e.motion.xrel) Push(DIMOFS_X, static_cast<DWORD>(e.motion.xrel), e.motion.timestamp);
        if (e.motion.yrel) Push(DIMOFS_Y, static_cast<DWORD>(e.motion.yrel), e.motion.timestamp);
        break;
      case SDL_MOUSEWHEEL: {
        // A flipped wheel is negated so that the sign means the same direction for every device.
        LONG y = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        if (y) Push(DIMOFS_Z, static_cast<DWORD>(y * kWheelDelta), e.wheel.timestamp);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        DWORD offset;
        switch (e.button.button) {
          case SDL_BUTTON_LEFT: offset = DIMOFS_BUTTON0; break;
          case SDL_BUTTON_RIGHT: offset = DIMOFS_BUTTON1; break;
          case SDL_BUTTON_MIDDLE: offset = DIMOFS_BUTTON2; break;
          case SDL_BUTTON_X1: offset = DIMOFS_BUTTON3; break;
          // Other buttons, X2 included, are ignored.
          default: return;
        }
        Push(offset, e.type == SDL_MOUSEBUTTONDOWN ? 0x80 : 0, e.button.timestamp);
        break;
      }
      default:
        break;
    }
  }

  void Push(DWORD offset, DWORD data, DWORD time) {
    std::lock_guard<std::mutex> lock(mouseMutex_);
    // The lock is shared with TakeMouseEvents and Close, which drain the same queue.
    if (mouseEvents_.size() < kMaxPendingMouseEvents) mouseEvents_.push_back({offset, data, time});
  }

  struct OpenJoystick {
    SDL_Joystick* joystick;
    int users;  // devices created on this pad
  };
  std::map<int, OpenJoystick> joysticks_;
  std::mutex mouseMutex_;
  std::vector<MouseEvent> mouseEvents_;
};

std::mutex g_mutex;
SdlInput* g_input = nullptr;
int g_users = 0;

}  // namespace

InputSource* AcquireSdlInput() {
  std::lock_guard<std::mutex> lock(g_mutex);
  // A failed Open prints SDL's error, deletes the source and returns null without counting a user.
  if (g_users == 0) {
    auto* input = new SdlInput;
    if (!input->Open()) {
      std::fprintf(stderr, "DirectInput: SDL cannot read pads: %s\n", SDL_GetError());
      delete input;
      return nullptr;
    }
    g_input = input;
  }
  ++g_users;
  return g_input;
}

void ReleaseSdlInput() {
  std::lock_guard<std::mutex> lock(g_mutex);
  // Releases at zero users are ignored; only the last release closes and deletes the shared
  // source.
  if (g_users == 0 || --g_users > 0) return;
  g_input->Close();
  delete g_input;
  g_input = nullptr;
}

}  // namespace platform

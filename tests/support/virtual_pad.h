#pragma once
// A game pad that exists only inside SDL, with the axes, buttons and hats a
// test asks for, so that the SDL input path reads a pad whose controls the
// test sets (CI machines have no pads). Detached when the object goes.
#include <SDL.h>

namespace vq::test {

class VirtualPad {
 public:
  VirtualPad(int axes, int buttons, int hats, const char* name) {
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return;
    started_ = true;
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = static_cast<Uint16>(axes);
    desc.nbuttons = static_cast<Uint16>(buttons);
    desc.nhats = static_cast<Uint16>(hats);
    desc.name = name;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) return;
    joystick_ = SDL_JoystickOpen(index);
    if (joystick_) id_ = SDL_JoystickInstanceID(joystick_);
  }
  ~VirtualPad() {
    if (joystick_) {
      SDL_JoystickClose(joystick_);
      for (int i = 0, n = SDL_NumJoysticks(); i < n; ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id_) SDL_JoystickDetachVirtual(i);
    }
    if (started_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  bool ok() const { return joystick_ != nullptr; }
  // The values reads see from SDL's next update on.
  void SetAxis(int axis, Sint16 value) { SDL_JoystickSetVirtualAxis(joystick_, axis, value); }
  void SetButton(int button, bool down) { SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0); }
  void SetHat(int hat, Uint8 value) { SDL_JoystickSetVirtualHat(joystick_, hat, value); }

 private:
  bool started_ = false;
  SDL_Joystick* joystick_ = nullptr;
  SDL_JoystickID id_ = -1;
};

}  // namespace vq::test

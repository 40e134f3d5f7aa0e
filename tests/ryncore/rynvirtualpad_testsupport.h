// A gamepad for tests: SDL's virtual joystick, typed as a game controller so
// the mapping database takes it, driven axis by axis and button by button.
#ifndef RYN_TESTS_VIRTUALPAD_SUPPORT_H
#define RYN_TESTS_VIRTUALPAD_SUPPORT_H

#include <SDL.h>

#include <cmath>
#include <string>
#include <vector>

namespace rynTest {

class VirtualPad {
  public:
    struct Rumble {
        Uint16 low;
        Uint16 high;
        bool operator==(const Rumble& o) const { return low == o.low && high == o.high; }
    };

    // canRumble false: a pad without motors.
    explicit VirtualPad(const std::string& name = "Ryn Test Pad", bool canRumble = true)
        : name_(name) {
        SDL_InitSubSystem(SDL_INIT_JOYSTICK);
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = name_.c_str();
        desc.userdata = this;
        desc.Rumble = canRumble ? onRumble : nullptr;
        const int device = SDL_JoystickAttachVirtualEx(&desc);
        joystick_ = device >= 0 ? SDL_JoystickOpen(device) : nullptr;
        id_ = joystick_ != nullptr ? SDL_JoystickInstanceID(joystick_) : -1;
    }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;
    ~VirtualPad() {
        unplug();
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }

    bool plugged() const { return joystick_ != nullptr; }

    // Raw SDL axis values: sticks -32768 to 32767 with y growing downward.
    void stick(SDL_GameControllerAxis x, Sint16 valueX, Sint16 valueY) {
        SDL_JoystickSetVirtualAxis(joystick_, x, valueX);
        SDL_JoystickSetVirtualAxis(joystick_, x + 1, valueY);
    }
    // A stick pushed to a fraction of full tilt (-1 to 1), y growing upward.
    void tilt(SDL_GameControllerAxis x, float fx, float fy) { stick(x, toAxis(fx), toAxis(-fy)); }
    // 0 at rest to 1 fully pulled. The controller layer stretches the
    // joystick axis's whole range onto the trigger's.
    void trigger(SDL_GameControllerAxis which, float pulled) {
        SDL_JoystickSetVirtualAxis(joystick_, which,
                                   static_cast<Sint16>(std::lround(-32768.0 + pulled * 65535.0)));
    }
    void button(SDL_GameControllerButton which, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, which, down ? 1 : 0);
    }

    // Pulled out, as a player unplugs a cable.
    void unplug() {
        if (joystick_ == nullptr) {
            return;
        }
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        for (int device = 0; device < SDL_NumJoysticks(); ++device) {
            if (SDL_JoystickGetDeviceInstanceID(device) == id_) {
                SDL_JoystickDetachVirtual(device);
                break;
            }
        }
    }

    const std::vector<Rumble>& rumbles() const { return rumbles_; }

  private:
    static Sint16 toAxis(float f) {
        return static_cast<Sint16>(std::lround(std::fmax(-1.0f, std::fmin(1.0f, f)) * 32767.0f));
    }
    static int SDLCALL onRumble(void* self, Uint16 low, Uint16 high) {
        static_cast<VirtualPad*>(self)->rumbles_.push_back({low, high});
        return 0;
    }

    std::string name_;
    SDL_Joystick* joystick_ = nullptr;
    SDL_JoystickID id_ = -1;
    std::vector<Rumble> rumbles_;
};

} // namespace rynTest

#endif

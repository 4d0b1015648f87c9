/*
 * Reads one joystick through SDL. Poll is the single place that starts SDL's joystick part, drops
 * an unplugged device and opens another; IsPresent and Name go through it. AxisCount, Axis,
 * Buttons and Hat do not poll: they report the state as of the last update, so a caller must poll
 * first, and again for fresh values.
 */
#include "gui/CSdlJoystick.h"

#include "gui/dialogs/CJoystickSheetDlg.h"

#define SDL_MAIN_HANDLED
#include <SDL2/SDL.h>

#include <algorithm>

namespace {

constexpr double AXIS_FULL = 32767.0;
constexpr int MAX_BUTTONS = 32;

} // namespace

CSdlJoystick::CSdlJoystick(QWidget* parent) : m_parent(parent) {}

// The device is closed before its subsystem stops. SDL counts subsystem starts, so the quit is
// made only when Poll's start succeeded.
CSdlJoystick::~CSdlJoystick() {
    if (m_joystick != nullptr) {
        SDL_JoystickClose(m_joystick);
    }
    if (m_started) {
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
}

bool CSdlJoystick::Poll() {
    if (!m_started) {
        // A failed start leaves m_started false, so the next poll tries again.
        m_started = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
        if (!m_started) {
            return false;
        }
        // Read on demand rather than through an event queue that nothing here drains.
        SDL_JoystickEventState(SDL_IGNORE);
    }
    // With joystick events ignored, this call is what refreshes the values the getters read.
    SDL_JoystickUpdate();
    if (m_joystick != nullptr && !SDL_JoystickGetAttached(m_joystick)) {
        SDL_JoystickClose(m_joystick);
        m_joystick = nullptr;
    }
    if (m_joystick == nullptr && SDL_NumJoysticks() > 0) {
        m_joystick = SDL_JoystickOpen(0);
    }
    return m_joystick != nullptr;
}

bool CSdlJoystick::IsPresent() {
    return Poll();
}

std::string CSdlJoystick::Name() {
    const char* name = Poll() ? SDL_JoystickName(m_joystick) : nullptr;
    return name != nullptr ? name : "Joystick";
}

int CSdlJoystick::AxisCount() {
    return m_joystick != nullptr ? std::max(0, SDL_JoystickNumAxes(m_joystick)) : 0;
}

double CSdlJoystick::Axis(int index) {
    if (m_joystick == nullptr) {
        return 0.0;
    }
    // SDL's range is lopsided: -32768 / 32767 falls just below -1, and the clamp brings it back.
    return std::clamp(SDL_JoystickGetAxis(m_joystick, index) / AXIS_FULL, -1.0, 1.0);
}

std::uint32_t CSdlJoystick::Buttons() {
    if (m_joystick == nullptr) {
        return 0;
    }
    std::uint32_t buttons = 0;
    // Button i becomes bit i, so buttons 0 and 3 held give 9. The limit keeps the shift inside 32
    // bits, and a negative count from an SDL error skips the loop.
    const int count = std::min(SDL_JoystickNumButtons(m_joystick), MAX_BUTTONS);
    for (int i = 0; i < count; ++i) {
        if (SDL_JoystickGetButton(m_joystick, i)) {
            buttons |= 1u << i;
        }
    }
    return buttons;
}

double CSdlJoystick::Hat() {
    if (m_joystick == nullptr || SDL_JoystickNumHats(m_joystick) < 1) {
        return -1.0;
    }
    // Degrees run clockwise from up; a centred hat gives -1, the same as no hat.
    switch (SDL_JoystickGetHat(m_joystick, 0)) {
    case SDL_HAT_UP:
        return 0.0;
    case SDL_HAT_RIGHTUP:
        return 45.0;
    case SDL_HAT_RIGHT:
        return 90.0;
    case SDL_HAT_RIGHTDOWN:
        return 135.0;
    case SDL_HAT_DOWN:
        return 180.0;
    case SDL_HAT_LEFTDOWN:
        return 225.0;
    case SDL_HAT_LEFT:
        return 270.0;
    case SDL_HAT_LEFTUP:
        return 315.0;
    default:
        return -1.0;
    }
}

bool CSdlJoystick::EditAxes(const std::string& name, C3dJoyAxes& axes) {
    CJoystickSheetDlg sheet(name, axes, m_parent);
    if (sheet.exec() != QDialog::Accepted) {
        return false;
    }
    // Written only after OK, so a cancelled sheet leaves the caller's axes untouched.
    axes = sheet.Axes();
    return true;
}

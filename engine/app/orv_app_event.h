/// @file
/// OrvAppEvent, one input or window event as OrvApp hands it out.
#pragma once

#include <cstdint>

/// One event of a frame: a key, a mouse button, the pointer, the wheel, the
/// window's new size or its close button. Fields an event type does not name
/// are 0.
struct OrvAppEvent {
    /// What happened.
    enum Type {
        KEY_DOWN = 1,    ///< key pressed (repeat is 1 when held down and repeated).
        KEY_UP = 2,      ///< key released.
        MOUSE_DOWN = 3,  ///< button pressed at x, y.
        MOUSE_UP = 4,    ///< button released at x, y.
        MOUSE_MOVE = 5,  ///< the pointer moved to x, y.
        WHEEL = 6,       ///< the wheel turned by wheel steps (positive: away from the user).
        RESIZE = 7,      ///< the window's drawable area is now width by height pixels.
        CLOSE = 8        ///< the window's close button, or the session asks the program to end.
    };
    int32_t type;    ///< One of Type.
    int32_t key;     ///< KEY_DOWN, KEY_UP: the key, an OrvApp::Key or a lower-case letter.
    int32_t repeat;  ///< KEY_DOWN: 1 for a repeat of a held key.
    int32_t button;  ///< MOUSE_DOWN, MOUSE_UP: an OrvApp::Button.
    int32_t x;       ///< Mouse events: the pointer in window pixels from the left.
    int32_t y;       ///< Mouse events: the pointer in window pixels from the top.
    int32_t wheel;   ///< WHEEL: the steps turned.
    int32_t width;   ///< RESIZE: the new width in pixels.
    int32_t height;  ///< RESIZE: the new height in pixels.
};

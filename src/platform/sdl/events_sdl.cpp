// SDL events turned into the saver's events, keys into Windows virtual-key numbers.
#include "platform/sdl/foreign_window.h"
#include "platform/sdl/sdl_windows.h"
#include "platform/window.h"

#include <SDL.h>

namespace platform {
namespace {
// Letters, digits and F1-F12 are each contiguous in SDL's numbering, so an offset is enough: F5 is
// 0x70 + 4 = 0x74. 0 means no counterpart, and translateKey drops such a key; the keypad's digits
// are among them.
int virtualKey(SDL_Keycode sym) {
    if (sym >= SDLK_a && sym <= SDLK_z) return 0x41 + (sym - SDLK_a);
    if (sym >= SDLK_0 && sym <= SDLK_9) return 0x30 + (sym - SDLK_0);
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return 0x70 + (sym - SDLK_F1);
    switch (sym) {
    case SDLK_BACKSPACE: return 0x08;
    case SDLK_TAB: return 0x09;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 0x0D;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return 0x10;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return 0x11;
    case SDLK_LALT:
    case SDLK_RALT: return 0x12;
    case SDLK_PAUSE: return 0x13;
    case SDLK_ESCAPE: return 0x1B;
    case SDLK_SPACE: return 0x20;
    case SDLK_PAGEUP: return 0x21;
    case SDLK_PAGEDOWN: return 0x22;
    case SDLK_END: return 0x23;
    case SDLK_HOME: return 0x24;
    case SDLK_LEFT: return 0x25;
    case SDLK_UP: return 0x26;
    case SDLK_RIGHT: return 0x27;
    case SDLK_DOWN: return 0x28;
    case SDLK_INSERT: return 0x2D;
    case SDLK_DELETE: return 0x2E;
    default: return 0;
    }
}

// Alt chords and F10 are the system keys: they close a full-screen saver.
bool isSystemKey(const SDL_KeyboardEvent& key) {
    return (key.keysym.mod & KMOD_ALT) != 0 || key.keysym.sym == SDLK_LALT || key.keysym.sym == SDLK_RALT ||
           key.keysym.sym == SDLK_F10;
}

bool translateKey(const SDL_KeyboardEvent& key, Event& out) {
    const bool down = key.type == SDL_KEYDOWN;
    // Only the press becomes a SystemKey. The release goes on below as an ordinary KeyUp: 0x12 for
    // Alt, 0x79 for F10.
    if (down && isSystemKey(key)) {
        out.type = EventType::SystemKey;
        return true;
    }
    int vk = virtualKey(key.keysym.sym);
    if (vk == 0) return false;
    out.type = down ? EventType::KeyDown : EventType::KeyUp;
    out.key = vk;
    return true;
}

// The answer says whether the event is to be delivered. `out` may already be changed when it is
// false, which is why waitEvent starts each event afresh.
bool translateWindowEvent(const SDL_WindowEvent& in, Event& out) {
    switch (in.event) {
    // Focus passing between the saver's own windows is not the saver's losing it.
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        out.type = EventType::FocusGained;
        return sdlIsPrimaryWindow(in.windowID);
    case SDL_WINDOWEVENT_FOCUS_LOST:
        out.type = EventType::FocusLost;
        // A loss is also held back while sdlWindowsJustRebuilt() says so; a gain has no such
        // condition.
        return sdlIsPrimaryWindow(in.windowID) && !sdlWindowsJustRebuilt();
    case SDL_WINDOWEVENT_CLOSE: out.type = EventType::CloseRequested; return true;
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        SDL_Window* window = SDL_GetWindowFromID(in.windowID);
        out.type = EventType::Resized;
        out.x = in.data1;
        out.y = in.data2;
        // The event carries window units, while drawing needs pixels: on a display scaled by two,
        // 800x600 becomes 1600x1200. The event's own numbers remain if the window is already gone.
        if (window) SDL_GL_GetDrawableSize(window, &out.x, &out.y);
        return true;
    }
    default: return false;
    }
}

bool translate(const SDL_Event& in, Event& out) {
    switch (in.type) {
    case SDL_QUIT:
        out.type = EventType::CloseRequested;
        return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return translateKey(in.key, out);
    case SDL_MOUSEMOTION: {
        // On the desktop's coordinates: the pointer crossing from one
        // display's window into the next has moved a pixel, not a screen.
        out.type = EventType::PointerMove;
        out.x = in.motion.x;
        out.y = in.motion.y;
        int left = 0, top = 0;
        // A pointer at x 5 in a window whose left edge is at 1920 is reported at 1925. Without a
        // window the offset stays 0.
        if (SDL_Window* window = SDL_GetWindowFromID(in.motion.windowID)) SDL_GetWindowPosition(window, &left, &top);
        out.x += left;
        out.y += top;
        return true;
    }
    case SDL_DISPLAYEVENT:
        // Only passed on to the window code; the caller of waitEvent gets no event for it.
        if (in.display.event == SDL_DISPLAYEVENT_CONNECTED || in.display.event == SDL_DISPLAYEVENT_DISCONNECTED)
            sdlDisplaysChanged();
        return false;
    case SDL_MOUSEBUTTONDOWN:
        out.type = EventType::PointerButton;
        return true;
    case SDL_WINDOWEVENT: return translateWindowEvent(in.window, out);
    default:
        return false;
    }
}
}  // namespace

bool waitEvent(Event& event, int timeoutMs) {
    // Asked before the queue, once a call: while the window stays lost, each call answers
    // CloseRequested at once and reads no SDL event.
    if (foreignWindowLost()) {
        // The window went away under us (XScreenSaver's unblank): a quiet close.
        event = Event{};
        event.type = EventType::CloseRequested;
        return true;
    }
    SDL_Event raw;
    std::uint32_t start = SDL_GetTicks();
    for (;;) {
        // Events that translate to nothing use up the same timeout: after one at 30 ms of 100, 70
        // remain. The unsigned subtraction stays right when SDL's tick count wraps.
        int left = timeoutMs - static_cast<int>(SDL_GetTicks() - start);
        if (left < 0) left = 0;
        // With no time left the queue is still polled, so events already waiting are not missed;
        // the loop then ends at the first one that translates or when the queue is empty.
        int got = left > 0 ? SDL_WaitEventTimeout(&raw, left) : SDL_PollEvent(&raw);
        if (!got) return false;
        event = Event{};
        if (translate(raw, event)) return true;
    }
}

}  // namespace platform

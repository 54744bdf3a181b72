// key_table.h: the keys pressed and held, by Windows virtual-key number.
//
// Key-down (also auto-repeat) records a press, which whoever acts on the key
// consumes: one key-down gives one action, several between two ticks give
// one, and a held key repeats at the keyboard's rate. Key-up ends only the
// held state, so a tap released before the next tick (remote desktops,
// on-screen keyboards, fast typists, a slow frame) still acts. A press nobody
// acted on is dropped at the end of the tick after its key went up, so it
// cannot act long after, in another mode.
#pragma once

#include <array>

constexpr int VK_TAB_KEY = 0x09;
constexpr int VK_RETURN_KEY = 0x0D;
constexpr int VK_ESCAPE_KEY = 0x1B;
constexpr int VK_SPACE_KEY = 0x20;
constexpr int VK_PRIOR_KEY = 0x21;  // Page Up
constexpr int VK_NEXT_KEY = 0x22;   // Page Down
constexpr int VK_LEFT_KEY = 0x25;
constexpr int VK_UP_KEY = 0x26;
constexpr int VK_RIGHT_KEY = 0x27;
constexpr int VK_DOWN_KEY = 0x28;
constexpr int VK_F1_KEY = 0x70;
constexpr int VK_F4_KEY = 0x73;
constexpr int VK_F6_KEY = 0x75;
constexpr int VK_F8_KEY = 0x77;

struct KeyTable {
    std::array<bool, 256> pressed{}, held{}, stale{};

    void press(int key) {
        if (!valid(key)) return;
        pressed[key] = held[key] = true;
        stale[key] = false;
    }
    void release(int key) {
        if (valid(key)) held[key] = false;
    }
    // Pressed and not yet acted on, or held.
    bool isDown(int key) const { return valid(key) && (pressed[key] || held[key]); }
    // True when the key was pressed since it was last acted on; the press is used up.
    bool consume(int key) {
        if (!valid(key) || !pressed[key]) return false;
        pressed[key] = stale[key] = false;
        return true;
    }
    // After each tick's keys: a released key's press left over from the tick before goes.
    void endTick() {
        for (std::size_t key = 0; key < pressed.size(); ++key) {
            if (!pressed[key] || held[key]) continue;
            if (stale[key]) pressed[key] = stale[key] = false;
            else stale[key] = true;
        }
    }
    void clear() {
        pressed.fill(false);
        held.fill(false);
        stale.fill(false);
    }

private:
    static bool valid(int key) { return key >= 0 && key < 256; }
};

// key_table.h: the keys that are down, by Windows virtual-key number.
//
// Key-down (also auto-repeat) sets a flag, key-up clears it. Whoever acts on a
// key clears its flag, so one key-down gives one action and a held key repeats
// at the keyboard's rate.
#pragma once

#include <array>

constexpr int VK_RETURN_KEY = 0x0D;
constexpr int VK_ESCAPE_KEY = 0x1B;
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
    std::array<bool, 256> down{};

    void press(int key) {
        if (key >= 0 && key < 256) down[key] = true;
    }
    void release(int key) {
        if (key >= 0 && key < 256) down[key] = false;
    }
    bool isDown(int key) const { return key >= 0 && key < 256 && down[key]; }
    // True when the key was down; the flag is cleared.
    bool consume(int key) {
        if (!isDown(key)) return false;
        down[key] = false;
        return true;
    }
    void clear() { down.fill(false); }
};

extern KeyTable keyTable;

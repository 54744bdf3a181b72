// shown_items.h: what the shows side by side have on screen, so that two of
// them in the same mode pick different items: each mode holds what it shows
// (or is about to) under itself and a slot, and asks before it takes an
// item whether another one holds it. One list is shared by all the shows of
// a run; a show alone has one of its own.
#pragma once

#include <map>
#include <string>
#include <utility>

class ShownItems {
public:
    void hold(const void* holder, int slot, const std::string& item) {
        if (item.empty()) held.erase({holder, slot});
        else held[{holder, slot}] = item;
    }
    void drop(const void* holder, int slot) { held.erase({holder, slot}); }
    void dropAll(const void* holder) {
        for (auto it = held.begin(); it != held.end();) it = it->first.first == holder ? held.erase(it) : std::next(it);
    }
    bool heldByAnother(const void* holder, const std::string& item) const {
        for (const auto& [key, value] : held)
            if (key.first != holder && value == item) return true;
        return false;
    }
    // What `holder` holds in `slot`; empty when nothing.
    std::string heldIn(const void* holder, int slot) const {
        auto it = held.find({holder, slot});
        return it == held.end() ? std::string() : it->second;
    }

private:
    std::map<std::pair<const void*, int>, std::string> held;
};

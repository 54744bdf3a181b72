/*
 * Keeps one array split at `cursor`: entries before it are taken this round, those from it on are
 * still to come in random order. `recall` has to run before the `add` calls it should affect, and
 * `listingDone` after the last of them; until then `next` repeats pictures rather than start a new
 * round. Taking an entry only moves the cursor, while `shown` is what marks it in the record.
 */
#include "modes/shuffle_order.h"

#include "modes/shown_record.h"

#include <algorithm>
#include <utility>

ShuffleOrder::ShuffleOrder(std::string record) : recordPath(std::move(record)), random(std::random_device{}()) {}

void ShuffleOrder::recall(const std::vector<std::uint64_t>& shown) {
    for (std::uint64_t hash : shown) recalled.insert(hash);
}

void ShuffleOrder::add(std::uint32_t slot, std::uint64_t hash) {
    entries.push_back({slot, hash});
    // Erasing uses the mark up, so a second entry with the same hash is placed among the unseen.
    if (recalled.erase(hash)) {
        // Shown in an earlier run: among the taken, so not before the others.
        shownThisRound.insert(hash);
        // The newcomer takes the first unseen place and that entry moves to the end: with A taken
        // and B, C unseen, a recalled D gives A, D, C, B and a cursor of 2.
        std::swap(entries.back(), entries[cursor]);
        ++cursor;
        return;
    }
    // The range includes the newcomer's own place, so it may stay last.
    std::uniform_int_distribution<std::size_t> place(cursor, entries.size() - 1);
    std::swap(entries.back(), entries[place(random)]);
}

std::optional<std::uint32_t> ShuffleOrder::replaceRandomUnseen(std::uint64_t hash) {
    if (cursor >= entries.size()) return std::nullopt;
    std::uniform_int_distribution<std::size_t> place(cursor, entries.size() - 1);
    Entry& entry = entries[place(random)];
    entry.hash = hash;
    return entry.slot;
}

void ShuffleOrder::listingDone() {
    done = true;
    // Nothing left over means the record needs no rewriting.
    if (recalled.empty()) return;
    recalled.clear();
    save();
}

std::optional<std::uint32_t> ShuffleOrder::next() {
    if (entries.empty()) return std::nullopt;
    if (cursor >= entries.size()) {
        if (!done) {
            // Everything listed so far is taken; more is coming.
            std::uniform_int_distribution<std::size_t> any(0, entries.size() - 1);
            // The cursor stays put, so a picture added later is still found as unseen.
            return entries[any(random)].slot;
        }
        const std::uint64_t last = entries[cursor - 1].hash;
        std::shuffle(entries.begin(), entries.end(), random);
        // The new round does not begin with the photo the old one ended with.
        if (entries.size() > 1 && entries.front().hash == last) {
            std::uniform_int_distribution<std::size_t> other(1, entries.size() - 1);
            std::swap(entries.front(), entries[other(random)]);
        }
        cursor = 0;
        shownThisRound.clear();
        save();
    }
    return entries[cursor++].slot;
}

void ShuffleOrder::shown(std::uint64_t hash) {
    // Only a hash new to this round causes a write.
    if (shownThisRound.insert(hash).second) save();
}

std::vector<std::uint64_t> ShuffleOrder::recorded() const {
    std::vector<std::uint64_t> all(shownThisRound.begin(), shownThisRound.end());
    // Without these, a save during the listing would lose the marks of pictures not yet listed.
    all.insert(all.end(), recalled.begin(), recalled.end());
    return all;
}

void ShuffleOrder::save() const {
    // A small local file (eight bytes a picture), replaced whole.
    if (!recordPath.empty()) writeShownRecord(recordPath, recorded());
}

// shuffle_order.h: the order a source's pictures are shown in, shuffled,
// every picture once before any again, remembered across runs.
//
// The owner keeps its pictures in a list of its own (a folder's paths, a
// feed's items) and hands each here as its place in that list and a hash of
// what names it. The order is in memory; what has been shown this round is
// kept in a record file of the disk cache folder (shown_record.h), so that
// the next run goes on with the pictures not yet shown: added ones join
// them, deleted ones drop out of the record, and once all have been shown a
// new round begins in a new order. A picture counts as shown when the owner
// says so (its turn began), not when it was taken to be loaded: one loaded
// but never shown, because the run ended, is still to come. Window thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

class ShuffleOrder {
public:
    // `record`: the record file's path (empty: nothing remembered).
    explicit ShuffleOrder(std::string record = {});

    // The hashes the record says were shown this round (read on the loader).
    void recall(const std::vector<std::uint64_t>& shown);
    // A picture listed: among the shown when the record says so, else at a
    // random place among those not yet taken this round.
    void add(std::uint32_t slot, std::uint64_t hash);
    // For a list that keeps a sample: a random picture not yet taken gives
    // its place to `hash`; the slot it had, which the owner fills anew.
    std::optional<std::uint32_t> replaceRandomUnseen(std::uint64_t hash);
    // Every picture the owner will list is in: those of the record never
    // met are gone, and leave it.
    void listingDone();

    // The next slot to load. When every picture has been taken this round
    // a new round begins in a new order, unless the listing goes on: then a
    // shown one comes again, and the round waits for the rest. Nothing when
    // there are no pictures.
    std::optional<std::uint32_t> next();
    // The picture `hash`'s turn began: the record is written (atomically).
    void shown(std::uint64_t hash);
    // Pictures not yet taken this round.
    std::size_t unseen() const { return entries.size() - cursor; }
    std::size_t size() const { return entries.size(); }
    // What the record holds now: shown this round, and (while the listing
    // goes on) the record's own not yet met.
    std::vector<std::uint64_t> recorded() const;
    // The memory the order holds beside the owner's list.
    std::size_t heapBytes() const { return entries.capacity() * sizeof(Entry) + shownThisRound.size() * 32; }

private:
    struct Entry {
        std::uint32_t slot;
        std::uint64_t hash;
    };
    void save() const;

    std::string recordPath;
    std::vector<Entry> entries;  // entries[0, cursor) taken this round
    std::size_t cursor = 0;
    std::unordered_set<std::uint64_t> recalled;  // the record's, not yet listed
    std::unordered_set<std::uint64_t> shownThisRound;
    bool done = false;
    std::mt19937_64 random;
};

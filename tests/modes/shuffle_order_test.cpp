// The shuffle that remembers: its record file, and the order over runs.
#include "modes/shown_record.h"
#include "modes/shuffle_order.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace {
namespace fs = std::filesystem;

// One run over `count` pictures: the record read, all listed, `show` of them shown.
std::vector<std::uint32_t> runOver(const std::string& record, std::uint32_t count, int show) {
    ShuffleOrder order(record);
    order.recall(readShownRecord(record));
    for (std::uint32_t i = 0; i < count; ++i) order.add(i, nameHash("/photos/" + std::to_string(i) + ".jpg"));
    order.listingDone();
    std::vector<std::uint32_t> shown;
    for (int i = 0; i < show; ++i) {
        const std::uint32_t slot = *order.next();
        order.shown(nameHash("/photos/" + std::to_string(slot) + ".jpg"));
        shown.push_back(slot);
    }
    return shown;
}

TEST(ShownRecord, AGigabyteRecordIsReadNoFurtherThanARecordCanBe) {
    const std::string path = shownRecordPath("folder /huge");
    ASSERT_TRUE(writeShownRecord(path, {1}));
    fs::resize_file(path, std::uintmax_t{1} << 30);  // sparse: costs no disk
    EXPECT_TRUE(readShownRecord(path).empty());
    // And the order over it starts afresh, then writes a good record again.
    const std::vector<std::uint32_t> all = runOver(path, 20, 20);
    EXPECT_EQ(std::set<std::uint32_t>(all.begin(), all.end()).size(), 20u);
    EXPECT_LT(fs::file_size(path), 1000u);
}

TEST(ShuffleOrder, RunsGoOnWithWhatIsNotYetShownAndANewRoundComesInANewOrder) {
    const std::string record = shownRecordPath("folder /rounds");
    std::vector<std::uint32_t> firstRound;
    for (int run = 0; run < 5; ++run) {
        const std::vector<std::uint32_t> shown = runOver(record, 100, 20);
        firstRound.insert(firstRound.end(), shown.begin(), shown.end());
    }
    EXPECT_EQ(std::set<std::uint32_t>(firstRound.begin(), firstRound.end()).size(), 100u) << "no picture twice";
    std::vector<std::uint32_t> secondRound;
    for (int run = 0; run < 5; ++run) {
        const std::vector<std::uint32_t> shown = runOver(record, 100, 20);
        secondRound.insert(secondRound.end(), shown.begin(), shown.end());
    }
    EXPECT_EQ(std::set<std::uint32_t>(secondRound.begin(), secondRound.end()).size(), 100u);
    EXPECT_NE(firstRound, secondRound) << "a new order";
    // A few bytes a picture.
    EXPECT_LE(fs::file_size(record), 24u + 8u * 100u);
}

TEST(ShuffleOrder, AListingThatGoesOnWaitsForTheRestBeforeANewRound) {
    const std::string record = shownRecordPath("folder /listing");
    runOver(record, 10, 10);  // all ten shown: the record holds them all
    ShuffleOrder order(record);
    order.recall(readShownRecord(record));
    for (std::uint32_t i = 0; i < 10; ++i) order.add(i, nameHash("/photos/" + std::to_string(i) + ".jpg"));
    EXPECT_EQ(order.unseen(), 0u) << "all shown before";
    order.add(10, nameHash("/photos/new.jpg"));
    EXPECT_EQ(order.unseen(), 1u);
    EXPECT_EQ(order.next(), 10u) << "the one added comes first";
    // Two "processes" writing the one record in turn: each write is whole.
    ShuffleOrder other(record);
    for (std::uint32_t i = 0; i < 50; ++i) {
        (i % 2 ? order : other).shown(nameHash("/photos/x" + std::to_string(i)));
        const std::vector<std::uint64_t> read = readShownRecord(record);
        ASSERT_FALSE(read.empty()) << i;
    }
}
}  // namespace

// The record of what a source has shown: read back as written, and anything
// that is not a good record of that very source read as a fresh start.
#include "modes/shown_record.h"
#include "platform/files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
TEST(ShownRecord, ARecordThatIsNotAGoodOneOfItsSourceIsAFreshStart) {
    const std::string path = shownRecordPath("folder /photos");
    ASSERT_TRUE(writeShownRecord(path, {1, 2, 3}));
    EXPECT_EQ(readShownRecord(path), (std::vector<std::uint64_t>{1, 2, 3}));
    const std::string good = *platform::readFile(path, 1000);
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string otherVersion = good;
    otherVersion[8] = 2;
    std::string longer = good + std::string(8, 'x');
    const Case cases[] = {
        {"empty", ""},
        {"cut in its header", good.substr(0, 10)},
        {"cut in its hashes", good.substr(0, good.size() - 3)},
        {"a count the file does not hold", longer},
        {"another version", otherVersion},
        {"words", "not a record at all, just words"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(platform::replaceFile(path, c.bytes, false));
        EXPECT_TRUE(readShownRecord(path).empty()) << c.what;
    }
    // Another source's record under this one's name: not taken as its own.
    const std::string other = shownRecordPath("folder /other");
    ASSERT_TRUE(writeShownRecord(other, {7}));
    ASSERT_TRUE(platform::replaceFile(path, *platform::readFile(other, 1000), false));
    EXPECT_TRUE(readShownRecord(path).empty());
    EXPECT_NE(shownRecordPath("folder /photos"), shownRecordPath("feed /photos"));
    EXPECT_TRUE(readShownRecord(shownRecordPath("folder /never")).empty()) << "missing";
}
}  // namespace

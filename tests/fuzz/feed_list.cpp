// The feed list file as a user may have written it.
#include "content/feed_list.h"
#include "fuzz_files.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    setFeedListPath(writeFuzzFile("tarvo_feeds.txt", data, size));
    for (const auto& entry : readFeedEntries())
        if (entry.name.empty()) __builtin_trap();
    readPopularTags();
    return 0;
}

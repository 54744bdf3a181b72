// A feed document through the real parser (with its retries as Windows-1252
// and in recovery mode): articles, a tag's photos or a picture feed by the first byte.
#include "content/feed_parse.h"
#include "fuzz_files.h"
#include "io/web_address.h"
#include "text/utf8.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    std::string path = writeFuzzFile("feed.xml", data + 1, size - 1);
    LoadedFeed feed = loadFeed(path, static_cast<FeedKind>(data[0] % 3));
    if (feed.items.size() > 1000 || validUtf8(feed.title) != feed.title) __builtin_trap();
    for (const auto& item : feed.items)
        for (const auto& [field, text] : item)
            if (validUtf8(text) != text) __builtin_trap();
    // A picture feed names pictures on the web only.
    if (data[0] % 3 == 2)
        for (const auto& item : feed.items)
            if (!io::isWebAddress(item.at(ItemField::ImageUrl))) __builtin_trap();
    return 0;
}

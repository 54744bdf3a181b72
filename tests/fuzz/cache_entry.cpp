// A disk cache entry as another process, a crash or a full disk may have left it.
#include "fuzz_files.h"
#include "io/web_cache.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string path = writeFuzzFile("entry", data, size);
    auto body = io::testing::readCacheEntry(path, "http://127.0.0.1/feed.xml");
    if (body && body->size() > size) __builtin_trap();
    return 0;
}

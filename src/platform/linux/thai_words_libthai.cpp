#include "platform/thai_words.h"

#include <thai/thbrk.h>
#include <thai/thwbrk.h>

#include <mutex>
#include <string>

namespace platform {

std::vector<std::size_t> thaiWordStarts(std::u32string_view thai) {
    // Loading the dictionary takes a while: once, kept to the end. libthai says
    // nothing of threads, so one search at a time.
    static std::mutex lock;
    static ThBrk* const breaker = th_brk_new(nullptr);
    std::vector<std::size_t> starts;
    if (breaker == nullptr || thai.empty()) return starts;
    // libthai reads up to the first U+0000, which a run of Thai never holds.
    std::wstring wide(thai.begin(), thai.end());
    std::vector<int> positions(thai.size());
    int count = 0;
    {
        std::lock_guard<std::mutex> hold(lock);
        count = th_brk_wc_find_breaks(breaker, wide.c_str(), positions.data(), positions.size());
    }
    for (int i = 0; i < count; ++i) {
        if (positions[i] <= 0 || static_cast<std::size_t>(positions[i]) >= thai.size()) continue;
        auto at = static_cast<std::size_t>(positions[i]);
        if (starts.empty() || starts.back() < at) starts.push_back(at);
    }
    return starts;
}

}  // namespace platform

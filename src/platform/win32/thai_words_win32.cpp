#include "platform/thai_words.h"

#include <windows.h>
#include <usp10.h>

#include <string>

namespace platform {

std::vector<std::size_t> thaiWordStarts(std::u32string_view thai) {
    std::vector<std::size_t> starts;
    if (thai.empty() || thai.size() > 0x7FFFFFF) return starts;
    // The Thai block is in the Basic Multilingual Plane: one UTF-16 unit a
    // character, so the units' places are the characters' places.
    std::wstring wide;
    wide.reserve(thai.size());
    for (char32_t c : thai) wide.push_back(c < 0x10000 && (c < 0xD800 || c > 0xDFFF) ? static_cast<wchar_t>(c) : L'\xFFFD');
    const int length = static_cast<int>(wide.size());
    // The items of one script each (Thai letters, Thai digits), then each
    // item's breaks from Uniscribe, which knows Thai words.
    const int maxItems = length < 2 ? 2 : length;
    std::vector<SCRIPT_ITEM> items(static_cast<std::size_t>(maxItems) + 1);
    int itemCount = 0;
    if (ScriptItemize(wide.c_str(), length, maxItems, nullptr, nullptr, items.data(), &itemCount) != S_OK) return starts;
    std::vector<SCRIPT_LOGATTR> attributes(wide.size());
    for (int k = 0; k < itemCount; ++k) {
        const int from = items[k].iCharPos, to = items[k + 1].iCharPos;
        if (from < 0 || to > length || from >= to) continue;
        if (ScriptBreak(wide.c_str() + from, to - from, &items[k].a, attributes.data() + from) != S_OK) return {};
    }
    for (int i = 1; i < length; ++i)
        if (attributes[i].fSoftBreak) starts.push_back(static_cast<std::size_t>(i));
    return starts;
}

}  // namespace platform

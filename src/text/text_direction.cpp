#include "text/text_direction.h"

#include "text/utf8.h"

#include <fribidi.h>

#include <vector>

namespace {
// A paragraph's first strong character comes long before this; the views
// never draw more of a description than about a thousand characters.
constexpr std::size_t kLooked = 4096;
}  // namespace

bool readsRightToLeft(std::string_view utf8) {
    const std::u32string text = decodeUtf8(utf8, kLooked);
    if (text.empty()) return false;
    std::vector<FriBidiCharType> types(text.size());
    fribidi_get_bidi_types(reinterpret_cast<const FriBidiChar*>(text.data()), static_cast<FriBidiStrIndex>(text.size()),
                           types.data());
    return fribidi_get_par_direction(types.data(), static_cast<FriBidiStrIndex>(text.size())) == FRIBIDI_PAR_RTL;
}

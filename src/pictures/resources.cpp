/*
 * Looks up a built-in resource by number and type, and returns a view straight onto the static
 * bytes, so nothing is copied.
 */
#include "pictures/resources.h"

#include <cstddef>

// Generated at build time from resources/background.tga.
extern const unsigned char backgroundTgaBytes[];
extern const std::size_t backgroundTgaSize;

std::optional<std::string_view> findResource(int id, const std::string& type) {
    if (id == 106 && type == "IDL_TGA")
        return std::string_view(reinterpret_cast<const char*>(backgroundTgaBytes), backgroundTgaSize);
    return std::nullopt;
}

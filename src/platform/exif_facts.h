// exif_facts.h: what a photo's EXIF block says about showing it.
//
// Phones and cameras store a photo as the sensor saw it and say in EXIF how
// to turn it upright, and when it was taken. Read through libexif, from the
// JPEG's APP1 segment or the WebP's EXIF chunk alone: never the whole file.
#pragma once

#include "platform/platform.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct ExifFacts {
    int orientation = 1;             // 1-8 as EXIF numbers them; anything else reads as 1
    std::optional<LocalTime> taken;  // DateTimeOriginal, else DateTimeDigitized, else DateTime; only a real date
};

// From a JPEG's bytes (its APP1 Exif block) or a WebP's (its EXIF chunk),
// with `allowHeif` a HEIF's date (its orientation is left to the decoder,
// which applies the container's own); the defaults for anything else, for a
// picture without one, and for a broken block.
ExifFacts readExifFacts(const std::string& bytes, bool allowHeif = false);
// From an EXIF block that starts "Exif\0\0" (a HEIF's, say); the defaults
// for anything else.
ExifFacts readExifBlock(std::string_view block);

// EXIF's "YYYY:MM:DD HH:MM:SS", when it names a real moment.
std::optional<LocalTime> parseExifDate(const std::string& text);

}  // namespace platform

// The EXIF reader on any bytes: the marker walk, libexif on whatever segment
// it finds, and the date's parse. Whatever comes in, the facts are in range.
#include "io/exif_facts.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const io::ExifFacts facts = io::readExifFacts(bytes);
    if (facts.orientation < 1 || facts.orientation > 8) __builtin_trap();
    if (facts.taken && (facts.taken->month < 1 || facts.taken->month > 12 || facts.taken->day < 1 ||
                        facts.taken->day > 31 || facts.taken->hour > 23 || facts.taken->minute > 59 ||
                        facts.taken->second > 59))
        __builtin_trap();
    io::parseExifDate(bytes);
    return 0;
}

// EXIF through libexif; the JPEG markers before it are walked here, so that
// libexif is given the one segment it reads.
#include "platform/exif_facts.h"

#include "platform/image_decode.h"
#include "platform/picture_codecs.h"

#include <libexif/exif-data.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

namespace platform {
namespace {
// The APP1 segment's payload that starts "Exif\0\0", or nothing. Markers are
// walked from the start of the file up to the first scan: EXIF comes before
// the picture's data, so the walk never reads the picture itself.
std::optional<std::string_view> exifSegment(const std::string& bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) return std::nullopt;
    std::size_t at = 2;
    // Each segment takes at least two bytes, so the walk ends within the file;
    // the count bounds it further for a file of empty segments.
    for (int segments = 0; segments < 1024; ++segments) {
        if (at >= size || data[at] != 0xFF) return std::nullopt;
        while (at < size && data[at] == 0xFF) ++at;  // fill bytes
        if (at >= size) return std::nullopt;
        const unsigned char marker = data[at++];
        if (marker == 0xDA || marker == 0xD9) return std::nullopt;       // the scan or the end: no EXIF
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // markers without a length
        if (at + 2 > size) return std::nullopt;
        const std::size_t length = static_cast<std::size_t>(data[at]) << 8 | data[at + 1];
        if (length < 2 || at + length > size) return std::nullopt;  // a segment cut short is not read
        const std::size_t payload = at + 2, payloadSize = length - 2;
        if (marker == 0xE1 && payloadSize >= 6 && std::memcmp(data + payload, "Exif\0\0", 6) == 0)
            return std::string_view(bytes).substr(payload, payloadSize);
        at += length;
    }
    return std::nullopt;
}

// A WebP's EXIF chunk: RIFF chunks are walked (each a name, a little-endian
// length and its bytes, padded to an even length) until one named "EXIF".
// Its payload is the TIFF data, which some writers put after "Exif\0\0":
// given back with that header either way, as libexif reads it.
std::optional<std::string> webpExif(const std::string& bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WEBP", 4) != 0) return std::nullopt;
    constexpr std::size_t kMostExif = 1u << 20;
    std::size_t at = 12;
    for (int chunks = 0; chunks < 4096 && at + 8 <= size; ++chunks) {
        const std::size_t length = std::size_t{data[at + 4]} | std::size_t{data[at + 5]} << 8 |
                                   std::size_t{data[at + 6]} << 16 | std::size_t{data[at + 7]} << 24;
        const std::size_t payload = at + 8;
        if (length > size - payload) return std::nullopt;  // cut short
        if (std::memcmp(data + at, "EXIF", 4) == 0) {
            if (length > kMostExif) return std::nullopt;
            std::string block = bytes.substr(payload, length);
            if (block.compare(0, 6, std::string("Exif\0\0", 6)) == 0) return block;
            return std::string("Exif\0\0", 6) + block;
        }
        at = payload + length + (length & 1);
    }
    return std::nullopt;
}

struct ExifDataFree {
    void operator()(ExifData* data) const { exif_data_unref(data); }
};

std::optional<LocalTime> dateOf(ExifData* data, ExifIfd ifd, ExifTag tag) {
    ExifEntry* entry = exif_content_get_entry(data->ifd[ifd], tag);
    if (!entry || entry->format != EXIF_FORMAT_ASCII || !entry->data) return std::nullopt;
    // The text need not end in a zero byte.
    const char* text = reinterpret_cast<const char*>(entry->data);
    return parseExifDate(std::string(text, std::find(text, text + entry->size, '\0')));
}

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }
}  // namespace

std::optional<LocalTime> parseExifDate(const std::string& text) {
    // Exactly "YYYY:MM:DD HH:MM:SS", digits where digits go; a camera that
    // does not know the date writes spaces or zeros, which are no date.
    static const char pattern[] = "dddd:dd:dd dd:dd:dd";
    if (text.size() < sizeof pattern - 1) return std::nullopt;
    for (std::size_t i = 0; i + 1 < sizeof pattern; ++i) {
        const char c = text[i];
        if (pattern[i] == 'd' ? (c < '0' || c > '9') : c != pattern[i]) return std::nullopt;
    }
    auto number = [&](std::size_t at, std::size_t digits) {
        int value = 0;
        for (std::size_t i = 0; i < digits; ++i) value = value * 10 + (text[at + i] - '0');
        return value;
    };
    LocalTime time;
    time.year = number(0, 4);
    time.month = number(5, 2);
    time.day = number(8, 2);
    time.hour = number(11, 2);
    time.minute = number(14, 2);
    time.second = number(17, 2);
    static const int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (time.year < 1 || time.month < 1 || time.month > 12 || time.day < 1) return std::nullopt;
    const int days = monthDays[time.month - 1] + (time.month == 2 && isLeapYear(time.year) ? 1 : 0);
    if (time.day > days || time.hour > 23 || time.minute > 59 || time.second > 59) return std::nullopt;
    return time;
}

ExifFacts readExifFacts(const std::string& bytes, bool allowHeif) {
    if (const std::optional<std::string_view> segment = exifSegment(bytes)) return readExifBlock(*segment);
    if (const std::optional<std::string> chunk = webpExif(bytes)) return readExifBlock(*chunk);
    if (allowHeif && pictureKind(bytes) == PictureKind::Heif) {
        // libheif turns and mirrors the picture by the container's own
        // boxes, which a phone writes to match its EXIF: turned by both, the
        // photo would turn twice. Only the date is taken.
        ExifFacts facts = readExifBlock(codecs::heifExif(bytes));
        facts.orientation = 1;
        return facts;
    }
    return {};
}

ExifFacts readExifBlock(std::string_view segment) {
    ExifFacts facts;
    if (segment.size() < 6 || segment.compare(0, 6, std::string_view("Exif\0\0", 6)) != 0) return facts;
    std::unique_ptr<ExifData, ExifDataFree> data(exif_data_new());
    if (!data) return facts;
    // Read what is there, as it is: libexif, left to complete the block as the EXIF standard wants, would add
    // the entries it requires, among them a DateTime of now.
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_load_data(data.get(), reinterpret_cast<const unsigned char*>(segment.data()),
                        static_cast<unsigned int>(segment.size()));

    ExifEntry* orientation = exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    if (orientation && orientation->format == EXIF_FORMAT_SHORT && orientation->components >= 1 &&
        orientation->data && orientation->size >= 2) {
        const int value = exif_get_short(orientation->data, exif_data_get_byte_order(data.get()));
        if (value >= 1 && value <= 8) facts.orientation = value;
    }
    facts.taken = dateOf(data.get(), EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL);
    if (!facts.taken) facts.taken = dateOf(data.get(), EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_DIGITIZED);
    if (!facts.taken) facts.taken = dateOf(data.get(), EXIF_IFD_0, EXIF_TAG_DATE_TIME);
    return facts;
}

}  // namespace platform

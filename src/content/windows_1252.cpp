/*
 * Supplies libxml2 with a Windows-1252 to UTF-8 decoder when a lookup finds none. Bytes 0x80 to
 * 0x9F go through the table, and all others already equal their code points. The decoder reports
 * through its length arguments how far it got, so a conversion can resume there.
 */
#include "content/windows_1252.h"

#include <libxml/encoding.h>

#include <mutex>

namespace {
// 0x80-0x9F; 0 where Windows-1252 defines nothing.
constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};
}  // namespace

int decodeWindows1252(unsigned char* out, int* outLength, const unsigned char* in, int* inLength) {
    int read = 0, written = 0;
    const int inEnd = *inLength, outEnd = *outLength;
    int result = 0;
    while (read < inEnd) {
        unsigned c = in[read];
        if (c >= 0x80 && c < 0xA0) {
            c = kHigh[c - 0x80];
            if (c == 0) {
                // The lengths still cover everything converted before the undefined byte.
                result = -2;
                break;
            }
        }
        // Three bytes are enough, since no table value exceeds 0xFFFF: 0x80 maps to 0x20AC,
        // written as E2 82 AC.
        const int need = c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        // Checked before writing, so no character is split and its input byte stays unread.
        if (written + need > outEnd) break;  // libxml2 calls again with room
        if (need == 1) {
            out[written++] = static_cast<unsigned char>(c);
        } else if (need == 2) {
            out[written++] = static_cast<unsigned char>(0xC0 | (c >> 6));
            out[written++] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        } else {
            out[written++] = static_cast<unsigned char>(0xE0 | (c >> 12));
            out[written++] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
            out[written++] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        }
        ++read;
    }
    *inLength = read;
    *outLength = written;
    return result == 0 ? written : result;
}

void registerWindows1252() {
    static std::once_flag once;
    std::call_once(once, [] {
        xmlCharEncodingHandlerPtr known = xmlFindCharEncodingHandler("windows-1252");
        if (known) {
            // A handler returned by the lookup may hold converter resources, so it is closed.
            xmlCharEncCloseFunc(known);
            return;
        }
        // The null argument is the output direction: this handler only decodes.
        xmlNewCharEncodingHandler("windows-1252", decodeWindows1252, nullptr);
        xmlAddEncodingAlias("windows-1252", "cp1252");
    });
}

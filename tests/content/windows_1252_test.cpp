// The Windows-1252 decoder that the Windows build gives libxml2.
#include "content/windows_1252.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// Gathers what one call of the decoder reports: its return value, how many input bytes it took and
// the UTF-8 it wrote. decode() fills this in, with the output room chosen by the test, so that
// full buffers and undefined bytes can be checked as easily as plain text.
struct Decoded {
    int result;
    int read;
    std::string text;
};

Decoded decode(const std::string& in, int room) {
    std::string out(static_cast<std::size_t>(room), '\0');
    // Both lengths work in two directions: they go in as the bytes available and come back as the
    // bytes read and written.
    int inLength = static_cast<int>(in.size()), outLength = room;
    int result = decodeWindows1252(reinterpret_cast<unsigned char*>(out.data()), &outLength,
                                   reinterpret_cast<const unsigned char*>(in.data()), &inLength);
    // Cuts off the unused zero bytes, which would otherwise make the comparisons of text fail.
    out.resize(static_cast<std::size_t>(outLength));
    return {result, inLength, out};
}

TEST(Windows1252, DecodesEveryKindOfByte) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"Cafe", "Cafe"},
        {"Caf\xE9", "Caf\xC3\xA9"},                                   // Latin-1 range
        {"\x80 \x93quoted\x94 \x85", "\xE2\x82\xAC \xE2\x80\x9Cquoted\xE2\x80\x9D \xE2\x80\xA6"},  // 0x80-0x9F
        {"\xFF\xA0", "\xC3\xBF\xC2\xA0"},
    };
    for (const auto& c : cases) {
        Decoded d = decode(c.in, 64);
        EXPECT_EQ(d.text, c.out) << c.in;
        EXPECT_EQ(d.read, static_cast<int>(c.in.size()));
        // On success the result is the number of bytes written, not read: "Caf\xE9" is 4 bytes in
        // and 5 out.
        EXPECT_EQ(d.result, static_cast<int>(c.out.size()));
    }
}

TEST(Windows1252, StopsAtAByteItLeavesUndefined) {
    for (char undefined : {'\x81', '\x8D', '\x8F', '\x90', '\x9D'}) {
        Decoded d = decode(std::string("ab") + undefined + "c", 64);
        // The bytes before the undefined one are still delivered, and the "c" after it is not.
        EXPECT_EQ(d.result, -2);
        EXPECT_EQ(d.text, "ab");
    }
}

TEST(Windows1252, StopsWhereTheOutputIsFullWithoutSplittingACharacter) {
    Decoded d = decode("a\x80z", 3);  // the euro sign needs three bytes; only two are left
    EXPECT_EQ(d.text, "a");
    // The count stops before the euro sign, so a caller can go on from there with more room. With
    // room for 4, both characters fit and only the z is left unread.
    EXPECT_EQ(d.read, 1);
    d = decode("a\x80z", 4);
    EXPECT_EQ(d.text, "a\xE2\x82\xAC");
    EXPECT_EQ(d.read, 2);
}
}  // namespace

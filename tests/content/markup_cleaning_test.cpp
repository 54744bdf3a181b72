// Markup cleaning: tags deleted, references and named entities decoded in one pass.
#include "content/markup_cleaning.h"

#include <gtest/gtest.h>

namespace {
std::string clean(const std::string& in) {
    std::string out = "stale";
    CleanMarkup(in, out);
    return out;
}

TEST(CleanMarkup, DeletesTagsAndDecodesReferencesOnce) {
    compileMarkupPattern();
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"", ""},
        {"a <b>bold</b> word", "a bold word"},
        {"a < b and 3<4", "a < b and 3<4"},
        {"<!-- comment --> text", "<!-- comment --> text"},
        {"x<img\nsrc=\"a.png\"\n/>y", "xy"},
        {"it&#8217;s", "it\xE2\x80\x99s"},
        {"it&#x2019;s &#X24;4300", "it\xE2\x80\x99s $4300"},
        {"&amp;lt;b&amp;gt;", "&lt;b&gt;"},  // escaped twice: shown once-escaped, as a browser does
        {"&lt;b&gt;", "<b>"},
        {"&amp;amp;", "&amp;"},
        {"&amp;#8217;", "&#8217;"},
        {"&#0; &#xD800; &#1114112; &#99999999999999999999;", "\xEF\xBF\xBD \xEF\xBF\xBD \xEF\xBF\xBD \xEF\xBF\xBD"},
        {"AT&T &unknown; &#; &#x; &#12a; & ;", "AT&T &unknown; &#; &#x; &#12a; & ;"},
        {"&mdash;&hellip;&euro;&copy;", "\xE2\x80\x94\xE2\x80\xA6\xE2\x82\xAC\xC2\xA9"},
        {"<a href=x>unclosed <b", "unclosed <b"},
        {"text <b never closed", "text <b never closed"},
        {"caf&eacute; &quot;q&quot; a&nbsp;b", "caf\xC3\xA9 \"q\" a\xC2\xA0" "b"},
        {"<|odd> </close> <Upper>", "  "},
        {"&#no semicolon", "&#no semicolon"},
        {std::string("nul\0<b>inside</b>", 17), std::string("nul\0inside", 10)},
        {"<p>line\r\nbreak</p>", "line\r\nbreak"},
    };
    for (const auto& c : cases) EXPECT_EQ(clean(c.in), c.out) << c.in;
}

TEST(CleanMarkup, HostileTextNeitherThrowsNorStalls) {
    struct Case {
        std::string in;
        std::string expectedStart;
    };
    std::string openings;
    for (int i = 0; i < 500000; ++i) openings += "<a";
    std::string references;
    for (int i = 0; i < 300000; ++i) references += "&#1";
    std::string mixed = "<b>kept</b>" + openings.substr(0, 20000) + ">" + references.substr(0, 30000);
    // What is kept is at most 16 KiB; an opening without a closer stays as text.
    const Case cases[] = {
        {openings, openings.substr(0, 16384)},
        {references, references.substr(0, 16384)},
        {mixed, ("kept" + references.substr(0, 30000)).substr(0, 16384)},
        {openings.substr(0, 2000) + ";&#x;", openings.substr(0, 2000) + ";&#x;"},
    };
    for (const auto& c : cases) {
        std::string out = "previous";
        CleanMarkup(c.in, out);
        EXPECT_EQ(out, c.expectedStart) << c.in.substr(0, 20);
    }
}

TEST(CleanMarkup, TheCutKeepsCharactersWhole) {
    std::string cjk;
    for (int i = 0; i < 10000; ++i) cjk += "\xE6\x97\xA5";  // three bytes each: 16384 falls inside one
    std::string out;
    CleanMarkup(cjk, out);
    EXPECT_EQ(out.size(), 16383u);
    EXPECT_EQ(out.size() % 3, 0u);
}

TEST(CleanMarkup, TheWholeTextIsCleanedAndTheStartKept) {
    // A picture inlined as data, long past 64 KiB, then the text itself: a cut
    // inside the tag would show the tag's tail and lose the text.
    const std::string text =
        "<p>Intro " + std::string("<img src=\"data:image/png;base64,") + std::string(100000, 'Q') + "\">the real text</p>";
    std::string out;
    CleanMarkup(text, out);
    EXPECT_EQ(out, "Intro the real text");

    std::string paragraphs;
    for (int i = 0; i < 20000; ++i) paragraphs += "<p>para " + std::to_string(i) + "</p>";
    CleanMarkup(paragraphs, out);
    EXPECT_EQ(out.rfind("para 0para 1para 2", 0), 0u);
    EXPECT_EQ(out.size(), 16384u) << "what the views can show, not the whole text";
    EXPECT_EQ(out.find("<p>"), std::string::npos);
}
}  // namespace

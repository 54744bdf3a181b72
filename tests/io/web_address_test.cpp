// The one rule for web addresses, and what reaches the browser.
#include "io/open_url.h"
#include "io/web_address.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

namespace {
// Checks io::isWebAddress against a table of addresses, then follows io::openUrl to a recorder
// standing in for the browser, where an accepted address arrives encoded and a refused one never
// arrives.
TEST(WebAddress, HttpAndHttpsInAnyCaseAndNothingElse) {
    const std::pair<const char*, bool> cases[] = {
        {"http://a", true},      {"HTTPS://a", true},      {"hTtP://x/y z", true}, {"http://", false},
        {"ftp://a", false},      {"file:///etc/passwd", false}, {"javascript:alert(1)", false},
        {"x/http://a", false},   {"", false},              {" http://a", false},
    };
    for (const auto& [address, web] : cases) EXPECT_EQ(io::isWebAddress(address), web) << address;
}

TEST(WebAddress, TheBrowserGetsOnlyUrlCharacters) {
    std::vector<std::string> opened;
    platform::testing::setUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    EXPECT_TRUE(io::openUrl("https://news.example/a b?q=\"x\"&r=<y>|`$(id)`;\xC3\xA9\n"));
    EXPECT_FALSE(io::openUrl("javascript:alert(1)"));
    platform::testing::setUrlOpener(nullptr);
    ASSERT_EQ(opened.size(), 1u);
    // Here $, the brackets and the semicolon stay as they are, while the line break becomes %0A.
    EXPECT_EQ(opened[0], "https://news.example/a%20b?q=%22x%22&r=%3Cy%3E%7C%60$(id)%60;%C3%A9%0A");
}
}  // namespace

// The item walk: every "item" element in document order, its child elements'
// names lower-cased and matched by what they contain, the first child's text
// taken when it is text (a CDATA section counts; white space alone does not).
#include "feed_fetch.h"

#include "cancel_token.h"
#include "code_page.h"
#include "feed_document.h"
#include "feed_store.h"
#include "markup_cleaning.h"
#include "platform.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {
// The items kept of one feed: the first, in document order.
constexpr std::size_t kMaxItems = 1000;

bool isBlank(const xmlNode* node) {
    if (node->type != XML_TEXT_NODE || !node->content) return false;
    for (const xmlChar* c = node->content; *c; ++c)
        if (*c != ' ' && *c != '\t' && *c != '\n' && *c != '\r') return false;
    return true;
}

// The element's name as the document writes it, prefix included.
std::string qualifiedName(const xmlNode* node) {
    std::string name = reinterpret_cast<const char*>(node->name);
    if (node->ns && node->ns->prefix) name = std::string(reinterpret_cast<const char*>(node->ns->prefix)) + ":" + name;
    return name;
}

// The text of the element's first child when that child is text, trimmed of
// surrounding white space; nothing when the first child is not text.
bool firstChildText(const xmlNode* element, std::string& text) {
    const xmlNode* child = element->children;
    while (child && isBlank(child)) child = child->next;
    if (!child || (child->type != XML_TEXT_NODE && child->type != XML_CDATA_SECTION_NODE) || !child->content) return false;
    std::string value = reinterpret_cast<const char*>(child->content);
    std::size_t begin = value.find_first_not_of(" \t\r\n");
    std::size_t end = value.find_last_not_of(" \t\r\n");
    text = begin == std::string::npos ? std::string() : utf8ToCp1252(std::string_view(value).substr(begin, end - begin + 1));
    return true;
}

std::string rssDescription(const std::string& value) {
    std::string text;
    CleanMarkup(value, text);
    std::size_t skip = 0;
    while (skip < text.size()) {
        auto c = static_cast<signed char>(text[skip]);
        if (c == ' ' || c == '\t' || c == '\n' || c < 31) ++skip;
        else break;
    }
    text.erase(0, skip);
    for (char& c : text)
        if (static_cast<signed char>(c) < 32 || c == 127) c = ' ';
    return text;
}

void photoDescription(const std::string& value, FeedItem& item) {
    std::size_t at = value.find("img src=\"");
    if (at == std::string::npos) return;
    std::size_t start = at + 9;
    std::size_t quote = value.find('"', start + 1);
    std::string url = value.substr(start, quote == std::string::npos ? std::string::npos : quote - start);
    if (std::size_t dot = url.rfind('.'); dot != std::string::npos && dot >= 2 && url[dot - 2] == '_') url.erase(dot - 2, 2);
    item[ImageUrl] = url;
    std::size_t paragraph = value.find("<p>", start);
    if (paragraph == std::string::npos) return;
    std::size_t textStart = paragraph + 3;
    std::size_t close = value.find("</p>", textStart);
    std::string text;
    CleanMarkup(value.substr(textStart, close == std::string::npos ? std::string::npos : close - textStart), text);
    item[Description] = text;
}

}  // namespace

LoadedFeed loadFeed(const std::string& url, bool photo, const platform::CancelToken* cancel) {
    LoadedFeed feed;
    LoadedDocument loaded = loadDocument(url, cancel);
    feed.origin = loaded.origin;
    feed.savedAt = loaded.savedAt;
    feed.networkError = loaded.networkError;
    if (!loaded.ok) {
        feed.error = loaded.error;
        return feed;
    }
    // Streamed: each item is expanded, read and let go, so a document of a
    // million items never stands in memory; only the first kMaxItems are kept.
    std::unique_ptr<xmlTextReader, void (*)(xmlTextReaderPtr)> reader(openDocumentReader(loaded.bytes), xmlFreeTextReader);
    if (!reader) {
        feed.error = "not XML";
        return feed;
    }
    int status = 0;
    while ((status = xmlTextReaderRead(reader.get())) == 1) {
        if (cancel && cancel->cancelled()) return LoadedFeed{};
        if (xmlTextReaderNodeType(reader.get()) != XML_READER_TYPE_ELEMENT) continue;
        const xmlChar* name = xmlTextReaderConstName(reader.get());
        if (!name || std::strcmp(reinterpret_cast<const char*>(name), "item") != 0) continue;
        if (feed.items.size() >= kMaxItems) continue;  // read on: the document must still be whole XML
        xmlNode* element = xmlTextReaderExpand(reader.get());
        if (!element) {
            status = -1;
            break;
        }
        FeedItem item;
        for (xmlNode* child = element->children; child; child = child->next) {
            if (child->type != XML_ELEMENT_NODE) continue;
            std::string tag = qualifiedName(child);
            for (char& c : tag)
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            std::string value;
            if (!firstChildText(child, value)) continue;
            if (tag.find("title") != std::string::npos) item[Title] = value;
            else if (tag.find("link") != std::string::npos) item[Link] = value;
            else if (tag.find("description") != std::string::npos) {
                if (photo) photoDescription(value, item);
                else item[Description] = rssDescription(value);
            }
        }
        feed.items.push_back(std::move(item));
    }
    if (status != 0) {
        feed.items.clear();
        feed.error = "not XML";
        return feed;
    }
    if (feed.items.empty()) {
        feed.error = "no items";
        return feed;
    }
    feed.ok = true;
    return feed;
}

bool addFeed(const std::string& name, std::int32_t key, const LoadedFeed& feed, FetchReport* report) {
    FetchReport local;
    FetchReport& r = report ? *report : local;
    r = FetchReport{};
    r.error = feed.error;
    r.origin = feed.origin;
    r.savedAt = feed.savedAt;
    r.networkError = feed.networkError;
    if (!feed.ok) return false;
    FeedStore& store = theFeedStore();
    store.AddSource(key, name);
    for (const FeedItem& item : feed.items) store.AddItem(key, item);
    r.itemCount = static_cast<int>(feed.items.size());
    if (!feed.items.empty()) r.firstTitle = feed.items.front().count(Title) ? feed.items.front().at(Title) : "";
    r.ok = true;
    return true;
}

std::string PhotoFeedHost() {
    const char* host = std::getenv("TARVO_PHOTO_FEED_HOST");
    return host && *host ? host : "www.flickr.com";
}

std::string photoFeedUrl(const std::string& tag) {
    // The tag is a query value: everything but the unreserved characters is escaped.
    static const char hex[] = "0123456789ABCDEF";
    std::string escaped;
    for (unsigned char c : tag) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            escaped += static_cast<char>(c);
        } else {
            escaped += '%';
            escaped += hex[c >> 4];
            escaped += hex[c & 15];
        }
    }
    // The service speaks https; a host given with its scheme (a test's loopback server) keeps it.
    std::string host = PhotoFeedHost();
    if (!platform::isWebAddress(host)) host = "https://" + host;
    return host + "/services/feeds/photos_public.gne?tags=" + escaped + "&format=rss_200";
}

bool FetchRssFeed(const std::string& name, std::int32_t key, const std::string& url, FetchReport* report) {
    return addFeed(name, key, loadFeed(url, false), report);
}

bool FetchPhotoFeed(const std::string& tag, std::int32_t key, FetchReport* report) {
    return addFeed(tag, key, loadFeed(photoFeedUrl(tag), true), report);
}

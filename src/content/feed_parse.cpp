// Parsing a feed: libxml2's streaming reader over the document's bytes, with
// the network and external entities shut off; every "item" element (or Atom
// entry) in document order, its child elements' names lower-cased and matched
// by what they contain, the first child's text taken when it is text (a CDATA
// section counts; white space alone does not).
#include "content/feed_parse.h"

#include "content/feed_download.h"
#include "content/feed_pictures.h"
#include "content/feed_store.h"
#include "content/markup_cleaning.h"
#include "content/windows_1252.h"
#include "io/ascii_text.h"
#include "io/cancel_token.h"
#include "io/web_address.h"
#include "text/utf8.h"

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlreader.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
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
    text = io::trimmed(reinterpret_cast<const char*>(child->content));
    return true;
}

// Leading white space dropped, control characters shown as spaces (UTF-8
// bytes are characters, never controls).
std::string withoutControls(std::string text) {
    auto control = [](char c) { return static_cast<unsigned char>(c) < 32 || c == 127; };
    std::size_t skip = 0;
    while (skip < text.size() && (text[skip] == ' ' || control(text[skip]))) ++skip;
    text.erase(0, skip);
    for (char& c : text)
        if (control(c)) c = ' ';
    return text;
}

// Titles and descriptions alike: markup removed, references decoded.
std::string cleanText(const std::string& value) {
    std::string text;
    CleanMarkup(value, text);
    return withoutControls(std::move(text));
}

void photoDescription(const std::string& value, FeedItem& item) {
    std::size_t at = value.find("img src=\"");
    if (at == std::string::npos) return;
    std::size_t start = at + 9;
    std::size_t quote = value.find('"', start + 1);
    std::string url = value.substr(start, quote == std::string::npos ? std::string::npos : quote - start);
    if (std::size_t dot = url.rfind('.'); dot != std::string::npos && dot >= 2 && url[dot - 2] == '_') url.erase(dot - 2, 2);
    item[ItemField::ImageUrl] = url;
    std::size_t paragraph = value.find("<p>", start);
    if (paragraph == std::string::npos) return;
    std::size_t textStart = paragraph + 3;
    std::size_t close = value.find("</p>", textStart);
    std::string text;
    CleanMarkup(value.substr(textStart, close == std::string::npos ? std::string::npos : close - textStart), text);
    item[ItemField::Description] = text;
}

constexpr const char* kAtomNamespace = "http://www.w3.org/2005/Atom";

// Exact names win over names that merely contain the word (itunes:subtitle,
// media:title); among equals the later child overwrites.
void setField(FeedItem& item, std::map<ItemField, int>& ranks, ItemField field, int rank, std::string value) {
    if (rank < ranks[field]) return;
    ranks[field] = rank;
    item[field] = std::move(value);
}

std::string attribute(const xmlNode* node, const char* name) {
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (!value) return {};
    std::string text = reinterpret_cast<const char*>(value);
    xmlFree(value);
    return text;
}

// All the text below an element (an Atom title or summary of type xhtml), trimmed.
std::string allText(const xmlNode* node) {
    xmlChar* content = xmlNodeGetContent(node);
    if (!content) return {};
    std::string text = io::trimmed(reinterpret_cast<const char*>(content));
    xmlFree(content);
    return text;
}

FeedItem rssItem(const xmlNode* element, bool photo) {
    FeedItem item;
    std::map<ItemField, int> ranks;
    for (const xmlNode* child = element->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        const std::string tag = io::asciiLower(qualifiedName(child));
        std::string value;
        if (!firstChildText(child, value)) continue;
        if (tag.find("title") != std::string::npos) {
            setField(item, ranks, ItemField::Title, tag == "title" ? 2 : 1, cleanText(value));
        } else if (tag.find("link") != std::string::npos) {
            setField(item, ranks, ItemField::Link, tag == "link" ? 2 : 1, value);
        } else if (tag.find("description") != std::string::npos) {
            const int rank = tag == "description" ? 2 : 1;
            if (rank < ranks[ItemField::Description] || rank < ranks[ItemField::ImageUrl]) continue;
            if (photo) {
                FeedItem parts;
                photoDescription(value, parts);
                if (parts.count(ItemField::ImageUrl)) setField(item, ranks, ItemField::ImageUrl, rank, parts[ItemField::ImageUrl]);
                if (parts.count(ItemField::Description)) setField(item, ranks, ItemField::Description, rank, parts[ItemField::Description]);
            } else {
                setField(item, ranks, ItemField::Description, rank, cleanText(value));
            }
        }
    }
    return item;
}

// An Atom entry: its title, the link whose rel is "alternate" or absent, and
// its summary (else its content) cleaned like an RSS description.
FeedItem atomEntry(const xmlNode* entry) {
    FeedItem item;
    std::string summary, content;
    bool haveLink = false;
    for (const xmlNode* child = entry->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        const std::string name = reinterpret_cast<const char*>(child->name);
        const std::string type = attribute(child, "type");
        if (name == "title") {
            // Text as it is; html and xhtml have their markup removed.
            std::string title = allText(child);
            item[ItemField::Title] = type == "html" || type == "xhtml" ? cleanText(title) : withoutControls(title);
        } else if (name == "link" && !haveLink) {
            const std::string rel = attribute(child, "rel");
            if (rel.empty() || rel == "alternate") {
                item[ItemField::Link] = attribute(child, "href");
                haveLink = true;
            }
        } else if (name == "summary") {
            summary = allText(child);
        } else if (name == "content" && attribute(child, "src").empty()) {
            content = allText(child);
        }
    }
    const std::string& description = summary.empty() ? content : summary;
    if (!description.empty()) item[ItemField::Description] = cleanText(description);
    return item;
}

// HTML's named entities (&nbsp;, &eacute;) that a feed uses without declaring
// them: written as character references, which XML knows; an unknown name's
// "&" is escaped. Only for the last, recovering read of a broken document.
std::string referencesForHtmlEntities(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '&') {
            out += bytes[i];
            continue;
        }
        std::size_t end = i + 1;
        while (end < bytes.size() && end - i <= 32 && std::isalnum(static_cast<unsigned char>(bytes[end]))) ++end;
        if (end == i + 1 || end >= bytes.size() || bytes[end] != ';') {
            out += bytes[i];
            continue;
        }
        const std::string name = bytes.substr(i + 1, end - i - 1);
        if (name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos") {
            out += bytes[i];
        } else if (const htmlEntityDesc* entity = htmlEntityLookup(reinterpret_cast<const xmlChar*>(name.c_str()))) {
            out += "&#" + std::to_string(entity->value) + ";";
            i = end;
        } else {
            out += "&amp;";
        }
    }
    return out;
}

xmlParserInputPtr refuseExternal(const char*, const char*, xmlParserCtxtPtr) { return nullptr; }
void ignoreErrors(void*, const char*, ...) {}

void setUpParser() {
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        xmlSetExternalEntityLoader(refuseExternal);
        registerWindows1252();
    });
    // libxml2 keeps the error handler per thread.
    xmlSetGenericErrorFunc(nullptr, ignoreErrors);
}

// libxml2's streaming reader over the bytes (white space before the XML
// declaration skipped), with the parser's safety options: no network, no
// entity expanded into text, no DTD loaded, nothing outside the document ever
// read. `encoding` overrides the declared one; `recover` reads on past errors.
// Freed by xmlFreeTextReader.
xmlTextReaderPtr openDocumentReader(const std::string& bytes, const char* encoding, bool recover) {
    setUpParser();
    // No NOENT (entities stay references), no DTD loading, no network, no HUGE;
    // recovery changes none of that.
    int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    if (recover) options |= XML_PARSE_RECOVER;
    // White space before the XML declaration is not XML, but every feed reader skips it.
    std::size_t start = 0;
    while (start < bytes.size() && (bytes[start] == ' ' || bytes[start] == '\t' || bytes[start] == '\r' || bytes[start] == '\n'))
        ++start;
    return xmlReaderForMemory(bytes.data() + start, static_cast<int>(bytes.size() - start), nullptr, encoding, options);
}

const char* textOf(const xmlChar* value) { return value ? reinterpret_cast<const char*>(value) : ""; }

// The reader stands on Atom's element `localName`: in Atom's namespace, or in
// none when the document's root has none (feed readers take such a "feed" as Atom).
bool isAtomElement(xmlTextReaderPtr reader, const char* localName, bool bare) {
    const char* ns = textOf(xmlTextReaderConstNamespaceUri(reader));
    return std::strcmp(textOf(xmlTextReaderConstLocalName(reader)), localName) == 0 &&
           (std::strcmp(ns, kAtomNamespace) == 0 || (bare && *ns == '\0'));
}

// What one pass of the reader over the document is for, and what it found.
struct ItemRead {
    FeedKind kind = FeedKind::Articles;
    std::string url;  // the base of a picture feed's relative addresses
    const io::CancelToken* cancel = nullptr;
    std::vector<FeedItem> items;
    std::string title;
};

// The item as its kind reads it; false when a picture feed's item has no picture.
bool readItem(const xmlNode* element, bool atom, ItemRead& read) {
    const bool tag = read.kind == FeedKind::PhotoTag;
    FeedItem item = atom ? atomEntry(element) : rssItem(element, tag);
    if (read.kind == FeedKind::Pictures) {
        std::string picture = itemPicture(element, read.url);
        if (picture.empty()) return false;
        item[ItemField::ImageUrl] = std::move(picture);
    }
    read.items.push_back(std::move(item));
    return true;
}

// One pass of the reader over the document; libxml2's status (0: whole XML).
int readItems(const std::string& bytes, const char* encoding, bool recover, ItemRead& w) {
    std::vector<FeedItem>& items = w.items;
    const io::CancelToken* cancel = w.cancel;
    items.clear();
    w.title.clear();
    bool anyItem = false;
    std::unique_ptr<xmlTextReader, void (*)(xmlTextReaderPtr)> reader(openDocumentReader(bytes, encoding, recover),
                                                                      xmlFreeTextReader);
    if (!reader) return -1;
    int status = 0;
    bool atom = false, rootSeen = false, bare = false;
    while ((status = xmlTextReaderRead(reader.get())) == 1) {
        if (cancel && cancel->cancelled()) return -1;
        if (xmlTextReaderNodeType(reader.get()) != XML_READER_TYPE_ELEMENT) continue;
        if (!rootSeen) {
            // An Atom document: its root is a "feed" whose items are entries,
            // or a single "entry", the one item.
            rootSeen = true;
            bare = *textOf(xmlTextReaderConstNamespaceUri(reader.get())) == '\0';
            atom = isAtomElement(reader.get(), "feed", bare) || isAtomElement(reader.get(), "entry", bare);
        }
        const bool isItem = atom ? isAtomElement(reader.get(), "entry", bare)
                                 : std::strcmp(textOf(xmlTextReaderConstName(reader.get())), "item") == 0;
        if (!isItem) {
            // The feed's own title: the channel's (RSS) or the feed's (Atom), before any item.
            if (!anyItem && w.title.empty() && xmlTextReaderDepth(reader.get()) <= (atom ? 1 : 2) &&
                std::strcmp(textOf(xmlTextReaderConstLocalName(reader.get())), "title") == 0)
                if (xmlNode* title = xmlTextReaderExpand(reader.get())) w.title = cleanText(allText(title));
            continue;
        }
        anyItem = true;
        if (items.size() >= kMaxItems) continue;  // read on: the document must still be whole XML
        xmlNode* element = xmlTextReaderExpand(reader.get());
        if (!element) return -1;
        if (!readItem(element, atom, w)) continue;
        // A recovering read passes CDATA bytes through unchecked.
        if (recover)
            for (auto& [field, text] : items.back()) text = validUtf8(text);
    }
    return status;
}
// The encoding the XML declaration names, or nothing.
std::string declaredEncoding(const std::string& bytes) {
    std::size_t start = bytes.find_first_not_of(" \t\r\n");
    if (start == std::string::npos || bytes.compare(start, 5, "<?xml") != 0) return {};
    std::size_t end = bytes.find("?>", start);
    if (end == std::string::npos || end - start > 512) return {};
    std::size_t at = bytes.find("encoding", start);
    if (at == std::string::npos || at > end) return {};
    std::size_t open = bytes.find_first_of("\"'", at);
    if (open == std::string::npos || open > end) return {};
    std::size_t close = bytes.find(bytes[open], open + 1);
    if (close == std::string::npos || close > end) return {};
    return bytes.substr(open + 1, close - open - 1);
}

bool knownEncoding(const std::string& name) {
    xmlCharEncodingHandlerPtr handler = xmlFindCharEncodingHandler(name.c_str());
    if (!handler) return false;
    xmlCharEncCloseFunc(handler);
    return true;
}
}  // namespace

LoadedFeed loadFeed(const std::string& url, FeedKind kind, const io::CancelToken* cancel) {
    LoadedFeed feed;
    DownloadedDocument loaded = downloadDocument(url, cancel);
    feed.origin = loaded.origin;
    if (!loaded.ok) {
        feed.error = loaded.error;
        return feed;
    }
    // Streamed: each item is expanded, read and let go, so a document of a
    // million items never stands in memory; only the first kMaxItems are kept.
    // A document that is not whole XML in its declared encoding is read again
    // as Windows-1252 (Latin-1 bytes in a feed that says UTF-8), and then once
    // more in libxml2's recovery mode, kept if that yields items.
    ItemRead w{kind, url, cancel, {}, {}};
    std::vector<FeedItem>& items = w.items;
    bool whole = readItems(loaded.bytes, nullptr, false, w) == 0 || readItems(loaded.bytes, "windows-1252", false, w) == 0;
    if (!whole && (readItems(referencesForHtmlEntities(loaded.bytes), nullptr, true, w), items.empty())) {
        if (cancel && cancel->cancelled()) return LoadedFeed{};
        std::string encoding = declaredEncoding(loaded.bytes);
        feed.error = !encoding.empty() && !knownEncoding(encoding) ? "unknown encoding \"" + validUtf8(encoding.substr(0, 40)) + "\"" : "not XML";
        return feed;
    }
    if (cancel && cancel->cancelled()) return LoadedFeed{};
    if (items.empty()) {
        feed.error = kind == FeedKind::Pictures ? "no pictures" : "no items";
        return feed;
    }
    feed.title = validUtf8(w.title);
    feed.items = std::move(items);
    feed.ok = true;
    return feed;
}

bool addFeed(FeedStore& store, const std::string& name, const LoadedFeed& feed, FetchReport* report) {
    FetchReport local;
    FetchReport& r = report ? *report : local;
    r = FetchReport{};
    r.error = feed.error;
    r.origin = feed.origin;
    if (!feed.ok) return false;
    store.AddSource(name);
    for (const FeedItem& item : feed.items) store.AddItem(item);
    r.itemCount = static_cast<int>(feed.items.size());
    if (!feed.items.empty()) r.firstTitle = feed.items.front().count(ItemField::Title) ? feed.items.front().at(ItemField::Title) : "";
    r.ok = true;
    return true;
}

std::string PhotoFeedHost() {
    const char* host = std::getenv("TARVO_PHOTO_FEED_HOST");
    return host && *host ? host : "www.flickr.com";
}

std::string photoFeedUrl(const std::string& tag) {
    // The service speaks https; a host given with its scheme (a test's loopback server) keeps it.
    std::string host = PhotoFeedHost();
    if (!io::isWebAddress(host)) host = "https://" + host;
    return host + "/services/feeds/photos_public.gne?tags=" + io::encodeQueryValue(tag) + "&format=rss_200";
}

bool FetchRssFeed(FeedStore& store, const std::string& name, const std::string& url, FetchReport* report) {
    return addFeed(store, name, loadFeed(url, FeedKind::Articles), report);
}

bool FetchPhotoFeed(FeedStore& store, const std::string& tag, FetchReport* report) {
    return addFeed(store, tag, loadFeed(photoFeedUrl(tag), FeedKind::PhotoTag), report);
}

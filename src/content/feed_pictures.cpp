/*
 * Finds one picture address for a feed item by walking the item's libxml2 nodes. itemPicture runs
 * three searches in turn (enclosures, Media RSS elements, images inside the description) and
 * returns at the first address found. In each search a raw address passes showable, which judges
 * its type or extension, and then resolve, which makes it absolute and checks it. Text is copied
 * into strings, so results outlive the tree, and no state is kept between calls.
 */
#include "content/feed_pictures.h"

#include "platform/platform.h"
#include "platform/ascii_text.h"

#include <libxml/HTMLparser.h>
#include <libxml/uri.h>

#include <cstring>
#include <memory>

namespace {
constexpr const char* kMediaNamespace = "http://search.yahoo.com/mrss";
constexpr const char* kAtomNamespace = "http://www.w3.org/2005/Atom";

// A missing attribute and an empty one both come back as empty text. xmlGetProp hands over a copy,
// which has to be released with xmlFree.
std::string attribute(const xmlNode* node, const char* name) {
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (!value) return {};
    std::string text = trimmed(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

bool named(const xmlNode* node, const char* localName) {
    return node->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(node->name), localName) == 0;
}

// Media RSS by its namespace (with or without the final slash), or by the
// prefix everybody writes when a feed forgets to declare it.
bool isMedia(const xmlNode* node) {
    if (!node->ns) return false;
    const char* href = node->ns->href ? reinterpret_cast<const char*>(node->ns->href) : "";
    const char* prefix = node->ns->prefix ? reinterpret_cast<const char*>(node->ns->prefix) : "";
    return std::strncmp(href, kMediaNamespace, std::strlen(kMediaNamespace)) == 0 || std::strcmp(prefix, "media") == 0;
}

// The extension of the address's path, lower-cased ("" when none).
std::string extension(const std::string& url) {
    // The query is cut first because it may hold dots and slashes of its own: "/p/cat.JPG?f=a.b"
    // gives "jpg". A dot before the last slash is not an extension, so "/v1.2/cat" gives nothing.
    std::string path = url.substr(0, url.find_first_of("?#"));
    const std::size_t slash = path.rfind('/'), dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return asciiLower(path.substr(dot + 1));
}

bool decodableExtension(const std::string& ext) {
    return ext == "jpg" || ext == "jpeg" || ext == "jpe" || ext == "png" || ext == "webp";
}
// Pictures in a form the saver cannot decode, or (HEIF: its decoder is for
// the user's own photos, not for what the web serves) will not: never
// chosen, whatever else says so.
bool undecodableExtension(const std::string& ext) {
    return ext == "gif" || ext == "svg" || ext == "avif" || ext == "heic" || ext == "heif" || ext == "hif" ||
           ext == "bmp" || ext == "tif" || ext == "tiff";
}

bool decodableType(std::string type) {
    // Parameters are cut, then the spaces left before the semicolon: "image/PNG ; q=1" becomes
    // "image/png".
    type = asciiLower(type.substr(0, type.find(';')));
    while (!type.empty() && type.back() == ' ') type.pop_back();
    return type == "image/jpeg" || type == "image/jpg" || type == "image/pjpeg" || type == "image/png" ||
           type == "image/webp";
}

// A declared type decides; without one, `image` (a medium or a thumbnail) is
// enough unless the extension says otherwise, and otherwise the extension must say so.
bool showable(const std::string& url, const std::string& type, bool image) {
    if (!type.empty()) return decodableType(type);
    const std::string ext = extension(url);
    if (undecodableExtension(ext)) return false;
    // An address without an extension, such as "/photo?id=7", passes only when the caller already
    // takes it for an image.
    return image || decodableExtension(ext);
}

// The address resolved against the feed's; nothing unless it is a web address.
std::string resolve(const std::string& url, const std::string& base) {
    if (url.empty()) return {};
    std::string resolved = url;
    // When no address can be built the result is null, and the text as written goes to the check
    // below.
    if (xmlChar* built = xmlBuildURI(reinterpret_cast<const xmlChar*>(url.c_str()),
                                     reinterpret_cast<const xmlChar*>(base.c_str()))) {
        resolved = reinterpret_cast<const char*>(built);
        xmlFree(built);
    }
    return platform::isWebAddress(resolved) ? resolved : std::string();
}

// Reads leading digits only: "640px" gives 640, and empty text gives 0.
long long number(const std::string& text) {
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        if (value < 1000000000) value = value * 10 + (c - '0');
    }
    return value;
}

struct Candidate {
    std::string url;
    long long area = -1;  // -1: none yet
};

// media:content and media:thumbnail of `parent`, and those of its media:groups.
void mediaPictures(const xmlNode* parent, const std::string& base, Candidate& best, int depth = 0) {
    for (const xmlNode* child = parent->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE || !isMedia(child)) continue;
        // Only one level of groups is entered; a group within a group matches neither name below
        // and is skipped. `best` is shared, so grouped pictures compete with those outside.
        if (named(child, "group") && depth == 0) {
            mediaPictures(child, base, best, 1);
            continue;
        }
        const bool thumbnail = named(child, "thumbnail");
        if (!thumbnail && !named(child, "content")) continue;
        const std::string raw = attribute(child, "url");
        const std::string medium = asciiLower(attribute(child, "medium"));
        if (!medium.empty() && medium != "image") continue;
        // A thumbnail counts as an image without its type being read. Content with neither type
        // nor medium needs a decodable extension.
        if (!showable(raw, thumbnail ? std::string() : attribute(child, "type"), thumbnail || medium == "image")) continue;
        std::string url = resolve(raw, base);
        if (url.empty()) continue;
        const long long area = number(attribute(child, "width")) * number(attribute(child, "height"));
        // A missing width or height makes the area 0, which still beats the initial -1, so a
        // picture without a size can win when no other has one. Ties keep the earlier picture.
        // After 150x150 (22500), 1024x768 (786432) replaces it.
        if (area > best.area) best = {std::move(url), area};
    }
}

std::string enclosurePicture(const xmlNode* item, const std::string& base) {
    for (const xmlNode* child = item->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        const bool atom = child->ns && child->ns->href &&
                          std::strcmp(reinterpret_cast<const char*>(child->ns->href), kAtomNamespace) == 0;
        std::string raw;
        if (named(child, "enclosure") && !isMedia(child)) raw = attribute(child, "url");
        else if (named(child, "link") && (atom || !child->ns) && attribute(child, "rel") == "enclosure") raw = attribute(child, "href");
        else continue;
        // Enclosures may carry sound or video too, so `false` makes the extension decide when no
        // type is given: an untyped "talk.mp3" is refused and the next enclosure is tried.
        if (!showable(raw, attribute(child, "type"), false)) continue;
        if (std::string url = resolve(raw, base); !url.empty()) return url;
    }
    return {};
}

// A web bug (a picture of one pixel that counts readers) is no photo.
bool tracker(const xmlNode* img) { return attribute(img, "width") == "1" || attribute(img, "height") == "1"; }

// Walks depth first in document order, starting with `node` (which may be null) and its following
// siblings. The depth limit bounds the recursion on deeply nested markup.
std::string imgIn(const xmlNode* node, const std::string& base, int depth = 0) {
    for (const xmlNode* child = node; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        if (asciiLower(reinterpret_cast<const char*>(child->name)) == "img" && !tracker(child)) {
            // `data-src` is tried when `src` is missing or refused: with src "blank.gif" and
            // data-src "cat.jpg", the second is used.
            for (const char* name : {"src", "data-src"}) {
                const std::string raw = attribute(child, name);
                if (raw.empty() || !showable(raw, {}, true)) continue;
                if (std::string url = resolve(raw, base); !url.empty()) return url;
            }
        }
        if (depth < 64 && child->children)
            if (std::string url = imgIn(child->children, base, depth + 1); !url.empty()) return url;
    }
    return {};
}

// Entities and CDATA come back as plain characters, so escaped HTML becomes markup that can be
// parsed.
std::string textOf(const xmlNode* node) {
    xmlChar* content = xmlNodeGetContent(node);
    if (!content) return {};
    std::string text = reinterpret_cast<const char*>(content);
    xmlFree(content);
    return text;
}

// The item's description or content, as HTML or, for Atom's xhtml, as elements.
std::string descriptionPicture(const xmlNode* item, const std::string& base) {
    // The names form the outer loop, so a description is preferred even when content stands before
    // it in the item. Prefixes are not compared, hence the Media RSS exclusion: media:content
    // would match "content".
    for (const char* name : {"description", "summary", "encoded", "content"}) {
        for (const xmlNode* child = item->children; child; child = child->next) {
            if (!named(child, name) || isMedia(child)) continue;
            std::string url = asciiLower(attribute(child, "type")) == "xhtml" ? imgIn(child->children, base)
                                                                         : firstHtmlPicture(textOf(child), base);
            if (!url.empty()) return url;
        }
    }
    return {};
}
}  // namespace

std::string firstHtmlPicture(const std::string& html, const std::string& feedUrl) {
    if (html.find("<img") == std::string::npos && html.find("<IMG") == std::string::npos) return {};
    // The pointer frees the tree on each return; the address returned is a separate string.
    std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> document(
        htmlReadMemory(html.data(), static_cast<int>(html.size()), nullptr, "UTF-8",
                       HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET),
        xmlFreeDoc);
    if (!document) return {};
    return imgIn(xmlDocGetRootElement(document.get()), feedUrl);
}

std::string itemPicture(const xmlNode* item, const std::string& feedUrl) {
    if (std::string url = enclosurePicture(item, feedUrl); !url.empty()) return url;
    Candidate best;
    mediaPictures(item, feedUrl, best);
    if (!best.url.empty()) return best.url;
    return descriptionPicture(item, feedUrl);
}

// feed_pictures.h: the picture an item of a picture feed shows.
//
// In order: an image enclosure (RSS's enclosure, Atom's link rel="enclosure"),
// else the largest Media RSS content or thumbnail of an image type (inside a
// media:group too), else the first <img> of the item's description or content.
// Only pictures the saver can decode count (JPEG and PNG, by type, else by the
// address's extension), and only web addresses: a relative address is
// resolved against the feed's, and anything that is not http or https after
// that (file:, data:, javascript:) is no picture. Private to the content folder.
#pragma once

#include <libxml/tree.h>

#include <string>

// The item's picture, or nothing. `feedUrl` is the base of relative addresses.
std::string itemPicture(const xmlNode* item, const std::string& feedUrl);

// The first <img> of a piece of HTML, resolved and checked as above; nothing when none.
std::string firstHtmlPicture(const std::string& html, const std::string& feedUrl);

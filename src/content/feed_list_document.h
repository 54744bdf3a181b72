// feed_list_document.h: the feed list file as the settings windows edit it.
//
// parse() reads the bytes of a feed list into its feeds and photo sources, as
// the saver's readers find them, and keeps every other line (comments, blank
// lines, lines it does not understand, other sections) as it stands. text()
// writes it back: unchanged, byte for byte; changed, every line that is not
// an entry stays where it was, an entry left as it was keeps its own bytes,
// and only new or edited entries are written afresh, in UTF-8, one a line,
// with the file's own line ends. A missing section is added; the photo
// section, which runs to the end of the file for the saver, is written last.
//
// The entries are plain vectors for the windows to edit: an item moved keeps
// its `origin` (where it was read from), a new one has none (-1). What the
// format cannot hold is refused before it reaches the vectors: see
// feedNameProblem(), feedAddressProblem(), tagProblem() and folderEntry().
#pragma once

#include "content/photo_sources.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ListedFeed {
    std::string name;
    std::string url;
    int origin = -1;  // the entry read, or -1 for one added
    bool operator==(const ListedFeed&) const = default;
};

struct ListedPhoto {
    std::string entry;  // as written in the file: a tag, a folder or an address
    int origin = -1;
    bool operator==(const ListedPhoto&) const = default;
};

class FeedListDocument {
public:
    // Never fails: any bytes are a feed list (an empty one has no sections).
    static FeedListDocument parse(std::string_view bytes);

    std::vector<ListedFeed> feeds;
    std::vector<ListedPhoto> photos;

    // Whether the entries differ from those read.
    bool changed() const;
    // The file to write: the bytes read when nothing changed.
    std::string text() const;
    // The photo section was read with lines after it (an RSS section, say);
    // writing a change moves it to the end of the file.
    bool photoSectionMoves() const { return photoNotLast; }
    // Bytes of the feeds and photo lines read that were not UTF-8 and were
    // read as Windows-1252 for the windows; the saver reads them as bytes.
    bool hadForeignBytes() const { return foreignBytes; }

private:
    struct Line {
        std::string bytes;  // without its line end
        std::string end;    // "\n", "\r\n", or "" for a last line without one
        enum class Kind { Other, FeedHeader, Feed, PhotoHeader, Photo } kind = Kind::Other;
        int firstEntry = -1;  // Feed, Photo: the index of its first entry read
        int entryCount = 0;   // Photo: how many entries the line holds
    };
    // Writes the lines back with the edited entries in their places.
    struct Writing;

    void splitLines(std::string_view bytes);
    void readSections();
    void readFeedLine(Line& line, const std::string& kept);
    void readPhotoLine(Line& line, const std::string& kept);

    std::string original;
    std::vector<Line> lines;
    std::vector<ListedFeed> feedsRead;
    std::vector<ListedPhoto> photosRead;
    std::string lineEnd = "\n";
    bool photoNotLast = false;
    bool foreignBytes = false;
};

// Why a name cannot stand in the feed list as it is (empty, a ";", a line
// break, or a start that reads as a comment or a section: "//", "["), or
// nothing. Names are compared after trimming the spaces at either end.
std::optional<std::string> feedNameProblem(const std::string& name);
// Why an address cannot be a feed's: neither http://, https://, file:// nor
// a local file's path; or holding a line break.
std::optional<std::string> feedAddressProblem(const std::string& address);
// Why text cannot be a photo tag or a picture feed's address as entered in
// "Add feed or tag": a ";", a line break, a start of "//" or "[", or nothing at all.
std::optional<std::string> tagProblem(const std::string& text);
// The entry for a folder: its path as it is, or a file:// address when the
// path holds a ";" (written as %3B, "%" as %25), which the feed list's
// separator would otherwise split.
std::string folderEntry(const std::string& path);

// settings_session.h: what a settings window edits, whatever draws it: the
// feed list the saver reads and the remembered values, with the edits a
// window offers (each refused with a message when the feed list cannot hold
// it), OK's save, and the notices a window shows once when it opens.
//
// The Windows dialog and the Linux settings program are faces over this:
// they show `feeds()`, `photos()` and `values`, call the edits, and on OK
// call save(). Nothing is written before save(), and save() writes only what
// changed.
#pragma once

#include "content/feed_list_editing.h"
#include "core/saver_settings.h"

#include <optional>
#include <string>
#include <vector>

class SettingsSession {
public:
    // Reads the feed list and the values as they are now.
    static SettingsSession open();

    const std::vector<ListedFeed>& feeds() const { return feedList.document.feeds; }
    const std::vector<ListedPhoto>& photos() const { return feedList.document.photos; }
    const std::string& feedListPath() const { return feedList.path; }
    // Whether the feeds and photos can be edited (false: `notices` says why).
    bool listEditable() const { return feedList.refusal.empty(); }
    SaverSettings values;

    // What the window says once, on opening: a feed list too large to edit,
    // a photo section that saving moves to the end, bytes read as Windows-1252.
    std::vector<std::string> notices;

    // Each edit says why it was refused, or nothing when done. Names and
    // addresses are taken without the spaces at either end.
    std::optional<std::string> addFeed(const std::string& name, const std::string& address);
    std::optional<std::string> editFeed(std::size_t row, const std::string& name, const std::string& address);
    void removeFeed(std::size_t row);
    // Moves the row up (-1) or down (+1); false when it is at that end.
    bool moveFeed(std::size_t row, int by);
    std::optional<std::string> addFolder(const std::string& path);
    // A picture feed's address (http or https) or a tag.
    std::optional<std::string> addFeedOrTag(const std::string& text);
    void removePhoto(std::size_t row);
    bool movePhoto(std::size_t row, int by);
    // What a photo row shows: its kind ("Folder", "Picture feed", "Tag") and its text.
    static std::string photoKind(const ListedPhoto& photo);

    // Folders added in this window that are gone now (deleted or moved since
    // they were chosen): the window asks before OK writes them.
    std::vector<std::string> missingFolders() const;

    void restoreDefaults() { values = SaverSettings::defaults(); }

    struct Saved {
        bool ok = false;
        std::string message;        // when not ok
        bool changedElsewhere = false;  // the feed list: reopen to see it as it is
    };
    // Writes the feed list when it changed, then the values that changed.
    // The values are written even when the feed list cannot be.
    Saved save();

private:
    FeedListEditing feedList;
    SaverSettings loaded;
};

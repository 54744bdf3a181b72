/*
 * Opens the feed list for a settings window and writes it back, unless the file on disk has
 * changed in between. Opening fills one FeedListEditing with the path, the bytes as read and the
 * parsed document; the window edits that document, and saving compares the disk with the
 * remembered bytes before replacing the file. A successful save brings the same object up to date,
 * so it can be edited and saved again.
 */
#include "content/feed_list_editing.h"

#include "content/feed_list.h"
#include "platform/platform.h"

namespace {
// "a/b.txt" gives "a"; a bare file name gives an empty string, for which saveFeedList makes no
// folder.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// What the file holds now; nothing when it is not there. `unreadable` when it
// is there but cannot be read whole.
std::optional<std::string> current(const std::string& path, bool& unreadable) {
    unreadable = false;
    const platform::FileStatus status = platform::fileStatus(path);
    if (!status.exists) return std::nullopt;
    bool cut = false;
    // A file over the limit still returns its first bytes, with `unreadable` set, so callers must
    // check both.
    std::optional<std::string> bytes =
        status.regular ? platform::readFile(path, kMaxEditedFeedList, &cut) : std::nullopt;
    if (!bytes || cut) unreadable = true;
    return bytes;
}
}  // namespace

FeedListEditing openFeedListForEditing() {
    FeedListEditing editing;
    editing.path = feedListPath();
    if (editing.path.empty()) editing.path = configFeedListPath();
    const platform::FileStatus status = platform::fileStatus(editing.path);
    editing.existed = status.exists;
    // A missing file is no refusal: the document stays empty and the first save creates the file.
    if (!status.exists) return editing;
    if (!status.regular) {
        editing.refusal = editing.path + " is not a file: the feed list cannot be edited here.";
        return editing;
    }
    // Exactly 16 MiB is still accepted; the shift rounds down to whole MiB for the message.
    if (status.size > kMaxEditedFeedList) {
        editing.refusal = "The feed list " + editing.path + " is " + std::to_string(status.size >> 20) +
                          " MiB, too large to edit here (the saver reads its first MiB). Open it in an editor instead.";
        return editing;
    }
    bool unreadable = false;
    std::optional<std::string> bytes = current(editing.path, unreadable);
    if (!bytes || unreadable) {
        editing.refusal = "The feed list " + editing.path + " cannot be read: check its permissions.";
        return editing;
    }
    editing.readBytes = std::move(*bytes);
    editing.document = FeedListDocument::parse(editing.readBytes);
    return editing;
}

SaveOutcome saveFeedList(FeedListEditing& editing) {
    // A list that could not be opened for editing was never changed: nothing to write.
    if (!editing.document.changed()) return {SaveResult::Unchanged, {}};
    if (!editing.refusal.empty()) return {SaveResult::Failed, editing.refusal};

    // Another program, or another settings window, may have saved it since.
    bool unreadable = false;
    const std::optional<std::string> now = current(editing.path, unreadable);
    // Catches a file that appeared, vanished, differs in any byte or can no longer be read. This
    // comes before any folder is made or anything is written.
    if (now.has_value() != editing.existed || (now && *now != editing.readBytes) || unreadable)
        return {SaveResult::ChangedElsewhere,
                "The feed list " + editing.path +
                    " was changed by another program since this window opened it. Your changes to the feeds and "
                    "photos were not saved; read the file again to see it as it is now."};

    const std::string target = editing.existed ? platform::linkTarget(editing.path) : editing.path;
    if (editing.existed && !platform::canWriteFile(target))
        return {SaveResult::NotWritable, "The feed list " + target +
                                             " is read-only for you. Nothing was changed; make it writable, or "
                                             "start the saver with --feeds and a file of your own."};
    const std::string folder = folderOf(target);
    if (!folder.empty() && !platform::fileStatus(folder).folder && !platform::makeDirectories(folder))
        return {SaveResult::NotWritable, "The folder " + folder + " cannot be made. Nothing was changed."};

    const std::string text = editing.document.text();
    // `editing` is untouched until this succeeds, so after a failure the edits are still there to
    // save again.
    if (!platform::replaceFile(target, text, true))
        return {platform::fileStatus(folder.empty() ? "." : folder).folder ? SaveResult::NotWritable : SaveResult::Failed,
                "The feed list " + target + " cannot be written (a read-only folder, or a full disk?). "
                                            "Nothing was changed."};
    editing.readBytes = text;
    editing.existed = true;
    // Parsing again renumbers every origin to match the new text: an added entry goes from -1 to
    // its index, and changed() turns false.
    editing.document = FeedListDocument::parse(text);
    return {SaveResult::Saved, {}};
}

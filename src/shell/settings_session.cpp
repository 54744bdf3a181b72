/*
 * Carries a settings window's edits from the stored feed list and values, through checks, back to
 * storage. open() fills the session and gathers its notices, the edit methods then change only the
 * document in memory, and save() hands the list and the values to their writers. The feed list's
 * refusal text is the shared gate: while it is not empty, edits of feeds and photos do nothing,
 * yet the remembered values can still be saved. Rows are plain indexes into the document's
 * vectors, so a removal or a move changes what a row number refers to.
 */
#include "shell/settings_session.h"

#include "content/photo_sources.h"
#include "platform/ascii_text.h"
#include "platform/platform.h"

#include <utility>

namespace {
std::string bare(const std::string& text) { return trimmed(text, " \t"); }

template <typename Item>
bool move(std::vector<Item>& items, std::size_t row, int by) {
    // Signed arithmetic lets a step above the first row show as a negative number: row 0 with `by`
    // -1 gives -1 and is refused, as is row 2 with `by` 1 in a list of three. The two rows are
    // exchanged, which equals a move only for steps of one.
    const long to = static_cast<long>(row) + by;
    if (row >= items.size() || to < 0 || to >= static_cast<long>(items.size())) return false;
    std::swap(items[row], items[static_cast<std::size_t>(to)]);
    return true;
}

const char* const kNotEditable = "The feed list cannot be edited here.";
}  // namespace

SettingsSession SettingsSession::open() {
    SettingsSession session;
    session.feedList = openFeedListForEditing();
    // Both copies start equal. `loaded` stays behind as the baseline that save() passes to
    // store().
    session.loaded = session.values = SaverSettings::load();
    if (!session.feedList.refusal.empty()) session.notices.push_back(session.feedList.refusal);
    if (session.feedList.document.photoSectionMoves())
        session.notices.push_back("In " + session.feedList.path +
                                  " the photo section is not the last one. When you change the feeds or photos, "
                                  "it is moved to the end of the file, where the saver reads it whole.");
    if (session.feedList.document.hadForeignBytes())
        session.notices.push_back("Some names in " + session.feedList.path +
                                  " are not UTF-8; they are shown as Windows-1252. Lines you do not change keep "
                                  "their bytes; lines you change are written in UTF-8.");
    return session;
}

std::optional<std::string> SettingsSession::addFeed(const std::string& name, const std::string& address) {
    if (!listEditable()) return kNotEditable;
    if (auto why = feedNameProblem(name)) return why;
    if (auto why = feedAddressProblem(address)) return why;
    feedList.document.feeds.push_back({bare(name), bare(address), -1});
    return std::nullopt;
}

std::optional<std::string> SettingsSession::editFeed(std::size_t row, const std::string& name, const std::string& address) {
    if (!listEditable()) return kNotEditable;
    if (row >= feeds().size()) return "No such feed.";
    if (auto why = feedNameProblem(name)) return why;
    if (auto why = feedAddressProblem(address)) return why;
    // Both texts have passed their checks before either field is written, so a refused edit leaves
    // the row whole.
    ListedFeed& feed = feedList.document.feeds[row];
    // Unchanged text keeps the line as written (its spaces around the ";").
    if (bare(feed.name) != bare(name)) feed.name = bare(name);
    if (feed.url != bare(address)) feed.url = bare(address);
    return std::nullopt;
}

void SettingsSession::removeFeed(std::size_t row) {
    if (listEditable() && row < feeds().size()) feedList.document.feeds.erase(feedList.document.feeds.begin() + static_cast<long>(row));
}

bool SettingsSession::moveFeed(std::size_t row, int by) { return listEditable() && move(feedList.document.feeds, row, by); }

std::optional<std::string> SettingsSession::addFolder(const std::string& path) {
    if (!listEditable()) return kNotEditable;
    if (path.empty()) return "No folder was chosen.";
    if (!platform::fileStatus(path).folder) return path + " is not a folder (was it moved or deleted?).";
    // The -1 marks an entry made in this session; missingFolders() looks only at such entries.
    feedList.document.photos.push_back({folderEntry(path), -1});
    return std::nullopt;
}

std::optional<std::string> SettingsSession::addFeedOrTag(const std::string& text) {
    if (!listEditable()) return kNotEditable;
    if (auto why = tagProblem(text)) return why;
    feedList.document.photos.push_back({bare(text), -1});
    return std::nullopt;
}

void SettingsSession::removePhoto(std::size_t row) {
    if (listEditable() && row < photos().size()) feedList.document.photos.erase(feedList.document.photos.begin() + static_cast<long>(row));
}

bool SettingsSession::movePhoto(std::size_t row, int by) { return listEditable() && move(feedList.document.photos, row, by); }

std::string SettingsSession::photoKind(const ListedPhoto& photo) {
    switch (photoSourceOf(photo.entry).kind) {
    case PhotoSourceKind::Folder: return "Folder";
    case PhotoSourceKind::Feed: return "Picture feed";
    case PhotoSourceKind::Tag: break;
    }
    return "Tag";
}

std::vector<std::string> SettingsSession::missingFolders() const {
    std::vector<std::string> missing;
    for (const ListedPhoto& photo : photos()) {
        if (photo.origin >= 0) continue;
        const PhotoSourceEntry source = photoSourceOf(photo.entry);
        if (source.kind == PhotoSourceKind::Folder && !platform::fileStatus(source.location).folder)
            missing.push_back(source.location);
    }
    return missing;
}

SettingsSession::Saved SettingsSession::save() {
    Saved saved;
    saved.ok = true;
    // A folder chosen and then deleted before OK is written when the window
    // asked (missingFolders): the saver skips a missing folder as it does any.
    const SaveOutcome list = saveFeedList(feedList);
    // Unchanged counts as success: with no edit to write, OK must not report a failure.
    if (list.result != SaveResult::Saved && list.result != SaveResult::Unchanged) {
        saved.ok = false;
        saved.message = list.message;
        saved.changedElsewhere = list.result == SaveResult::ChangedElsewhere;
    }
    // Tried even after the list failed, so both can fail at once; the message then holds two
    // paragraphs with a blank line between.
    if (!values.store(loaded)) {
        saved.ok = false;
        if (!saved.message.empty()) saved.message += "\n\n";
        saved.message += "The settings could not be stored.";
    } else {
        // The baseline moves only after a successful store. After a failure, the next save() still
        // measures the values against the earlier ones.
        loaded = values;
    }
    return saved;
}

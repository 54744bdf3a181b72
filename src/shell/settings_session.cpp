// The settings dialog's session: the model on one side, the dialog's plain values on the other.
#include "shell/settings_session.h"

#include "content/feed_list.h"
#include "content/photo_sources.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
platform::SettingsValues valuesOf(const SaverSettings& settings) {
    platform::SettingsValues values;
    values.mode = settings.mode;
    values.textPercent = settings.textPercent;
    values.digitRings = settings.digitRings;
    values.textPanel = settings.textPanel;
    values.rssColour = settings.rssColour;
    values.photoColour = settings.photoColour;
    values.batteryFullRate = settings.batteryFullRate;
    return values;
}

// What the dialog hands back, kept inside the ranges the saver reads.
SaverSettings settingsOf(const platform::SettingsValues& values) {
    SaverSettings settings;
    settings.mode = std::clamp(values.mode, 0, 2);
    settings.textPercent = std::clamp(values.textPercent, kMinTextPercent, kMaxTextPercent);
    settings.digitRings = values.digitRings;
    settings.textPanel = values.textPanel;
    settings.rssColour = std::clamp(values.rssColour, 0, kPaletteSize - 1);
    settings.photoColour = std::clamp(values.photoColour, 0, kPaletteSize - 1);
    settings.batteryFullRate = values.batteryFullRate;
    return settings;
}

std::uint8_t byteOf(float level) { return static_cast<std::uint8_t>(std::lround(std::clamp(level, 0.0f, 1.0f) * 255)); }

std::string kindName(const std::string& entry) {
    switch (photoSourceOf(entry).kind) {
    case PhotoSourceKind::Folder: return "Folder";
    case PhotoSourceKind::Feed: return "Picture feed";
    case PhotoSourceKind::Tag: break;
    }
    return "Tag";
}

platform::SettingsCheck checkOf(SourceCheck& check, bool photos) {
    platform::SettingsCheck calls;
    calls.start = [&check, photos](const platform::SettingsLists& lists) {
        if (photos) {
            std::vector<PhotoItem> items;
            for (const platform::SettingsPhoto& photo : lists.photos) items.push_back({photo.entry, -1});
            check.startPhotos(items);
        } else {
            std::vector<FeedItem> items;
            for (const platform::SettingsFeed& feed : lists.feeds) items.push_back({feed.name, feed.address, -1});
            check.startFeeds(items);
        }
    };
    calls.poll = [&check] {
        std::vector<platform::SettingsCheckAnswer> answers;
        for (CheckAnswer& answer : check.poll()) answers.push_back({answer.row, answer.ok, std::move(answer.text)});
        return answers;
    };
    calls.busy = [&check] { return check.busy(); };
    calls.cancel = [&check] { check.cancel(); };
    return calls;
}
}  // namespace

std::optional<std::string> openFeedListInEditor() {
    std::string path = feedListPath();
    if (path.empty()) {
        path = configFeedListPath();
        if (!platform::makeDirectories(platform::configDir()) || !platform::replaceFile(path, exampleFeedList(), true))
            return "cannot write " + path;
        std::fprintf(stderr, "tarvo: no feed list yet; an example was written to %s\n", path.c_str());
    }
    if (!platform::openUrl(path)) return "cannot open " + path;
    return std::nullopt;
}

SettingsSession::SettingsSession() : editing(openFeedListForEditing()), stored(SaverSettings::load()) {}

platform::SettingsLists SettingsSession::lists() const {
    platform::SettingsLists lists;
    const FeedListDocument& document = editing.document;
    for (std::size_t i = 0; i < document.feeds.size(); ++i)
        lists.feeds.push_back({document.feeds[i].name, document.feeds[i].url, document.feeds[i].origin});
    for (std::size_t i = 0; i < document.photos.size(); ++i)
        lists.photos.push_back({document.photos[i].entry, document.photos[i].origin});
    return lists;
}

platform::SettingsDialog SettingsSession::describe(std::uintptr_t owner) {
    platform::SettingsDialog dialog;
    dialog.title = "Tarvo Settings";
    dialog.owner = owner;
    dialog.values = valuesOf(stored);
    dialog.defaults = valuesOf(SaverSettings::defaults());
    dialog.minTextPercent = kMinTextPercent;
    dialog.maxTextPercent = kMaxTextPercent;
    for (int i = 0; i < kPaletteSize; ++i)
        dialog.colours.push_back({kBackgroundColourNames[i], byteOf(kBackgroundPalette[i][0]),
                                  byteOf(kBackgroundPalette[i][1]), byteOf(kBackgroundPalette[i][2])});
    dialog.listsRefusal = editing.refusal;
    if (editing.refusal.empty()) dialog.lists = lists();
    if (editing.document.photoSectionMoves())
        dialog.firstChangeNotice = "In " + editing.path +
                                   " the photo section is not the last one. Saving a change moves it to the end "
                                   "of the file, where the saver looks for it.";
    dialog.checkingText = kCheckingText;
    dialog.feedNameProblem = feedNameProblem;
    dialog.feedAddressProblem = feedAddressProblem;
    dialog.tagProblem = tagProblem;
    dialog.folderEntry = folderEntry;
    dialog.photoKind = kindName;
    dialog.feedCheck = checkOf(feedCheck, false);
    dialog.photoCheck = checkOf(photoCheck, true);
    dialog.openFeedListFile = openFeedListInEditor;
    dialog.questionBeforeSave = [this](const platform::SettingsLists& lists) { return questionBeforeSave(lists); };
    dialog.save = [this](const platform::SettingsValues& values, const platform::SettingsLists& lists) {
        return save(values, lists);
    };
    dialog.reload = [this](std::string& why) { return reload(why); };
    return dialog;
}

// Folders added in this dialog that are gone by OK (a folder read from the
// file the saver skips when missing, as it always has).
std::optional<std::string> SettingsSession::questionBeforeSave(const platform::SettingsLists& lists) const {
    std::string missing;
    for (const platform::SettingsPhoto& photo : lists.photos) {
        if (photo.key >= 0) continue;
        const PhotoSourceEntry source = photoSourceOf(photo.entry);
        if (source.kind != PhotoSourceKind::Folder) continue;
        if (!platform::fileStatus(platform::expandUserPath(source.location)).folder) missing += "\n" + photo.entry;
    }
    if (missing.empty()) return std::nullopt;
    return "These folders are not there any more:" + missing +
           "\n\nSave them in the feed list all the same? The saver skips a folder it cannot find. "
           "Choose No to go back to the settings, changed as they are.";
}

platform::SettingsSaveAnswer SettingsSession::save(const platform::SettingsValues& values,
                                                   const platform::SettingsLists& lists) {
    using Then = platform::SettingsSaveAnswer::Then;
    if (editing.refusal.empty()) {
        FeedListDocument& document = editing.document;
        const std::vector<FeedItem> feedsBefore = document.feeds;
        const std::vector<PhotoItem> photosBefore = document.photos;
        document.feeds.clear();
        document.photos.clear();
        // A row keeps the entry it came from (its key), so that what was not
        // edited keeps its own bytes in the file.
        for (const platform::SettingsFeed& feed : lists.feeds) document.feeds.push_back({feed.name, feed.address, feed.key});
        for (const platform::SettingsPhoto& photo : lists.photos) document.photos.push_back({photo.entry, photo.key});
        const SaveOutcome outcome = saveFeedList(editing);
        if (outcome.result == SaveResult::ChangedElsewhere || outcome.result == SaveResult::NotWritable ||
            outcome.result == SaveResult::Failed) {
            document.feeds = feedsBefore;
            document.photos = photosBefore;
            if (outcome.result == SaveResult::ChangedElsewhere)
                return {Then::OfferReload, outcome.message +
                                               "\n\nRead it again? The feeds and photos changed in this window "
                                               "would be lost; the settings of the General page stay."};
            return {Then::Stay, outcome.message + "\n\nNothing was saved; your changes are still in the window."};
        }
    }
    const SaverSettings chosen = settingsOf(values);
    if (!chosen.store(stored))
        return {Then::Close, "The feed list was saved, but some of the settings could not be stored."};
    stored = chosen;
    return {Then::Close, ""};
}

std::optional<platform::SettingsLists> SettingsSession::reload(std::string& why) {
    FeedListEditing again = openFeedListForEditing();
    if (!again.refusal.empty()) {
        why = again.refusal;
        return std::nullopt;
    }
    editing = std::move(again);
    return lists();
}

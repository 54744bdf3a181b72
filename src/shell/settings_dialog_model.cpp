// The settings dialog's model: the session on one side, the dialog's plain values on the other.
#include "shell/settings_dialog_model.h"

#include "content/feed_list.h"
#include "io/open_url.h"
#include "platform/files.h"
#include "platform/launch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
// The dialog gets the session's values as they stand; only the way back, settingsOf, limits them.
platform::SettingsValues valuesOf(const SaverSettings& settings) {
    platform::SettingsValues values;
    values.mode = settings.mode;
    values.textPercent = settings.textPercent;
    values.digitRings = settings.digitRings;
    values.textPanel = settings.textPanel;
    values.rssColour = settings.rssColour;
    values.photoColour = settings.photoColour;
    values.batteryFullRate = settings.batteryFullRate;
    values.eachMonitorItsOwn = settings.eachMonitorItsOwn;
    // The two lists may differ in length: the copy stops at the shorter, and dialog entries past
    // it keep their default.
    for (std::size_t i = 0; i < values.monitorModes.size() && i < settings.monitorModes.size(); ++i)
        values.monitorModes[i] = settings.monitorModes[i];
    return values;
}

// What the dialog hands back, kept inside the ranges the saver reads.
SaverSettings settingsOf(const platform::SettingsValues& values) {
    SaverSettings settings;
    // Out of range values are moved to the nearest end, not refused: a mode of 7 is stored as 2, a
    // mode of -1 as 0.
    settings.mode = std::clamp(values.mode, 0, 2);
    settings.textPercent = std::clamp(values.textPercent, kMinTextPercent, kMaxTextPercent);
    settings.digitRings = values.digitRings;
    settings.textPanel = values.textPanel;
    settings.rssColour = std::clamp(values.rssColour, 0, kPaletteSize - 1);
    settings.photoColour = std::clamp(values.photoColour, 0, kPaletteSize - 1);
    settings.batteryFullRate = values.batteryFullRate;
    settings.eachMonitorItsOwn = values.eachMonitorItsOwn;
    for (std::size_t i = 0; i < values.monitorModes.size() && i < settings.monitorModes.size(); ++i) {
        const int m = values.monitorModes[i];
        // Any negative number becomes kAsStartIn, and anything above kOff becomes kOff.
        settings.monitorModes[i] = m < 0 ? SaverSettings::kAsStartIn : std::min(m, int{SaverSettings::kOff});
    }
    return settings;
}

// Clamps before scaling, so a level outside 0 to 1 cannot wrap round in the byte: 1.2 gives 255,
// and 0.5 gives 127.5, rounded to 128.
std::uint8_t byteOf(float level) { return static_cast<std::uint8_t>(std::lround(std::clamp(level, 0.0f, 1.0f) * 255)); }

// Wraps one SourceCheck in the calls the dialog makes. They hold it by reference, so it must
// outlive them; only the start is handed in, because feeds and photos start differently.
platform::SettingsCheck checkOf(SourceCheck& check, std::function<void()> start) {
    platform::SettingsCheck calls;
    calls.start = std::move(start);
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

// Returns nothing when the file could be opened, otherwise the message to show. With no feed list
// in use it first writes the example to the configuration path, so that there is something to
// open.
std::optional<std::string> openFeedListInEditor() {
    std::string path = feedListPath();
    if (path.empty()) {
        path = configFeedListPath();
        // The directory is made first; if that fails, the short circuit leaves the file unwritten.
        if (!platform::makeDirectories(platform::configDir()) || !platform::replaceFile(path, exampleFeedList(), true))
            return "cannot write " + path;
        std::fprintf(stderr, "tarvo: no feed list yet; an example was written to %s\n", path.c_str());
    }
    if (!io::openUrl(path)) return "cannot open " + path;
    return std::nullopt;
}

SettingsDialogModel::SettingsDialogModel() : session(SettingsSession::open()) {}

// Built afresh on each call, in the session's order, because the dialog's row numbers go back to
// the session unchanged.
platform::SettingsLists SettingsDialogModel::lists() const {
    platform::SettingsLists lists;
    for (const ListedFeed& feed : session.feeds()) lists.feeds.push_back({feed.name, feed.url});
    for (const ListedPhoto& photo : session.photos())
        lists.photos.push_back({photo.entry, SettingsSession::photoKind(photo)});
    return lists;
}

// The values, defaults and notices are copied once here, while the calls read the session whenever
// they run. They capture this, so the model must stay in place, neither destroyed nor moved, as
// long as the dialog can use them.
platform::SettingsDialog SettingsDialogModel::describe(std::uintptr_t owner) {
    platform::SettingsDialog dialog;
    dialog.title = "Tarvo Settings";
    dialog.owner = owner;
    dialog.values = valuesOf(session.values);
    dialog.defaults = valuesOf(SaverSettings::defaults());
    dialog.minTextPercent = kMinTextPercent;
    dialog.maxTextPercent = kMaxTextPercent;
    for (int i = 0; i < kPaletteSize; ++i)
        dialog.colours.push_back({kBackgroundColourNames[i], byteOf(kBackgroundPalette[i][0]),
                                  byteOf(kBackgroundPalette[i][1]), byteOf(kBackgroundPalette[i][2])});
    dialog.checkingText = kCheckingText;
    dialog.notices = session.notices;
    // The session's first notice says why, when the lists cannot be edited.
    if (!session.listEditable())
        dialog.listsRefusal = session.notices.empty() ? "The feed list cannot be edited here." : session.notices.front();
    dialog.feedNameProblem = feedNameProblem;
    dialog.feedAddressProblem = feedAddressProblem;
    dialog.tagProblem = tagProblem;
    dialog.lists = [this] { return lists(); };
    dialog.addFeed = [this](const std::string& name, const std::string& address) {
        return session.addFeed(name, address);
    };
    dialog.editFeed = [this](std::size_t row, const std::string& name, const std::string& address) {
        return session.editFeed(row, name, address);
    };
    dialog.addFolder = [this](const std::string& path) { return session.addFolder(path); };
    dialog.addFeedOrTag = [this](const std::string& text) { return session.addFeedOrTag(text); };
    dialog.removeFeed = [this](std::size_t row) { session.removeFeed(row); };
    dialog.removePhoto = [this](std::size_t row) { session.removePhoto(row); };
    dialog.moveFeed = [this](std::size_t row, int by) { return session.moveFeed(row, by); };
    dialog.movePhoto = [this](std::size_t row, int by) { return session.movePhoto(row, by); };
    // The lists are read when the check starts, not now, so it covers the edits made until then.
    dialog.feedCheck = checkOf(feedCheck, [this] { feedCheck.startFeeds(session.feeds()); });
    dialog.photoCheck = checkOf(photoCheck, [this] { photoCheck.startPhotos(session.photos()); });
    dialog.openFeedListFile = openFeedListInEditor;
    // An empty result means there is nothing to ask. Two missing folders give one question, with
    // each folder on a line of its own.
    dialog.questionBeforeSave = [this]() -> std::optional<std::string> {
        const std::vector<std::string> missing = session.missingFolders();
        if (missing.empty()) return std::nullopt;
        std::string question = "These folders are not there any more:\n";
        for (const std::string& folder : missing) question += "\n" + folder;
        return question +
               "\n\nSave them in the feed list all the same? The saver skips a folder it cannot find. "
               "Choose No to go back to the settings, changed as they are.";
    };
    dialog.save = [this](const platform::SettingsValues& values) { return save(values); };
    dialog.reload = [this]() -> std::optional<std::string> {
        // The checks were started from the old session's lists and answer by row number, so both
        // are cancelled before the session is replaced.
        feedCheck.cancel();
        photoCheck.cancel();
        // Unsaved edits go with the old session, and the new one stays in place even when its list
        // cannot be edited and a reason is returned.
        session = SettingsSession::open();
        if (!session.listEditable()) return session.notices.empty() ? "The feed list cannot be read." : session.notices.front();
        return std::nullopt;
    };
    return dialog;
}

platform::SettingsSaveAnswer SettingsDialogModel::save(const platform::SettingsValues& values) {
    using Then = platform::SettingsSaveAnswer::Then;
    // The session's save takes no values, so the dialog's, brought into range, must be stored in
    // it first.
    session.values = settingsOf(values);
    const SettingsSession::Saved saved = session.save();
    if (saved.ok) return {Then::Close, ""};
    if (saved.changedElsewhere)
        return {Then::OfferReload, saved.message +
                                       "\n\nRead the feed list again? The feeds and photos changed in this window "
                                       "would be lost; the settings of the General page are stored."};
    return {Then::Stay, saved.message + "\n\nThe window stays open, with your changes."};
}

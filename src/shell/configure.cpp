// The configure action: the settings dialog, and the feed list in the editor.
#include "shell/configure.h"

#include "content/feed_list.h"
#include "core/setting_names.h"
#include "core/settings_store.h"
#include "layer/nimbra_mode.h"

#include <cstdio>

namespace {
// Opens the feed list in use; with none, first writes the commented example
// into the configuration folder and opens that. Says why when it cannot.
std::optional<std::string> editFeedList() {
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

int settingsDialog(std::uint64_t owner) {
    // Only a look: the first-read rule belongs to the saver's first run, and
    // Cancel must leave the store as it was.
    const std::int32_t stored = peekSetting(setting::kModeType).value_or(kDefaultModeType);
    // As the saver starts: any value but the two feed modes is the default mode.
    const ModeType shown = stored == kRssModeType || stored == kPhotoModeType ? stored : kDefaultModeType;
    platform::SettingsDialog dialog;
    dialog.title = "Tarvo Settings";
    dialog.choicesLabel = "Start in";
    // In ModeType order: a choice's index is its mode.
    dialog.choices = {"&Clock", "&RSS feeds", "&Photos"};
    dialog.chosen = shown;
    dialog.actionLabel = "&Edit feed list\u2026";
    dialog.action = editFeedList;
    dialog.owner = static_cast<std::uintptr_t>(owner);
    const std::optional<int> chosen = platform::showSettingsDialog(dialog);
    if (!chosen) return 0;
    if (!writeSetting(setting::kModeType, *chosen)) {
        std::fprintf(stderr, "tarvo: cannot store the mode\n");
        return 1;
    }
    return 0;
}
}  // namespace

int configure(const SaverOptions& options, const platform::LaunchConventions& rules) {
    if (rules.settingsDialog) return settingsDialog(options.windowId);
    // The desktop's settings window when there is one to show; else the editor.
    std::vector<std::string> arguments;
    if (!options.feedList.empty()) arguments = {"--feeds", options.feedList};
    if (std::optional<int> status = platform::runSettingsProgram(arguments)) return *status;
    if (std::optional<std::string> why = editFeedList()) {
        std::fprintf(stderr, "tarvo: %s\n", why->c_str());
        return 1;
    }
    return 0;
}

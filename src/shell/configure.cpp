// The configure action: the settings dialog, the desktop's settings program,
// or the feed list in the editor.
#include "shell/configure.h"

#include "shell/settings_dialog_model.h"

#include <cstdio>

int configure(const SaverOptions& options, const platform::LaunchConventions& rules) {
    if (rules.settingsDialog) {
        SettingsDialogModel model;
        if (!platform::showSettingsDialog(model.describe(static_cast<std::uintptr_t>(options.windowId)))) {
            std::fprintf(stderr, "tarvo: cannot show the settings dialog\n");
            return 1;
        }
        return 0;
    }
    // The desktop's settings window when there is one to show; else the editor.
    std::vector<std::string> arguments;
    if (!options.feedList.empty()) arguments = {"--feeds", options.feedList};
    if (std::optional<int> status = platform::runSettingsProgram(arguments)) return *status;
    if (std::optional<std::string> why = openFeedListInEditor()) {
        std::fprintf(stderr, "tarvo: %s\n", why->c_str());
        return 1;
    }
    return 0;
}

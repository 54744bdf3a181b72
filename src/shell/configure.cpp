// The configure action: the settings dialog, or the feed list in the editor.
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
    if (std::optional<std::string> why = openFeedListInEditor()) {
        std::fprintf(stderr, "tarvo: %s\n", why->c_str());
        return 1;
    }
    return 0;
}

// settings_session.h: what the settings dialog edits, and what its buttons do.
//
// The session opens the feed list the saver reads and the remembered values
// (looking only: opening it writes nothing), describes them to the platform's
// dialog as plain values, and answers the dialog's calls: the checks of the
// two lists, the refusals of what the file cannot hold, and OK, which writes
// the feed list first (nothing at all when it cannot) and then the values
// that changed.
#pragma once

#include "content/feed_list_editing.h"
#include "content/source_check.h"
#include "core/saver_settings.h"
#include "platform/platform.h"

#include <optional>
#include <string>

class SettingsSession {
public:
    SettingsSession();
    SettingsSession(const SettingsSession&) = delete;
    SettingsSession& operator=(const SettingsSession&) = delete;

    // The dialog's description; its calls refer to this session, which must outlive the dialog.
    platform::SettingsDialog describe(std::uintptr_t owner);

    platform::SettingsSaveAnswer save(const platform::SettingsValues& values, const platform::SettingsLists& lists);
    std::optional<std::string> questionBeforeSave(const platform::SettingsLists& lists) const;
    std::optional<platform::SettingsLists> reload(std::string& why);

private:
    platform::SettingsLists lists() const;

    FeedListEditing editing;
    SaverSettings stored;
    SourceCheck feedCheck, photoCheck;
};

// Opens the feed list in use with the user's editor; with none, first writes
// the commented example into the configuration folder. Says why when it cannot.
std::optional<std::string> openFeedListInEditor();

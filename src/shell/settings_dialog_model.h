// settings_dialog_model.h: a settings session as the platform's settings
// dialog sees it. The session (the feed list and the remembered values) and
// the two checks live here; the dialog gets plain values and calls that edit
// them, so that it only shows what this decides.
#pragma once

#include "content/source_check.h"
#include "platform/platform.h"
#include "shell/settings_session.h"

#include <optional>
#include <string>

class SettingsDialogModel {
public:
    SettingsDialogModel();
    SettingsDialogModel(const SettingsDialogModel&) = delete;
    SettingsDialogModel& operator=(const SettingsDialogModel&) = delete;

    // The dialog's description; its calls refer to this model, which must outlive the dialog.
    platform::SettingsDialog describe(std::uintptr_t owner);

    platform::SettingsSaveAnswer save(const platform::SettingsValues& values);

private:
    platform::SettingsLists lists() const;

    SettingsSession session;
    SourceCheck feedCheck, photoCheck;
};

// Opens the feed list in use with the user's editor; with none, first writes
// the commented example into the configuration folder. Says why when it cannot.
std::optional<std::string> openFeedListInEditor();

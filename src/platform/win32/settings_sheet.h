// settings_sheet.h: the pieces of the settings dialog on Windows, a property
// sheet of three pages built from templates in memory. The sheet's state is
// one struct that every page reaches through its PROPSHEETPAGEW; the pages
// edit copies of the shell's values and lists, and only OK hands them back.
// Private to the Windows room.
#pragma once

#include "platform/launch.h"
#include "platform/win32/dialog_template.h"

#include <windows.h>
#include <commctrl.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace platform::win32 {

enum class ListKind { Feeds, Photos };

// Every page's width and least height, in dialog units; the General page
// grows with the monitors' rows, and the others with it (SheetState::pageHeight).
constexpr short kPageWidth = 330, kPageHeight = 196;

// One row of a list page: a feed's name and address, or a photo source's
// entry and kind, as the shell has them; the Check column; `slot`, the row's
// place when the last check started (-1: not part of it).
struct ListRow {
    std::string first, second;
    std::string check;
    int slot = -1;
};

// The figures of one check, written to TARVO_DIALOG_STALL_LOG when it is set:
// how soon the first row answered, and the longest the dialog's messages
// waited (the gap between two ticks of the 50 ms timer that polls the check).
struct CheckTiming {
    using Clock = std::chrono::steady_clock;
    Clock::time_point started, lastTick;
    double firstAnswerMs = -1, longestGapMs = 0, longestTickMs = 0;
};

struct SheetState;
struct ListPage {
    ListKind kind = ListKind::Feeds;
    SheetState* sheet = nullptr;
    HWND page = nullptr;
    std::vector<ListRow> rows;
    bool checking = false;
    CheckTiming timing;
};

struct SheetState {
    explicit SheetState(const SettingsDialog& shown) : model(shown) {}
    const SettingsDialog& model;
    HWND owner = nullptr;
    HWND sheet = nullptr;
    HWND general = nullptr;
    ListPage lists[2];
    // The monitors connected as the sheet was made, at most SettingsValues::kMonitors:
    // one mode list each on the General page when there are several.
    int monitors = 1;
    // Every page's height, set by generalPage, which is made first.
    short pageHeight = kPageHeight;

    ListPage& list(ListKind kind) { return lists[kind == ListKind::Photos ? 1 : 0]; }
    // The rows' texts from the shell's lists, after an edit; `fresh` (the
    // file read again) also forgets every check.
    void syncLists(bool fresh);
    const SettingsCheck& check(ListKind kind) const {
        return kind == ListKind::Photos ? model.photoCheck : model.feedCheck;
    }
};

// OK: asks the shell to save what the pages hold; PSNRET_NOERROR when the
// sheet may close, PSNRET_INVALID_NOCHANGEPAGE when it stays (a message said why).
LONG_PTR applySettings(SheetState& state, const SettingsValues& values);
// Says the shell's notices, once, when the sheet is up.
void tellNotices(SheetState& state);

// A message box over `parent` with the program's name as its caption; the button pressed.
int tell(HWND parent, const std::string& text, UINT flags);

// The pages: each returns its template (kept by the caller until the sheet ends) and fills `page`.
std::unique_ptr<DialogTemplate> generalPage(SheetState& state, PROPSHEETPAGEW& page);
std::unique_ptr<DialogTemplate> listPage(SheetState& state, ListKind kind, PROPSHEETPAGEW& page);
// The list page's rows shown again, after syncLists.
void refreshList(ListPage& list);

// The small dialogs of the list pages: a feed's name and address (filled
// with `name` and `address`), a picture feed or a tag. OK hands the fields to
// `apply`, whose refusal is shown in place (the dialog stays); false when cancelled.
using FeedApply = std::function<SettingsRefusal(const std::string& name, const std::string& address)>;
bool editFeed(HWND parent, const SettingsDialog& model, const std::string& name, const std::string& address,
              const FeedApply& apply);
bool enterTag(HWND parent, const SettingsDialog& model, const std::function<SettingsRefusal(const std::string&)>& apply);
// The system's folder picker: the folder chosen, or nothing when cancelled.
std::optional<std::string> pickFolder(HWND parent);

// The dialog-manager conveniences every page uses.
void setText(HWND control, const std::string& text);
std::string textOf(HWND control);
// Sets the window and taskbar icons to the program's.
void setProgramIcons(HWND window);
// Over the middle of the owner, kept inside the work area of its monitor.
void centreOnOwner(HWND window, HWND owner);

}  // namespace platform::win32

// The settings dialog's Feeds and Photos pages: a list view of the entries
// (a feed's name and address, or a photo source and its kind) with a Check
// column, and the buttons that edit it. Check hands the rows to the shell's
// check and polls it from a 50 ms timer, so the page stays responsive; the
// answers fill the column as they come. Rows keep their place in the check
// they were part of, so moving or removing rows meanwhile puts no answer on
// the wrong one.
//
// Every edit is the shell's (its refusal shown); the page keeps only the
// rows' checks, moved along with each edit.
#include "platform/win32/settings_sheet.h"
#include "platform/win32/wide.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace platform::win32 {
namespace {
// Both pages share one dialog procedure and one set of ids, and listPage leaves out the controls a
// page has no use for. Clicks, the Delete key and double-clicks all end in command, which edits
// through the shell's functions, moves the rows to match and redraws through changed. A check runs
// beside this: startCheck numbers the rows, pollCheck places the answers by those numbers, and
// WM_DESTROY cancels a check still running.
enum : WORD {
    kListLabel = 100,
    kList = 101,
    kAdd = 110,     // Feeds: Add…; Photos: Add folder…
    kAddTag = 111,  // Photos: Add feed or tag…
    kEdit = 112,    // Feeds only
    kRemove = 113,
    kUp = 114,
    kDown = 115,
    kCheck = 116,
    kOpenFile = 120,  // Feeds only
    kRefusal = 121,
};
constexpr UINT_PTR kCheckTimer = 1;
constexpr UINT kCheckTickMs = 50;
constexpr int kCheckColumn = 2;

constexpr short kMargin = 7;
constexpr short kButtonWidth = 66, kButtonHeight = 14;
constexpr short kButtonLeft = kPageWidth - kMargin - kButtonWidth;
// With a page 330 wide the buttons start at 330 - 7 - 66 = 257, so the list is 257 - 7 - 6 = 244
// wide. It runs from 7 to 251 and leaves a gap of 6 before the buttons.
constexpr short kListWidth = kButtonLeft - kMargin - 6;

// Null until WM_INITDIALOG has stored the pointer. Some messages reach a dialog before that one,
// so callers test the result.
ListPage* listOf(HWND page) { return reinterpret_cast<ListPage*>(GetWindowLongPtrW(page, DWLP_USER)); }

int selected(HWND page) {
    // The list is single-selection, so the first selected row after -1 is the only one. The result
    // is -1 when no row is selected.
    return static_cast<int>(SendDlgItemMessageW(page, kList, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void setCell(HWND list, int row, int column, const std::string& text) {
    // The item wants a pointer to writable text, so the wide copy needs a name. SendMessageW
    // returns only once the list has handled the message, so the copy may go at the end of the
    // function.
    std::wstring wide = widen(text);
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = wide.data();
    SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

void select(HWND list, int row) {
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = 0;
    // Row -1 addresses every row, so this clears the old selection and focus first. A caller
    // passing -1 for `row` therefore ends with nothing selected.
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
    if (row < 0) return;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
}

// The buttons that need a row, and everything when the lists cannot be edited.
void enableButtons(HWND page, const ListPage& list, const SheetState& state) {
    const bool editable = state.model.listsRefusal.empty();
    const int row = selected(page);
    const int count = static_cast<int>(list.rows.size());
    const auto enable = [&](WORD id, bool on) {
        HWND button = GetDlgItem(page, id);
        // Add feed or tag exists only on Photos and Edit only on Feeds, so a missing button is
        // normal here.
        if (!button) return;
        // The focus leaves a button being disabled for the list, not for nowhere.
        if (!on && GetFocus() == button) SetFocus(GetDlgItem(page, kList));
        EnableWindow(button, on);
    };
    enable(kAdd, editable);
    enable(kAddTag, editable);
    enable(kEdit, editable && row >= 0);
    enable(kRemove, editable && row >= 0);
    enable(kUp, editable && row > 0);
    // With three rows, row 1 can move down (2 < 3) and row 2 cannot (3 < 3). With nothing selected
    // row is -1, and the first test keeps the button off although -1 + 1 < 3.
    enable(kDown, editable && row >= 0 && row + 1 < count);
    // Check stays enabled while a check runs; pressing it again starts over, see startCheck.
    enable(kCheck, editable && count > 0);
}

// Called only when a check runs to its end, so one that is cancelled by a restart or by closing
// leaves no line. The file is opened for appending, so successive checks add up in it.
void writeTiming(const ListPage& list) {
    const char* path = std::getenv("TARVO_DIALOG_STALL_LOG");
    if (!path || !*path) return;
    const double allMs =
        std::chrono::duration<double, std::milli>(CheckTiming::Clock::now() - list.timing.started).count();
    if (std::FILE* file = std::fopen(path, "a")) {
        std::fprintf(file, "%s: %zu rows, first answer after %.0f ms, all after %.0f ms, longest gap between ticks "
                           "%.0f ms (timer %u ms), longest tick %.1f ms\n",
                     list.kind == ListKind::Feeds ? "feeds" : "photos", list.rows.size(), list.timing.firstAnswerMs,
                     allMs, list.timing.longestGapMs, kCheckTickMs, list.timing.longestTickMs);
        std::fclose(file);
    }
}

void startCheck(HWND page, ListPage& list, SheetState& state) {
    const SettingsCheck& check = state.check(list.kind);
    if (!check.start) return;
    // Answers carry the row numbers given at the start of their check. The old check is stopped
    // before the rows are renumbered below, because its numbers would mean other rows.
    if (list.checking) check.cancel();
    HWND view = GetDlgItem(page, kList);
    for (std::size_t i = 0; i < list.rows.size(); ++i) {
        // The slot is the row's place now and is not touched when the row later moves. It has to
        // be set before check.start(), as the answers are matched against it.
        list.rows[i].slot = static_cast<int>(i);
        list.rows[i].check = state.model.checkingText;
        setCell(view, static_cast<int>(i), kCheckColumn, list.rows[i].check);
    }
    // Resetting also puts firstAnswerMs back to -1, which pollCheck reads as no answer yet.
    list.timing = {};
    list.timing.started = list.timing.lastTick = CheckTiming::Clock::now();
    check.start();
    list.checking = true;
    // With no callback given, the ticks arrive as WM_TIMER in pageProc. Setting the same id again
    // on a restart replaces the running timer instead of adding a second.
    SetTimer(page, kCheckTimer, kCheckTickMs, nullptr);
}

void pollCheck(HWND page, ListPage& list, SheetState& state) {
    const SettingsCheck& check = state.check(list.kind);
    const auto now = CheckTiming::Clock::now();
    CheckTiming& timing = list.timing;
    // lastTick is taken at the end of a tick, so the gap covers only the time between ticks. A
    // tick's own work is counted apart, in longestTickMs.
    timing.longestGapMs = std::max(timing.longestGapMs, std::chrono::duration<double, std::milli>(now - timing.lastTick).count());
    HWND view = GetDlgItem(page, kList);
    for (const SettingsCheckAnswer& answer : check.poll()) {
        if (timing.firstAnswerMs < 0)
            timing.firstAnswerMs = std::chrono::duration<double, std::milli>(now - timing.started).count();
        for (std::size_t i = 0; i < list.rows.size(); ++i) {
            // Rows are found by slot, not by position. Say A, B, C started as slots 0, 1, 2 and C
            // was moved up: the order is A, C, B with slots 0, 2, 1, and the answer for row 2
            // lands on C at position 1. An answer for a removed row matches nothing and is
            // dropped, and rows added since the start have slot -1.
            if (list.rows[i].slot != static_cast<int>(answer.row)) continue;
            list.rows[i].check = answer.text;
            setCell(view, static_cast<int>(i), kCheckColumn, answer.text);
        }
    }
    timing.lastTick = CheckTiming::Clock::now();
    timing.longestTickMs =
        std::max(timing.longestTickMs, std::chrono::duration<double, std::milli>(timing.lastTick - now).count());
    if (!check.busy()) {
        KillTimer(page, kCheckTimer);
        list.checking = false;
        writeTiming(list);
    }
}

// After an edit the shell took: the rows as it has them, the one given chosen.
void changed(HWND page, ListPage& list, SheetState& state, int chosen) {
    // The caller must already have added, erased or swapped its entry in list.rows, so that each
    // check stands beside the right entry when the texts are taken over. The selection is set
    // after that, since refilling the list view in refreshList drops it, and the buttons come last
    // because they depend on it.
    state.syncLists(false);
    select(GetDlgItem(page, kList), chosen);
    enableButtons(page, list, state);
}

// Add (a feed, or a folder) and Add feed or tag: false when nothing was added.
bool addEntry(HWND page, WORD id, const ListPage& list, const SettingsDialog& model) {
    if (id == kAddTag) return model.addFeedOrTag && enterTag(page, model, model.addFeedOrTag);
    // The same window serves Add and Edit; here it opens with empty fields and hands them to
    // addFeed.
    if (list.kind == ListKind::Feeds) return model.addFeed && editFeed(page, model, "", "", model.addFeed);
    std::optional<std::string> folder = pickFolder(page);
    if (!folder || !model.addFolder) return false;
    // The folder picker has closed by the time the shell can refuse, so the refusal goes in a
    // message box; the feed and tag windows show theirs in place.
    if (SettingsRefusal why = model.addFolder(*folder)) {
        tell(GetParent(page), *why, MB_OK | MB_ICONWARNING);
        return false;
    }
    return true;
}

// Edit: the feed's window over the row; false when nothing changed hands.
bool editEntry(HWND page, int row, ListPage& list, SheetState& state) {
    const SettingsDialog& model = state.model;
    if (list.kind != ListKind::Feeds || row < 0 || !model.editFeed) return false;
    std::vector<ListRow>& rows = list.rows;
    const auto at = static_cast<std::size_t>(row);
    // The lambda holds references to locals of this function, so it may be used only during the
    // editFeed call below.
    const FeedApply apply = [&](const std::string& name, const std::string& address) {
        return model.editFeed(at, name, address);
    };
    // These are copies, not references: syncLists rewrites the row, and the old texts are needed
    // afterwards to tell whether the entry changed.
    const std::string name = rows[at].first, address = rows[at].second;
    if (!editFeed(page, model, name, address, apply)) return false;
    state.syncLists(false);
    // A check's answer was about what the row was.
    if (rows[at].first != name || rows[at].second != address) rows[at] = {rows[at].first, rows[at].second, "", -1};
    return true;
}

void command(HWND page, WORD id, ListPage& list, SheetState& state) {
    const SettingsDialog& model = state.model;
    // Handled ahead of the refusal test below, so the file can still be opened when the lists
    // cannot be edited.
    if (id == kOpenFile) {
        if (!model.openFeedListFile) return;
        if (std::optional<std::string> why = model.openFeedListFile()) tell(GetParent(page), *why, MB_OK | MB_ICONWARNING);
        return;
    }
    // Disabled buttons are not enough to stop edits: the Delete key and a double-click call
    // command directly.
    if (!model.listsRefusal.empty()) return;
    std::vector<ListRow>& rows = list.rows;
    const int row = selected(page);
    const bool feeds = list.kind == ListKind::Feeds;
    // Each edit is the shell's; the rows' checks follow it here.
    switch (id) {
    case kAdd:
    case kAddTag:
        if (!addEntry(page, id, list, model)) return;
        // The new row goes last, with no check and slot -1, and changed then fetches its texts and
        // selects it.
        rows.push_back({});
        changed(page, list, state, static_cast<int>(rows.size()) - 1);
        break;
    case kEdit:
        if (editEntry(page, row, list, state)) changed(page, list, state, row);
        break;
    case kRemove:
        if (row < 0) return;
        if (feeds ? !model.removeFeed : !model.removePhoto) return;
        (feeds ? model.removeFeed : model.removePhoto)(static_cast<std::size_t>(row));
        rows.erase(rows.begin() + row);
        // The row that moves up into the gap is selected, or the new last one. Removing row 2 of
        // three gives min(2, 1) = 1; removing the only row gives min(0, -1) = -1, which selects
        // nothing.
        changed(page, list, state, std::min(row, static_cast<int>(rows.size()) - 1));
        break;
    case kUp:
    case kDown: {
        const int by = id == kUp ? -1 : 1;
        const auto& move = feeds ? model.moveFeed : model.movePhoto;
        if (row < 0 || !move || !move(static_cast<std::size_t>(row), by)) return;
        // Whole rows are swapped, so the check text and slot travel with the entry. Moving row 2
        // up swaps rows 2 and 1 and then selects row 1. This happens only after the shell has
        // accepted the move, which keeps both orders the same.
        std::swap(rows[row], rows[row + by]);
        changed(page, list, state, row + by);
        break;
    }
    case kCheck: startCheck(page, list, state); break;
    default: break;
    }
}

// The list's columns, their widths shares of the list's; its rows; the buttons that apply.
void initPage(HWND page, ListPage& list, SheetState& state) {
    list.page = page;
    HWND view = GetDlgItem(page, kList);
    SendMessageW(view, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_LABELTIP);
    RECT area;
    GetClientRect(view, &area);
    // Room for a vertical scroll bar is set aside now, so that one appearing later does not force
    // a horizontal one as well.
    const int width = area.right - area.left - GetSystemMetrics(SM_CXVSCROLL);
    const bool feeds = list.kind == ListKind::Feeds;
    const wchar_t* titles[3] = {feeds ? L"Name" : L"Source", feeds ? L"Address" : L"Kind", L"Check"};
    // Percentages, adding up to 100 on either page. A width of 300 on Feeds gives 78, 102 and 120;
    // the division rounds down, so the columns never exceed the width.
    const int shares[3] = {feeds ? 26 : 44, feeds ? 34 : 16, feeds ? 40 : 40};
    for (int i = 0; i < 3; ++i) {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        column.pszText = const_cast<wchar_t*>(titles[i]);
        column.cx = width * shares[i] / 100;
        column.iSubItem = i;
        SendMessageW(view, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
    }
    setText(GetDlgItem(page, kRefusal), state.model.listsRefusal);
    refreshList(list);
    if (!list.rows.empty()) select(view, 0);
    enableButtons(page, list, state);
}

INT_PTR CALLBACK pageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    ListPage* list = listOf(page);
    // Still null during WM_INITDIALOG, where the list is only just being fetched; that case goes
    // through list->sheet instead.
    SheetState* state = list ? list->sheet : nullptr;
    switch (message) {
    case WM_INITDIALOG:
        // For a property sheet page lParam points to its PROPSHEETPAGEW, whose own lParam is the
        // ListPage that listPage put there.
        list = reinterpret_cast<ListPage*>(reinterpret_cast<const PROPSHEETPAGEW*>(lParam)->lParam);
        SetWindowLongPtrW(page, DWLP_USER, reinterpret_cast<LONG_PTR>(list));
        initPage(page, *list, *list->sheet);
        return TRUE;
    case WM_COMMAND:
        if (!list || HIWORD(wParam) != BN_CLICKED) return FALSE;
        command(page, LOWORD(wParam), *list, *state);
        return TRUE;
    case WM_TIMER:
        if (!list || wParam != kCheckTimer) return FALSE;
        pollCheck(page, *list, *state);
        return TRUE;
    case WM_NOTIFY: {
        if (!list) return FALSE;
        const auto* notice = reinterpret_cast<const NMHDR*>(lParam);
        // The sheet's own notices to its pages come through WM_NOTIFY too. They are not from the
        // list, and FALSE leaves them to the default handling.
        if (notice->idFrom != kList) return FALSE;
        if (notice->code == LVN_ITEMCHANGED) {
            enableButtons(page, *list, *state);
        } else if (notice->code == NM_DBLCLK) {
            // A double-click on empty space selects no row; editEntry then gets -1 and does
            // nothing.
            if (list->kind == ListKind::Feeds) command(page, kEdit, *list, *state);
        } else if (notice->code == LVN_KEYDOWN) {
            // Delete removes the row, as in the system's own lists.
            if (reinterpret_cast<const NMLVKEYDOWN*>(lParam)->wVKey == VK_DELETE) command(page, kRemove, *list, *state);
        }
        return TRUE;
    }
    case WM_DESTROY:
        // Closing never waits for a check: its transfers are stopped at once.
        if (list) {
            KillTimer(page, kCheckTimer);
            if (list->checking) state->check(list->kind).cancel();
            list->checking = false;
            // The ListPage outlives its window, and a null page makes later refreshList calls
            // return at once.
            list->page = nullptr;
        }
        return FALSE;
    default: return FALSE;
    }
}
}  // namespace

void refreshList(ListPage& list) {
    // A property sheet creates a page's window when the page is first shown. Until then the rows
    // can change without a view; initPage fills the list from them later.
    if (!list.page) return;
    HWND view = GetDlgItem(list.page, kList);
    // Painting is held off while the rows are replaced, to avoid flicker. Turning it back on does
    // not repaint by itself, hence the InvalidateRect at the end.
    SendMessageW(view, WM_SETREDRAW, FALSE, 0);
    SendMessageW(view, LVM_DELETEALLITEMS, 0, 0);
    for (std::size_t i = 0; i < list.rows.size(); ++i) {
        std::wstring first = widen(list.rows[i].first);
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(i);
        item.pszText = first.data();
        // Inserting an item sets only its first column, so the other two cells are written once
        // the row exists.
        SendMessageW(view, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        setCell(view, static_cast<int>(i), 1, list.rows[i].second);
        setCell(view, static_cast<int>(i), kCheckColumn, list.rows[i].check);
    }
    SendMessageW(view, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(view, nullptr, TRUE);
}

std::unique_ptr<DialogTemplate> listPage(SheetState& state, ListKind kind, PROPSHEETPAGEW& page) {
    const bool feeds = kind == ListKind::Feeds;
    auto form = std::make_unique<DialogTemplate>(feeds ? L"Feeds" : L"Photos",
                                                 DS_SHELLFONT | WS_CHILD | WS_CAPTION | DS_CONTROL, kPageWidth,
                                                 state.pageHeight);
    // The label must come right before the list: its access key moves the focus to the next
    // control that can take it.
    form->item(kListLabel, kStaticClass, feeds ? L"&Feeds:" : L"Photo &sources:", SS_LEFT, kMargin, kMargin,
               kListWidth, 8);
    const short listTop = kMargin + 11;
    // At the least height of 196 this is 196 - 18 - 7 - 14 - 6 = 151. The list then ends at 169, 6
    // above the bottom row, which starts at 175.
    const short listHeight = state.pageHeight - listTop - kMargin - kButtonHeight - 6;
    form->item(kList, WC_LISTVIEWW, L"",
               LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER | WS_BORDER | WS_TABSTOP, kMargin,
               listTop, kListWidth, listHeight);
    short y = listTop;
    const auto button = [&](WORD id, const wchar_t* label) {
        form->item(id, kButtonClass, label, BS_PUSHBUTTON | WS_TABSTOP, kButtonLeft, y, kButtonWidth, kButtonHeight);
        // Each call moves y on by 18, so the order of the calls below is the order on the page,
        // and also the tab order. On Feeds the buttons stand at 18, 36, 54, 72 and 90, and Check
        // at 116 after the extra 8.
        y += kButtonHeight + 4;
    };
    if (feeds) {
        button(kAdd, L"&Add\u2026");
        button(kEdit, L"&Edit\u2026");
    } else {
        button(kAdd, L"Add &folder\u2026");
        button(kAddTag, L"Add feed or &tag\u2026");
    }
    button(kRemove, L"&Remove");
    button(kUp, L"Move &up");
    button(kDown, L"Move &down");
    y += 8;
    button(kCheck, L"&Check");
    const short bottom = state.pageHeight - kMargin - kButtonHeight;
    short messageLeft = kMargin;
    if (feeds) {
        form->item(kOpenFile, kButtonClass, L"Open the feed &list file", BS_PUSHBUTTON | WS_TABSTOP, kMargin, bottom,
                   100, kButtonHeight);
        messageLeft = kMargin + 106;
    }
    // The refusal starts beside the file button on Feeds (left 113, width 210) and at the margin
    // on Photos (width 316). SS_NOPREFIX shows an ampersand in the text as it is instead of taking
    // it for an access key.
    form->item(kRefusal, kStaticClass, L"", SS_LEFT | SS_NOPREFIX, messageLeft, bottom - 4,
               kPageWidth - kMargin - messageLeft, 22);

    page.dwSize = sizeof page;
    page.dwFlags = PSP_DLGINDIRECT | PSP_USETITLE;
    page.hInstance = GetModuleHandleW(nullptr);
    // This points into the template that `form` owns. Returning `form` hands over ownership
    // without moving the template, so the pointer holds for as long as the caller keeps it.
    page.pResource = form->get();
    page.pszTitle = feeds ? L"Feeds" : L"Photos";
    page.pfnDlgProc = pageProc;
    // The window keeps this address for its whole life, so the SheetState must neither move nor go
    // away while the sheet is open.
    page.lParam = reinterpret_cast<LPARAM>(&state.list(kind));
    return form;
}

}  // namespace platform::win32

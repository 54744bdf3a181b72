// The settings dialog on Windows: a property sheet of three pages (General,
// Feeds, Photos) whose templates are built in memory, run by the system's
// dialog manager, which gives the keyboard its usual meaning (Tab, Ctrl+Tab
// between the pages, the arrows inside a group, Enter for OK, Escape for
// Cancel, the "&" access keys). OK asks the shell to save; Cancel, Escape and
// the close button hand nothing back.
#include "platform/platform.h"
#include "platform/win32/settings_sheet.h"
#include "platform/win32/wide.h"

#include <objbase.h>

#include <algorithm>

namespace platform::win32 {

void SheetState::syncLists(bool fresh) {
    const SettingsLists now = model.lists ? model.lists() : SettingsLists{};
    for (ListPage& page : lists) {
        if (fresh) {
            if (page.checking) check(page.kind).cancel();
            page.checking = false;
            page.rows.clear();
        }
        const std::size_t count = page.kind == ListKind::Feeds ? now.feeds.size() : now.photos.size();
        page.rows.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            ListRow& row = page.rows[i];
            row.first = page.kind == ListKind::Feeds ? now.feeds[i].name : now.photos[i].entry;
            row.second = page.kind == ListKind::Feeds ? now.feeds[i].address : now.photos[i].kind;
        }
        refreshList(page);
    }
}

int tell(HWND parent, const std::string& text, UINT flags) {
    return MessageBoxW(parent, widen(text).c_str(), L"Tarvo", flags);
}

void setText(HWND control, const std::string& text) { SetWindowTextW(control, widen(text).c_str()); }

std::string textOf(HWND control) {
    const int length = GetWindowTextLengthW(control);
    std::wstring text(static_cast<std::size_t>(std::max(length, 0)) + 1, L'\0');
    const int got = GetWindowTextW(control, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(got, 0)));
    return narrow(text);
}

void setProgramIcons(HWND window) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    // The program's icon (109 in tarvo.rc), at the sizes the system draws
    // them. Shared: the system keeps them for the process, nothing to destroy.
    auto load = [&](int widthMetric, int heightMetric) {
        return reinterpret_cast<LPARAM>(LoadImageW(instance, MAKEINTRESOURCEW(109), IMAGE_ICON,
                                                   GetSystemMetrics(widthMetric), GetSystemMetrics(heightMetric),
                                                   LR_SHARED));
    };
    SendMessageW(window, WM_SETICON, ICON_BIG, load(SM_CXICON, SM_CYICON));
    SendMessageW(window, WM_SETICON, ICON_SMALL, load(SM_CXSMICON, SM_CYSMICON));
}

void centreOnOwner(HWND window, HWND owner) {
    RECT ownerRect, own;
    if (!GetWindowRect(window, &own)) return;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    HMONITOR screen = owner ? MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST)
                            : MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY);
    if (!GetMonitorInfoW(screen, &monitor)) return;
    // Without an owner, the middle of the screen.
    if (!owner || !GetWindowRect(owner, &ownerRect)) ownerRect = monitor.rcMonitor;
    const RECT& area = monitor.rcWork;
    const LONG width = own.right - own.left, height = own.bottom - own.top;
    LONG x = (ownerRect.left + ownerRect.right - width) / 2;
    LONG y = (ownerRect.top + ownerRect.bottom - height) / 2;
    x = std::max(area.left, std::min(x, area.right - width));
    y = std::max(area.top, std::min(y, area.bottom - height));
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LONG_PTR applySettings(SheetState& state, const SettingsValues& values) {
    const SettingsDialog& model = state.model;
    if (model.questionBeforeSave)
        if (std::optional<std::string> question = model.questionBeforeSave())
            if (tell(state.sheet, *question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
                return PSNRET_INVALID_NOCHANGEPAGE;
    const SettingsSaveAnswer answer = model.save ? model.save(values) : SettingsSaveAnswer{};
    switch (answer.then) {
    case SettingsSaveAnswer::Then::Close:
        if (!answer.message.empty()) tell(state.sheet, answer.message, MB_OK | MB_ICONWARNING);
        return PSNRET_NOERROR;
    case SettingsSaveAnswer::Then::Stay: tell(state.sheet, answer.message, MB_OK | MB_ICONWARNING); break;
    case SettingsSaveAnswer::Then::OfferReload:
        if (tell(state.sheet, answer.message, MB_YESNO | MB_ICONWARNING) == IDYES && model.reload) {
            const std::optional<std::string> why = model.reload();
            state.syncLists(true);
            if (why) tell(state.sheet, *why, MB_OK | MB_ICONWARNING);
        }
        break;
    }
    return PSNRET_INVALID_NOCHANGEPAGE;
}

void tellNotices(SheetState& state) {
    for (const std::string& notice : state.model.notices) tell(state.sheet, notice, MB_OK | MB_ICONINFORMATION);
}

namespace {
// The sheet's callback has no context of its own: the state of the one sheet
// being made on this thread, for the moment PropertySheetW runs.
SheetState* sheetBeingMade = nullptr;

// The sheet's own window, once made: its icon and its place.
int CALLBACK sheetCallback(HWND sheet, UINT message, LPARAM) {
    if (message == PSCB_INITIALIZED && sheetBeingMade) {
        sheetBeingMade->sheet = sheet;
        setProgramIcons(sheet);
        centreOnOwner(sheet, sheetBeingMade->owner);
    }
    return 0;
}
}  // namespace
}  // namespace platform::win32

namespace platform {

bool showSettingsDialog(const SettingsDialog& dialog) {
    using namespace win32;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_UPDOWN_CLASS | ICC_TAB_CLASSES |
                                                       ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    // The folder picker is a COM object of this thread.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);

    // The window Windows names may be a child (a page of its settings) or
    // gone already: the dialog belongs to the top-level window, or to none.
    HWND owner = reinterpret_cast<HWND>(dialog.owner);
    owner = owner && IsWindow(owner) ? GetAncestor(owner, GA_ROOT) : nullptr;
    SheetState state{dialog};
    state.owner = owner;
    for (ListKind kind : {ListKind::Feeds, ListKind::Photos}) {
        state.list(kind).kind = kind;
        state.list(kind).sheet = &state;
    }
    state.syncLists(true);

    PROPSHEETPAGEW pages[3]{};
    std::unique_ptr<DialogTemplate> forms[3] = {generalPage(state, pages[0]),
                                                listPage(state, ListKind::Feeds, pages[1]),
                                                listPage(state, ListKind::Photos, pages[2])};
    const std::wstring title = widen(dialog.title);
    PROPSHEETHEADERW header{};
    header.dwSize = sizeof header;
    header.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW | PSH_NOCONTEXTHELP | PSH_USECALLBACK;
    header.hwndParent = owner;
    header.hInstance = GetModuleHandleW(nullptr);
    header.pszCaption = title.c_str();
    header.nPages = 3;
    header.ppsp = pages;
    header.pfnCallback = sheetCallback;
    sheetBeingMade = &state;
    const INT_PTR ended = PropertySheetW(&header);
    sheetBeingMade = nullptr;
    for (ListPage& list : state.lists)
        if (list.checking) state.check(list.kind).cancel();
    if (SUCCEEDED(com)) CoUninitialize();
    return ended >= 0;
}

}  // namespace platform

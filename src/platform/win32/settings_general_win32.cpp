// The settings dialog's General page: the mode to start in, the text size,
// the rings, the panel, the two background colours (an owner-drawn list that
// shows each colour as the saver draws it), the rate on battery, and what
// several monitors show: the same, or each its own, with a mode list for
// each monitor connected when there are more than one.
#include "platform/win32/settings_sheet.h"
#include "platform/win32/wide.h"

#include <algorithm>

namespace platform::win32 {
namespace {
enum : WORD {
    kStartGroup = 100,
    kFirstMode = 101,  // three radio buttons, in mode order
    kTextSizeLabel = 110,
    kTextSize = 111,
    kTextSizeArrows = 112,
    kTextSizeRange = 113,
    kRings = 120,
    kPanel = 121,
    kRssColourLabel = 130,
    kRssColour = 131,
    kPhotoColourLabel = 132,
    kPhotoColour = 133,
    kBatteryLabel = 140,
    kBattery = 141,
    kRestore = 150,
    kMonitorShowsLabel = 160,
    kMonitorShows = 161,
    kFirstMonitor = 200,  // a label and a mode list for each monitor, in pairs from the left
};
WORD monitorLabel(int i) { return static_cast<WORD>(kFirstMonitor + 2 * i); }
WORD monitorList(int i) { return static_cast<WORD>(kFirstMonitor + 2 * i + 1); }
// The mode lists' items: the first follows Start in, the rest are the modes 0 to kOff.
const wchar_t* const kMonitorModes[] = {L"As Start in", L"Clock", L"RSS feeds", L"Photos", L"Off"};

constexpr UINT kTellNotices = WM_APP + 1;
constexpr short kMargin = 7;
constexpr short kLabelWidth = 78, kFieldLeft = kMargin + kLabelWidth;
constexpr short kMonitorRow = 16;

SheetState* stateOf(HWND page) { return reinterpret_cast<SheetState*>(GetWindowLongPtrW(page, DWLP_USER)); }

// The monitors connected now; the saver numbers them from the left, and so do the lists.
int connectedMonitors() {
    int count = 0;
    EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR, HDC, LPRECT, LPARAM counted) {
            ++*reinterpret_cast<int*>(counted);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return std::clamp(count, 1, SettingsValues::kMonitors);
}

bool perMonitorLists(const SheetState& state) { return state.monitors > 1; }

// The monitors' lists take input only while each monitor shows its own.
void enableMonitorLists(HWND page, const SheetState& state) {
    const bool own = SendDlgItemMessageW(page, kMonitorShows, CB_GETCURSEL, 0, 0) == 1;
    if (!perMonitorLists(state)) return;
    for (int i = 0; i < state.monitors; ++i) {
        EnableWindow(GetDlgItem(page, monitorLabel(i)), own);
        EnableWindow(GetDlgItem(page, monitorList(i)), own);
    }
}

void show(HWND page, const SheetState& state, const SettingsValues& values) {
    const SettingsDialog& model = state.model;
    CheckRadioButton(page, kFirstMode, kFirstMode + 2, kFirstMode + std::clamp(values.mode, 0, 2));
    SendDlgItemMessageW(page, kTextSizeArrows, UDM_SETPOS32, 0,
                        std::clamp(values.textPercent, model.minTextPercent, model.maxTextPercent));
    CheckDlgButton(page, kRings, values.digitRings ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(page, kPanel, values.textPanel ? BST_CHECKED : BST_UNCHECKED);
    const int last = static_cast<int>(model.colours.size()) - 1;
    SendDlgItemMessageW(page, kRssColour, CB_SETCURSEL, std::clamp(values.rssColour, 0, std::max(last, 0)), 0);
    SendDlgItemMessageW(page, kPhotoColour, CB_SETCURSEL, std::clamp(values.photoColour, 0, std::max(last, 0)), 0);
    SendDlgItemMessageW(page, kBattery, CB_SETCURSEL, values.batteryFullRate ? 1 : 0, 0);
    SendDlgItemMessageW(page, kMonitorShows, CB_SETCURSEL, values.eachMonitorItsOwn ? 1 : 0, 0);
    if (perMonitorLists(state))
        for (int i = 0; i < state.monitors; ++i)
            SendDlgItemMessageW(page, monitorList(i), CB_SETCURSEL,
                                std::clamp(values.monitorModes[static_cast<std::size_t>(i)], SettingsValues::kAsStartIn,
                                           SettingsValues::kOff) + 1,
                                0);
    enableMonitorLists(page, state);
}

// The values the page shows; false (and the text size field chosen) when
// its text is not a size in the range.
bool read(HWND page, const SheetState& state, SettingsValues& values) {
    for (int i = 0; i < 3; ++i)
        if (IsDlgButtonChecked(page, kFirstMode + i) == BST_CHECKED) values.mode = i;
    BOOL number = FALSE;
    const UINT percent = GetDlgItemInt(page, kTextSize, &number, FALSE);
    if (!number || static_cast<int>(percent) < state.model.minTextPercent ||
        static_cast<int>(percent) > state.model.maxTextPercent)
        return false;
    values.textPercent = static_cast<int>(percent);
    values.digitRings = IsDlgButtonChecked(page, kRings) == BST_CHECKED;
    values.textPanel = IsDlgButtonChecked(page, kPanel) == BST_CHECKED;
    values.rssColour = static_cast<int>(std::max<LRESULT>(0, SendDlgItemMessageW(page, kRssColour, CB_GETCURSEL, 0, 0)));
    values.photoColour =
        static_cast<int>(std::max<LRESULT>(0, SendDlgItemMessageW(page, kPhotoColour, CB_GETCURSEL, 0, 0)));
    values.batteryFullRate = SendDlgItemMessageW(page, kBattery, CB_GETCURSEL, 0, 0) == 1;
    values.eachMonitorItsOwn = SendDlgItemMessageW(page, kMonitorShows, CB_GETCURSEL, 0, 0) == 1;
    // The monitors not connected now keep their modes.
    if (perMonitorLists(state))
        for (int i = 0; i < state.monitors; ++i)
            if (const LRESULT chosen = SendDlgItemMessageW(page, monitorList(i), CB_GETCURSEL, 0, 0); chosen >= 0)
                values.monitorModes[static_cast<std::size_t>(i)] = static_cast<int>(chosen) - 1;
    return true;
}

// A colour of the list: a swatch of it, framed, then its name.
void drawColour(const DRAWITEMSTRUCT& item, const SheetState& state) {
    const bool selected = item.itemState & ODS_SELECTED;
    HDC dc = item.hDC;
    RECT area = item.rcItem;
    FillRect(dc, &area, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    if (item.itemID == static_cast<UINT>(-1) || item.itemID >= state.model.colours.size()) return;
    const SettingsColour& colour = state.model.colours[item.itemID];
    const int height = area.bottom - area.top;
    const int inset = std::max(2, height / 6);
    RECT swatch{area.left + inset, area.top + inset, area.left + inset + (height - 2 * inset) * 2, area.bottom - inset};
    HBRUSH fill = CreateSolidBrush(RGB(colour.red, colour.green, colour.blue));
    FillRect(dc, &swatch, fill);
    DeleteObject(fill);
    FrameRect(dc, &swatch, GetSysColorBrush(COLOR_WINDOWTEXT));
    RECT text = area;
    text.left = swatch.right + inset * 2;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    const std::wstring name = widen(colour.name);
    DrawTextW(dc, name.c_str(), static_cast<int>(name.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) DrawFocusRect(dc, &area);
}

// The page's lists filled and its range set, then the values shown.
void initPage(HWND page, SheetState& state) {
    state.general = page;
    const SettingsDialog& model = state.model;
    SendDlgItemMessageW(page, kTextSizeArrows, UDM_SETRANGE32, model.minTextPercent, model.maxTextPercent);
    UDACCEL step{0, 10};
    SendDlgItemMessageW(page, kTextSizeArrows, UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&step));
    SendDlgItemMessageW(page, kTextSize, EM_LIMITTEXT, 3, 0);
    setText(GetDlgItem(page, kTextSizeRange),
            "% (" + std::to_string(model.minTextPercent) + " to " + std::to_string(model.maxTextPercent) + ")");
    const auto add = [page](WORD list, const wchar_t* item) {
        SendDlgItemMessageW(page, list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    };
    for (WORD list : {kRssColour, kPhotoColour})
        for (const SettingsColour& colour : model.colours) add(list, widen(colour.name).c_str());
    add(kBattery, L"Half rate");
    add(kBattery, L"Full rate");
    add(kMonitorShows, L"Every monitor shows the same");
    add(kMonitorShows, L"Each monitor shows its own");
    if (perMonitorLists(state))
        for (int i = 0; i < state.monitors; ++i)
            for (const wchar_t* mode : kMonitorModes) add(monitorList(i), mode);
    show(page, state, model.values);
}

// Leaving the page or OK: what it holds is read, and handed on with OK; a
// text size out of range keeps the sheet open on it. The notice's answer.
LONG_PTR leavePage(HWND page, SheetState& state, UINT code) {
    SettingsValues values = state.model.values;
    if (read(page, state, values)) return code == PSN_APPLY ? applySettings(state, values) : PSNRET_NOERROR;
    tell(GetParent(page),
         "The text size is a number from " + std::to_string(state.model.minTextPercent) + " to " +
             std::to_string(state.model.maxTextPercent) + ".",
         MB_OK | MB_ICONWARNING);
    if (code == PSN_APPLY) PropSheet_SetCurSel(GetParent(page), nullptr, 0);
    HWND field = GetDlgItem(page, kTextSize);
    SetFocus(field);
    SendMessageW(field, EM_SETSEL, 0, -1);
    return code == PSN_KILLACTIVE ? TRUE : PSNRET_INVALID_NOCHANGEPAGE;
}

INT_PTR CALLBACK pageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    SheetState* state = stateOf(page);
    switch (message) {
    case WM_INITDIALOG:
        state = reinterpret_cast<SheetState*>(reinterpret_cast<PROPSHEETPAGEW*>(lParam)->lParam);
        SetWindowLongPtrW(page, DWLP_USER, reinterpret_cast<LONG_PTR>(state));
        initPage(page, *state);
        // The notices once the sheet is up and its loop runs.
        PostMessageW(page, kTellNotices, 0, 0);
        return TRUE;  // the focus on the first control: the chosen mode
    case kTellNotices:
        if (!state) return FALSE;
        if (!state->sheet) state->sheet = GetParent(page);
        tellNotices(*state);
        return TRUE;
    case WM_MEASUREITEM: {
        // Sent while the page is made, before WM_INITDIALOG: the page's font is set already.
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        RECT units{0, 0, 0, 10};
        MapDialogRect(page, &units);
        item->itemHeight = static_cast<UINT>(units.bottom);
        SetWindowLongPtrW(page, DWLP_MSGRESULT, TRUE);
        return TRUE;
    }
    case WM_DRAWITEM:
        if (!state) return FALSE;
        drawColour(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam), *state);
        SetWindowLongPtrW(page, DWLP_MSGRESULT, TRUE);
        return TRUE;
    case WM_COMMAND:
        if (state && LOWORD(wParam) == kRestore && HIWORD(wParam) == BN_CLICKED) {
            show(page, *state, state->model.defaults);
            return TRUE;
        }
        if (state && LOWORD(wParam) == kMonitorShows && HIWORD(wParam) == CBN_SELCHANGE) {
            enableMonitorLists(page, *state);
            return TRUE;
        }
        return FALSE;
    case WM_NOTIFY: {
        if (!state) return FALSE;
        const UINT code = reinterpret_cast<const NMHDR*>(lParam)->code;
        if (code != PSN_KILLACTIVE && code != PSN_APPLY) return FALSE;
        SetWindowLongPtrW(page, DWLP_MSGRESULT, leavePage(page, *state, code));
        return TRUE;
    }
    default: return FALSE;
    }
}

// A field's label, before it so that its access key reaches the field.
void label(DialogTemplate& form, WORD id, const wchar_t* text, short y) {
    form.item(id, kStaticClass, text, SS_LEFT | WS_GROUP, kMargin, y + 2, kLabelWidth - 4, 8);
}

// A label and a mode list for each monitor, under the choice they follow;
// the first nine with their number as access key.
void addMonitorRows(DialogTemplate& form, const SheetState& state, short y) {
    y += 2;
    for (int i = 0; i < state.monitors; ++i) {
        y += kMonitorRow;
        const std::wstring number = std::to_wstring(i + 1);
        const std::wstring text = L"Monitor " + (i < 9 ? L"&" + number : number) + L" (from the left):";
        form.item(monitorLabel(i), kStaticClass, text.c_str(), SS_LEFT | WS_GROUP, kFieldLeft, y + 2, 104, 8);
        form.item(monitorList(i), kComboBoxClass, L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_GROUP | WS_TABSTOP,
                  kFieldLeft + 108, y, 80, 80);
    }
}
}  // namespace

std::unique_ptr<DialogTemplate> generalPage(SheetState& state, PROPSHEETPAGEW& page) {
    state.monitors = connectedMonitors();
    // The page's height: the rows below, and the monitors' under them.
    constexpr short kRestoreHeight = 14;
    const short monitorRows = perMonitorLists(state) ? static_cast<short>(state.monitors * kMonitorRow + 2) : 0;
    state.pageHeight = std::max<short>(kPageHeight, static_cast<short>(kMargin + 158 + monitorRows + 10 +
                                                                       kRestoreHeight + kMargin));
    auto form = std::make_unique<DialogTemplate>(L"General", DS_SHELLFONT | WS_CHILD | WS_CAPTION | DS_CONTROL,
                                                 kPageWidth, state.pageHeight);
    const short inner = kPageWidth - 2 * kMargin;
    form->item(kStartGroup, kButtonClass, L"Start in", BS_GROUPBOX, kMargin, kMargin, inner, 28);
    const wchar_t* modes[3] = {L"&Clock", L"&RSS feeds", L"&Photos"};
    for (int i = 0; i < 3; ++i)
        form->item(static_cast<WORD>(kFirstMode + i), kButtonClass, modes[i],
                   BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP | WS_TABSTOP : 0), static_cast<short>(2 * kMargin + i * 80),
                   kMargin + 13, 74, 10);
    short y = kMargin + 28 + 10;
    label(*form, kTextSizeLabel, L"Text &size:", y);
    form->item(kTextSize, kEditClass, L"", ES_NUMBER | ES_RIGHT | WS_BORDER | WS_TABSTOP, kFieldLeft, y, 34, 12);
    form->item(kTextSizeArrows, UPDOWN_CLASSW, L"",
               UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS | UDS_NOTHOUSANDS, 0, 0, 0, 0);
    form->item(kTextSizeRange, kStaticClass, L"", SS_LEFT, kFieldLeft + 38, y + 2, 90, 8);
    y += 20;
    form->item(kRings, kButtonClass, L"&Digit rings around the clock", BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP,
               kMargin, y, inner, 10);
    y += 14;
    form->item(kPanel, kButtonClass, L"Text pane&l behind the RSS articles", BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP,
               kMargin, y, inner, 10);
    y += 20;
    const DWORD colourList =
        CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL | WS_GROUP | WS_TABSTOP;
    const DWORD plainList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_GROUP | WS_TABSTOP;
    label(*form, kRssColourLabel, L"RSS &background:", y);
    form->item(kRssColour, kComboBoxClass, L"", colourList, kFieldLeft, y, 110, 120);
    y += 18;
    label(*form, kPhotoColourLabel, L"Photo backgr&ound:", y);
    form->item(kPhotoColour, kComboBoxClass, L"", colourList, kFieldLeft, y, 110, 120);
    y += 18;
    label(*form, kBatteryLabel, L"On ba&ttery:", y);
    form->item(kBattery, kComboBoxClass, L"", plainList, kFieldLeft, y, 110, 60);
    y += 18;
    label(*form, kMonitorShowsLabel, L"Several &monitors:", y);
    form->item(kMonitorShows, kComboBoxClass, L"", plainList, kFieldLeft, y, 130, 60);
    if (perMonitorLists(state)) addMonitorRows(*form, state, y);
    form->item(kRestore, kButtonClass, L"Restore d&efaults", BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP,
               kPageWidth - kMargin - 74, state.pageHeight - kMargin - kRestoreHeight, 74, kRestoreHeight);

    page.dwSize = sizeof page;
    page.dwFlags = PSP_DLGINDIRECT;
    page.hInstance = GetModuleHandleW(nullptr);
    page.pResource = form->get();
    page.pfnDlgProc = pageProc;
    page.lParam = reinterpret_cast<LPARAM>(&state);
    return form;
}

}  // namespace platform::win32

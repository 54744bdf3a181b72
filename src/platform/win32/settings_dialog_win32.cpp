// The settings dialog on Windows: a dialog template built in memory from the
// shell's description, run by the system's dialog manager, which gives the
// keyboard its usual meaning (Tab, the arrows inside the radio group, Enter
// for OK, Escape for Cancel, the "&" access keys). DS_SHELLFONT with
// "MS Shell Dlg 2" gives the system's font; every position is in dialog
// units, which follow that font and the monitor's DPI.
#include "platform/launch.h"
#include "platform/win32/wide.h"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace platform {
namespace {
// Identifiers of the controls; OK and Cancel keep the system's IDOK and IDCANCEL.
constexpr WORD kGroupId = 100;
constexpr WORD kFirstChoiceId = 101;
constexpr WORD kActionId = 200;
constexpr WORD kButtonClass = 0x0080;  // the predefined classes' ordinals in a template

// Layout, in dialog units.
constexpr short kMargin = 7;
constexpr short kWidth = 206;
constexpr short kButtonWidth = 50, kButtonHeight = 14, kButtonGap = 4;
constexpr short kActionWidth = 78;
constexpr short kChoiceHeight = 10, kChoicePitch = 12;
constexpr short kGroupTop = 11;  // below the group's caption

// A DLGTEMPLATEEX and its DLGITEMTEMPLATEEX entries, which have no structs in
// the headers: fields, then strings inline, each item on a DWORD boundary.
class DialogTemplate {
public:
    DialogTemplate(const std::wstring& title, DWORD style, short width, short height) {
        add(1);       // dlgVer
        add(0xFFFF);  // signature: the extended form
        add32(0);     // helpID
        add32(0);     // exStyle
        add32(style);
        countAt = words.size();
        add(0);
        addRect(0, 0, width, height);
        add(0);  // no menu
        add(0);  // the dialog class
        addString(title);
        add(8);          // point size
        add(FW_NORMAL);  // weight
        add(DEFAULT_CHARSET << 8);  // italic, then the character set: one byte each
        addString(L"MS Shell Dlg 2");
    }

    void item(WORD id, WORD controlClass, const std::wstring& text, DWORD style, short x, short y, short cx, short cy) {
        if (words.size() % 2) add(0);
        add32(0);  // helpID
        add32(0);  // exStyle
        add32(style | WS_CHILD | WS_VISIBLE);
        addRect(x, y, cx, cy);
        add32(id);
        add(0xFFFF);  // the class as an ordinal
        add(controlClass);
        addString(text);
        add(0);  // no creation data
        ++words[countAt];
    }

    const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words.data()); }

private:
    void add(WORD word) { words.push_back(word); }
    void add32(DWORD value) {
        add(LOWORD(value));
        add(HIWORD(value));
    }
    void addRect(short x, short y, short cx, short cy) {
        for (short v : {x, y, cx, cy}) add(static_cast<WORD>(v));
    }
    void addString(const std::wstring& text) {
        words.insert(words.end(), text.begin(), text.end());
        add(0);
    }
    std::vector<WORD> words;
    std::size_t countAt = 0;
};

struct DialogState {
    const SettingsDialog& request;
    HWND owner;
    int chosen;
};

int checkedChoice(HWND dialog, int count) {
    for (int i = 0; i < count; ++i)
        if (IsDlgButtonChecked(dialog, kFirstChoiceId + i) == BST_CHECKED) return i;
    return -1;
}

void setIcons(HWND dialog) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    // The program's icon (109 in tarvo.rc), at the sizes the system draws
    // them. Shared: the system keeps them for the process, nothing to destroy.
    auto load = [&](int widthMetric, int heightMetric) {
        return reinterpret_cast<LPARAM>(LoadImageW(instance, MAKEINTRESOURCEW(109), IMAGE_ICON,
                                                   GetSystemMetrics(widthMetric), GetSystemMetrics(heightMetric),
                                                   LR_SHARED));
    };
    SendMessageW(dialog, WM_SETICON, ICON_BIG, load(SM_CXICON, SM_CYICON));
    SendMessageW(dialog, WM_SETICON, ICON_SMALL, load(SM_CXSMICON, SM_CYSMICON));
}

// Over the middle of the owner, kept inside the work area of the owner's
// monitor. Without an owner DS_CENTER has already centred it on the screen.
void centreOnOwner(HWND dialog, HWND owner) {
    RECT ownerRect, own;
    if (!owner || !GetWindowRect(owner, &ownerRect) || !GetWindowRect(dialog, &own)) return;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor)) return;
    const RECT& area = monitor.rcWork;
    const LONG width = own.right - own.left, height = own.bottom - own.top;
    LONG x = (ownerRect.left + ownerRect.right - width) / 2;
    LONG y = (ownerRect.top + ownerRect.bottom - height) / 2;
    x = std::max(area.left, std::min(x, area.right - width));
    y = std::max(area.top, std::min(y, area.bottom - height));
    SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* state = reinterpret_cast<DialogState*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG: {
        state = reinterpret_cast<DialogState*>(lParam);
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        setIcons(dialog);
        const int count = static_cast<int>(state->request.choices.size());
        const int chosen = state->request.chosen >= 0 && state->request.chosen < count ? state->request.chosen : 0;
        CheckRadioButton(dialog, kFirstChoiceId, kFirstChoiceId + count - 1, kFirstChoiceId + chosen);
        centreOnOwner(dialog, state->owner);
        SetFocus(GetDlgItem(dialog, kFirstChoiceId + chosen));
        return FALSE;  // the focus is set
    }
    case WM_COMMAND: {
        const WORD id = LOWORD(wParam);
        if (id == IDOK) {
            state->chosen = checkedChoice(dialog, static_cast<int>(state->request.choices.size()));
            EndDialog(dialog, IDOK);
        } else if (id == IDCANCEL) {  // also Escape and the close button
            EndDialog(dialog, IDCANCEL);
        } else if (id == kActionId && HIWORD(wParam) == BN_CLICKED && state->request.action) {
            if (std::optional<std::string> why = state->request.action())
                MessageBoxW(dialog, win32::widen(*why).c_str(), win32::widen(state->request.title).c_str(),
                            MB_OK | MB_ICONWARNING);
        } else {
            return FALSE;
        }
        return TRUE;
    }
    default: return FALSE;
    }
}
}  // namespace

std::optional<int> showSettingsDialog(const SettingsDialog& request) {
    const int count = static_cast<int>(request.choices.size());
    if (count == 0) return std::nullopt;
    const short groupHeight = static_cast<short>(kGroupTop + count * kChoicePitch + 4);
    const short buttonsTop = static_cast<short>(kMargin + groupHeight + kMargin);
    const short height = static_cast<short>(buttonsTop + kButtonHeight + kMargin);
    DialogTemplate form(win32::widen(request.title),
                        DS_SHELLFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU, kWidth, height);
    form.item(kGroupId, kButtonClass, win32::widen(request.choicesLabel), BS_GROUPBOX, kMargin, kMargin,
              kWidth - 2 * kMargin, groupHeight);
    for (int i = 0; i < count; ++i)
        form.item(static_cast<WORD>(kFirstChoiceId + i), kButtonClass, win32::widen(request.choices[i]),
                  BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP | WS_TABSTOP : 0), 2 * kMargin,
                  static_cast<short>(kMargin + kGroupTop + i * kChoicePitch), kWidth - 4 * kMargin, kChoiceHeight);
    // The action button starts a new group, closing the radio group for the arrow keys.
    form.item(kActionId, kButtonClass, win32::widen(request.actionLabel), BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP,
              kMargin, buttonsTop, kActionWidth, kButtonHeight);
    const short cancelLeft = kWidth - kMargin - kButtonWidth;
    form.item(IDOK, kButtonClass, L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, cancelLeft - kButtonGap - kButtonWidth,
              buttonsTop, kButtonWidth, kButtonHeight);
    form.item(IDCANCEL, kButtonClass, L"Cancel", BS_PUSHBUTTON | WS_TABSTOP, cancelLeft, buttonsTop, kButtonWidth,
              kButtonHeight);

    // The window Windows names may be a child (a page of its settings) or
    // gone already: the dialog belongs to the top-level window, or to none.
    HWND owner = reinterpret_cast<HWND>(request.owner);
    owner = owner && IsWindow(owner) ? GetAncestor(owner, GA_ROOT) : nullptr;
    DialogState state{request, owner, -1};
    const INT_PTR ended = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), form.get(), owner, dialogProc,
                                                  reinterpret_cast<LPARAM>(&state));
    if (ended != IDOK || state.chosen < 0) return std::nullopt;
    return state.chosen;
}

}  // namespace platform

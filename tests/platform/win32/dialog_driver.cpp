// dialog_driver: looks at and works another program's dialog the way a user
// would, for the end-to-end scripts under Wine (X tools cannot see a Windows
// dialog's controls). One command a run; every wait has a limit, and a
// message to another process is sent with a time-out, so it never hangs.
//
//   dialog_driver wait CLASS TITLE        until shown (20 s): prints WxH+X+Y
//   dialog_driver gone CLASS TITLE        until none is shown (20 s)
//   dialog_driver count CLASS TITLE       how many are shown now (no wait)
//   dialog_driver checked CLASS TITLE     the checked radio button's label
//   dialog_driver focus CLASS TITLE       the label of the control with the focus
//   dialog_driver owner CLASS TITLE       the owner's handle (0: none)
//   dialog_driver enabled CLASS TITLE     1 when it takes input, 0 when disabled
//   dialog_driver click CLASS TITLE LABEL a click on the button with that label
//   dialog_driver keys CLASS TITLE KEY... keys typed into it: a letter or digit, alt+ or ctrl+ one,
//                                         tab, shift+ or ctrl+tab, up, down, left, right,
//                                         home, enter, escape, space, delete
//   dialog_driver close CLASS TITLE       its close button (the system menu's Close)
//   dialog_driver texts CLASS TITLE       the texts of its shown controls, one a line
//   dialog_driver value CLASS TITLE LABEL a check box's state (1 or 0), or the text
//                                         of the field after the label LABEL
//   dialog_driver set CLASS TITLE LABEL TEXT  the text of the field after LABEL
//   dialog_driver page CLASS TITLE LABEL  the property sheet's page of that tab
//   dialog_driver rows CLASS TITLE        the shown list view's rows, its columns
//                                         joined by " | ", one row a line
//   dialog_driver select CLASS TITLE ROW  chooses that row (from 0) of the shown list view
//   dialog_driver pick CLASS TITLE PATH   a folder typed into the folder picker: its
//                                         name field, then Enter until it has closed
//   dialog_driver monitor-off CLASS TITLE the system's "power the monitor down" command
//   dialog_driver window TITLE            shows a window of its own (to own a dialog),
//                                         prints its handle and keeps it for 120 s
// Only controls shown count (a property sheet keeps its other pages hidden).
// TITLE "*" matches any title. Labels are as the control holds them, "&" included.
// Exit 0 when done, 1 when the window or the control is not there in time.
#include <windows.h>
#include <commctrl.h>
#include <prsht.h>
#include <shellapi.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {
constexpr DWORD kPatienceMs = 20000;
constexpr UINT kSendLimitMs = 10000;

std::string narrow(const std::wstring& text) {
    int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? size - 1 : 0, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), size, nullptr, nullptr);
    return out;
}

std::wstring textOf(HWND window) {
    wchar_t text[2048] = L"";
    // WM_GETTEXT across processes, with a limit: the other side may be stuck.
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, 2048, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, kSendLimitMs,
                        &ignored);
    return text;
}

HWND findNow(const wchar_t* windowClass, const wchar_t* title) {
    HWND found = FindWindowW(windowClass, title);
    return found && IsWindowVisible(found) ? found : nullptr;
}

HWND waitFor(const wchar_t* windowClass, const wchar_t* title) {
    const ULONGLONG until = GetTickCount64() + kPatienceMs;
    for (;;) {
        if (HWND found = findNow(windowClass, title)) return found;
        if (GetTickCount64() > until) return nullptr;
        Sleep(100);
    }
}

std::vector<HWND> children(HWND parent) {
    std::vector<HWND> found;
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM list) {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

bool isRadio(HWND control) {
    const LONG type = GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK;
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

bool send(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR& result) {
    return SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, kSendLimitMs, &result) != 0;
}

std::vector<HWND> shownChildren(HWND parent) {
    std::vector<HWND> shown;
    for (HWND child : children(parent))
        if (IsWindowVisible(child)) shown.push_back(child);
    return shown;
}

std::wstring classOf(HWND window) {
    wchar_t name[64] = L"";
    GetClassNameW(window, name, 64);
    return name;
}

HWND shownOfClass(HWND parent, const wchar_t* windowClass) {
    for (HWND child : shownChildren(parent))
        if (_wcsicmp(classOf(child).c_str(), windowClass) == 0) return child;
    return nullptr;
}

// The field a label names: the next control after it, as the dialog manager's access keys find it.
HWND fieldAfter(HWND parent, const std::wstring& label) {
    for (HWND child : shownChildren(parent))
        if (textOf(child) == label) return GetWindow(child, GW_HWNDNEXT);
    return nullptr;
}

// Memory in the dialog's process: the list view's and the tab control's
// messages take pointers, which the system does not carry across processes.
class RemoteMemory {
public:
    RemoteMemory(HWND window, std::size_t size) : size(size) {
        DWORD id = 0;
        GetWindowThreadProcessId(window, &id);
        process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, id);
        if (process) at = VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    }
    ~RemoteMemory() {
        if (at) VirtualFreeEx(process, at, 0, MEM_RELEASE);
        if (process) CloseHandle(process);
    }
    RemoteMemory(const RemoteMemory&) = delete;
    RemoteMemory& operator=(const RemoteMemory&) = delete;
    bool ok() const { return at != nullptr; }
    char* address(std::size_t offset = 0) const { return static_cast<char*>(at) + offset; }
    bool write(std::size_t offset, const void* data, std::size_t length) {
        return offset + length <= size && WriteProcessMemory(process, address(offset), data, length, nullptr);
    }
    bool read(std::size_t offset, void* data, std::size_t length) {
        return offset + length <= size && ReadProcessMemory(process, address(offset), data, length, nullptr);
    }

private:
    HANDLE process = nullptr;
    void* at = nullptr;
    std::size_t size;
};

constexpr std::size_t kRemoteText = 512;  // characters of a cell or a tab read

// The text of a list view's cell.
std::wstring cellOf(HWND list, RemoteMemory& memory, int row, int column) {
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = reinterpret_cast<wchar_t*>(memory.address(sizeof item));
    item.cchTextMax = kRemoteText;
    DWORD_PTR length = 0;
    if (!memory.write(0, &item, sizeof item) ||
        !SendMessageTimeoutW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(memory.address()),
                             SMTO_ABORTIFHUNG, 10000, &length))
        return L"";
    std::wstring text(kRemoteText, L'\0');
    memory.read(sizeof item, text.data(), kRemoteText * sizeof(wchar_t));
    text.resize(std::min<std::size_t>(length, kRemoteText));
    return text;
}

std::wstring tabLabel(HWND tabs, RemoteMemory& memory, int index) {
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = reinterpret_cast<wchar_t*>(memory.address(sizeof item));
    item.cchTextMax = kRemoteText;
    DWORD_PTR done = 0;
    if (!memory.write(0, &item, sizeof item) ||
        !SendMessageTimeoutW(tabs, TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(memory.address()),
                             SMTO_ABORTIFHUNG, 10000, &done) ||
        !done)
        return L"";
    std::wstring text(kRemoteText, L'\0');
    memory.read(sizeof item, text.data(), kRemoteText * sizeof(wchar_t));
    text.resize(wcsnlen(text.c_str(), kRemoteText));
    return text;
}

void press(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &input, sizeof input);
}

// "alt+p", "shift+tab", "enter", "x": the modifier (if any) and the key.
bool typeKey(const std::string& name) {
    WORD modifier = 0;
    std::string key = name;
    if (key.rfind("alt+", 0) == 0) {
        modifier = VK_MENU;
        key = key.substr(4);
    } else if (key.rfind("shift+", 0) == 0) {
        modifier = VK_SHIFT;
        key = key.substr(6);
    } else if (key.rfind("ctrl+", 0) == 0) {
        modifier = VK_CONTROL;
        key = key.substr(5);
    }
    WORD vk = 0;
    if (key == "tab") vk = VK_TAB;
    else if (key == "up") vk = VK_UP;
    else if (key == "down") vk = VK_DOWN;
    else if (key == "left") vk = VK_LEFT;
    else if (key == "right") vk = VK_RIGHT;
    else if (key == "enter") vk = VK_RETURN;
    else if (key == "escape") vk = VK_ESCAPE;
    else if (key == "space") vk = VK_SPACE;
    else if (key == "delete") vk = VK_DELETE;
    else if (key == "home") vk = VK_HOME;
    else if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z') vk = static_cast<WORD>(key[0] - 'a' + 'A');
    else if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') vk = static_cast<WORD>(key[0]);
    else return false;
    if (modifier) press(modifier, false);
    press(vk, false);
    press(vk, true);
    if (modifier) press(modifier, true);
    Sleep(150);  // each key handled before the next
    return true;
}

// The arguments as Windows has them, wide: main's are in the ANSI code page.
std::vector<std::wstring> wideArguments() {
    std::vector<std::wstring> arguments;
    int count = 0;
    if (LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        arguments.assign(wide, wide + count);
        LocalFree(wide);
    }
    return arguments;
}

int runOwnerWindow(const wchar_t* title) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"TarvoTestOwner";
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 600,
                                  400, nullptr, nullptr, windowClass.hInstance, nullptr);
    if (!window) return 1;
    std::printf("%llu\n", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(window)));
    std::fflush(stdout);
    const ULONGLONG until = GetTickCount64() + 120000;
    while (GetTickCount64() < until && IsWindow(window)) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 200, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    }
    return 0;
}
}  // namespace

int main() {
    const std::vector<std::wstring> args = wideArguments();
    const int argc = static_cast<int>(args.size());
    if (argc < 3) {
        std::fprintf(stderr, "usage: dialog_driver COMMAND CLASS TITLE [...]\n");
        return 2;
    }
    const std::wstring& command = args[1];
    if (command == L"window") return runOwnerWindow(args[2].c_str());
    if (argc < 4) return 2;
    const std::wstring& windowClass = args[2];
    const wchar_t* title = args[3] == L"*" ? nullptr : args[3].c_str();
    const std::string what = narrow(args[2]) + " \"" + narrow(args[3]) + "\"";
    if (command == L"count") {
        int shown = 0;
        for (HWND found = nullptr; (found = FindWindowExW(nullptr, found, windowClass.c_str(), title));)
            shown += IsWindowVisible(found) ? 1 : 0;
        std::printf("%d\n", shown);
        return 0;
    }
    if (command == L"gone") {
        for (const ULONGLONG until = GetTickCount64() + kPatienceMs; findNow(windowClass.c_str(), title);) {
            if (GetTickCount64() > until) return 1;
            Sleep(100);
        }
        return 0;
    }

    HWND window = waitFor(windowClass.c_str(), title);
    if (!window) {
        std::fprintf(stderr, "dialog_driver: no window %s\n", what.c_str());
        return 1;
    }
    if (command == L"wait") {
        RECT r;
        GetWindowRect(window, &r);
        std::printf("%ldx%ld+%ld+%ld\n", r.right - r.left, r.bottom - r.top, r.left, r.top);
        if (!title) std::printf("%s\n", narrow(textOf(window)).c_str());
        return 0;
    }
    if (command == L"checked") {
        for (HWND child : children(window)) {
            DWORD_PTR state = 0;
            if (isRadio(child) && send(child, BM_GETCHECK, 0, 0, state) && state == BST_CHECKED) {
                std::printf("%s\n", narrow(textOf(child)).c_str());
                return 0;
            }
        }
        return 1;
    }
    if (command == L"focus") {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) || !info.hwndFocus) return 1;
        std::printf("%s\n", narrow(textOf(info.hwndFocus)).c_str());
        return 0;
    }
    if (command == L"owner") {
        HWND owner = GetWindow(window, GW_OWNER);
        std::printf("%llu\n", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(owner)));
        return 0;
    }
    if (command == L"enabled") {
        std::printf("%d\n", IsWindowEnabled(window) ? 1 : 0);
        return 0;
    }
    if (command == L"click" && argc >= 5) {
        for (HWND child : shownChildren(window)) {
            if (textOf(child) != args[4]) continue;
            // Posted, as a click arrives: the dialog may end, or start another program, before it answers.
            PostMessageW(child, BM_CLICK, 0, 0);
            return 0;
        }
        std::fprintf(stderr, "dialog_driver: no control \"%s\"\n", narrow(args[4]).c_str());
        return 1;
    }
    if (command == L"keys") {
        // Typed keys go to the foreground window, as the user's would; Wine
        // makes a window foreground once the X server gives it the focus.
        for (DWORD waited = 0; GetForegroundWindow() != window && waited < 3000; waited += 100) {
            SetForegroundWindow(window);
            Sleep(100);
        }
        Sleep(200);
        for (int i = 4; i < argc; ++i)
            if (!typeKey(narrow(args[i]))) {
                std::fprintf(stderr, "dialog_driver: no key \"%s\"\n", narrow(args[i]).c_str());
                return 2;
            }
        return 0;
    }
    if (command == L"texts") {
        for (HWND child : shownChildren(window))
            if (!textOf(child).empty()) std::printf("%s\n", narrow(textOf(child)).c_str());
        return 0;
    }
    if (command == L"value" && argc >= 5) {
        for (HWND child : shownChildren(window)) {
            const LONG type = GetWindowLongW(child, GWL_STYLE) & BS_TYPEMASK;
            if (textOf(child) != args[4] || classOf(child) != L"Button" ||
                (type != BS_AUTOCHECKBOX && type != BS_CHECKBOX && !isRadio(child)))
                continue;
            DWORD_PTR state = 0;
            send(child, BM_GETCHECK, 0, 0, state);
            std::printf("%d\n", state == BST_CHECKED ? 1 : 0);
            return 0;
        }
        HWND field = fieldAfter(window, args[4]);
        if (!field) return 1;
        std::printf("%s\n", narrow(textOf(field)).c_str());
        return 0;
    }
    if (command == L"set" && argc >= 6) {
        HWND field = fieldAfter(window, args[4]);
        DWORD_PTR done = 0;
        // WM_SETTEXT's text is carried across processes by the system.
        if (!field || !send(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(args[5].c_str()), done)) {
            std::fprintf(stderr, "dialog_driver: no field after \"%s\"\n", narrow(args[4]).c_str());
            return 1;
        }
        return 0;
    }
    if (command == L"page" && argc >= 5) {
        HWND tabs = shownOfClass(window, WC_TABCONTROLW);
        DWORD_PTR count = 0;
        if (!tabs || !send(tabs, TCM_GETITEMCOUNT, 0, 0, count)) return 1;
        RemoteMemory memory(tabs, sizeof(TCITEMW) + kRemoteText * sizeof(wchar_t));
        for (int i = 0; memory.ok() && i < static_cast<int>(count); ++i) {
            if (tabLabel(tabs, memory, i) != args[4]) continue;
            DWORD_PTR done = 0;
            send(window, PSM_SETCURSEL, static_cast<WPARAM>(i), 0, done);
            return 0;
        }
        std::fprintf(stderr, "dialog_driver: no page \"%s\"\n", narrow(args[4]).c_str());
        return 1;
    }
    if (command == L"rows") {
        HWND list = shownOfClass(window, WC_LISTVIEWW);
        DWORD_PTR rows = 0, columns = 0;
        if (!list || !send(list, LVM_GETITEMCOUNT, 0, 0, rows)) return 1;
        DWORD_PTR header = 0;
        send(list, LVM_GETHEADER, 0, 0, header);
        if (!header || !send(reinterpret_cast<HWND>(header), HDM_GETITEMCOUNT, 0, 0, columns)) return 1;
        RemoteMemory memory(list, sizeof(LVITEMW) + kRemoteText * sizeof(wchar_t));
        if (!memory.ok()) return 1;
        for (int row = 0; row < static_cast<int>(rows); ++row) {
            std::wstring line;
            for (int column = 0; column < static_cast<int>(columns); ++column)
                line += (column ? L" | " : L"") + cellOf(list, memory, row, column);
            std::printf("%s\n", narrow(line).c_str());
        }
        return 0;
    }
    if (command == L"select" && argc >= 5) {
        HWND list = shownOfClass(window, WC_LISTVIEWW);
        RemoteMemory memory(list, sizeof(LVITEMW));
        LVITEMW item{};
        item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        item.state = LVIS_SELECTED | LVIS_FOCUSED;
        DWORD_PTR done = 0;
        if (!list || !memory.ok() || !memory.write(0, &item, sizeof item) ||
            !send(list, LVM_SETITEMSTATE, static_cast<WPARAM>(_wtoi(args[4].c_str())),
                  reinterpret_cast<LPARAM>(memory.address()), done) ||
            !done)
            return 1;
        return 0;
    }
    if (command == L"pick" && argc >= 5) {
        HWND field = fieldAfter(window, L"File name:");
        DWORD_PTR done = 0;
        if (!field || !send(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(args[4].c_str()), done)) return 1;
        // Wine's picker may take the first Enter to go into the folder (its
        // name field empty again), the next to pick it. No key once it has
        // closed: it would reach the window below.
        const auto open = [&] { return IsWindow(window) && IsWindowVisible(window); };
        for (int tries = 0; tries < 2 && open(); ++tries) {
            SetForegroundWindow(window);
            Sleep(200);
            typeKey("enter");
            for (int waited = 0; waited < 5000 && open() && !textOf(field).empty(); waited += 100) Sleep(100);
            for (int waited = 0; waited < 1000 && open(); waited += 100) Sleep(100);
        }
        return IsWindow(window) && IsWindowVisible(window) ? 1 : 0;
    }
    if (command == L"close") {
        PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    }
    if (command == L"monitor-off") {
        PostMessageW(window, WM_SYSCOMMAND, SC_MONITORPOWER, 2);
        return 0;
    }
    std::fprintf(stderr, "dialog_driver: no command \"%s\"\n", narrow(command).c_str());
    return 2;
}

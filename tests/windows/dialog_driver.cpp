// dialog_driver: looks at and works another program's dialog the way a user
// would, for the end-to-end scripts under Wine (X tools cannot see a Windows
// dialog's controls). One command a run; every wait has a limit, and a
// message to another process is sent with a time-out, so it never hangs.
//
//   dialog_driver wait CLASS TITLE        until shown (20 s): prints WxH+X+Y
//   dialog_driver checked CLASS TITLE     the checked radio button's label
//   dialog_driver focus CLASS TITLE       the label of the control with the focus
//   dialog_driver owner CLASS TITLE       the owner's handle (0: none)
//   dialog_driver enabled CLASS TITLE     1 when it takes input, 0 when disabled
//   dialog_driver click CLASS TITLE LABEL a click on the button with that label
//   dialog_driver keys CLASS TITLE KEY... keys typed into it: a letter, alt+LETTER,
//                                         tab, shift+tab, up, down, enter, escape, space
//   dialog_driver close CLASS TITLE       its close button (the system menu's Close)
//   dialog_driver monitor-off CLASS TITLE the system's "power the monitor down" command
//   dialog_driver window TITLE            shows a window of its own (to own a dialog),
//                                         prints its handle and keeps it for 120 s
// TITLE "*" matches any title. Labels are as the control holds them, "&" included.
// Exit 0 when done, 1 when the window or the control is not there in time.
#include <windows.h>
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
    wchar_t text[256] = L"";
    // WM_GETTEXT across processes, with a limit: the other side may be stuck.
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, kSendLimitMs,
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
    }
    WORD vk = 0;
    if (key == "tab") vk = VK_TAB;
    else if (key == "up") vk = VK_UP;
    else if (key == "down") vk = VK_DOWN;
    else if (key == "enter") vk = VK_RETURN;
    else if (key == "escape") vk = VK_ESCAPE;
    else if (key == "space") vk = VK_SPACE;
    else if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z') vk = static_cast<WORD>(key[0] - 'a' + 'A');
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
        for (HWND child : children(window)) {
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

// The monitors a Windows program sees, for the multi-monitor tests under Wine.
//
//   monitor_list                 prints them and ends
//   monitor_list --watch N       prints them, opens a window and prints them
//                                again on each WM_DISPLAYCHANGE it gets; ends
//                                after the Nth
//   monitor_list --announce N    waits until it sees N monitors, then sends
//                                WM_DISPLAYCHANGE to every top-level window,
//                                as Windows does when a monitor comes or goes
//                                (Wine 8 does not when the X server's monitors change)
//
// A list is printed as
//   monitors COUNT               GetSystemMetrics(SM_CMONITORS)
//   monitor LEFT TOP RIGHT BOTTOM [primary]   one per EnumDisplayMonitors
//   virtual X Y WIDTH HEIGHT     SM_[XY]VIRTUALSCREEN, SM_C[XY]VIRTUALSCREEN
//   end
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

BOOL CALLBACK printMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM)
{
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(monitor, &info)) {
        std::printf("monitor unknown\n");
        return TRUE;
    }
    const RECT& r = info.rcMonitor;
    std::printf("monitor %ld %ld %ld %ld%s\n", r.left, r.top, r.right, r.bottom,
                (info.dwFlags & MONITORINFOF_PRIMARY) ? " primary" : "");
    return TRUE;
}

void printMonitors()
{
    std::printf("monitors %d\n", GetSystemMetrics(SM_CMONITORS));
    EnumDisplayMonitors(nullptr, nullptr, printMonitor, 0);
    std::printf("virtual %d %d %d %d\nend\n", GetSystemMetrics(SM_XVIRTUALSCREEN),
                GetSystemMetrics(SM_YVIRTUALSCREEN), GetSystemMetrics(SM_CXVIRTUALSCREEN),
                GetSystemMetrics(SM_CYVIRTUALSCREEN));
    std::fflush(stdout);
}

int changesLeft = 0;

LRESULT CALLBACK watcherProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DISPLAYCHANGE) {
        std::printf("WM_DISPLAYCHANGE %u %ux%u\n", unsigned(wParam), unsigned(LOWORD(lParam)),
                    unsigned(HIWORD(lParam)));
        printMonitors();
        if (--changesLeft <= 0) PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

int watch(int changes)
{
    changesLeft = changes;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = watcherProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"monitor_list";
    if (!RegisterClassW(&windowClass)) return 1;
    // A plain top-level window: broadcasts reach it (a message-only one they would not).
    HWND window = CreateWindowW(L"monitor_list", L"monitor_list", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                                nullptr, nullptr, windowClass.hInstance, nullptr);
    if (!window) return 1;
    std::printf("watching\n");
    std::fflush(stdout);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    return 0;
}

int announce(int count)
{
    // Wine's desktop process takes the X server's change in its own time.
    for (int i = 0; GetSystemMetrics(SM_CMONITORS) != count; ++i) {
        if (i == 600) {
            std::printf("still %d monitors, not %d\n", GetSystemMetrics(SM_CMONITORS), count);
            return 1;
        }
        Sleep(100);
    }
    DWORD_PTR result = 0;
    const LPARAM size = MAKELPARAM(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    if (!SendMessageTimeoutW(HWND_BROADCAST, WM_DISPLAYCHANGE, 32, size, SMTO_ABORTIFHUNG, 10000, &result)) {
        std::printf("broadcast failed\n");
        return 1;
    }
    std::printf("announced\n");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--announce") == 0) return announce(std::atoi(argv[2]));
    printMonitors();
    if (argc == 3 && std::strcmp(argv[1], "--watch") == 0) return watch(std::atoi(argv[2]));
    return argc == 1 ? 0 : 2;
}

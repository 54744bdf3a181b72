// Stands in for the Screen Saver Settings dialog's little preview screen in
// the preview test under Wine: a borderless 152x112 window at (100, 100) that
// runs `SCR /p <its handle>`, as the dialog does, and after SECONDS destroys
// itself, as the dialog does when it closes or another saver is chosen.
//
//   preview_host SCR SECONDS
//
// Prints "window HANDLE" once the saver runs, then "ended after MS ms, exit
// CODE" (how long the saver took to end after the window went, and its exit
// code), or "still running" when it had not ended 5 seconds later. Exits 0
// when the saver ended with 0 within a second.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
LRESULT CALLBACK hostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) {
        DestroyWindow(window);
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: preview_host SCR SECONDS\n");
        return 2;
    }
    const unsigned seconds = static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10));
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = hostProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    // A white screen: whatever the saver draws shows against it.
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = L"TarvoPreviewHost";
    RegisterClassW(&windowClass);
    HWND host = CreateWindowExW(0, windowClass.lpszClassName, L"Preview", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 100,
                                100, 152, 112, nullptr, nullptr, windowClass.hInstance, nullptr);
    if (!host) return 3;

    // Appended piece by piece: GCC 12 warns wrongly (-Wrestrict) about "literal" + std::string here.
    std::string command = "\"";
    command += argv[1];
    command += "\" /p ";
    command += std::to_string(reinterpret_cast<std::uintptr_t>(host));
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        std::fprintf(stderr, "cannot start the saver (error %lu)\n", GetLastError());
        return 4;
    }
    std::printf("window %llu\n", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(host)));
    std::fflush(stdout);

    SetTimer(host, 1, seconds * 1000, nullptr);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    const ULONGLONG gone = GetTickCount64();

    int status = 1;
    if (WaitForSingleObject(process.hProcess, 5000) == WAIT_OBJECT_0) {
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        const ULONGLONG took = GetTickCount64() - gone;
        std::printf("ended after %llu ms, exit %lu\n", took, code);
        status = took <= 1000 && code == 0 ? 0 : 1;
    } else {
        std::printf("still running\n");
        TerminateProcess(process.hProcess, 9);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return status;
}

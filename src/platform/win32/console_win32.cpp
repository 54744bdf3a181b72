// The command line and the console of a GUI-subsystem program.
#include "platform/launch.h"
#include "platform/win32/wide.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdio>

namespace platform {

// Supplies the launch settings, the arguments and the console output for Windows. The arguments
// come from the system's own wide command line, not from main's parameters, and lose the program
// name.
LaunchConventions launchConventions() {
    LaunchConventions conventions;
    conventions.emptyConfigures = true;
    conventions.unknownConfigures = true;
    conventions.settingsDialog = true;
    return conventions;
}

std::vector<std::string> commandLineArguments(int, char**) {
    std::vector<std::string> arguments;
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide) return arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(win32::narrow(wide[i]));
    LocalFree(wide);
    return arguments;
}

void attachConsole() {
    // Output already going somewhere (a pipe or a file) stays there.
    auto usable = [](DWORD which) {
        HANDLE handle = GetStdHandle(which);
        return handle && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
    };
    if (usable(STD_OUTPUT_HANDLE) && usable(STD_ERROR_HANDLE)) return;
    // Fails when the parent has no console; the streams then stay as they were.
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    // Attaching does not redirect C streams already set up, so each one still unusable is reopened
    // on the console by itself.
    if (!usable(STD_OUTPUT_HANDLE)) std::freopen("CONOUT$", "w", stdout);
    if (!usable(STD_ERROR_HANDLE)) std::freopen("CONOUT$", "w", stderr);
}

}  // namespace platform

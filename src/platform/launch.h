// launch.h: the door to how the system starts a screen saver and what it
// offers around it: the launch conventions, the settings dialog or program,
// the command line, the console, and the system's "open".
//
// What each system implements, and where:
//                           Linux                                Windows
//   launchConventions       linux/system_linux.cpp               win32/console_win32.cpp
//   commandLineArguments    linux/system_linux.cpp               win32/console_win32.cpp
//   attachConsole           linux/system_linux.cpp               win32/console_win32.cpp
//   showSettingsDialog      linux/system_linux.cpp (none)        win32/settings_dialog_win32.cpp
//   runSettingsProgram      linux/settings_program_linux.cpp     win32/system_win32.cpp (none)
//   system_calls::open      sdl/open_sdl.cpp                     win32/system_win32.cpp
// openWithSystem is system.cpp's, with the override of testing.h. Which
// addresses and files may be opened is decided above this door, by
// io/open_url.h.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// How this system starts a screen saver. Windows passes an empty command line
// or a switch the saver does not know when it means "configure", and
// configuring shows a settings dialog. Linux runs a window without arguments,
// refuses what it does not know, and configures by opening the feed list.
struct LaunchConventions {
    bool emptyConfigures = false;
    bool unknownConfigures = false;
    bool settingsDialog = false;
    // The system's "open" takes a file as a file:// URL (Linux), not as its path (Windows).
    bool filesOpenAsUrls = false;
};
LaunchConventions launchConventions();

// The settings dialog, where the conventions have one: a group of choices with
// one chosen, a button that runs an action and leaves the dialog open, OK and
// Cancel, in the system's own font, keys and scaling. Labels are UTF-8 and
// mark their access key with "&".
struct SettingsDialog {
    std::string title;
    std::string choicesLabel;  // the group's caption
    std::vector<std::string> choices;
    int chosen = 0;
    std::string actionLabel;
    // Runs on the action button; says why it failed, or nothing when it did not.
    std::function<std::optional<std::string>()> action;
    // The window it is modal to; 0, or a handle that is no window, gives none.
    std::uintptr_t owner = 0;
};
// The choice when OK ends it; nothing for Cancel, Escape and the close button,
// or when it cannot be shown. The system without one shows nothing.
std::optional<int> showSettingsDialog(const SettingsDialog& dialog);
// The program's arguments in UTF-8 (Windows reads its wide command line).
std::vector<std::string> commandLineArguments(int argc, char** argv);
// Makes standard output and error reach the console the program was started
// from: a Windows GUI program has none of its own. Nothing elsewhere.
void attachConsole();

// Hands a target that io::openUrl checked (an encoded web address, or a
// file as LaunchConventions::filesOpenAsUrls says) to the system's "open",
// which shows it with the user's default application. Never runs a shell.
bool openWithSystem(const std::string& target);

// The settings program of the desktop (Linux: tarvo-settings, installed
// beside this program), run with these arguments and waited for: its exit
// status. Nothing when there is no display to show it on or no such program
// (and on Windows, whose dialog is this program's own).
std::optional<int> runSettingsProgram(const std::vector<std::string>& arguments);

}  // namespace platform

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
//     (its pages)                                                win32/settings_{general,lists,entry}_win32.cpp
//   runSettingsProgram      linux/settings_program_linux.cpp     win32/system_win32.cpp (none)
//   system_calls::open      sdl/open_sdl.cpp                     win32/system_win32.cpp
// openWithSystem is system.cpp's, with the override of testing.h. Which
// addresses and files may be opened is decided above this door, by
// io/open_url.h.
#pragma once

#include <array>
#include <cstddef>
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

// The saver's settings dialog, where the conventions have one (Windows' /c):
// three pages (General, Feeds, Photos) in the system's own font, keys and
// scaling. The shell owns the model: it fills this with plain values and the
// calls the dialog makes for everything it does not decide itself (each edit
// of a list, with its refusal; what a check answers; what OK writes); the
// dialog only shows them. Every call runs on the dialog's thread. Text is UTF-8.
struct SettingsValues {
    int mode = 0;  // 0 clock, 1 RSS feeds, 2 photos
    int textPercent = 100;
    bool digitRings = false;
    bool textPanel = false;
    int rssColour = 0;  // indices into SettingsDialog::colours
    int photoColour = 0;
    bool batteryFullRate = false;
    // Full screen over several monitors: each its own show, or all the same;
    // with each its own, each monitor's mode from the left (0 clock, 1 RSS
    // feeds, 2 photos, 3 off, kAsStartIn for the mode above).
    static constexpr int kAsStartIn = -1, kOff = 3, kMonitors = 16;
    bool eachMonitorItsOwn = false;
    std::array<int, kMonitors> monitorModes = allAsStartIn();

private:
    static constexpr std::array<int, kMonitors> allAsStartIn() {
        std::array<int, kMonitors> modes{};
        for (int& m : modes) m = kAsStartIn;
        return modes;
    }
};
struct SettingsColour {
    std::string name;
    std::uint8_t red = 0, green = 0, blue = 0;
};
struct SettingsFeed {
    std::string name, address;
};
struct SettingsPhoto {
    std::string entry, kind;  // as the photo section writes it; "Folder", "Tag"…
};
struct SettingsLists {
    std::vector<SettingsFeed> feeds;
    std::vector<SettingsPhoto> photos;
};
struct SettingsCheckAnswer {
    std::size_t row = 0;  // the row as it was when the check started
    bool ok = false;
    std::string text;
};
// A check of one list's rows as they are: polled from a timer, cancelled at
// once (no call waits on the network).
struct SettingsCheck {
    std::function<void()> start;
    std::function<std::vector<SettingsCheckAnswer>()> poll;
    std::function<bool()> busy;
    std::function<void()> cancel;
};
struct SettingsSaveAnswer {
    enum class Then {
        Close,        // written (or nothing to write)
        Stay,         // the message says what was not written; the dialog keeps every change
        OfferReload,  // the feed list changed on disk: the message asks whether to read it again
    } then = Then::Close;
    std::string message;  // shown first, when not empty
};
using SettingsRefusal = std::optional<std::string>;  // why an edit was refused, or nothing when done
struct SettingsDialog {
    std::string title;
    // The window it is modal to; 0, or a handle that is no window, gives none.
    std::uintptr_t owner = 0;
    SettingsValues values, defaults;
    int minTextPercent = 50, maxTextPercent = 200;
    std::vector<SettingsColour> colours;
    std::string checkingText;  // a row's Check column while it waits
    // Said once, when the dialog opens.
    std::vector<std::string> notices;
    // Why the lists cannot be edited, shown on their pages; empty when they can.
    std::string listsRefusal;
    // Why a field of the small entry dialogs cannot be taken, shown in place
    // with the field chosen; the edit below still has the last word.
    std::function<SettingsRefusal(const std::string&)> feedNameProblem, feedAddressProblem, tagProblem;
    // The lists as they are, after each edit.
    std::function<SettingsLists()> lists;
    std::function<SettingsRefusal(const std::string& name, const std::string& address)> addFeed;
    std::function<SettingsRefusal(std::size_t row, const std::string& name, const std::string& address)> editFeed;
    std::function<SettingsRefusal(const std::string& path)> addFolder;
    std::function<SettingsRefusal(const std::string& text)> addFeedOrTag;  // a picture feed or a tag
    std::function<void(std::size_t row)> removeFeed, removePhoto;
    // Up (-1) or down (+1); false at that end.
    std::function<bool(std::size_t row, int by)> moveFeed, movePhoto;
    SettingsCheck feedCheck, photoCheck;
    // "Open the feed list file": says why it failed, or nothing.
    std::function<std::optional<std::string>()> openFeedListFile;
    // Before OK writes: a question to ask (Yes writes, No goes back), or nothing.
    std::function<std::optional<std::string>()> questionBeforeSave;
    std::function<SettingsSaveAnswer(const SettingsValues&)> save;
    // Reads the feed list again (after OfferReload): why it could not, or nothing.
    std::function<std::optional<std::string>()> reload;
};
// Shows it until OK (after `save` closed it), Cancel, Escape or the close
// button; false when it cannot be shown. The system without one shows nothing.
bool showSettingsDialog(const SettingsDialog& dialog);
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

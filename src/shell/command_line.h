// command_line.h: what the saver was asked to do.
//
// Screen-saver switches may follow "/" or "-" (or "--"), in any case, with the
// "/c:1234" colon form accepted: /s full screen, /p ID preview, /c configure
// (/c:HWND names the settings dialog's owner window), /a password (nothing to
// do here). Also -window, -root, -window-id ID, --snapshot FILE.png
// [--frames N] [--size WxH], --mode 0|1|2, --feeds FILE, --check-feeds, -fps,
// --help, --version; on Linux --add-to-xscreensaver and
// --remove-from-xscreensaver. No arguments runs in a window.
#pragma once

#include "platform/launch.h"

#include <cstdint>
#include <string>
#include <vector>

enum class SaverAction { Window, Fullscreen, Foreign, Preview, Configure, Password, Snapshot, CheckFeeds, Help, Version,
                         AddToXScreenSaver, RemoveFromXScreenSaver };

struct SaverOptions {
    SaverAction action = SaverAction::Window;
    // Foreign (0: XSCREENSAVER_WINDOW or the root window), Preview, and
    // Configure (the window the settings dialog belongs to; 0: none).
    std::uint64_t windowId = 0;
    std::string snapshotPath;
    int frames = 60;
    int width = 1024;
    int height = 768;
    int mode = -1;  // -1: the remembered mode
    std::string feedList;  // --feeds; empty: look for one
    bool showFps = false;
};

// False with a one-line reason for anything it does not understand.
bool parseCommandLine(const std::vector<std::string>& args, SaverOptions& options, std::string& error);
// parseCommandLine under the system's rules: where they say so, no switch or
// an unknown one asks for the configure action instead of failing.
bool parseLaunch(const std::vector<std::string>& args, const platform::LaunchConventions& rules, SaverOptions& options,
                 std::string& error);
// A window id in decimal or 0x-hex; false for anything else.
bool parseWindowId(const std::string& text, std::uint64_t& id);
// What --help prints: every option beside what it does, the keys, the files.
const char* usageText();

// tarvo: an OpenGL screen saver. Entry point: reads the command line and runs
// the saver the way it was asked.
#include "content/check_feeds.h"
#include "modes/mode_factory.h"
#include "platform/launch.h"
#include "platform/memory.h"
#include "shell/command_line.h"
#include "shell/configure.h"
#include "shell/run_loop.h"
#include "shell/xscreensaver_list.h"

#include "content/feed_list.h"

#include <cstdio>

#ifndef TARVO_VERSION
#define TARVO_VERSION "0"
#endif

namespace {
void printHelp() {
    std::fputs(usageText(), stdout);
    const std::string path = feedListPath();
    std::printf("\nfeed list in use: %s\n", path.empty() ? "none (the built-in feeds and tags)" : path.c_str());
}
}  // namespace

int main(int argc, char** argv) {
    platform::limitAllocatorArenas();
    const platform::LaunchConventions conventions = platform::launchConventions();
    const std::vector<std::string> arguments = platform::commandLineArguments(argc, argv);
    SaverOptions options;
    std::string error;
    if (!parseLaunch(arguments, conventions, options, error)) {
        // An option we do not know gets the usage; a known one with a bad value, one line.
        const bool unknown = error.rfind("unknown option", 0) == 0;
        platform::attachConsole();
        std::fprintf(stderr, "tarvo: %s\n%s", error.c_str(), unknown ? usageText() : "");
        return 2;
    }
    Saver saver;
    saver.shows.setModeFactory(makeDisplayMode);
    if (!options.feedList.empty()) setFeedListPath(options.feedList);
    const SaverAction a = options.action;
    const bool drawsAWindow = a == SaverAction::Fullscreen || a == SaverAction::Window || a == SaverAction::Foreign ||
                              a == SaverAction::Preview;
    if (!drawsAWindow) platform::attachConsole();  // what it prints goes to the console it was started from
    switch (options.action) {
    case SaverAction::Help: printHelp(); return 0;
    case SaverAction::Version: std::printf("tarvo %s\n", TARVO_VERSION); return 0;
    case SaverAction::Password: return 0;
    case SaverAction::Preview: return runPreview(saver, options);
    case SaverAction::Configure: return configure(options, conventions);
    case SaverAction::Snapshot: return runSnapshot(saver, options);
    case SaverAction::CheckFeeds: return checkFeeds(stdout);
    case SaverAction::AddToXScreenSaver: return xscreensaver::addToXScreenSaver();
    case SaverAction::RemoveFromXScreenSaver: return xscreensaver::removeFromXScreenSaver();
    default: return runSaver(saver, options);
    }
}

// tarvo: an OpenGL screen saver. Entry point: reads the command line and runs
// the saver the way it was asked.
#include "check_feeds.h"
#include "command_line.h"
#include "gl_layer.h"
#include "mode_factory.h"
#include "platform.h"
#include "run_loop.h"

#include <cstdio>
#include <sys/stat.h>

#ifndef TARVO_VERSION
#define TARVO_VERSION "0"
#endif

namespace {
int configure() {
    const char* feedList = "tarvo_feeds.txt";
    struct stat info{};
    if (stat(feedList, &info) != 0) {
        std::fprintf(stderr, "tarvo: no %s in this folder; the built-in feeds are used\n", feedList);
        return 0;
    }
    platform::openUrl(feedList);
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    SaverOptions options;
    std::string error;
    if (!parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        // An option we do not know gets the usage; a known one with a bad value, one line.
        const bool unknown = error.rfind("unknown option", 0) == 0;
        std::fprintf(stderr, "tarvo: %s\n%s", error.c_str(), unknown ? usageText : "");
        return 2;
    }
    theLayer().setModeFactory(makeDisplayMode);
    switch (options.action) {
    case SaverAction::Help: std::fputs(usageText, stdout); return 0;
    case SaverAction::Version: std::printf("tarvo %s\n", TARVO_VERSION); return 0;
    case SaverAction::Password: return 0;
    case SaverAction::Preview: return 0;  // the preview shows nothing but its black background
    case SaverAction::Configure: return configure();
    case SaverAction::Snapshot: return runSnapshot(options);
    case SaverAction::CheckFeeds: return checkFeeds(stdout);
    default: return runSaver(options);
    }
}

// tarvo-settings: Tarvo's settings window on Linux desktops. It edits the
// feed list the saver reads (--feeds FILE, else tarvo_feeds.txt in the
// current folder, else the one in $XDG_CONFIG_HOME/tarvo) and the settings
// the saver remembers. `tarvo /c` opens it.
#include "content/feed_list.h"
#include "settings/settings_window.h"

#include <gtk/gtk.h>

#include <cstdio>
#include <cstring>

#ifndef TARVO_VERSION
#define TARVO_VERSION "0"
#endif

namespace {
constexpr const char* kUsage =
    "usage: tarvo-settings [--feeds FILE]\n"
    "Tarvo's settings: the mode to start in, the text and colours, the feeds and the photo sources.\n"
    "  --feeds FILE   edit this feed list (else the one the saver reads)\n";
}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--feeds") == 0) {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                std::fprintf(stderr, "tarvo-settings: --feeds needs a file\n");
                return 2;
            }
            setFeedListPath(std::string(argv[++i]));
        } else if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("tarvo-settings %s\n", TARVO_VERSION);
            return 0;
        } else if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        } else {
            std::fprintf(stderr, "tarvo-settings: unknown option %s\n%s", argv[i], kUsage);
            return 2;
        }
    }
    g_set_prgname("tarvo-settings");
    g_set_application_name("Tarvo Settings");
    if (!gtk_init_check(nullptr, nullptr)) {
        std::fprintf(stderr, "tarvo-settings: cannot open the display (tarvo /c opens the feed list in your editor)\n");
        return 1;
    }
    gtk_window_set_default_icon_name("tarvo");
    SettingsWindow window;
    window.run();
    return 0;
}

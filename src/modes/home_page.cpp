#include "modes/home_page.h"

#include <cstdlib>
#include <sys/stat.h>

std::string homePageUrl() {
    if (const char* url = std::getenv("TARVO_HOME_PAGE_URL"); url && *url) return url;
    // The installed documentation, else the one beside the sources of this build.
    for (const char* candidate : {TARVO_INSTALLED_README, TARVO_SOURCE_README}) {
        struct stat info{};
        if (stat(candidate, &info) == 0) return candidate;
    }
    return TARVO_INSTALLED_README;
}

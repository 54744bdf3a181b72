#include "modes/home_page.h"

#include "platform/files.h"

#include <cstdlib>

std::string homePageUrl() {
    if (const char* url = std::getenv("TARVO_HOME_PAGE_URL"); url && *url) return url;
    // The installed documentation, else the one beside the sources of this build.
    if (auto readme = platform::installedReadme()) return *readme;
#ifdef TARVO_SOURCE_README
    if (platform::isRegularFile(TARVO_SOURCE_README)) return TARVO_SOURCE_README;
#endif
    return {};
}

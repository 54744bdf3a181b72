#include "io/open_url.h"

#include "io/percent_encode.h"
#include "io/web_address.h"
#include "platform/files.h"
#include "platform/launch.h"

#include <cctype>

namespace io {

bool openUrl(const std::string& urlOrPath) {
    std::string target;
    if (isWebAddress(urlOrPath)) {
        // Another program gets it: only URL characters, the rest encoded.
        target = encodeUrl(urlOrPath);
    } else {
        // A local file the user asked to see (the feed list): only an existing regular file.
        if (urlOrPath.empty() || urlOrPath.find("://") != std::string::npos) return false;
        auto absolute = platform::absoluteRegularFile(urlOrPath);
        if (!absolute) return false;
        target = *absolute;
        if (platform::launchConventions().filesOpenAsUrls) {
            target = "file://" + percentEncode(target, [](unsigned char c) {
                         return !(std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~');
                     });
        }
    }
    return platform::openWithSystem(target);
}

}  // namespace io

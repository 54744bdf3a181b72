/*
 * Builds the mode object for a type, falling back to NULL_Mode for anything but the RSS and photo
 * types.
 */
#include "modes/mode_factory.h"

#include "modes/flickr_mode.h"
#include "modes/null_mode.h"
#include "modes/rss_mode.h"

std::unique_ptr<Nimbra_Mode> makeDisplayMode(ModeType type) {
    if (type == kRssModeType) return std::make_unique<RSS_Mode>();
    if (type == kPhotoModeType) return std::make_unique<FLICKR_Mode>();
    return std::make_unique<NULL_Mode>();
}

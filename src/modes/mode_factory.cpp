/*
 * Builds a new display mode for a show on each call and hands its ownership to the caller;
 * unmatched types fall through to NULL_Mode.
 */
#include "modes/mode_factory.h"

#include "modes/flickr_mode.h"
#include "modes/null_mode.h"
#include "modes/rss_mode.h"

std::unique_ptr<Nimbra_Mode> makeDisplayMode(ModeType type, GLLayer& show) {
    if (type == kRssModeType) return std::make_unique<RSS_Mode>(show);
    if (type == kPhotoModeType) return std::make_unique<FLICKR_Mode>(show);
    if (type == kOffModeType) return std::make_unique<Nimbra_Mode>(show);
    return std::make_unique<NULL_Mode>(show);
}

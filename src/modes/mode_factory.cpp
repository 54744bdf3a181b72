#include "mode_factory.h"

#include "null_mode.h"
#include "plain_mode.h"
#include "rss_mode.h"

std::unique_ptr<Nimbra_Mode> makeDisplayMode(ModeType type) {
    if (type == kRssModeType) return std::make_unique<RSS_Mode>();
    if (type == kPhotoModeType) return std::make_unique<PlainMode>(type);
    return std::make_unique<NULL_Mode>();
}

#include "mode_factory.h"

#include "null_mode.h"
#include "plain_mode.h"

std::unique_ptr<Nimbra_Mode> makeDisplayMode(ModeType type) {
    if (type == kDefaultModeType) return std::make_unique<NULL_Mode>();
    return std::make_unique<PlainMode>(type);
}

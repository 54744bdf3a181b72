#include "mode_factory.h"

#include "plain_mode.h"

std::unique_ptr<Nimbra_Mode> makeDisplayMode(ModeType type) { return std::make_unique<PlainMode>(type); }

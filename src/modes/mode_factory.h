// mode_factory.h: the display mode of each type, as a show asks for it.
#pragma once

#include "layer/nimbra_mode.h"

#include <memory>

// Any type but RSS, photos and off gives the default mode; off is a mode
// that draws nothing (a black monitor).
std::unique_ptr<Nimbra_Mode> makeDisplayMode(ModeType type, GLLayer& show);

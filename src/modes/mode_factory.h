// mode_factory.h: the display mode of each type, as the layer asks for it.
#pragma once

#include "layer/nimbra_mode.h"

#include <memory>

std::unique_ptr<Nimbra_Mode> makeDisplayMode(ModeType type);

// Starts the layer with the display modes the way the saver does, in a folder
// holding the feed list, with `modeType` as the stored mode; then the context
// and the first size message.
#pragma once

#include "feed_content.h"
#include "gl_context.h"
#include "gl_layer.h"
#include "mode_factory.h"
#include "settings_store.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdint>

template <typename Mode>
Mode& startSaverIn(const TempDir& folder, std::int32_t modeType, int width, int height) {
    CurrentDir cwd(folder.path());
    writeSetting("GLLayer_curModeType", modeType);
    theLayer().setModeFactory(makeDisplayMode);
    theLayer().startUp();
    InitContent();
    EXPECT_TRUE(setupContext());
    resizeView(width, height);
    return *static_cast<Mode*>(theLayer().currentMode());
}

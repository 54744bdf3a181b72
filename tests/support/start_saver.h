// Starts the first of `shows` with the display modes the way the saver does,
// in a folder holding the feed list, with `modeType` as the stored mode; then
// the context and the first size message; then waits for the mode's feeds.
#pragma once

#include "content/feed_content.h"
#include "core/settings_store.h"
#include "layer/gl_layer.h"
#include "modes/mode_factory.h"
#include "shell/gl_context.h"
#include "shell/show_set.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>

// Waits (up to ten seconds) until a feed mode has all its feeds in, without
// drawing: the mode then stands as it would once its loading screen is over.
template <typename Mode>
void waitForFeeds(Mode& mode) {
    if constexpr (requires { mode.finishLoading(); }) {
        for (int i = 0; i < 2000 && mode.loading() && !mode.finishLoading(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

template <typename Mode>
Mode& startSaverIn(ShowSet& shows, const TempDir& folder, std::int32_t modeType, int width, int height,
                   bool waitFeeds = true) {
    CurrentDir cwd(folder.path());
    writeSetting("GLLayer_curModeType", modeType);
    shows.setModeFactory(makeDisplayMode);
    shows.first().startUp();
    InitContent();
    EXPECT_TRUE(setupContext(shows));
    resizeView(width, height);
    Mode& mode = *static_cast<Mode*>(shows.first().currentMode());
    if (waitFeeds) waitForFeeds(mode);
    return mode;
}

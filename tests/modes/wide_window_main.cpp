// main() of the tests that lay the modes out at several screen shapes: one
// offscreen window as large as the largest screen tried, each test drawing
// into a viewport of the size it tries at the window's lower left.
#include "gl_test.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <memory>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    auto cache = std::make_unique<CacheHome>();
    addOffscreenWindowEnvironment(1920, 1080);
    int status = RUN_ALL_TESTS();
    cache.reset();
    return status;
}

// main() of every test program: the disk cache goes to a folder of this
// process's own, never the user's; programs that draw also get the offscreen window.
#include "gl_test.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <memory>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    auto cache = std::make_unique<CacheHome>();
#ifdef TARVO_TEST_GL
    addOffscreenWindowEnvironment();
#endif
    int status = RUN_ALL_TESTS();
    cache.reset();
    return status;
}

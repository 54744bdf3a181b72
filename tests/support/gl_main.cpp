// main() of the test programs that draw.
#include "gl_test.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    addOffscreenWindowEnvironment();
    return RUN_ALL_TESTS();
}

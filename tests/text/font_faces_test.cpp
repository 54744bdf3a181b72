// The faces text is drawn from: a file FreeType cannot read gives none, and
// nothing is shaped from none.
#include "text/font_faces.h"
#include "text/text_shaper.h"

#include <gtest/gtest.h>

namespace {
TEST(FontFaces, AFileFreeTypeRejectsOpensNothing) {
    FontFaces faces;
    EXPECT_FALSE(faces.open("/dev/null"));
    EXPECT_TRUE(faces.empty());
    EXPECT_EQ(faces.faceFor(U'a', 0), FontFaces::kNone);
    EXPECT_TRUE(shapeText(faces, "anything").glyphs.empty());
}
}  // namespace

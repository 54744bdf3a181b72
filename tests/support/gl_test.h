// Tests that draw: one offscreen window (SDL's offscreen driver, Mesa's
// software OpenGL) for the whole test program, a GL context per test made the
// way the saver makes it, and helpers to read the pixels back.
#pragma once

#include "temp_dir.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

// The offscreen window's size; a test program may choose another before main's
// environment opens it.
extern int kTestWidth;
extern int kTestHeight;

// Registers the environment that opens the offscreen window; call from main.
void addOffscreenWindowEnvironment(int width = 640, int height = 480);

// A test with a current context, the saver's projection and font, and a
// private settings folder.
class GlTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    struct Rgba {
        int r, g, b, a;
    };
    std::vector<unsigned char> readPixels() const;  // bottom row first
    Rgba pixel(int x, int y) const;                  // y from the bottom
    // The bounding columns and rows of pixels brighter than `threshold` (in red).
    struct Box {
        int left = -1, right = -1, bottom = -1, top = -1;
        bool empty() const { return left < 0; }
    };
    Box litBox(int threshold = 64) const;
    int litCount(int threshold = 64) const;
    void clear();

    TempDir settingsDir;
};

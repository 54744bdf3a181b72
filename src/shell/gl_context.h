// gl_context.h: the OpenGL context, the fixed projection and the fade list.
//
// Every frame is drawn in one projection: 45 degrees, aspect exactly 4/3
// whatever the window's shape, near 0.01, far 200. On a wide screen the scene
// is stretched to fill it; the modes lay out their drawing for this view.
#pragma once

// Creates the context on the saver window, sets the first GL state, starts the
// layer's current mode, builds the fade list and the outline font. False when
// no context could be made (nothing was started then).
bool setupContext();
// Viewport and projection for a window of this size; a height of 0 counts as 1.
void resizeView(int width, int height);
// Stops and destroys the current mode, then deletes the context.
void releaseContext();

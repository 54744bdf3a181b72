// gl_context.h: the OpenGL context, the projection and the fade list.
//
// Every frame is drawn in one projection: 45 degrees vertically, near 0.01,
// far 200, in the viewport's own shape. A 4:3 screen shows the scene the modes
// were laid out for; a wider one shows the same scene unstretched, with more
// room at the sides. The modes that keep text on the screen read the view's
// width back from the projection.
#pragma once

class ShowSet;

// Creates the context on the saver window, sets the first GL state, starts the
// shows' current modes, builds the fade list and the outline font. False when
// no context could be made (nothing was started then).
bool setupContext(ShowSet& shows);
// Viewport and projection for the rectangle of the drawable with its bottom
// left corner at (x, y); a side of 0 counts as 1.
void setView(int x, int y, int width, int height);
// The same for a window of this size, all of it.
inline void resizeView(int width, int height) { setView(0, 0, width, height); }
// Stops and destroys the shows' modes, then deletes the context.
void releaseContext(ShowSet& shows);

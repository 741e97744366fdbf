#pragma once
// When the X display a window is on goes away (its server ends, the connection
// breaks), Xlib prints a line of its own, in English, and ends the process at
// once, before anything unsaved is kept. A program that shows a window names
// what it does instead.

namespace media {

// From now on, a lost display runs `whenLost`, which ends the process itself
// (it must not return to Xlib, whose connection is gone; if it does, the
// process ends with status 1). Only the display connections this process opens
// through Xlib are watched, which is SDL's under X11.
void onDisplayLost(void (*whenLost)());

}  // namespace media

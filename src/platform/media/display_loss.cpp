/*
 * Routes Xlib's fatal connection error to one process-wide action, which a later call replaces.
 */
#include "platform/media/display_loss.hpp"

#include <X11/Xlib.h>
#include <unistd.h>

namespace media {

namespace {

void (*lostDisplayAction)() = nullptr;

int onIoError(Display*) {
  if (lostDisplayAction != nullptr) lostDisplayAction();
  ::_exit(1);
}

}  // namespace

void onDisplayLost(void (*whenLost)()) {
  lostDisplayAction = whenLost;
  XSetIOErrorHandler(onIoError);
}

}  // namespace media

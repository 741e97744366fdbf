#include "bridge/player/game_ending.hpp"

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include "platform/media/stop_signals.hpp"

namespace nirk::player {

void readyEveryEnding() {
  const pid_t parent = ::getppid();
  struct sigaction hangUp {};
  ::sigaction(SIGHUP, nullptr, &hangUp);
  const bool toOutliveParent = hangUp.sa_handler == SIG_IGN;
  media::stop_signals::install();
  if (toOutliveParent) return;
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  // The parent may have ended between nirk's start and the line above, before
  // anything was asked to tell of it: then nirk has another parent by now.
  if (::getppid() != parent) ::raise(SIGTERM);
}

}  // namespace nirk::player

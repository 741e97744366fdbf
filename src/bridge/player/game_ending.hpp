#pragma once
// Every way nirk can be ended is made to end the game well, with its battery
// save written, before anything of the game is loaded.

namespace nirk::player {

// Installs the stop signals' handlers (SIGINT, SIGTERM and SIGHUP then only
// ask the game to end), and makes the end of the program that started nirk (a
// front-end killed outright, say) send nirk SIGTERM, so that it never plays on
// with nobody to come back to. A nirk started to outlive its parent, with
// SIGHUP ignored as nohup starts it, is left to do so. Called first thing: a
// stop that comes during the core's loading is then held until the game can
// end well.
void readyEveryEnding();

}  // namespace nirk::player

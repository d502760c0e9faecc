#pragma once

namespace engine {

// SIGTERM, SIGINT, SIGHUP and SIGUSR1 (a system shutdown, Ctrl+C, a closed terminal, a script asking
// the game to stop) end the run the way a player's quit does: the handler only notes the signal, and the
// frame loop turns it into a quit at the next frame, so the quit save runs. Install before the backend
// starts, so its own handlers (SDL installs some when it finds the defaults) leave these alone. SIGPIPE is
// ignored, so a broken pipe is an error of the write that met it; SIGQUIT keeps its default and ends the game
// at once.
void InstallQuitSignalHandlers();
// The signal number received since the handlers went in, or 0.
int ReceivedQuitSignal();

}  // namespace engine
